#pragma once
// Moldline values: a line's value at a station, a body line by index (with
// the Bottom body's signed line 7 and the interpolated undefined lines of a
// Strips body), slopes, line classes, line names and indexes, copies, and
// the redistribution of a line's points where it bends.
#include <span>
#include <string>
#include <vector>

#include "geometry/conic.h"
#include "model/points.h"
#include "model/body.h"
#include "model/records.h"

namespace vx {

// Index of "all lines" (names ALL and MLS).
inline constexpr int AllLines = 999;

// Value of the line at abscissa x; returns the index of the segment used, or
// -1 when the line is empty, x lies outside it or a filed list fails.
int LineAt(const Moldline& line, double x, double& value);
// A line made ready for reading at station after station: every segment's
// span and working conic are taken once. At gives what LineAt gives, bit
// for bit, as long as the line it was made from stays as it is (a filed
// segment's points are read where they lie).
class ReadyLine {
 public:
  ReadyLine() = default;
  explicit ReadyLine(const Moldline& line);
  int At(double x, double& value) const;

 private:
  struct Piece {
    double lo = 0, hi = 0;          // the segment's span
    const Segment* filed = nullptr;  // a filed segment, read by its points
    bool ok = false;                 // the conic could be prepared
    Point2 fore, aft;                // the chord, for a conic that could not
    ConicCoeffs cc;
  };
  std::vector<Piece> pieces_;
  double lo_ = 0, hi_ = 0;  // the span of the whole line
  Point2 last_;             // the last segment's aft end
};

// Value of body line k at x (NoVal preset); 1 when a value was written, -1
// when not.
int BodyLineAt(const Body& body, int k, double x, double& value);
// True when j is the B line of a pair (j mod 5 is 0 or 2) and lines j and
// j + 1 both have segments.
bool PairDefined(const Body& body, int j);
// Slope dv/dx of body line k at x by a difference over x -/+ 1e-5, one-sided
// where that leaves the FS range [foreLimit, aftLimit].
double LineSlopeAt(const Body& body, int k, double x, double foreLimit, double aftLimit);
// The same within the FS range of the constants.
inline double LineSlopeAt(const Body& body, int k, double x, const Records& records) {
  return LineSlopeAt(body, k, x, records.constants[ConstSlot::RangeFore], records.constants[ConstSlot::RangeAft]);
}

bool IsBLLine(const Body& body, int k);
bool IsWLLine(const Body& body, int k);
bool IsKLine(const Body& body, int k);

// Index of a line name; -1 when invalid. The name is trimmed of blanks and
// upper-cased in place.
int LineIndex(std::string& name);
// The Strips-body name of an index ("M12W" for 56, "K3" for 14).
std::string LineName(int index);

// Copies the source line's segments into dst (copyOf untouched). With
// mirror, the values of every conic segment's three points are negated;
// CopyLineDeep negates the filed points too.
void CopyLine(Moldline& dst, const Moldline& src, bool mirror);
void CopyLineDeep(Moldline& dst, const Moldline& src, bool mirror);
inline void CopyPt3(Point3& dst, const Point3& src) { dst = src; }
inline void CopyPt2(Point2& dst, const Point2& src) { dst = src; }

// Moves the inner points (FS, BL, WL) of body line k so that they crowd where
// the line bends, by the bunch exponent; the first and last stay. Returns the
// count, or 0 for a K line or too few points.
int MlBunch(std::span<Point3> points, const Body& body, int k, double bunch);

}  // namespace vx
