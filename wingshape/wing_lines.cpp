#include "wingshape/wing_lines.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "geometry/count_limit.h"
#include "geometry/plane.h"
#include "platform/messages.h"
#include "wingshape/wingsec.h"

namespace vx {

namespace {

Point3 Along(const Point3& a, const Point3& b, double f) {
  return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f};
}

}  // namespace

double WingLineRibCount(const Wing& wing, double step) {
  if (step == 0.0) return 0.0;
  double total = 0.0;
  for (int k = 0; k + 1 < wing.breakCount(); ++k) {
    if (!wing.breaks[static_cast<size_t>(k)].curved) continue;
    const double from = SpanCoordinate(wing.breaks[static_cast<size_t>(k)].axis, wing.spanAxis);
    const double to = SpanCoordinate(wing.breaks[static_cast<size_t>(k + 1)].axis, wing.spanAxis);
    total += std::round(StepsOver(to - from, step));
  }
  return total;
}

int WingLELine(const Wing& wing, int npts, std::vector<Point3>& outline, std::vector<Point3>& axisLine, double step,
               double tolerance, const DirSettings& dirs, const WingPrompts& prompts) {
  outline.clear();
  axisLine.clear();
  const int count = wing.breakCount();
  if (count == 0) return 0;
  const int middle = std::clamp(npts / 2, 0, BreakPointCount - 1);
  auto span = [&](int k) { return SpanCoordinate(wing.breaks[static_cast<size_t>(k)].axis, wing.spanAxis); };
  // A step far below the curved panels' span would build millions of ribs
  // (a Step of 1e-7 ran for half a minute): refused before the first.
  if (const double ribs = WingLineRibCount(wing, step); TooMany(ribs)) {
    if (prompts.show) prompts.show(TooManyMessage("stations", ribs));
    return 0;
  }

  // The ribs of a curved panel pump messages: Esc, or the application
  // quitting, stops the line with nothing made.
  BusyScope busy;
  // Trailing edges of the ribs of each curved panel, for the return pass.
  std::vector<std::vector<Point3>> ribTrailing(static_cast<size_t>(count));
  for (int k = 0; k < count; ++k) {
    const WingBreak& b = wing.breaks[static_cast<size_t>(k)];
    outline.push_back(b.points[static_cast<size_t>(middle)]);
    axisLine.push_back(b.axis);
    if (!b.curved || k + 1 >= count || step == 0.0) continue;
    const double from = span(k), to = span(k + 1);
    const double extra = std::fabs(std::round((to - from) / step));
    // Stations run from the break towards the next one, whichever way the
    // span runs.
    const double increment = std::copysign(std::fabs(step), to - from);
    for (int j = 1; j <= static_cast<int>(extra); ++j) {
      const double station = from + j * increment;
      // A station within the Tolerance (at most a quarter step) short of
      // the next break is that break, which follows as a break of its own.
      if ((to - station) * increment <= StepBand(tolerance, increment, to) * std::fabs(increment)) break;
      WingBreak rib;
      if (StopRequested() || RibAt(wing, station, rib, false, true, dirs, prompts) <= 0) {
        outline.clear();
        axisLine.clear();
        return 0;
      }
      outline.push_back(rib.leadingEdge);
      ribTrailing[static_cast<size_t>(k)].push_back(rib.trailingEdge);
      axisLine.push_back(Along(rib.leadingEdge, rib.trailingEdge, rib.axisChord));
    }
  }
  for (int k = count - 1; k >= 0; --k) {
    outline.push_back(wing.breaks[static_cast<size_t>(k)].points[0]);
    if (k > 0) {
      const auto& kept = ribTrailing[static_cast<size_t>(k - 1)];
      outline.insert(outline.end(), kept.rbegin(), kept.rend());
    }
  }
  return static_cast<int>(outline.size());
}

}  // namespace vx
