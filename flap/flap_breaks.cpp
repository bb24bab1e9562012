/*
 * Keeps the list of flap breaks in FlapState and turns the current break into a section file. Many
 * of the routines work on Breaks[CurBreak] and on the buffers cut from the wing at its station, so
 * BreakSection, Rib and TePoint must belong to the current break before it is accepted.
 * AcceptBreak stores the designer's working values in the break, then SaveFlapSD scales
 * FlapSection to unit chord and writes it. Breaks, FlapWing.breaks and LipRadii share one index,
 * with the two end breaks at 0 and 1 and later additions behind them. The remaining routines test
 * a track flap's contour, build file names and resample a morph section.
 */
#include "flap/flap_breaks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "flap/sections_at.h"
#include "formats/sd_file.h"
#include "geometry/airfoil.h"
#include "geometry/curves.h"
#include "geometry/nodes.h"
#include "geometry/plane.h"
#include "geometry/seclist.h"
#include "model/filenames.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/strformat.h"
#include "wingshape/wingsec.h"

namespace vx {
namespace {

// The reference points into the Breaks vector, so it must be taken again after anything that
// resizes or erases from that vector.
FlapBreak& Current(FlapState& state) { return state.Breaks[static_cast<size_t>(state.CurBreak)]; }

bool SameNameNoCase(const std::string& a, const std::string& b) {
  return fs::UpperName(a) == fs::UpperName(b);
}

// y at x on the upper (0) or lower (1) half of a 59-point section.
double SurfaceY(std::span<const Point2> section, double x, int surface) {
  const auto half = surface == 0 ? section.subspan(0, FlapSurfPts) : section.subspan(FlapLeIndex, FlapSurfPts);
  double y = 0.0;
  if (!Curint(half, x, y)) {
    // Outside the section's x range: the nearest end of that surface.
    y = std::abs(x - half.front().x) < std::abs(x - half.back().x) ? half.front().y : half.back().y;
  }
  return y;
}

// The flap's own wing record of every break in use.
void SizeFlapWing(FlapState& state) {
  // Both end records exist even while BreakCount is 0 or 1. The lists only grow here, so records
  // beyond BreakCount may remain.
  const size_t n = static_cast<size_t>(std::max(state.BreakCount, 2));
  if (state.FlapWing.breaks.size() < n) state.FlapWing.breaks.resize(n);
  if (state.LipRadii.size() < n) state.LipRadii.resize(n, {0.0, 0.0});
}

}  // namespace

int CutFlapBreakSection(FlapState& state, const Wing& wing, const DirSettings& dirs, const FlapPrompts& prompts) {
  FlapBreak& b = Current(state);
  SectionAt cut;
  // The cut goes into a local first, so a failed cut leaves the buffers and the break's chord as
  // they were.
  if (WingSectionAt(wing, b.BL, dirs, prompts, cut) != FlapSecPts) return 0;
  state.BreakSection3 = cut.points3;
  state.BreakSection = cut.points;
  state.Rib = cut.rib;
  state.TePoint = cut.te;
  b.WingChord = cut.chord;
  return 1;
}

int InsertBreak(FlapState& state, double station, const Wing& wing, const DirSettings& dirs,
                const FlapPrompts& prompts) {
  if (state.BreakCount < 2 || !state.Breaks[0].Accepted || !state.Breaks[1].Accepted) {
    prompts.show("Define end breaks first");
    return 0;
  }
  // These are copies because the resize of Breaks further down may move its elements, and the
  // interpolation still needs both ends afterwards.
  const FlapBreak inboard = state.Breaks[0];
  const FlapBreak outboard = state.Breaks[1];
  const double lo = std::min(inboard.BL, outboard.BL), hi = std::max(inboard.BL, outboard.BL);
  // The end breaks may lie in either order along the span, hence lo and hi. The negated test also
  // refuses a station that is not a number.
  if (!(station > lo && station < hi)) {
    prompts.ask("Break station out of range");
    return 0;
  }
  if (state.BreakCount >= MaxFlapBreaks) {
    prompts.show(StrFormat("A flap holds at most %d breaks", MaxFlapBreaks));
    return 0;
  }
  // The template: the break nearest the station, the first on a tie.
  int nearest = 0;
  for (int i = 1; i < state.BreakCount; ++i)
    if (std::abs(state.Breaks[static_cast<size_t>(i)].BL - station) <
        std::abs(state.Breaks[static_cast<size_t>(nearest)].BL - station))
      nearest = i;
  // The copy brings along the flap type and every other value that is not replaced below.
  FlapBreak b = state.Breaks[static_cast<size_t>(nearest)];
  b.BL = station;

  const int previousCurrent = state.CurBreak;
  // The new break goes at the end of the list whatever its station, which keeps the end breaks at
  // 0 and 1. It must be current before the cut, because CutFlapBreakSection reads the station from
  // the current break.
  state.CurBreak = state.BreakCount;
  state.BreakCount += 1;
  if (static_cast<int>(state.Breaks.size()) < state.BreakCount) state.Breaks.resize(static_cast<size_t>(state.BreakCount));
  state.Breaks[static_cast<size_t>(state.CurBreak)] = b;
  SizeFlapWing(state);
  if (!CutFlapBreakSection(state, wing, dirs, prompts)) {
    // Undoing the count and the current index is enough: the extra slot lies beyond BreakCount and
    // the next insertion overwrites it.
    state.BreakCount -= 1;
    state.CurBreak = previousCurrent;
    return 0;
  }
  FlapBreak& added = Current(state);
  const Point3& te = state.Rib.trailingEdge;
  // The second coordinate is z when the span axis is 0 and y otherwise.
  added.TrailingEdge = {te.x, wing.spanAxis == 0 ? te.z : te.y};

  // Linear in the station: with ends at 0 and 100 and hinge x of 10 and 30, station 25 gives 15.
  auto along = [&](double a, double c) { return Interp(inboard.BL, a, outboard.BL, c, station); };
  added.Hinge = {along(inboard.Hinge.x, outboard.Hinge.x), along(inboard.Hinge.y, outboard.Hinge.y)};
  added.Bulge = along(inboard.Bulge, outboard.Bulge);
  // The fraction is worked back from the trailing edge: trailing edge x 100, hinge x 80 and chord
  // 100 give 1 - 20/100 = 0.8.
  added.HingeXC = 1.0 - (state.TePoint.x - added.Hinge.x) / added.WingChord;
  added.HingeYC = (added.Hinge.y - state.TePoint.y) / added.WingChord;
  // The copied name belongs to the template's file. While the name is empty, FlapFiles skips this
  // break and SaveFlapSD asks before replacing an existing file.
  added.SdName.clear();
  if (added.FlapType == FlapOffcenterHinge) SetHingeHeightRatio(state, prompts);
  if (added.FlapType == FlapTypeTrack) {
    added.UpperLip.x = along(inboard.UpperLip.x, outboard.UpperLip.x);
    added.LowerLip.x = along(inboard.LowerLip.x, outboard.LowerLip.x);
    // Only the lips' x is interpolated. Their y is read from the section just cut, so that the
    // lips lie on the wing's surface at this station.
    added.UpperLip.y = SurfaceY(state.BreakSection, added.UpperLip.x, 0);
    added.LowerLip.y = SurfaceY(state.BreakSection, added.LowerLip.x, 1);
    added.Basis = BasisMorph;
    added.GhostSd = state.Breaks[static_cast<size_t>(nearest)].SdName;
  } else {
    added.GhostSd.clear();
  }
  state.Saved = 0;
  added.Accepted = 0;
  return 1;
}

int DeleteBreak(FlapState& state, int index, const FlapPrompts& prompts) {
  if (index == 0 || index == 1) {
    prompts.show("End breaks must be edited, not deleted");
    return 0;
  }
  if (index < 0 || index >= state.BreakCount) return 0;
  // Later breaks move down one index but carry their SdName with them until SaveFlapSD names them
  // again by the new index.
  state.Breaks.erase(state.Breaks.begin() + index);
  state.Saved = 0;
  // The two parallel lists can be shorter than Breaks, so each is checked before its entry is
  // erased.
  if (static_cast<int>(state.FlapWing.breaks.size()) > index)
    state.FlapWing.breaks.erase(state.FlapWing.breaks.begin() + index);
  if (static_cast<int>(state.LipRadii.size()) > index) state.LipRadii.erase(state.LipRadii.begin() + index);
  state.BreakCount -= 1;
  // The break that was current is gone: the one before it in the list
  // takes its place when it was the last.
  if (state.CurBreak >= state.BreakCount) state.CurBreak = state.BreakCount - 1;
  if (state.LastBreak >= state.BreakCount) state.LastBreak = state.CurBreak;
  return 1;
}

void CopyBreakTo(FlapState& state, int destination, int source, const Wing& wing, const DirSettings& dirs,
                 const FlapPrompts& prompts) {
  FlapBreak& dst = state.Breaks[static_cast<size_t>(destination)];
  const FlapBreak src = state.Breaks[static_cast<size_t>(source)];
  dst.FlapType = src.FlapType;
  dst.Accepted = 1;
  state.Saved = 0;
  // The wing is cut at the break that becomes current here, so the source end has to be current on
  // entry for the chord to be the destination's.
  state.CurBreak = state.CurBreak == 1 ? 0 : 1;

  // The wing there into scratch buffers: the work sections stay as they are.
  SectionAt cut;
  const bool cutOk =
      WingSectionAt(wing, state.Breaks[static_cast<size_t>(state.CurBreak)].BL, dirs, prompts, cut) == FlapSecPts;
  if (cutOk) dst.WingChord = cut.chord;
  dst.UpperLip = src.UpperLip;
  dst.LowerLip = src.LowerLip;

  if (src.FlapType == FlapTypeTrack) {
    dst.SdName = src.SdName;
    if (dst.SdName.size() >= 8) dst.SdName[7] = '1';
    dst.MorphCamber = src.MorphCamber;
    dst.CamberXC = src.CamberXC;
    dst.Thickness = src.Thickness;
    dst.Distortion = src.Distortion;
    dst.NacaDigits = src.NacaDigits;
    dst.MorphAngle = src.MorphAngle;
    dst.GhostAngle = src.GhostAngle;
    dst.Basis = src.Basis;
    if (cutOk) dst.TrailingEdge = cut.te;
    // With no path set, AcceptBreak stores a ghost angle of 0.
    state.SdPath.clear();
    return;
  }
  dst.UpperArc = src.UpperArc;
  dst.LowerArc = src.LowerArc;
  dst.Bulge = src.Bulge;
  dst.Offset = src.Offset;
  dst.HingeXC = src.HingeXC;
  dst.HingeHeightRatio = src.HingeHeightRatio;
  // Without a cut the destination keeps its old chord and hinge point, although the fractions
  // above have been copied.
  if (!cutOk) return;
  const std::span<const Point2> p = cut.points;
  // With the leading edge at x 10, a fraction of 0.75 and a chord of 40, the hinge lies at x 40.
  const double x = p[FlapLeIndex].x + src.HingeXC * cut.chord;
  const double upper = SurfaceY(p, x, 0), lower = SurfaceY(p, x, 1);
  // A ratio of 0 is the lower surface and 1 the upper: surfaces at -2 and 4 with ratio 0.5 give y
  // = 1.
  dst.Hinge = {x, lower + (upper - lower) * src.HingeHeightRatio};
}

std::string FlapSectionName(const std::string& flapName, int index) {
  std::string name;
  // Index 0 gives the digit 1 and index 9 the digit 0, so ten breaks get ten different names.
  NumberedName(FileNamePart(flapName), name, (index + 1) % 10, "", FlapSectionNameLength);
  return name;
}

std::string FlapSectionPath(const std::string& sdName, const DirSettings& dirs) {
  // The directory is joined as it stands, so it must end with its own separator.
  return dirs.current.sd + sdName + ".sd";
}

FlapSdContent FlapSdOf(const FlapState& state) {
  const FlapBreak& b = state.Breaks[static_cast<size_t>(state.CurBreak)];
  const Point2 le = state.BreakSection[static_cast<size_t>(state.LeIndex)];
  // Midway between the upper and lower trailing-edge points, so a blunt trailing edge is centred
  // on y = 0 in the file.
  const double teY = 0.5 * (state.BreakSection.front().y + state.BreakSection.back().y);
  const double c = b.WingChord;
  FlapSdContent out;
  out.points.reserve(state.FlapSection.size());
  for (const Point2& p : state.FlapSection) out.points.push_back({(p.x - le.x) / c, (p.y - teY) / c});
  int at = 0;
  // Measured after the scaling, so the thickness is already a fraction of the chord.
  out.tc = MaxThickness(out.points, at);
  // Counted from the trailing edge, unlike the lips below, which count from the leading edge:
  // HingeXC 0.8 is written as 0.2.
  out.hlx = 1.0 - b.HingeXC;
  out.hly = b.HingeYC;
  out.ulx = (b.UpperLip.x - le.x) / c;
  out.llx = (b.LowerLip.x - le.x) / c;
  return out;
}

int SaveFlapSD(FlapState& state, const DirSettings& dirs, const FlapPrompts& prompts) {
  FlapBreak& b = Current(state);
  const std::string name = FlapSectionName(state.FlapName, state.CurBreak);
  const std::string path = FlapSectionPath(name, dirs);
  // Section names keep 7 letters of the flap name: another flap's section
  // may carry this name.
  if (!SameNameNoCase(b.SdName, name) && !fs::Resolve(path).empty() &&
      !prompts.ask(StrFormat("%s exists. Overwrite?", fs::ShownName(path).c_str())))
    return -1;
  // The question has been settled by now; a refusal returns above with the old name still in the
  // break and the wing record.
  b.SdName = name;
  SizeFlapWing(state);
  state.FlapWing.breaks[static_cast<size_t>(state.CurBreak)].sectionFile = name;
  const FlapSdContent sd = FlapSdOf(state);
  const SdFlapKeys keys{sd.hlx, sd.hly, sd.ulx, sd.llx};
  if (WriteSd(path, sd.points, 1.0, 0.0, sd.tc, &keys) == 0) {
    prompts.show(StrFormat("Failed to save section as %s", fs::ShownName(path).c_str()));
    return 0;
  }
  return 1;
}

int AcceptBreak(FlapState& state, const Wing& wing, const DirSettings& dirs,
                const FlapPrompts& prompts) {
  // This reference stays valid through SizeFlapWing, which resizes the wing records and lip radii
  // but not Breaks.
  FlapBreak& b = Current(state);
  b.Accepted = 1;
  state.Saved = 0;
  b.Basis = state.UseGhost ? BasisGhost : BasisMorph;
  if (b.FlapType != FlapTypeTrack) {
    b.HingeXC = 1.0 - (state.TePoint.x - b.Hinge.x) / b.WingChord;
    b.HingeYC = (b.Hinge.y - state.TePoint.y) / b.WingChord;
    SetHingeHeightRatio(state, prompts);
  }
  WingBreak rib;
  if (RibAt(wing, b.BL, rib, false, false, dirs, {prompts.ask, prompts.show}) <= 0) return 0;
  SizeFlapWing(state);
  WingBreak& own = state.FlapWing.breaks[static_cast<size_t>(state.CurBreak)];
  own.leadingEdge = rib.leadingEdge;
  own.trailingEdge = rib.trailingEdge;
  b.WingChord = rib.chord;
  // Runs from the nose of the flap section to the wing's trailing edge at this station.
  state.FlapChord = state.TePoint.x - state.FlapSection[static_cast<size_t>(state.LeIndex)].x;
  // The first end break decides: when it is a track flap, this break becomes one too and takes its
  // morph, ghost and lip values from the working state.
  if (state.Breaks[0].FlapType == FlapTypeTrack) {
    b.FlapType = FlapTypeTrack;
    b.NacaDigits = state.Naca.digits;
    b.MorphCamber = state.Naca.camber;
    b.Thickness = state.Naca.thickness;
    b.Distortion = {state.Naca.distortX, state.Naca.distortY};
    // The working state holds separate camber positions for four-digit sections and for the
    // others, and the break keeps the one that applies.
    b.CamberXC = b.NacaDigits == 4 ? state.Naca.camberXC4 : state.Naca.camberXC5;
    b.MorphAngle = state.MorphTurn;
    b.GhostAngle = state.GhostTurn;
    b.GhostSd = FileNamePart(state.SdPath);
    if (state.SdPath.empty()) b.GhostAngle = 0.0;
    state.PlacePoint = {rib.trailingEdge.x, rib.trailingEdge.z};
    b.TrailingEdge = state.PlacePoint;
    b.UpperLip = state.UpperBlend;
    b.LowerLip = state.LowerBlend;
  }
  const int saved = SaveFlapSD(state, dirs, prompts);
  if (saved < 0) b.Accepted = 0;
  return saved;
}

namespace {

// The sign of the turn from a to b to c.
int Turn(const Point2& a, const Point2& b, const Point2& c) {
  // Twice the signed area of the triangle: (0,0), (1,0), (0,1) gives 1, a left turn. Points on one
  // line give 0.
  const double cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  return (cross > 0.0) - (cross < 0.0);
}

// Segments ab and cd cross at a point inside both.
bool Cross(const Point2& a, const Point2& b, const Point2& c, const Point2& d) {
  const int abc = Turn(a, b, c), abd = Turn(a, b, d), cda = Turn(c, d, a), cdb = Turn(c, d, b);
  // The strict signs mean that edges which merely touch, or lie along one line, do not count as
  // crossing.
  return abc * abd < 0 && cda * cdb < 0;
}

}  // namespace

bool FlapContourInsideWing(std::span<const Point2> flap, std::span<const Point2> wing) {
  const size_t n = flap.size(), w = wing.size();
  if (n < 5 || w < 5) return false;
  // The closed outline: each point to the next, the last back to the first.
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;  // the closing edge meets the first
      if (Cross(flap[i], flap[i + 1], flap[j], flap[(j + 1) % n])) return false;
    }
  // The middle point is the nose and belongs to both halves: 59 points give h = 29 and two
  // surfaces of 30 points.
  const size_t h = w / 2;
  const std::span<const Point2> upper = wing.first(h + 1), lower = wing.subspan(h);
  const Point2 te = MidPt(wing.front(), wing.back());
  const double tol = 0.001 * std::fabs(te.x - wing[h].x);
  const double xMin = wing[h].x, xMax = std::max(wing.front().x, wing.back().x);
  for (const Point2& p : flap) {
    if (p.x < xMin - tol || p.x > xMax + tol) return false;
    // A point may overshoot the section's ends by the tolerance, so x is pulled back into the
    // range where the surfaces can be looked up.
    const double x = std::clamp(p.x, xMin, xMax);
    // Both limits start at the point's own y. Where one surface ends short of the other at the
    // trailing edge, its lookup is skipped and it sets no limit there.
    double yu = p.y, yl = p.y;
    if (x <= upper.front().x && Curint(upper, x, yu) != 1) return false;
    if (x <= lower.back().x && Curint(lower, x, yl) != 1) return false;
    if (p.y > yu + tol || p.y < yl - tol) return false;
  }
  return true;
}

std::string TrackBreakFault(const FlapState& state) {
  // The order is checked only when both blend points have a non-zero x; equal x values are refused
  // as well.
  if (state.UpperBlend.x != 0.0 && state.LowerBlend.x != 0.0 && state.UpperBlend.x <= state.LowerBlend.x)
    return "The upper lip must lie aft of the lower lip:\nmark the blend points again";
  if (!FlapContourInsideWing(state.FlapSection, state.BreakSection))
    return "The flap section crosses itself or leaves the wing section:\n"
           "change the basis section and mark the blend points again";
  return {};
}

bool FlapSectionBuilt(const FlapState& state) {
  const std::vector<Point2>& p = state.FlapSection;
  if (p.empty()) return false;
  // A buffer filled with one repeated point, such as all zeros, counts as not built.
  return std::any_of(p.begin(), p.end(), [&](const Point2& q) { return q.x != p[0].x || q.y != p[0].y; });
}

void SetFlapWingRecord(FlapState& state, int index, const WingBreak& rib, int spanAxis) {
  SizeFlapWing(state);
  const FlapBreak& b = state.Breaks[static_cast<size_t>(index)];
  WingBreak& w = state.FlapWing.breaks[static_cast<size_t>(index)];
  int at = 0;
  // A ratio: the thickness of the flap over the chord of the wing there.
  w.tc = b.WingChord != 0.0 ? MaxThickness(state.FlapSection, at) / b.WingChord : 0.0;
  // The rib's leading and trailing edge points are not copied here; AcceptBreak stores those in
  // the record.
  w.incidence = rib.incidence;
  w.chord = rib.chord;
  w.axisChord = rib.axisChord;
  w.cant = rib.cant;
  w.axis = rib.axis;
  w.ribAngles = rib.ribAngles;
  w.spars.clear();
  w.sectionFile = b.SdName;
  w.curved = 0;
  w.panelVertical = spanAxis != 0 ? 1 : 0;
}

Wing FlapWingInFileOrder(const FlapState& state) {
  Wing out;
  out.spanAxis = state.FlapWing.spanAxis;
  // The record list can be longer or shorter than the break count, so the smaller number bounds
  // the loop.
  const int n = std::min<int>(state.BreakCount, state.FlapWing.breakCount());
  for (int i = 0; i < n; ++i)
    if (i != 1) out.breaks.push_back(state.FlapWing.breaks[static_cast<size_t>(i)]);
  // Memory order 0, 1, 2, 3 becomes 0, 2, 3, 1. The test keeps a flap with a single record from
  // reading a second one.
  if (n > 1) out.breaks.push_back(state.FlapWing.breaks[1]);
  return out;
}

std::string FlapWiPath(const std::string& name, const DirSettings& dirs) {
  std::string path = name;
  if (!HasPath(path)) PrependDir(path, dirs.current.wi);
  return SetExt(path, "WI");
}

std::vector<std::string> FlapFiles(const FlapState& state, const DirSettings& dirs) {
  std::string base = state.FlapName;
  if (!HasPath(base)) PrependDir(base, dirs.current.wi);
  std::vector<std::string> files{SetExt(base, "FG"), SetExt(base, "WI"), SetExt(base, "FT")};
  for (int i = 0; i < state.BreakCount && i < static_cast<int>(state.Breaks.size()); ++i) {
    const std::string& sd = state.Breaks[static_cast<size_t>(i)].SdName;
    if (!sd.empty()) files.push_back(SetExt(dirs.current.sd + sd, "SD"));
  }
  return files;
}

int LEPt(std::span<const Point2> points, Point2& out) {
  const int n = static_cast<int>(points.size());
  std::vector<Point2> dense;
  // The size test comes first, so the division never sees zero. The quotient shrinks as points are
  // added: 59 points give 10.
  if (n < 2 || Spline(points, 600 / n, dense) == 0) {
    std::printf("Trouble: spline() returned null in LEPt()\n");
    return 0;
  }
  size_t i = 0;
  while (i + 1 < dense.size() && dense[i + 1].x < dense[i].x) ++i;
  // The walk starts at the first point, so the section must begin at the trailing edge with x
  // falling towards the nose.
  out = dense[i];
  return 1;
}

std::vector<Point2> MorphUnitSection(std::span<const Point2> morphUnit) {
  std::vector<Point2> section(morphUnit.begin(), morphUnit.end());
  Point2 le;
  if (section.size() < 3 || !LEPt(section, le)) return {};
  // The point nearest the leading edge, going round from the trailing
  // edge, becomes the leading edge itself.
  for (size_t i = 1; i < section.size(); ++i) {
    // The first increase in distance shows that the previous point was the nearest, so that one is
    // replaced and the search stops.
    if (Dist2(section[i], le) > Dist2(section[i - 1], le)) {
      section[i - 1] = le;
      break;
    }
  }
  std::vector<double> stations;
  // A fraction of 0 falls on the leading edge and 1 on the first point's x: from 0.02 to 1.0, a
  // fraction of 0.5 gives 0.51.
  for (double f : FlapFractions()) stations.push_back(le.x + (section.front().x - le.x) * f);
  std::vector<Point2> resampled;
  if (Newabsc(section, stations, resampled) == 0) return {};
  if (NormAirfoil(resampled, FlapSurfPts) == 0.0) return {};
  return resampled;
}

}  // namespace vx
