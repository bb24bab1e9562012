#include "geometry/output_plane.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/pointlist.h"

namespace vx {
namespace {

constexpr double kDegrees = 57.29577951308;

// Options read: '0' true shape, '6' front, '7' side, '8' top, 'O' and 'P'
// an oblique plane tilted about y or about z.
constexpr int kTrueShape = 48, kFront = 54, kSide = 55, kTop = 56, kTiltY = 79, kTiltZ = 80;

// The oblique section about y developed onto a cylinder of radius r.
void Develop(std::span<Point3> points, double ay, const Point3& origin, double r) {
  const std::vector<Point3> in(points.begin(), points.end());
  std::vector<Point2> uv(in.size());
  for (size_t i = 0; i < in.size(); ++i) uv[i] = {in[i].x - origin.x, in[i].z - origin.z};
  RotatePts(uv, uv, {0.0, 0.0}, -(90.0 - ay) / kDegrees);
  points[0] = {0.0, 0.0, 0.0};
  double prevU = 0.0, prevY = origin.y, prevOut = 0.0;
  for (size_t i = 1; i < in.size(); ++i) {
    double chord = std::hypot(uv[i].x - prevU, in[i].y - prevY);
    if (in[i].y < prevY) chord = -chord;
    // A chord longer than the diameter cannot lie on the cylinder; it is
    // taken as half the circumference rather than giving no number at all.
    const double s = std::clamp(chord / (2.0 * r), -1.0, 1.0);
    const double out = prevOut + 2.0 * r * std::asin(s);
    points[i] = {uv[i].y, out, 0.0};
    prevU = uv[i].x;
    prevY = in[i].y;
    prevOut = out;
  }
}

// The scale that turns a tilted plane flat, and whether the steep form
// (the other coordinate stretched) applies.
double Tilt(double angle, bool& steep) {
  double c = std::abs(std::cos(angle / kDegrees));
  steep = c < 0.7071;
  if (steep) c = std::cos((90.0 - std::abs(angle)) / kDegrees);
  return c;
}

}  // namespace

void ProjectToOutputPlane(std::span<Point3> points, const PlaneSpec& plane, const Point3& origin,
                          OutputBox* box, const Records& records) {
  if (points.empty()) return;
  const Point3& o = origin;
  if (!records.option(kTrueShape)) {
    const int which = records.option(kFront) ? 0 : records.option(kSide) ? 1 : records.option(kTop) ? 2 : -1;
    for (Point3& p : points) {
      if (which < 0) break;
      p = which == 0 ? Point3{p.y, p.z, 0.0} : which == 1 ? Point3{p.x, p.z, 0.0} : Point3{p.x, p.y, 0.0};
    }
  } else if (records.option(kTiltY)) {
    const double ay = plane.aboutY;
    const double r = records.c(ConstSlot::ObliqueYRadius);
    if (r != 0.0) {
      Develop(points, ay, o, r);
    } else {
      bool steep = false;
      const double c = Tilt(ay, steep);
      for (Point3& p : points) {
        if (c == 0.0)
          p = {p.x - o.x, p.y - o.y, 0.0};
        else if (steep)
          p = {p.y - o.y, (p.z - o.z) / c, 0.0};
        else
          p = {(p.x - o.x) / c, p.y - o.y, 0.0};
      }
    }
  } else if (records.option(kTiltZ)) {
    bool steep = false;
    const double c = Tilt(plane.aboutZ, steep);
    for (Point3& p : points) {
      if (c == 0.0)
        p = {p.x - o.x, p.z - o.z, 0.0};
      else if (steep)
        p = {(p.y - o.y) / c, p.z - o.z, 0.0};
      else
        p = {(p.x - o.x) / c, p.z - o.z, 0.0};
    }
  }
  if (!box) return;
  OutputBox& b = *box;  // y max, y min, x min, x max
  for (size_t i = 1; i < points.size(); ++i) {
    b[2] = std::min(b[2], points[i].x);
    b[3] = std::max(b[3], points[i].x);
    b[1] = std::min(b[1], points[i].y);
    b[0] = std::max(b[0], points[i].y);
  }
}

}  // namespace vx
