#pragma once
// Curve tools: interpolation on monotonic point lists, the chord-length
// cubic spline that densifies a point list, crossings of two polylines,
// a placed wing section turned back into its chord plane, and the
// distribution of stations over a range.
#include <span>
#include <string>
#include <vector>

#include "model/points.h"

namespace vx {

// y at x on a list of at least 4 points that is monotonic in x (ascending or
// descending; the list is not changed). x may equal the first or last
// abscissa. Returns 1 with y set, or 0 with the reason written to `message`
// when one is given: "Curint() error: number of given points < 4" or
// "Curint() error: <first x> > <x> > <last x>".
int Curint(std::span<const Point2> points, double x, double& y, std::string* message = nullptr);

// y and z at x on a Point3 list monotonic in x, by Curint. Returns 1 with out
// set to (x, y, z); 0 (out untouched) when x lies outside the list or the
// list is too short.
int Interp3(std::span<const Point3> points, double x, Point3& out);

// Chord-length parametric cubic spline with natural ends through the points,
// k points inserted per interval. Runs of equal neighbouring points count as
// one; of the m points left, `out` receives exactly m + k (m - 1): each
// point, k between it and the next, and last the last point itself. k = 0
// copies the input as it is. Returns the number of points written, 0 on
// failure: no points, negative k, fewer than two distinct points (when
// k > 0), points so close that their spacing underflows, a point that is
// not finite, more points than an int counts, or no memory.
int Spline(std::span<const Point2> in, int k, std::vector<Point2>& out);
int Spline(std::span<const Point3> in, int k, std::vector<Point3>& out);
// The same on a flat array of doubles with `dim` (2 or 3; any other value is
// taken as 2) doubles per point.
int Spline(std::span<const double> in, int k, std::vector<double>& out, int dim);

// Crossings of two polylines, each found on straight segments and refined
// on local spline fits until the segments are shorter than tol. At most
// out.size() crossings are written. Returns their number, -1 when no memory
// is left.
int PolyIntersect(std::span<const Point2> a, std::span<const Point2> b, double tol,
                  std::span<Point2> out);

// Turns a wing break's placed section back into its own chord plane: when the
// cant (degrees) is not 0 the section is first turned about the x axis
// through the axis point by -cant (the caller's points change in place);
// then (x, z) of each point is turned about the axis point's (x, z) by
// -incidence (degrees). out must hold as many points as the section. Returns
// the number of points written, 0 when out is too short.
int BreakSecTo2D(std::span<Point3> section, const Point3& axisPoint, double incidenceDeg,
                 double cantDeg, std::span<Point2> out);

// The settings that DistributeStations reads.
struct StationSettings {
  double step = 0.0;   // fixed step of kind 4
  int intervals = 0;   // number of intervals of the other kinds
  double bunch = 0.0;  // bunching factor of kinds 0, 1 and 2
  int spanAxis = 0;    // span axis of the current wing: 0, +1 or -1
};

// Fills a range of stations. On entry stations[0] is the first station and
// stations[1] the last; on return the vector holds the whole distribution.
//   kind 3: equal intervals; kind 4: the fixed step from the first station,
//   the last interval shorter; a stepped station within a millionth of a step
//   of the last station is the last station, so a range that the step divides
//   gives length / step + 1 stations (every stepping mode alike);
//   kinds 0, 1, 2: cosine bunching at both ends, the first or the last station.
// A descending range comes back descending. Returns the number of stations;
// 0 (stations unchanged) for fewer than 2 entries, a kind 4 step that is not
// positive, fewer than 1 interval, an unknown kind, a bunched range of zero
// length, or no memory.
int DistributeStations(std::vector<double>& stations, const StationSettings& settings, int kind,
                       int steppingMode);

// The number of stations DistributeStations makes of the range from `first`
// to `last`, found without making them (so that a caller can ask before a
// count too large to hold is allocated); 0 where it makes none.
int StationCount(double first, double last, const StationSettings& settings, int kind);

}  // namespace vx
