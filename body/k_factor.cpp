/*
 * Fits a conic's K factor to shoulder points, evaluates the resulting curve and prepares it for
 * drawing. NoVal in either coordinate marks a point as unset, and both the fit and the Y lookup
 * test for it before they build a segment. FrameSegment feeds the fit, the lookup and the
 * sampling, so all three see the ends in the same order. PictureMap and ConicSamples make no such
 * test: their caller must hold a complete frame.
 */
#include "body/k_factor.h"

#include <algorithm>
#include <cmath>

#include "geometry/conic.h"
#include "geometry/plane.h"

namespace vx {
namespace {

bool IsSet(const Point2& p) { return p.x != NoVal && p.y != NoVal; }

// A logical coordinate from a world offset, kept well inside int range for
// points far off the picture.
int Trunc(double v) { return static_cast<int>(std::trunc(std::clamp(v, -1.0e6, 1.0e6))); }

}  // namespace

ShoulderPoints InitialShoulderPoints() {
  ShoulderPoints p;
  p.fill(Point2{NoVal, NoVal});
  p[0] = {15, 2};
  return p;
}

bool FrameComplete(const ConicFrame& f) { return IsSet(f.corner) && IsSet(f.end1) && IsSet(f.end2); }

std::vector<Point2> SetShoulderPoints(const ShoulderPoints& points) {
  std::vector<Point2> out;
  for (const Point2& p : points)
    if (IsSet(p)) out.push_back(p);
  return out;
}

Segment FrameSegment(const ConicFrame& f, double k) { return ConicSegment(f.end1, f.corner, f.end2, k); }

double CalcKFactor(const ConicFrame& frame, const ShoulderPoints& points) {
  const std::vector<Point2> set = SetShoulderPoints(points);
  if (!FrameComplete(frame) || set.empty()) return NoVal;
  // K is still to be found, so the segment carries 0.0 for it.
  return FitKFactor(FrameSegment(frame, 0.0), set);
}

double ConicYAt(const ConicFrame& frame, double k, double x) {
  if (!FrameComplete(frame) || k == NoVal || x == NoVal) return NoHit;
  ConicCoeffs c;
  if (ConicSetup(FrameSegment(frame, k), c, 0) == nullptr) return NoHit;
  return ConicY(c, x);
}

bool ConicPictureMap::Inside(const Point2& p) const {
  return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax;
}

PicturePoint ConicPictureMap::Raw(const Point2& p) const {
  // Picture y grows downward, hence the subtraction from 999. For the default frame xMin is -1, sx
  // 0.022, yMin -1.55 and sy 0.0121, so end 1 at (0, 0) gives x 45 and y 999 - 128 = 871.
  return {Trunc((p.x - xMin) / sx), 999 - Trunc((p.y - yMin) / sy)};
}

PicturePoint ConicPictureMap::Map(const Point2& p) const {
  PicturePoint q = Raw(p);
  ++q.x;
  return q;
}

ConicPictureMap PictureMap(const ConicFrame& f) {
  const double lox = std::min({f.corner.x, f.end1.x, f.end2.x});
  const double hix = std::max({f.corner.x, f.end1.x, f.end2.x});
  const double loy = std::min({f.corner.y, f.end1.y, f.end2.y});
  const double hiy = std::max({f.corner.y, f.end1.y, f.end2.y});
  double w = hix - lox, h = hiy - loy;
  // A frame without width or height (all three points on one level) takes
  // the other extent for both, so that the scale is never zero.
  if (!(w > 0)) w = h;
  if (!(h > 0)) h = w;
  // With all three points in one place both extents are still zero here; 1.0 keeps the divisors in
  // Raw above zero.
  if (!(w > 0)) w = h = 1.0;
  ConicPictureMap m;
  m.xMin = lox - 0.05 * w;
  m.xMax = hix + 0.05 * w;
  m.yMin = loy - 0.05 * h;
  m.yMax = hiy + 0.05 * h;
  m.sx = 1.1 * w / 1000.0;
  m.sy = 1.1 * h / 1000.0;
  return m;
}

std::vector<Point2> ConicSamples(const ConicFrame& frame, double k) {
  std::vector<Point2> pts;
  SampleSeg(FrameSegment(frame, k), pts, 30, Dist2(frame.end1, frame.end2) / 30.0);
  return pts;
}

}  // namespace vx
