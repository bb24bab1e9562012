#include "wing/wing_dimensions.h"

#include <algorithm>
#include <array>
#include <set>
#include <vector>

#include "formats/break_sections.h"
#include "formats/sd_file.h"
#include "geometry/airfoil.h"
#include "geometry/pointlist.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "wingshape/wing_extents.h"

namespace vx {
namespace {

// Lines of a curved panel's axis body.
constexpr int AxisWlLine = 0;  // the axis BL on a vertical panel
constexpr int AxisFsLine = 1;
constexpr int ChordLine = 3;

double SpanOf(const Point3& p, int spanAxis) { return spanAxis == 0 ? p.y : p.z; }

bool Defined(const Point2& p) { return p.x != NoVal && p.y != NoVal; }

// Every point of a line (ends, corners, filed points), each once; the first
// fore end is handed to `first`, the others to `each`.
template <class First, class Each>
void ForEachPoint(Moldline& line, First first, Each each) {
  bool isFirst = true;
  for (Segment& s : line.segments) {
    if (isFirst) first(s.foreEnd);
    else each(s.foreEnd);
    isFirst = false;
    if (Defined(s.corner)) each(s.corner);
    each(s.aftEnd);
    for (size_t k = 0; k + 1 < s.filedPoints.size(); ++k) each(s.filedPoints[k]);
    if (!s.filedPoints.empty()) s.filedPoints.back() = s.aftEnd;
  }
}

// The axis body in span fractions from its inboard end (x 0 to 1), the
// "Axis WL" and "Axis FS" values relative to their first value and scaled
// by the span scale; `negateAxisWl` mirrors the "Axis WL" values too.
void MakeRelative(Body& axis, double spanScale, bool negateAxisWl) {
  if (axis.lineCount() < AxisLineCount || axis.lines[0].segments.empty()) return;
  const double length =
      axis.lines[0].segments.back().aftEnd.x - axis.lines[0].segments.front().foreEnd.x;
  if (length == 0.0) return;
  for (int i = 0; i < axis.lineCount(); ++i) {
    Moldline& line = axis.lines[static_cast<size_t>(i)];
    if (line.segments.empty()) continue;
    const Point2 origin = line.segments.front().foreEnd;
    const bool valued = i == AxisWlLine || i == AxisFsLine;
    const double sign = i == AxisWlLine && negateAxisWl ? -1.0 : 1.0;
    ForEachPoint(
        line, [](Point2& p) { p.x = 0.0; },
        [&](Point2& p) {
          p.x = (p.x - origin.x) / length;
          if (valued) p.y = sign * (p.y - origin.y) * spanScale;
        });
    if (valued) line.segments.front().foreEnd.y = 0.0;
  }
}

// Back from span fractions onto the panel from break `in` to break `out`.
void MakeAbsolute(Body& axis, const WingBreak& in, const WingBreak& out, int spanAxis, double chordScale) {
  if (axis.lineCount() < AxisLineCount) return;
  const double x0 = SpanOf(in.axis, spanAxis);
  const double d = SpanOf(out.axis, spanAxis) - x0;
  const bool vertical = in.curvedForm == CurvedFormZ;
  for (int i = 0; i < axis.lineCount(); ++i) {
    Moldline& line = axis.lines[static_cast<size_t>(i)];
    if (line.segments.empty()) continue;
    const bool valued = i == AxisWlLine || i == AxisFsLine;
    const double first = i == AxisFsLine ? in.axis.x : vertical ? in.axis.y : in.axis.z;
    const double factor = i == ChordLine ? chordScale : 1.0;
    ForEachPoint(
        line,
        [&](Point2& p) {
          p.x = x0;
          if (valued) p.y = first;
          else p.y *= factor;
        },
        [&](Point2& p) {
          p.x = p.x * d + x0;
          if (valued) p.y += first;
          else p.y *= factor;
        });
  }
}

// The leading and trailing edges of a break from its axis, chord, axis
// position, incidence and cant, as the wing reader places them.
void PlaceEdges(WingBreak& b) {
  std::array<Point2, 2> uv = {Point2{-b.chord * b.axisChord, 0.0}, Point2{-b.chord * b.axisChord + b.chord, 0.0}};
  RotatePts(uv, uv, {0, 0}, b.incidence / DegPerRad);
  std::array<Point3, 2> edges = {Point3{uv[0].x, 0, uv[0].y}, Point3{uv[1].x, 0, uv[1].y}};
  if (b.cant != 0.0) TurnAboutX(edges, b.cant);
  TranslatePts3(edges, b.axis, 1);
  b.leadingEdge = edges[0];
  b.trailingEdge = edges[1];
}

}  // namespace

WingDimsResult ChangeWingDimensions(Wing& wing, Records& records, bool bodyLoaded, const WingDimensions& d,
                                    const DirSettings& dirs) {
  const bool mirror = d.mirror && (d.mirrorKind == WingMirrorBl || d.mirrorKind == WingMirrorWl);
  if (d.datum.x == 0.0 && d.datum.y == 0.0 && d.datum.z == 0.0 && d.spanScale == 1.0 && d.chordScale == 1.0 &&
      !mirror)
    return WingDimsResult::Unchanged;

  // Every section file is read before anything changes: all or nothing.
  std::vector<std::vector<Point2>> sections;
  for (const WingBreak& b : wing.breaks) {
    std::vector<Point2> points;
    const std::string path = FindSectionFile(b.sectionFile, dirs);
    if (path.empty()) {
      ShowMessage("Error: .SD file not found");
      return WingDimsResult::Failed;
    }
    // Another count is respaced to 59 points, as the wing reader does.
    const int read = ReadSd(path, points, nullptr, nullptr, nullptr, std::max(CountSdPoints(path), BreakPointCount));
    if (read != BreakPointCount && (read < 4 || Reabsc(points, points, 30, false) != BreakPointCount)) {
      ShowMessage(fs::ShownName(path) + " is defective");
      return WingDimsResult::Failed;
    }
    sections.push_back(std::move(points));
  }

  Wing w = wing;
  const int n = w.breakCount();
  // Each axis body once, though several breaks may name the same index.
  std::set<int> curved;
  for (const WingBreak& b : w.breaks)
    if (b.curved && b.curvedIndex >= 0 && b.curvedIndex < static_cast<int>(w.curvedPanelBodies.size()))
      curved.insert(b.curvedIndex);
  std::set<int> relative;
  for (int i = 0; i < n; ++i) {
    const WingBreak& b = w.breaks[static_cast<size_t>(i)];
    if (!b.curved || !curved.count(b.curvedIndex) || !relative.insert(b.curvedIndex).second) continue;
    const bool vertical = b.curvedForm == CurvedFormZ;
    const bool negate = mirror && (vertical ? d.mirrorKind == WingMirrorBl : d.mirrorKind == WingMirrorWl);
    MakeRelative(w.curvedPanelBodies[static_cast<size_t>(b.curvedIndex)], d.spanScale, negate);
  }

  std::vector<Point3> old(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) old[static_cast<size_t>(i)] = w.breaks[static_cast<size_t>(i)].axis;
  for (int i = 0; i < n; ++i) {
    WingBreak& b = w.breaks[static_cast<size_t>(i)];
    b.chord *= d.chordScale;
    if (i > 0 && d.spanScale != 1.0) {
      const Point3& prev = w.breaks[static_cast<size_t>(i - 1)].axis;
      const Point3& a = old[static_cast<size_t>(i)];
      const Point3& p = old[static_cast<size_t>(i - 1)];
      b.axis = {prev.x + (a.x - p.x) * d.spanScale, prev.y + (a.y - p.y) * d.spanScale,
                prev.z + (a.z - p.z) * d.spanScale};
    }
  }
  for (WingBreak& b : w.breaks) {
    b.axis.x -= d.datum.x;
    b.axis.y -= d.datum.y;
    b.axis.z -= d.datum.z;
    if (!mirror) continue;
    if (d.mirrorKind == WingMirrorWl) {
      b.axis.z = 2.0 * d.mirrorPlane - b.axis.z;
    } else {
      b.axis.y = 2.0 * d.mirrorPlane - b.axis.y;
      b.cant = -b.cant;
    }
  }

  for (int i = 0; i + 1 < n; ++i) {
    const WingBreak& b = w.breaks[static_cast<size_t>(i)];
    if (!b.curved || !curved.count(b.curvedIndex)) continue;
    curved.erase(b.curvedIndex);
    MakeAbsolute(w.curvedPanelBodies[static_cast<size_t>(b.curvedIndex)], b, w.breaks[static_cast<size_t>(i + 1)],
                 w.spanAxis, d.chordScale);
  }

  const std::vector<double> stations = SectionStations();
  for (int i = 0; i < n; ++i) {
    WingBreak& b = w.breaks[static_cast<size_t>(i)];
    const std::vector<Point2>& s = sections[static_cast<size_t>(i)];
    for (int k = 0; k < BreakPointCount; ++k) b.points[static_cast<size_t>(k)] = {s[static_cast<size_t>(k)].x, 0.0, s[static_cast<size_t>(k)].y};
    if (!mkbrkpts(b, BreakPointCount, stations)) return WingDimsResult::Failed;
    PlaceEdges(b);
  }

  wing = std::move(w);
  WingExtents(wing, records, bodyLoaded);
  return WingDimsResult::Changed;
}

}  // namespace vx
