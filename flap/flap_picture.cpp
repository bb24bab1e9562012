/*
 * Builds and draws the picture of the flap designer in world coordinates: the wing section with
 * its chord and rear spar, the flap, and the handles and blend marks laid over them. A morph
 * section is computed from NACA parameters and a ghost section is placed from stored unit points,
 * but both end in MorphSection and FlapSectionCopy, so the same handle code serves either. Handles
 * are derived from that section, the mean line and the distortion box, so these must be up to date
 * before SetHandles runs, and the letters come after it.
 */
#include "flap/flap_picture.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "display/draw.h"
#include "display/view.h"
#include "flap/flap_section.h"
#include "geometry/airfoil.h"
#include "geometry/curves.h"
#include "geometry/pointlist.h"
#include "geometry/seclist.h"

namespace vx {
namespace {

// Pen-table colours of the picture.
constexpr int kMorphColour = 6;
constexpr int kGhostColour = 11;
constexpr int kHingeColour = 6;
constexpr int kBlendColour = 5;
constexpr int kChordColour = 8;
constexpr int kSparColour = 6;
constexpr int kFlapXorColour = 13;
constexpr int kCrossHalf = 21;

IPoint Plot(const Point2& p) { return {WorldToPlotX(p.x), WorldToPlotY(p.y)}; }

void Letter(DeviceContext& dc, const Point2& at, int dx, int dy, const char* text) {
  const IPoint p = Plot(at);
  dc.TextOut(p.x + dx, p.y + dy, text);
}

}  // namespace

// Fits the view to the part of the wing section behind the hinge. HingeXC is a chord fraction
// measured back from the trailing edge: with TePoint.x 100, WingChord 100 and HingeXC 0.7, hingeX
// is 70.
void FitFlapView(FlapState& s) {
  const FlapBreak& b = s.Breaks[static_cast<size_t>(s.CurBreak)];
  const double hingeX = s.TePoint.x - (1.0 - b.HingeXC) * b.WingChord;
  const std::span<const Point2> upper(s.BreakSection.data(), static_cast<size_t>(s.SecPts / 2 + 1));
  // A negative search result becomes 0, which keeps the index inside the section.
  const int k = std::max(0, FindXDesc(hingeX, upper));
  const auto at = [&](int i) { return s.BreakSection[static_cast<size_t>(i)]; };
  // Points run from the upper trailing edge round the nose to the lower one, so k and LastIndex -
  // k face each other. The order is top, bottom, left, right.
  s.FitBox = {at(k).y, at(s.LastIndex - k).y, at(k).x, at(0).x};
  s.ResetBox = s.FitBox;
  // The box already has the extent wanted: the main view's zoom-out factor
  // does not widen it.
  SetViewAreaUnzoomed(s.FitBox, 1.7, 0);
  View().viewCode = Views::Flat;
  View().previousViewCode = Views::Flat;
}

// Leaves room behind and below the wing for the flap's travel. With the track starting at x 80 and
// the main chord ending at 100, d is 20: the box runs from 80 to 120 and reaches 20 below MainLE.
// Without segments or section points the view stays as it was.
void FitTravelView(FlapState& s, const FlapTrack& track, std::span<const Point2> section) {
  if (track.Segments.empty() || section.empty()) return;
  const Point2 start = track.Segments.front().StartLE;
  const double end = track.MainLE.x + track.MainChord;
  const double d = end - start.x;
  const size_t upperCount = std::min(section.size(), static_cast<size_t>(s.SecPts / 2 + 1));
  const int k = std::max(0, FindXDesc(start.x, section.first(upperCount)));
  s.FitBox = {section[static_cast<size_t>(k)].y, track.MainLE.y - d, start.x, end + d};
  s.ResetBox = s.FitBox;
  SetViewAreaUnzoomed(s.FitBox, 1.1, 0);
  View().viewCode = Views::Flat;
  View().previousViewCode = Views::Flat;
}

void DrawRearSpar(const WingBreak& rib, std::span<const Point2> section, int leIndex, DeviceContext& dc) {
  if (rib.spars.empty() || static_cast<int>(section.size()) < 2 * leIndex + 1 || leIndex < 8) return;
  // The rib's leading edge in its own chord plane lies axisChord of the
  // chord ahead of the axis point.
  const double leX = rib.axis.x - rib.axisChord * rib.chord;
  // With the axis at x 50, axisChord 0.25 and chord 100, the leading edge is at 25, and a last
  // spar at 0.6 gives x 85.
  const double x = leX + rib.chord * rib.spars.back();
  // The nine points around the nose belong to neither surface's span. For leIndex 8 the upper span
  // is points 0 to 3 and the lower 13 to 16, which is why 2 * leIndex + 1 points are required
  // above.
  const size_t n = static_cast<size_t>(leIndex - 4);
  double yu = 0.0, yl = 0.0;
  if (!Curint(section.subspan(0, n), x, yu)) return;
  if (!Curint(section.subspan(static_cast<size_t>(leIndex + 5), n), x, yl)) return;
  const Point2 line[2] = {{x, yu}, {x, yl}};
  ShowLine(dc, line, kSparColour, PenSolid, 0, 0);
}

void DrawWing(const FlapState& s, DeviceContext& dc, int colour) {
  DrawGrid(dc, 15, 15, View().gridShown);
  const size_t n = std::min(s.BreakSection.size(), static_cast<size_t>(std::max(s.WingPts, 0)));
  ShowLine(dc, std::span<const Point2>(s.BreakSection.data(), n), colour, PenSolid, 0, 0);
  if (s.BreakSection.size() > static_cast<size_t>(s.LeIndex)) {
    const Point2 chord[2] = {s.BreakSection[static_cast<size_t>(s.LeIndex)], s.TePoint};
    ShowLine(dc, chord, kChordColour, PenDashed, 0, 0);
  }
  DrawRearSpar(s.Rib, s.BreakSection, s.LeIndex, dc);
}

// Returns 0 if the camber or the surfaces can't be made. MorphSection then keeps its previous
// points, though a failure at the surfaces comes after both half-thickness lists have been
// replaced.
int BuildMorphSection(FlapState& s) {
  const std::vector<double>& f = FlapFractions();
  const NacaWork& n = s.Naca;
  std::vector<MeanLinePoint> mean(f.size());
  if (NacaCamber(f, n.digits, n.camber, n.camberXC, mean) != 1) return 0;
  std::vector<double> half(f.size());
  NacaThickness(f, n.thickness, half);
  s.MorphHalfThick.assign(half.begin(), half.end());
  s.MorphHalfThickDist.assign(f.size(), 0.0);
  DistortThickness(f, half, s.MorphHalfThickDist, {1.0 - n.distortX, 5.0 - 5.0 * n.distortY});
  std::vector<Point2> unit;
  if (NacaSurfaces(f, s.MorphHalfThickDist, mean, unit) != FlapSecPts) return 0;
  s.MorphUnit = unit;
  s.MorphSection.assign(FlapSecPts, Point2{});
  PlaceUnitSection(s.MorphUnit, s.MorphSection, s.PlacePoint, s.FlapChord, s.MorphTurn);
  s.FlapSectionCopy = s.MorphSection;
  // The mean line at unit chord, then placed and turned with the section.
  s.MeanLineUnit.resize(f.size());
  s.MeanLine.resize(f.size());
  for (size_t i = 0; i < f.size(); ++i) s.MeanLineUnit[i] = {f[i], mean[i].yc};
  PlaceMorphCamberLine(s, f);
  // The line is turned from a copy, about the same point and by the same angle as the section, so
  // the two stay aligned.
  std::vector<Point2> placed = s.MeanLine;
  RotatePts(placed, s.MeanLine, s.PlacePoint, s.MorphTurn);
  return 1;
}

// A failed build skips only the two curves; the box, handles and marks are still drawn from the
// state at hand. The box goes first because SetHandles reads DistBox.
void DrawMorphSection(FlapState& s, DeviceContext& dc) {
  if (!s.UseMorph) return;
  if (BuildMorphSection(s)) {
    ShowLine(dc, s.MorphSection, kMorphColour, PenSolid, 1, 0);
    ShowLine(dc, s.MeanLine, kMorphColour, PenDotted, 1, 0);
  }
  DrawDistBox(s, dc);
  SetHandles(s);
  DrawHandleLetters(s, dc, false);
  DrawBlendMarks(s, dc);
}

void DrawGhostSection(FlapState& s, DeviceContext& dc) {
  if (!s.UseGhost || s.GhostWork.size() != static_cast<size_t>(FlapSecPts)) return;
  s.MorphSection.assign(FlapSecPts, Point2{});
  PlaceUnitSection(s.GhostWork, s.MorphSection, s.PlacePoint, s.GhostScale, s.GhostTurn);
  s.FlapSectionCopy = s.MorphSection;
  ShowLine(dc, s.MorphSection, kGhostColour, PenSolid, 1, 0);
  SetHandles(s);
  DrawHandleLetters(s, dc, false);
  DrawBlendMarks(s, dc);
}

// The box is sized from the current view, so it keeps its relative place through zoom and pan. For
// a view 100 wide, size is 10, r is 5 and the margin d is 1, giving an outline 12 on a side.
void DrawDistBox(FlapState& s, DeviceContext& dc) {
  if (!s.UseMorph) return;
  const ViewArea& v = View().area;
  const double w = v.xMax - v.xMin, h = v.yMax - v.yMin;
  const double cx = v.xMin + 0.85 * w, cy = v.yMin + 0.8 * h;
  const double size = 0.1 * w, r = 0.5 * size, d = r / 5.0;
  const double x0 = cx - r, y0 = cy - r;
  s.DistBox = {cx, cy, r, size, d, x0, y0};
  const Point2 box[5] = {{x0 - d, y0 - d}, {x0 + size + d, y0 - d}, {x0 + size + d, y0 + size + d},
                         {x0 - d, y0 + size + d}, {x0 - d, y0 - d}};
  ShowLine(dc, box, kMorphColour, PenSolid, 0, 0);
}

void SetHandles(FlapState& s) {
  s.TeHandle = s.PlacePoint;
  if (s.MorphSection.size() == static_cast<size_t>(FlapSecPts)) {
    // While a travel setting is shown the nose handle is its leading edge,
    // which the travel sets.
    if (!s.ShowSetting) s.NoseHandle = s.MorphSection[static_cast<size_t>(s.LeIndex)];
    if (s.UseMorph || s.UseGhost) s.ThickHandle = s.MorphSection[static_cast<size_t>(3 * s.SecPts / 4)];
  }
  if (s.UseMorph && !s.MeanLine.empty()) {
    const double p = s.Naca.digits == 5 ? s.Naca.camberXC5 : s.Naca.camberXC4;
    const double x = p * s.FlapChord + s.MeanLine.front().x;
    // Starting from the present height leaves the handle there if Curint writes no value.
    double y = s.CamberHandle.y;
    Curint(s.MeanLine, x, y);
    s.CamberHandle = {x, y};
    // The axes are crossed: distortY moves the handle across and distortX moves it up. With x0 80,
    // size 10 and distortY 0.8, the handle is at x 88.
    s.DistHandle = {s.DistBox[5] + s.Naca.distortY * s.DistBox[3], s.DistBox[6] + s.Naca.distortX * s.DistBox[3]};
  }
}

void DrawHandleLetters(const FlapState& s, DeviceContext& dc, bool editingMaster) {
  // The letters are in the context's stock font (height 0).
  const int font = dc.FontHeight();
  dc.SetFontHeight(0);
  if (!s.ShowSetting) {
    Letter(dc, s.TeHandle, -8, 14, "A");
    Letter(dc, s.NoseHandle, 20, 14, "M");
  } else {
    if (editingMaster) Letter(dc, s.TeHandle, 0, 0, "A");
    Letter(dc, s.NoseHandle, 0, 0, "M");
  }
  if (s.UseMorph || s.UseGhost) {
    Letter(dc, s.NoseHandle, -32, 14, "L");
    Letter(dc, s.ThickHandle, -8, 14, "T");
  }
  if (s.UseMorph) {
    Letter(dc, s.CamberHandle, -8, 14, "C");
    Letter(dc, s.DistHandle, -8, 14, "D");
  }
  dc.SetFontHeight(font);
}

// Turns the stored chord fractions into points on the current break's section, so the marks follow
// a change of break or chord. A side whose flag is off keeps its old point.
void PlaceBlendPoints(FlapState& s) {
  const FlapBreak& b = s.Breaks[static_cast<size_t>(s.CurBreak)];
  const size_t half = static_cast<size_t>(s.SecPts / 2);
  const std::span<const Point2> section(s.BreakSection);
  if (s.UpperBlendSet) {
    s.UpperBlend.x = s.TePoint.x - (1.0 - s.UpperBlendXC) * b.WingChord;
    Curint(section.subspan(0, half), s.UpperBlend.x, s.UpperBlend.y);
  }
  if (s.LowerBlendSet) {
    s.LowerBlend.x = s.TePoint.x - (1.0 - s.LowerBlendXC) * b.WingChord;
    Curint(section.subspan(half), s.LowerBlend.x, s.LowerBlend.y);
  }
}

void DrawBlendMarks(const FlapState& s, DeviceContext& dc) {
  const Rgb colour = LineColorOf(kBlendColour);
  if (s.UpperBlendSet) DrawCross(Plot(s.UpperBlend).x, Plot(s.UpperBlend).y, kCrossHalf, colour, dc, 0);
  if (s.LowerBlendSet) DrawCross(Plot(s.LowerBlend).x, Plot(s.LowerBlend).y, kCrossHalf, colour, dc, 0);
}

// The first pass gives the outline one known colour over whatever lies beneath, so the XOR pass
// shows evenly.
void DrawFlapSection(const FlapState& s, DeviceContext& dc) {
  ShowLine(dc, s.FlapSection, 0, PenSolid, 0, 0);
  ShowLine(dc, s.FlapSection, kFlapXorColour, PenSolid, 1, 0);
}

// Being XOR, a second call with the hinge unmoved takes the cross off again.
void DrawHingeCross(const FlapState& s, DeviceContext& dc) {
  const IPoint p = Plot(s.Breaks[static_cast<size_t>(s.CurBreak)].Hinge);
  DrawCross(p.x, p.y, kCrossHalf, LineColorOf(kHingeColour), dc, 1);
}

}  // namespace vx
