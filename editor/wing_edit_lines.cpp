/*
 * Turns a wing's breaks into seven editable lines, draws the planform from them, and writes the
 * edited lines back. Each line runs over the span, with x the span station and y the value there.
 * BuildWingLines gives each break interval one straight segment, or the segments of the curved
 * panel's axis body. CarryWingLines walks the same intervals by the same rule to find which joint
 * belongs to which break, so the two must change together. It checks everything before it writes,
 * and a refusal returns a message and leaves the wing as it was.
 */
#include "editor/wing_edit_lines.h"

#include <algorithm>
#include <cmath>

#include "geometry/conic.h"
#include "geometry/plane.h"
#include "platform/strformat.h"

namespace vx {
namespace {

double SpanStation(const WingBreak& b, int spanAxis) { return SpanCoordinate(b.axis, spanAxis); }

// The value of wing line `i` at a break.
double BreakValue(const WingBreak& b, int i, int spanAxis) {
  // The span runs along y when spanAxis is 0, leaving z as the height; otherwise the two swap.
  // Airfoil and Thickness have no break value and fall to the default, which BuildWingLines then
  // overwrites.
  switch (i) {
    case WingLine::AxisHeight: return spanAxis == 0 ? b.axis.z : b.axis.y;
    case WingLine::AxisFs: return b.axis.x;
    case WingLine::AxisChord: return b.axisChord;
    case WingLine::Chord: return b.chord;
    case WingLine::Incidence: return b.incidence;
    default: return 0.0;
  }
}

// The axis body of the curved panel that starts at break k, or null.
const Body* CurvedAxis(const Wing& wing, int k) {
  const WingBreak& b = wing.breaks[static_cast<size_t>(k)];
  // An index outside curvedPanelBodies counts as no curved panel, so the interval is treated as
  // straight.
  if (!b.curved || b.curvedIndex < 0 || b.curvedIndex >= static_cast<int>(wing.curvedPanelBodies.size()))
    return nullptr;
  return &wing.curvedPanelBodies[static_cast<size_t>(b.curvedIndex)];
}

// Segments that line i has in the interval from break k to k + 1.
int IntervalSegments(const Wing& wing, int k, int i) {
  const Body* axis = CurvedAxis(wing, k);
  // Same test as in BuildWingLines: an axis body with too few lines leaves line i its single
  // straight segment.
  if (axis && i < axis->lineCount()) return axis->lines[static_cast<size_t>(i)].count();
  return 1;
}

// A line's value at x on its segment `seg` (straight or conic).
struct LineCursor {
  const Moldline* line = nullptr;
  // Only moves forward, so a cursor must be asked for rising x; going back needs a new cursor.
  int seg = 0;
  double At(double x) {
    const int n = line->count();
    while (seg < n - 1 && x >= line->segments[static_cast<size_t>(seg)].aftEnd.x) ++seg;
    // At a joint the later segment answers, because the loop steps on when x equals the aft end.
    // Beyond the line's end the last segment is extended.
    const Segment& s = line->segments[static_cast<size_t>(seg)];
    if (s.straight) {
      const double dx = s.aftEnd.x - s.foreEnd.x;
      // A segment of no length would divide by zero, so its fore value stands.
      if (dx == 0.0) return s.foreEnd.y;
      return s.foreEnd.y + (x - s.foreEnd.x) / dx * (s.aftEnd.y - s.foreEnd.y);
    }
    ConicCoeffs c;
    ConicSetup(s, c, 0);
    return ConicY(c, x);
  }
};

}  // namespace

int BuildWingLines(const Wing& wing, Body& lines) {
  lines = Body{};
  lines.kind = BodyKind::Bottom;
  lines.symmetric = true;
  lines.lines.assign(WingLineCount, Moldline{});
  const int n = wing.breakCount();
  for (int i = 0; i < WingLineCount; ++i) {
    Moldline& line = lines.lines[static_cast<size_t>(i)];
    line.copyOf = OwnSegments;
    for (int k = 0; k + 1 < n; ++k) {
      const Body* axis = CurvedAxis(wing, k);
      if (axis && i < axis->lineCount()) {
        for (const Segment& s : axis->lines[static_cast<size_t>(i)].segments) line.segments.push_back(s);
        continue;
      }
      const WingBreak& a = wing.breaks[static_cast<size_t>(k)];
      const WingBreak& b = wing.breaks[static_cast<size_t>(k + 1)];
      double va = BreakValue(a, i, wing.spanAxis), vb = BreakValue(b, i, wing.spanAxis);
      // Airfoil is a blend from 0 to 1 that restarts in every straight interval, so its value
      // jumps at the joint between two of them.
      if (i == WingLine::Airfoil) va = 0.0, vb = 1.0;
      if (i == WingLine::Thickness) va = vb = 1.0;
      Segment s = StraightSegment({SpanStation(a, wing.spanAxis), va}, {SpanStation(b, wing.spanAxis), vb});
      s.linear = true;
      line.segments.push_back(s);
    }
  }
  return WingLineCount;
}

int WingPlanform(const Body& lines, bool fin, double step, std::vector<Point3>& outline, std::vector<Point3>& axis,
                 std::array<double, 4>& box, double tolerance) {
  outline.clear();
  axis.clear();
  // Only the first four lines are used: height, FS, axis/chord and chord. The negated comparison
  // also turns away a NaN step. A refusal returns 0 with both point lists empty and box untouched.
  if (lines.lineCount() < 4 || !(step > 0.0)) return 0;
  for (int i = 0; i < 4; ++i)
    if (!lines.lines[static_cast<size_t>(i)].IsDefined()) return 0;
  const Moldline& l0 = lines.lines[0];
  const double xStart = l0.segments.front().foreEnd.x, xEnd = l0.segments.back().aftEnd.x;
  // An upper bound, as the loop stops at the station flagged last. Span 100 by step 7 gives 14 + 2
  // = 16, all used; by step 100 it gives 3, of which two are used.
  const double count = std::floor((xEnd - xStart) / step) + 2.0;
  // A step far below the span would ask for more stations than can be drawn.
  if (!(count >= 1.0) || count > 1e6) return 0;
  const int n = static_cast<int>(count);
  std::array<LineCursor, 4> cur;
  for (int i = 0; i < 4; ++i) cur[static_cast<size_t>(i)].line = &lines.lines[static_cast<size_t>(i)];
  std::vector<double> chord;
  outline.reserve(static_cast<size_t>(2 * n));
  const double band = StepBand(tolerance, step, xEnd);
  for (int i = 0; i < n; ++i) {
    bool last = false;
    const double s = SteppedStation(xStart, step, xEnd, band, i, last);
    const double height = cur[0].At(s), fs = cur[1].At(s), frac = cur[2].At(s), c = cur[3].At(s);
    // The axis lies at the fraction frac of the chord behind the leading edge: FS 100, fraction
    // 0.25 and chord 40 put the leading edge at 90.
    const double le = fs - frac * c;
    if (fin) {
      axis.push_back({fs, height, s});
      outline.push_back({le, height, s});
    } else {
      axis.push_back({fs, s, height});
      outline.push_back({le, s, height});
    }
    chord.push_back(c);
    if (last) break;
  }
  const int m = static_cast<int>(axis.size());
  // The outline so far is the leading edge from root to tip. Adding the trailing edge from tip
  // back to root makes one closed loop without a crossing.
  for (int j = m - 1; j >= 0; --j) {
    Point3 p = outline[static_cast<size_t>(j)];
    p.x += chord[static_cast<size_t>(j)];
    outline.push_back(p);
  }
  // Order: largest span, smallest span, smallest FS, largest FS. The starting values are inverted
  // so that the first point replaces all four.
  box = {-1e300, 1e300, 1e300, -1e300};
  for (const Point3& p : outline) {
    const double span = fin ? p.z : p.y;
    box[0] = std::max(box[0], span);
    box[1] = std::min(box[1], span);
    box[2] = std::min(box[2], p.x);
    box[3] = std::max(box[3], p.x);
  }
  return 2 * m;
}

std::string CarryWingLines(const Body& lines, Wing& wing) {
  const int n = wing.breakCount();
  if (n < 2 || lines.lineCount() < WingLineCount) return "No wing lines to save";
  // The joint index of each break on each line.
  std::vector<std::vector<int>> joint(WingLineCount, std::vector<int>(static_cast<size_t>(n), 0));
  for (int i = 0; i < WingLineCount; ++i) {
    const Moldline& line = lines.lines[static_cast<size_t>(i)];
    int at = 0;
    for (int k = 0; k + 1 < n; ++k) {
      // Segments before break k on this line. With a straight interval followed by a curved one of
      // two segments, the joints are 0, 1 and 3.
      joint[static_cast<size_t>(i)][static_cast<size_t>(k)] = at;
      const int count = IntervalSegments(wing, k, i);
      // Between two breaks outside a curved panel the wing interpolates
      // straight: a split, a corner or a bend there has no place in a break.
      if (!CurvedAxis(wing, k)) {
        if (at >= line.count() || !line.segments[static_cast<size_t>(at)].straight)
          return StrFormat("The wing cannot hold line %d between breaks %d and %d:\n"
                           "it is no longer one straight segment there", i, k + 1, k + 2);
      }
      at += count;
    }
    joint[static_cast<size_t>(i)][static_cast<size_t>(n - 1)] = at;
    // Catches a split that left straight pieces, which passes the test above, and any change in a
    // curved panel's segment count, since the counts come from the wing as it still is.
    if (at != line.count())
      return StrFormat("The wing cannot hold line %d: its segments no longer match the breaks", i);
  }
  auto jointX = [&](int i, int k) {
    const Moldline& line = lines.lines[static_cast<size_t>(i)];
    const int j = joint[static_cast<size_t>(i)][static_cast<size_t>(k)];
    // A break reads the fore end of the segment that starts there; the last break has none and
    // reads the line's aft end.
    return j < line.count() ? line.segments[static_cast<size_t>(j)].foreEnd : line.segments.back().aftEnd;
  };
  std::vector<double> station(static_cast<size_t>(n));
  const double span = std::abs(jointX(0, n - 1).x - jointX(0, 0).x);
  // Relative to the span, but never below 1e-9: a span of 120 allows 1.2e-7.
  const double tol = 1e-9 * std::max(1.0, span);
  for (int k = 0; k < n; ++k) {
    station[static_cast<size_t>(k)] = jointX(0, k).x;
    if (!std::isfinite(station[static_cast<size_t>(k)])) return StrFormat("Break %d has no span station", k + 1);
    for (int i = 1; i < WingLineCount; ++i)
      if (std::abs(jointX(i, k).x - station[static_cast<size_t>(k)]) > tol)
        return StrFormat("The wing lines do not meet at one span station at break %d", k + 1);
    // Equal stations are refused too, so no interval between breaks shrinks to nothing.
    if (k > 0 && !(station[static_cast<size_t>(k)] > station[static_cast<size_t>(k - 1)]))
      return StrFormat("The span stations of breaks %d and %d no longer rise", k, k + 1);
    // Airfoil and Thickness are left out because no break stores them.
    for (int i = 0; i <= WingLine::Incidence; ++i)
      if (!std::isfinite(jointX(i, k).y)) return StrFormat("Line %d has no value at break %d", i, k + 1);
  }
  // Checked: now the breaks take the values.
  for (int k = 0; k < n; ++k) {
    WingBreak& b = wing.breaks[static_cast<size_t>(k)];
    (wing.spanAxis == 0 ? b.axis.y : b.axis.z) = station[static_cast<size_t>(k)];
    (wing.spanAxis == 0 ? b.axis.z : b.axis.y) = jointX(WingLine::AxisHeight, k).y;
    b.axis.x = jointX(WingLine::AxisFs, k).y;
    b.axisChord = jointX(WingLine::AxisChord, k).y;
    b.chord = jointX(WingLine::Chord, k).y;
    b.incidence = jointX(WingLine::Incidence, k).y;
  }
  for (int k = 0; k + 1 < n; ++k) {
    const WingBreak& b = wing.breaks[static_cast<size_t>(k)];
    if (!CurvedAxis(wing, k)) continue;
    Body& axis = wing.curvedPanelBodies[static_cast<size_t>(b.curvedIndex)];
    // All lines of a curved panel go back whole, Airfoil and Thickness included, as the half-open
    // run of segments between its two joints.
    for (int i = 0; i < std::min(axis.lineCount(), WingLineCount); ++i) {
      const Moldline& line = lines.lines[static_cast<size_t>(i)];
      const int from = joint[static_cast<size_t>(i)][static_cast<size_t>(k)];
      const int to = joint[static_cast<size_t>(i)][static_cast<size_t>(k + 1)];
      axis.lines[static_cast<size_t>(i)].segments.assign(line.segments.begin() + from, line.segments.begin() + to);
    }
  }
  return {};
}

}  // namespace vx
