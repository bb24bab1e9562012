#include "display/body_display.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "display/draw.h"
#include "display/export/section_writers.h"
#include "display/row_links.h"
#include "display/underlay.h"
#include "display/view.h"
#include "geometry/csec.h"
#include "geometry/holdbuf.h"
#include "geometry/moldline.h"
#include "geometry/plane.h"
#include "geometry/pointlist.h"
#include "geometry/transform.h"
#include "model/outline_sides.h"
#include "platform/backend.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/strformat.h"

namespace vx {
namespace {

constexpr int kMaxShownPoints = 65536;
// Warnings before a display that would take very long.
constexpr double kIncrementsAcross = 5000.0;
// Smallest Increment the node-count retry divides down to.
constexpr double kSmallestIncrement = 1e-7;

int Opt(const Records& r, int slot) { return r.option(slot); }

// The two questions before a long display; false when the user cancels.
bool LongDisplayAccepted(const SectionParts& parts, const BodyDisplayRequest& rq, int count) {
  const Records& r = rq.records;
  if (Opt(r, OptionSlot::MeshDisplay) != 0 || count == 0) return true;
  const double increment = r.c(ConstSlot::Increment);
  SectionBox box{};
  ExtentParts which;
  const double middle = rq.stations[static_cast<size_t>(count / 2)];
  // The user-defined section is its own values; the loaded parts are
  // evaluated at the middle station.
  int framed = 0;
  if (Opt(r, OptionSlot::UserSection)) {
    BottomFrameBox(parts.values[0], box);
    framed = 1;
  } else {
    framed = SegmentFrame(parts, middle, box, which);
  }
  if (framed > 0 && increment > 0.0) {
    const double across = (box[BoxMaxBL] - box[BoxMinBL]) + (box[BoxTopWL] - box[BoxBottomWL]);
    if (across / increment > kIncrementsAcross && !AskOkCancel("INCREMENT is very small. Continue?"))
      return false;
  }
  if (count > ManyStations && !rq.manyAccepted && !AskOkCancel("STEP is very small. Continue?")) return false;
  return true;
}

// The Janus display: the sections go through the section writer into a
// working drawing script in the private directory, which is drawn and
// deleted. The writer keeps 8 characters of the name before its extension:
// a made name of 7 keeps its unique ending whole.
bool ShowJanus(const SectionParts& parts, BodyDisplayRequest& rq) {
  Records& r = rq.records;
  const std::string path = fs::UniqueTempFile("j");
  if (path.empty()) {
    ShowMessage("Unable to open janus");
    return false;
  }
  const std::string savedName = r.fileNames[FileSlot::Output];
  if (!r.SetFileName(FileSlot::Output, path)) {
    r.fileNames[FileSlot::Output] = savedName;
    fs::Remove(path);
    ShowMessage(PathTooLong(path));
    return false;
  }
  SectionWriteSetup setup;
  setup.stripPanels = rq.stripPanels;
  setup.replaying = true;
  setup.sayStop = false;  // a stopped drawing says nothing, like every other one
  // One busy state over the writing and the drawing: an Esc while the
  // sections are written leaves them undrawn.
  BusyScope busy;
  const int written = WriteSections(parts, rq.stations, r, setup);
  // The writer gives the name its format's extension.
  const std::string written_path = r.fileNames[FileSlot::Output];
  r.fileNames[FileSlot::Output] = savedName;
  if (written > 0 && !g_abortRequest) ShowScript(written_path, r, rq.lineColor);
  fs::Remove(written_path);
  if (written_path != path) fs::Remove(path);
  return written > 0;
}

// Step 5: solid sections are painted far to near, so the list is put in
// order of increasing turned depth.
void OrderFarToNear(std::vector<double>& stations, int count) {
  std::vector<Point3> axis{{0, 0, 0}, {1, 0, 0}};
  if (TransformPts(axis, View().viewMatrix) == 0) return;
  const double first = stations[0], last = stations[static_cast<size_t>(count - 1)];
  if ((first < last && axis[0].z > axis[1].z) || (first > last && axis[1].z > axis[0].z))
    ReverseVals(std::span<double>(stations.data(), static_cast<size_t>(count)));
}

// The row box turned into the view, in ViewArea order.
void TurnRowBox(std::array<double, 4>& box) {
  std::vector<Point3> corners{
      {0, box[3], box[1]}, {0, box[3], box[0]}, {0, box[2], box[0]}, {0, box[2], box[1]}};
  TransformPts(corners, View().viewMatrix);
  PlaneBox turned{};
  BoundBox3(corners, turned);
  box = {turned[0], turned[1], turned[2], turned[3]};
}

// The centreline and the maximum-breadth line of a Bottom part's section
// laid out in the row at `offset`.
void ShowRowMarks(DeviceContext& dc, const Body& part, double fs, double offset, int colour, int marks) {
  StationValues v;
  if (GetStationValues(part, fs, v) < BottomLineCount) return;
  const double bw = v[0], ww = v[1], tw = v[2], mb = v[3], pos = v[6];
  std::vector<Point3> centre{{0, pos + offset, bw}, {0, pos + offset, tw}};
  std::vector<Point3> breadth{{0, pos - mb + offset, ww}, {0, pos + mb + offset, ww}};
  for (std::vector<Point3>* line : {&centre, &breadth}) {
    if (TransformPts(*line, View().viewMatrix) == 0) continue;
    ShowLine3(dc, *line, colour, PenSolid, 0, marks);
  }
}

// The lengthwise links of the section just drawn. The links join the
// points as the section was drawn, so the row is turned by the view first,
// as ShowCSec turns the outline.
int ShowLinks(DeviceContext& dc, const BodyDisplayRequest& rq, const CSec& sec, bool partner, int i,
              int count) {
  std::vector<Point3> row =
      LinkRow(sec, rq.set.SymmetricSet != 0, partner, Opt(rq.records, OptionSlot::PortOnly) != 0);
  TransformPts(row, View().viewMatrix);
  return ShowRowLinks(dc, row, i, count);
}

Pen SolidPen(int colour) { return Pen{LineColorOf(colour), PenStyle::Solid, 1}; }

IPoint PlotOf(const Point2& p) { return {WorldToPlotX(p.x), WorldToPlotY(p.y)}; }

}  // namespace

std::vector<Point3> LinkRow(const CSec& sec, bool symmetricSet, bool partner, bool portOnly) {
  if (symmetricSet && !partner) return portOnly ? sec.port : sec.starboard;
  std::vector<Point3> row = sec.starboard;
  // The port side back, its last point included: where the sides end apart
  // (an outline open at its top) that point has a link of its own, and
  // where they meet the shared point is linked twice, on the same line.
  // Either way every station's row has the same count, which the links
  // compare.
  if (partner) row.insert(row.end(), sec.port.rbegin(), sec.port.rend());
  return row;
}

int ShowCSec(DeviceContext& dc, std::span<const Point3> starboard, std::span<const Point3> port,
             std::span<const int> options, int colour, int markColour) {
  const size_t nS = starboard.size(), nP = port.size();
  if (nS + nP >= static_cast<size_t>(kMaxShownPoints) || nS == 0) return 0;
  auto opt = [&](int slot) { return options[static_cast<size_t>(slot)]; };
  if (opt(42)) return 1;

  // The closed outline: starboard in order, port back (its last point once
  // where the sides meet there, kept where they end apart), then the first
  // point again. Each outline is built once, in plot
  // units (a side turned by the view and projected in one pass), and handed
  // to the context with one call (the context leaves it empty).
  const Mat4& turn = View().viewMatrix;
  const Pen oldPen = dc.SelectPen(SolidPen(colour));
  std::vector<IPoint> outline;
  // The port side from its point before `end` back to its first.
  auto addPortBack = [&](size_t end) {
    const size_t from = outline.size();
    WorldToPlot(port.first(end), turn, outline);
    std::reverse(outline.begin() + static_cast<std::ptrdiff_t>(from), outline.end());
  };
  // The port side's last point is left out only where it is the
  // starboard side's last.
  const size_t back = SidesMeetAtEnd(starboard, port) ? nP - 1 : nP;
  if (opt(OptionSlot::ShowSolid) && nS > 2) {
    outline.reserve(nS + nP + 1);
    WorldToPlot(starboard, turn, outline);
    addPortBack(back);
    outline.push_back(outline.front());
    dc.Polygon(std::move(outline));
  } else {
    if (nS > 1 && !opt(21)) {
      outline.reserve(nS);
      WorldToPlot(starboard, turn, outline);
      dc.Polyline(std::move(outline));
    }
    if (nP > 1 && !opt(20) && (!opt(11) || opt(21))) {
      // From the last starboard point back along the port side, across
      // between the two ends first where the sides end apart.
      outline.reserve(nP + 1);
      WorldToPlot(starboard.last(1), turn, outline);
      addPortBack(back);
      dc.Polyline(std::move(outline));
    }
  }
  if (opt(OptionSlot::MarkPoints)) {
    const Rgb mark = LineColorOf(markColour);
    for (std::span<const Point3> side : {starboard, port}) {
      outline.clear();
      WorldToPlot(side, turn, outline);
      for (const IPoint& p : outline) DrawCross(p.x, p.y, PointMarkHalfSize, mark, dc, 0);
    }
  }
  dc.SelectPen(oldPen);
  return 1;
}

bool ShowBody(BodyDisplayRequest& rq) {
  Records& r = rq.records;
  DataSet& set = rq.set;
  const bool user = Opt(r, OptionSlot::UserSection) != 0;
  int count = std::clamp(r.ic(IntSlot::BodyStations), 0, static_cast<int>(rq.stations.size()));
  if (count == 0) return true;

  StationValues userValues(rq.userSection.begin(), rq.userSection.end());
  userValues.resize(BottomLineCount, 0.0);
  CSecFrame userFrame;
  SectionParts parts = user ? UserSectionParts(userValues, userFrame, set.SymmetricSet) : PartsOf(set);
  parts.precision = r.precision;
  if (user) count = 1;

  // 1. Warnings.
  if (!LongDisplayAccepted(parts, rq, count)) return false;

  // 2. Janus.
  if (Opt(r, OptionSlot::Janus)) return ShowJanus(parts, rq);

  // 3. View code and row layout.
  std::vector<double> offsets;
  std::array<double, 4> rowBox{};
  bool rowLayout = false;
  const double rowSpacing = std::fabs(r.c(ConstSlot::RowSpacing));
  if (user) {
    // The user-defined section is seen from aft: the rear view's angles
    // and matrix, not only its code, so that the section is drawn as seen.
    // A picture drawn in another view's turn is cleared.
    if (View().viewCode != Views::Rear) ClearForNewMapping();
    SetViewAngles(Views::Rear);
  } else if (count > 1 && rowSpacing != 0.0 && Opt(r, OptionSlot::RowLayout)) {
    rowLayout = true;
    offsets.assign(static_cast<size_t>(count), 0.0);
    SectionRowLayout(parts, std::span<const double>(rq.stations.data(), static_cast<size_t>(count)), offsets,
                     rowSpacing, r.outputOptions, rowBox);
    TurnRowBox(rowBox);
  }

  // 4. Partner flag.
  bool partner = false;
  for (int k = 0; k < set.BodyCount && k < MaxBodies; ++k)
    if (set.PartPartner[static_cast<size_t>(k)] >= 0) partner = true;

  // 5. Far to near for the solid display.
  if (Opt(r, OptionSlot::ShowSolid) && count > 1 && !rowLayout) OrderFarToNear(rq.stations, count);

  // 6. Device context.
  DisplayDC display(Opt(r, OptionSlot::PrinterPage));
  // No window to draw in (a test without one): the sections are sound, and
  // the object is kept for the redraw.
  if (display.Get() == nullptr) return true;
  DeviceContext& dc = *display.Get();

  // 7. Busy state.
  BusyScope busy;
  WaitCursor wait;
  const double savedIncrement = r.c(ConstSlot::Increment);
  CSecRequest request = RequestOf(r, rq.stripPanels, rq.replaying);
  request.askForcedNodes = rq.askForcedNodes;
  request.forcedRows = rq.forcedRows;
  const int colour = Opt(r, OptionSlot::MeshDisplay) ? 5 : rq.lineColor;
  const bool links = (Opt(r, OptionSlot::LinksOnly) || Opt(r, OptionSlot::MeshDisplay)) &&
                     Opt(r, OptionSlot::PanelNodes) && count > 1;

  // 8. The station loop. One section takes every station in turn: GetCSec
  // clears it and keeps its lists' storage, so a large outline is not
  // allocated and freed at every station.
  int cont = 1;
  bool failed = false;
  CSec sec;
  for (int i = 0; i < count && cont != 0 && !g_abortRequest; ++i) {
    const double fs = rq.stations[static_cast<size_t>(i)];
    HoldMode = 0;
    const int got = GetCSec(parts, fs, sec, request, true);
    if (got < 1) {
      cont = 0;
      failed = true;
      // An increment too small for the body was said by GetCSec already:
      // said once, not followed by a failure of the calculation.
      if (!sec.tooFine) ShowMessage("Aborted: section calculation failure");
    } else if (sec.spilled) {
      fs::Remove(HolderOneName());
      break;
    } else if (sec.starboard.empty()) {
      // A station off the body that the user let pass at the out-of-range
      // question: it has no section, which is no rotation failure.
    } else {
      if (i == 0 && RefitDue()) {
        int kind = 0;
        if (count > 1 && !rowLayout) kind = 22;
        else if (user || rowLayout) kind = 13;
        else if (View().viewCode == Views::Front || View().viewCode == Views::Rear) kind = 14;
        const ViewBox box = rowLayout ? ViewBox{rowBox[0], rowBox[1], rowBox[2], rowBox[3]}
                                      : ViewBox{sec.box[0], sec.box[1], sec.box[2], sec.box[3]};
        FitView(set, r, box, kind, rowLayout ? 1 : 0, 0, [&parts, &r](ViewBox& b) {
          std::array<double, 4> out{};
          const int ok = BodyViewBox(parts, r, View().viewMatrix, out);
          b = {out[0], out[1], out[2], out[3]};
          return ok;
        });
      }
      if (rowLayout) {
        const double offset = offsets[static_cast<size_t>(i)];
        for (std::vector<Point3>* side : {&sec.starboard, &sec.port})
          for (Point3& p : *side) p.x = 0.0, p.y += offset;
      }
      if (ShowCSec(dc, sec.starboard, sec.port, r.outputOptions, colour, rq.lineColor) == 0) {
        ShowMessage("Too many points for rotation");
      } else if (links) {
        cont = ShowLinks(dc, rq, sec, partner, i, count);
      }
      if (rowLayout && set.BodyCount > 0 && set.parts[0].kind == BodyKind::Bottom && !user)
        ShowRowMarks(dc, set.parts[0], fs, offsets[static_cast<size_t>(i)], rq.lineColor,
                     Opt(r, OptionSlot::MarkPoints));
      if (Opt(r, OptionSlot::ShowFrames) && set.BodyCount == 1 && !user)
        ShowFrames(set.parts[0], fs, set.values[0], set.frames[0], rq.lineMarks, 0, r);
    }
    // 11. A node count that keeps changing between stations: redo the
    // whole display at a finer increment.
    if (cont == -1) {
      if (r.c(ConstSlot::Increment) > kSmallestIncrement) {
        r.c(ConstSlot::Increment) /= 10.0;
        ClearForNewMapping();
        cont = 1;
        i = -1;
        continue;
      }
      ShowMessage("Aborted: persistent node count mismatch");
      failed = true;
      break;
    }
    if (!g_abortRequest && PumpMessages() == 0) g_abortRequest = 1;
  }

  // 9. End.
  r.c(ConstSlot::Increment) = savedIncrement;
  DrawGrid(dc, 1, 15, View().gridShown);
  return !failed;
}

// ---------------------------------------------------------------- frames

void DrawLabel(int x, int y, const std::string& text, DeviceContext& dc) { dc.TextOut(x + 30, y + 20, text); }

void ShowTick(std::span<const Point2> points, int j, int i, double half, int colour, int xorMode,
              DeviceContext& dc) {
  const Point2& pj = points[static_cast<size_t>(j)];
  const Point2& pi = points[static_cast<size_t>(i)];
  const Pen oldPen = dc.SelectPen(SolidPen(colour));
  const Rop2 oldRop = dc.SetRop2(xorMode ? Rop2::XorPen : Rop2::CopyPen);
  IPoint a, b;
  if (std::fabs(pj.x - pi.x) <= std::fabs(pj.y - pi.y)) {
    a = PlotOf({pj.x + half, pj.y}), b = PlotOf({pj.x - half, pj.y});
  } else {
    a = PlotOf({pj.x, pj.y + half}), b = PlotOf({pj.x, pj.y - half});
  }
  dc.MoveTo(a.x, a.y);
  dc.LineTo(b.x, b.y);
  dc.SetRop2(oldRop);
  dc.SelectPen(oldPen);
}

void ShowSegFrame(const Segment& s, int colour, int xorMode, DeviceContext& dc) {
  if (s.IsFiled()) return;
  const Pen oldPen = dc.SelectPen(SolidPen(colour));
  const Rop2 oldRop = dc.SetRop2(xorMode ? Rop2::XorPen : Rop2::CopyPen);
  if (s.k == 0.0 || s.k == 0.5)
    dc.Polyline({PlotOf(s.foreEnd), PlotOf(s.aftEnd)});
  else
    dc.Polyline({PlotOf(s.foreEnd), PlotOf(s.corner), PlotOf(s.aftEnd)});
  dc.SetRop2(oldRop);
  dc.SelectPen(oldPen);
}

void ShowLineFrames(const Body& body, int k, int colour, int xorMode, DeviceContext& dc) {
  if (k < 0 || k >= body.lineCount()) return;
  const std::vector<Segment>& segs = body.lines[static_cast<size_t>(k)].segments;
  const ViewArea& area = View().area;
  const double half = IsKLine(body, k) ? 0.025 : (area.xMax - area.xMin) / 100.0;
  const bool mbOfBottom = body.kind == BodyKind::Bottom && k == 3 && body.lineCount() > 6 &&
                          !body.lines[6].segments.empty();
  for (size_t s = 0; s < segs.size(); ++s) {
    Segment seg = segs[s];
    if (mbOfBottom) {
      // MB is a half-breadth measured from the plane of symmetry.
      const Segment& pos = body.lines[6].segments[0];
      auto lift = [&pos](Point2& p) {
        p.y += Interp(pos.foreEnd.x, pos.foreEnd.y, pos.aftEnd.x, pos.aftEnd.y, p.x);
      };
      lift(seg.corner), lift(seg.foreEnd), lift(seg.aftEnd);
    }
    ShowSegFrame(seg, colour, xorMode, dc);
    if (s + 1 < segs.size()) {
      const Point2 pts[3] = {seg.corner, seg.foreEnd, seg.aftEnd};
      ShowTick(pts, 2, seg.k != 0.0 ? 0 : 1, half, colour, xorMode, dc);
    }
  }
}

namespace {

// Which moldlines the side, top and bottom views show.
bool LineShownInView(const Body& body, int k, int view) {
  if (body.kind == BodyKind::Bottom) {
    switch (k) {
      case 0: case 1: case 2: return view == Views::Starboard || view == Views::Port;
      case 3: return view == Views::Top || view == Views::Bottom;
      case 4: case 5: return view == Views::LinePlot;
      default: return false;
    }
  }
  return k % 5 == 4 ? view == Views::LinePlot : true;
}

void ShowStripFrames(const Body& body, double fs, StationValues& values, CSecFrame& frame, int xorMode,
                     const Records& r, DeviceContext& dc) {
  GetStationValues(body, fs, values);
  const int got = Restring(values, body.lineCount(), body.kind, frame);
  if (got == 0) {
    ShowMessage("Failed in Restring()");
    return;
  }
  if (got < 0) {
    ShowMessage(StrFormat("Invalid segment frame (C = M), FS%.*f, strip %d", r.precision, fs, -got));
    return;
  }
  const int n = body.kind == BodyKind::Bottom ? 2 : (body.lineCount() - 2) / 5;
  const ViewArea& area = View().area;
  const double half = (area.xMax - area.xMin) / 100.0;
  for (int i = 0; i < n && i < static_cast<int>(frame.segments.size()); ++i) {
    const Segment& s = frame.segments[static_cast<size_t>(i)];
    const IPoint fore = PlotOf(s.foreEnd), corner = PlotOf(s.corner), aft = PlotOf(s.aftEnd);
    dc.MoveTo(fore.x, fore.y);
    if (s.k != 0.0) {
      dc.LineTo(corner.x, corner.y);
      dc.MoveTo(corner.x, corner.y);
    }
    dc.LineTo(aft.x, aft.y);
    // A straight strip has no corner: its tick is taken across the chord.
    const Point2 pts[2] = {s.k != 0.0 ? s.corner : s.aftEnd, s.foreEnd};
    ShowTick(pts, 1, 0, half, 3, xorMode, dc);
    if (body.kind == BodyKind::Strips) {
      const std::string m = StrFormat("M%d", i + 1), c = StrFormat("C%d", i + 1);
      DrawLabel(fore.x, fore.y, m, dc);
      DrawLabel(corner.x, corner.y, c, dc);
      if (i == n - 1) DrawLabel(aft.x, aft.y, StrFormat("M%d", n + 1), dc);
    }
  }
}

}  // namespace

void ShowFrames(const Body& body, double fs, StationValues& values, CSecFrame& frame,
                std::span<const int> lineMarks, int xorMode, const Records& r) {
  DisplayDC display(r.option(OptionSlot::PrinterPage));
  if (display.Get() == nullptr) return;
  DeviceContext& dc = *display.Get();
  const Rop2 oldRop = dc.SetRop2(xorMode ? Rop2::XorPen : Rop2::CopyPen);
  const int view = View().previousViewCode;
  if (view == Views::Front || view == Views::Rear) {
    ShowStripFrames(body, fs, values, frame, xorMode, r, dc);
  } else if (view != Views::Free) {
    bool mbWarned = false;
    for (int k = 0; k < body.lineCount() && k < static_cast<int>(lineMarks.size()); ++k) {
      if (!lineMarks[static_cast<size_t>(k)] || !LineShownInView(body, k, view)) continue;
      if (body.kind == BodyKind::Bottom && k == 3) {
        const std::vector<Segment>& pos = body.lines[6].segments;
        if (pos.size() >= 2 || pos.empty() || !pos[0].straight) {
          if (!mbWarned) ShowMessage("MB frames will not be displayed\nif POS is not straight");
          mbWarned = true;
          continue;
        }
      }
      ShowLineFrames(body, k, 3, xorMode, dc);
    }
  }
  dc.SetRop2(oldRop);
}

int FitViewToBodyWhenDue(DataSet& set, const Records& records) {
  if (!RefitDue() || set.BodyCount <= 0) return 0;
  const SectionParts parts = PartsOf(set);
  return FitView(set, records, ViewBox{}, 22, 0, 0, [&parts, &records](ViewBox& b) {
    std::array<double, 4> box{};
    const int ok = BodyViewBox(parts, records, View().viewMatrix, box);
    b = {box[0], box[1], box[2], box[3]};
    return ok;
  });
}

}  // namespace vx
