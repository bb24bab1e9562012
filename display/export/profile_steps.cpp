#include "display/export/profile_steps.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "display/export/dxf.h"
#include "geometry/airfoil.h"
#include "geometry/curves.h"
#include "geometry/plane.h"

namespace vx {

namespace {

// Stations counted from an origin by whole steps: origin - j step on the way
// forward, origin + j step on the way aft. When the origin is a whole
// multiple of the step the station is that multiple itself, and when the
// step is a whole fraction 1/d of the unit the multiple k step is formed as
// k / d, the double nearest the decimal value (0.95, not 0.9500000000000001;
// 0.9, never 0.8999999999999999 as repeated subtraction gives).
class Stepper {
 public:
  Stepper(double from, double by) : origin_(from), step_(by) {
    const double q = from / by;
    multiple_ = std::round(q);
    onGrid_ = std::fabs(q - multiple_) < 1e-9;
    const double d = 1.0 / by;
    divisor_ = std::round(d);
    byDivision_ = divisor_ >= 1.0 && std::fabs(d - divisor_) < 1e-9 * d;
  }
  double At(long j) const {
    if (!onGrid_) return origin_ + static_cast<double>(j) * step_;
    const double k = multiple_ + static_cast<double>(j);
    return byDivision_ ? k / divisor_ : k * step_;
  }

 private:
  double origin_, step_;
  double multiple_ = 0.0, divisor_ = 0.0;
  bool onGrid_ = false, byDivision_ = false;
};

class ProfileOut {
 public:
  ProfileOut(std::FILE* f, bool dxf, int width, int decimals)
      : f_(f), dxf_(dxf), width_(width), decimals_(decimals) {}
  void Begin() {
    if (!dxf_) return;
    DxfBegin(f_);
    DxfPolyline(f_, false);
  }
  void Put(const Point2& p) {
    if (dxf_)
      DxfVertex({p.x, p.y, 0.0}, kDxf2dPolyline, decimals_, f_);
    else
      std::fprintf(f_, "%*.*f%*.*f\n", width_, decimals_, p.x, width_, decimals_, p.y);
    ++count_;
  }
  void End() {
    if (!dxf_) return;
    DxfSeqend(f_);
    DxfEnd(f_);
  }
  int count() const { return count_; }

 private:
  std::FILE* f_;
  bool dxf_;
  int width_, decimals_;
  int count_ = 0;
};

}  // namespace

int WriteProfileSteps(std::span<const Point2> points, const ProfileStepSizes& steps, std::FILE* f,
                      ProfileHalf half, int kind, int width, int decimals) {
  const int n = static_cast<int>(points.size());
  if (n < 15 || !(steps.small > 0.0) || !(steps.large > 0.0)) return 0;
  const int h = n / 2;
  const Point2& te0 = points[0];
  const Point2& le = points[h];
  const Point2& te1 = points[n - 1];
  const double L = steps.large, s = steps.small;

  double xs = 0.0;
  if (SnapDown(le.x + 0.05 * (te0.x - le.x), L, xs) == 0) return 0;
  xs += L;

  // Near the nose the surfaces come from a dense spline, whose own leading
  // edge splits them; elsewhere from the given points.
  std::vector<Point2> dense;
  for (int k = 20; k >= 0 && Spline(points, k, dense) == 0; --k) {
  }
  if (dense.empty()) return 0;
  const int denseLe = FirstLeadingEdge(dense);
  const double noseX = dense[denseLe].x;
  const std::span<const Point2> pts(points);
  const std::span<const Point2> denseSpan(dense);
  auto upperY = [&](double x, double& y) {
    if (x >= points[h - 1].x) return Curint(pts.first(h), x, y) == 1;
    return Curint(denseSpan.first(denseLe + 1), x, y) == 1;
  };
  auto lowerY = [&](double x, double& y) {
    if (x >= points[h + 1].x) return Curint(pts.subspan(h + 1), x, y) == 1;
    return Curint(denseSpan.subspan(denseLe), x, y) == 1;
  };

  const double tol = std::min(s / 100, 0.0001);
  // Upper stations, from the trailing edge forward to the nose; none at the
  // leading-edge point itself, which is written on its own.
  const double nose = std::max(noseX, le.x + tol);
  std::vector<double> upper;
  {
    double first = 0.0;
    SnapDown(te0.x, L, first);
    Stepper large(first, L);
    // A station within tol of the trailing edge is the trailing edge,
    // written as the first point.
    long j = te0.x - first <= tol ? 1 : 0;
    double x = large.At(-j);
    for (; x > xs + tol; x = large.At(-++j)) upper.push_back(x);
    const Stepper small(xs, s);
    for (long k = 0; (x = small.At(-k)) > nose; ++k)
      if (x < te0.x - tol) upper.push_back(x);
  }
  // Lower stations, from the last upper station aft to the trailing edge.
  std::vector<double> lower;
  {
    double x = upper.empty() ? xs : upper.back();
    const Stepper small(x, s);
    long k = 0;
    while (x < xs) {
      lower.push_back(x);
      x = xs - x <= s * (1 + 1e-9) ? xs : small.At(++k);
    }
    const Stepper large(xs, L);
    for (long j = 0; (x = large.At(j)) < te1.x - tol; ++j) lower.push_back(x);
  }

  ProfileOut out(f, kind == 2, width, decimals);
  const bool doUpper = half != ProfileHalf::Lower, doLower = half != ProfileHalf::Upper;
  out.Begin();
  double last = te0.x;
  if (doUpper) {
    out.Put(te0);
    for (double x : upper) {
      double y;
      if (!upperY(x, y)) return -out.count();
      out.Put({x, y});
      last = x;
    }
  } else {
    last = upper.empty() ? te0.x : upper.back();
  }
  if (doUpper && last - le.x > tol) out.Put(le);
  if (!doUpper) out.Put(le);
  if (doLower) {
    for (double x : lower) {
      double y;
      if (!lowerY(x, y)) return -out.count();
      out.Put({x, y});
      last = x;
    }
    if (te1.x - last > tol) out.Put(te1);
  }
  out.End();
  return out.count();
}

}  // namespace vx
