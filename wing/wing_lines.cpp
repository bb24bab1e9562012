#include "wing/wing_lines.h"

#include <algorithm>
#include <span>

#include "display/draw.h"
#include "display/view.h"
#include "formats/break_sections.h"
#include "formats/sd_file.h"
#include "formats/wi_file.h"
#include "geometry/count_limit.h"
#include "geometry/curves.h"
#include "geometry/transform.h"
#include "model/filenames.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/strformat.h"
#include "wing/wing_geometry.h"
#include "wingshape/wing_lines.h"
#include "wingshape/wingsec.h"

namespace vx {
namespace {

constexpr int SectionPoints = BreakPointCount;  // 59
constexpr int SurfacePoints = SectionPoints / 2 + 1;  // 30

// The point of one surface at the given FS; false when the FS lies outside it.
bool SurfacePointAt(const WingBreak& brk, int first, double fs, Point3& out) {
  std::vector<Point3> surface(brk.points.begin() + first, brk.points.begin() + first + SurfacePoints);
  // Interp3 wants the abscissa ascending or descending; the upper surface
  // runs from the trailing edge forward, the lower one aft.
  return Interp3(surface, fs, out) != 0;
}

// The FS of spar j of a break: its chord fraction between the edges.
double SparFs(const WingBreak& brk, int j) {
  return brk.leadingEdge.x + (brk.trailingEdge.x - brk.leadingEdge.x) * brk.spars[static_cast<size_t>(j)];
}

bool HasCurvedPanel(const Wing& wing) {
  return std::any_of(wing.breaks.begin(), wing.breaks.end(), [](const WingBreak& b) { return b.curved != 0; });
}

// Turns a copy of the points by the view matrix and draws it as an open line.
void DrawTurned(DeviceContext& dc, std::vector<Point3> points, int colour) {
  if (points.empty() || TransformPts(points, View().viewMatrix) == 0) return;
  ShowLine3(dc, points, colour, PenSolid, 0, 0);
}

// Whether two wing names name the same file (directory, extension and case
// aside).
bool SameWingFile(const std::string& a, const std::string& b) {
  return fs::UpperName(SetExt(FileNamePart(a), "WI")) == fs::UpperName(SetExt(FileNamePart(b), "WI"));
}

}  // namespace

std::vector<std::vector<Point3>> WingSparOutlines(const Wing& wing) {
  std::vector<std::vector<Point3>> outlines;
  for (int i = 0; i + 1 < wing.breakCount(); ++i) {
    const WingBreak& in = wing.breaks[static_cast<size_t>(i)];
    const WingBreak& out = wing.breaks[static_cast<size_t>(i + 1)];
    if (in.curved) continue;
    for (int j = 0; j < in.sparCount() && j < out.sparCount(); ++j) {
      const double fsIn = SparFs(in, j), fsOut = SparFs(out, j);
      Point3 upperIn, lowerIn, upperOut, lowerOut;
      if (!SurfacePointAt(in, 0, fsIn, upperIn) || !SurfacePointAt(in, SurfacePoints - 1, fsIn, lowerIn) ||
          !SurfacePointAt(out, 0, fsOut, upperOut) || !SurfacePointAt(out, SurfacePoints - 1, fsOut, lowerOut))
        continue;
      outlines.push_back({upperIn, lowerIn, lowerOut, upperOut, upperIn});
    }
  }
  return outlines;
}

int ShowWingLines(DeviceContext& dc, const Wing& wing, const Records& records, const DirSettings& dirs,
                  const WingPrompts& prompts) {
  if (wing.breakCount() < 2) return 0;
  const double step = records.c(ConstSlot::Step);
  const bool ascending = SpanCoordinate(wing.breaks[1].axis, wing.spanAxis) >
                         SpanCoordinate(wing.breaks[0].axis, wing.spanAxis);
  std::vector<Point3> outline, axisLine;
  const int n = WingLELine(wing, SectionPoints, outline, axisLine, ascending ? step : -step,
                           records.c(ConstSlot::Tolerance), dirs, prompts);
  if (n <= 0) return 0;
  if (TransformPts(outline, View().viewMatrix) == 0) return 0;
  if (RefitDue()) FitViewToPoints(outline);

  const size_t half = static_cast<size_t>(n / 2);
  ShowLine3(dc, std::span<const Point3>(outline.data(), half), WingColour, PenSolid, 0, 0);
  ShowLine3(dc, std::span<const Point3>(outline.data() + half, half), WingColour, PenSolid, 0, 0);
  DrawTurned(dc, axisLine, WingAxisColour);

  for (std::vector<Point3>& spar : WingSparOutlines(wing)) DrawTurned(dc, std::move(spar), WingSparColour);
  for (const WingBreak& brk : wing.breaks)
    DrawTurned(dc, std::vector<Point3>(brk.points.begin(), brk.points.end()), WingColour);

  if (HasCurvedPanel(wing)) return 1;
  WingGeomValues values;
  if (!WingGeometry(wing, records.units, dirs, prompts, values)) return 1;
  const WingRefValues& ref = CurrentWingRefValues();
  WingBreak rib;
  if (RibAt(wing, ref.centroidSpan, rib, false, true, dirs, prompts) <= 0) return 1;
  const double fs = ref.centroidFs - 0.25 * ref.mac;
  DrawTurned(dc, {{fs, rib.axis.y, rib.axis.z}, {fs + ref.mac, rib.axis.y, rib.axis.z}}, WingMacColour);
  std::vector<Point3> centroid{{ref.centroidFs, rib.axis.y, rib.axis.z}};
  if (TransformPts(centroid, View().viewMatrix) == 0) return 1;
  DrawCentroidMark(dc, centroid[0].x, centroid[0].y, (View().area.xMax - View().area.xMin) / 100.0);
  return 1;
}

bool DrawWingLines(const DataSet& set, const Records& records, const DirSettings& dirs, const WingPrompts& prompts,
                   bool all, DeviceContext& dc) {
  const double step = records.c(ConstSlot::Step);
  if (all) {
    // The other wings go through a scratch wing: the current wing, with its
    // unsaved edits, and the records stay as they are.
    const std::vector<double> stations = SectionStations();
    for (int i = 0; i < set.WingNameCount && i < static_cast<int>(set.wingNames.size()); ++i) {
      const std::string& name = set.wingNames[static_cast<size_t>(i)];
      if (name.empty() || SameWingFile(name, set.WingFileName)) continue;
      Wing other;
      MissingSections missing;
      if (ReadWi(name, other, dirs, stations, missing) <= 0) continue;
      // A wing refused for its step, or a stop, ends the drawing: the
      // refusal is said once and Esc stops every wing.
      if (ShowWingLines(dc, other, records, dirs, prompts) == 0 &&
          (g_abortRequest != 0 || TooMany(WingLineRibCount(other, step))))
        return false;
    }
  }
  // The current wing's outline is the object: when it cannot be made (a
  // curved panel's rib refused, said by the rib maker), refused for the
  // step or stopped, nothing is recorded.
  return ShowWingLines(dc, set.wing, records, dirs, prompts) != 0;
}

std::vector<Point2> ReadFiledSection(const std::string& path) {
  if (!fs::Exists(path)) {
    ShowMessage(StrFormat("%s not found", fs::ShownName(path).c_str()));
    return {};
  }
  std::vector<Point2> points;
  const int count = CountSdPoints(path);
  if (count <= 0 || ReadSd(path, points, nullptr, nullptr, nullptr, count) <= 0) {
    ShowMessage("Data error in " + fs::ShownName(path));
    return {};
  }
  return points;
}

}  // namespace vx
