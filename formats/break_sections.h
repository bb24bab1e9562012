#pragma once
// The airfoil of every wing break placed in space as 59 points: finding the
// break's section file (with the substitute "N0012.SD" when it is missing),
// respacing the section to 59 points, placing it in the break and respacing
// it in x at the cosine-spaced section stations.
#include <span>
#include <string>
#include <vector>

#include "model/points.h"
#include "formats/dirs.h"
#include "model/wing.h"

namespace vx {

// The substitute airfoil, looked for in the permanent .SD directory.
inline constexpr const char* SubstituteSection = "N0012.SD";

// Section files already reported missing in this run (at most 9 names), so
// that each is reported once.
struct MissingSections {
  static constexpr int Max = 9;
  std::vector<std::string> names;

  bool Contains(const std::string& name) const;
  void Add(const std::string& name);
};

// The 30 section-station fractions from 0 to 1, spaced by the cosine law.
std::vector<double> SectionStations();

// Finds, reads, respaces and places the section of break `index`. Returns 1,
// or 0 after "Can't open %s", "%s is defective" or "Newabsc() failed in
// mkbrkpts()".
int BreakSection(WingBreak& brk, const DirSettings& dirs, std::span<const double> stations,
                 MissingSections& missing);

// From the n section points stored in the break as (x, 0, y) in section
// coordinates: places the section and respaces it in x at the stations.
// Returns 1, or 0 after "Newabsc() failed in mkbrkpts()".
int mkbrkpts(WingBreak& brk, int n, std::span<const double> stations);

// The leading edge of a placed section: the point of least x on a spline
// through the (x, z) of the points (out receives x and z). 0 when the spline
// fails, after a line on the standard output.
int le_pt(std::span<const Point3> points, Point3& out);

// Respaces a closed section to 2m - 1 points with cosine-spaced stations
// between its leading edge and its trailing-edge midpoint, or evenly along
// its arc length (byArcLength), normalised to unit chord when asked. `in`
// and `out` may be the same vector. Returns 2m - 1, or 0 after "Faulty
// coordinate set in Reabsc()" (no leading edge after a falling first
// surface), an interpolation message, or a failure of the arc-length
// respacing.
int Reabsc(const std::vector<Point2>& in, std::vector<Point2>& out, int m, bool normalise,
           bool byArcLength = false);

// Respaces a closed Point3 section (leading edge at index n/2) to 2m - 1
// points with cosine-spaced x on each surface, from the least x of all
// points to the mean x of the first and last. Returns 2m - 1 (0 for fewer
// than 2 points).
int CosRespaceSection(std::span<const Point3> in, int m, std::vector<Point3>& out);

}  // namespace vx
