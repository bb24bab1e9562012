/*
 * Builds the text rows and area figures for one body station. The station entry point checks that
 * a body exists and the station lies in the records' range, then has the primary part sampled at
 * the station and two neighbours. Slope and radius come from those three samples, while areas and
 * girths come from the section measurement. Ring area is added last, when a width is set.
 */
#include "body/section_data.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "body/area_distribution.h"
#include "geometry/frames.h"
#include "geometry/moldline.h"
#include "geometry/plane.h"
#include "geometry/seclist.h"
#include "platform/strformat.h"

namespace vx {

namespace {
constexpr double LargestRadius = 999999.9;
constexpr double Neighbour = 0.001;
// Radius of the line's curvature through three of its points; 0 for a
// straight line, also when rounding of its values leaves the three points a
// hair off one line.
double RadiusThrough(const Point2& a, const Point2& b, const Point2& c) {
  // Twice the signed area of the triangle a, b, c, so it is zero when the points are in line.
  const double turn = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
  // The tolerance grows with the size of the values, whose rounding causes the error; the + 1
  // keeps it above zero for a line lying at 0.
  const double scale = (std::fabs(a.y) + std::fabs(b.y) + std::fabs(c.y) + 1) *
                       (std::fabs(b.x - a.x) + std::fabs(c.x - a.x));
  if (std::fabs(turn) <= 16 * std::numeric_limits<double>::epsilon() * scale) return 0;
  Point2 centre;
  return CircleThru3(a, b, c, centre);
}

}  // namespace

const std::vector<std::string>& BottomLineNames() {
  static const std::vector<std::string> names{"Bottom waterline", "Waist waterline", "Top waterline",
                                              "Maximum buttline",  "Bottom K factor",  "Top K factor",
                                              "Plane of Symmetry"};
  return names;
}

int ComputeSectionData(DataSet& set, double fs, Records& records, SectionData& out) {
  out.lines.clear();
  if (set.BodyCount < 1) return 0;
  const Body& part = set.parts[0];
  const double first = records.c(ConstSlot::RangeFore);
  const double last = records.c(ConstSlot::RangeAft);
  std::array<double, 3> xs{fs, fs - Neighbour, fs + Neighbour};
  // Near an end both neighbours go inward, so no sample leaves the range: with the range starting
  // at 0, station 0 samples 0, 0.001 and 0.002.
  if (fs < first + Neighbour)
    xs = {fs, fs + Neighbour, fs + 2 * Neighbour};
  else if (!(fs <= last - Neighbour))
    xs = {fs, fs - Neighbour, fs - 2 * Neighbour};

  std::array<StationValues, 3> v;
  // A copy, so restringing at the neighbours leaves the data set's own frame alone.
  CSecFrame frame = set.frames[0];
  for (std::size_t s = 0; s < 3; ++s) {
    GetStationValues(part, xs[s], v[s]);
    // A frame that cannot be built leaves the values as they are.
    Restring(v[s], part.lineCount(), part.kind, frame);
  }

  const int n = part.lineCount();
  for (int k = 0; k < n && static_cast<std::size_t>(k) < v[0].size(); ++k) {
    const std::size_t i = static_cast<std::size_t>(k);
    const double value = v[0][i];
    // A line without a value here gets no row, so row numbers need not match line numbers.
    if (value == NoVal || value == NoHit) continue;
    double slope = 0, radius = 0;
    if (i < v[1].size() && i < v[2].size() && v[1][i] != NoVal && v[2][i] != NoVal && v[1][i] != NoHit &&
        v[2][i] != NoHit) {
      // At the last station the neighbours lie fore of it and the step is
      // negative: a level line's 0 / -step is -0, shown as 0.
      slope = (v[2][i] - v[1][i]) / (xs[2] - xs[1]) + 0.0;
      radius = RadiusThrough({xs[0], value}, {xs[1], v[1][i]}, {xs[2], v[2][i]});
    }
    // Caps the radius so a nearly straight line still fits its column; a straight one stays 0.
    radius = std::min(radius, LargestRadius);
    const std::string name = part.kind == BodyKind::Bottom
                                 ? (i < BottomLineNames().size() ? BottomLineNames()[i] : std::string())
                                 : LineName(k);
    out.lines.push_back(StrFormat("%-18s\t%- 15.4f\t%- 15.6f\t%- 15.1f", name.c_str(), value, slope, radius));
    // A blank row parts the groups of five unless fewer than two lines follow: 10 lines give one,
    // after the fifth.
    if (part.kind == BodyKind::Strips && k % 5 == 4 && k < n - 2) out.lines.emplace_back();
  }

  SectionMeasure m;
  out.bodyArea = SectionArea(PrimaryPartOf(set), fs, records, false, m);
  out.bodyPerimeter = m.girth;
  if (set.BodyCount > 1) {
    out.totalArea = SectionArea(PartsOf(set), fs, records, false, m);
    // The measure is reused, so the body's girth had to be read before this second call.
    out.totalPerimeter = m.girth;
  } else {
    out.totalArea = out.bodyArea;
    out.totalPerimeter = out.bodyPerimeter;
  }
  // The count includes blank separator rows.
  return static_cast<int>(out.lines.size());
}

double RingArea(const Body& primary, double fs, double width) {
  if (primary.kind != BodyKind::Bottom) return 0;
  return ApproxRingArea(primary, fs, width);
}

int RingAreaDecimals(UnitSystem units) { return units == UnitSystem::Metric ? 2 : 1; }

SectionData SectionDataAt(DataSet& set, Records& records, double fs) {
  SectionData d;
  const double first = records.c(ConstSlot::RangeFore);
  const double last = records.c(ConstSlot::RangeAft);
  if (set.BodyCount < 1 || !Between(fs, first, last)) return d;
  ComputeSectionData(set, fs, records, d);
  const double width = records.c(ConstSlot::RingWidth);
  if (width != 0) d.ringArea = RingArea(set.parts[0], fs, width);
  return d;
}

}  // namespace vx
