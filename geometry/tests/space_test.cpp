/*
 * Checks the 3D helpers for unit vectors, planes through points, line-plane hits and line
 * crossings against answers worked by hand. Each helper returns 1 on success and 0 for input with
 * no answer, and hands its result back through reference arguments. Success is asserted before the
 * outputs are read, because a refused call can leave them as they were.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/space.h"

namespace vx {
namespace {

void ExpectPt3(const Point3& p, double x, double y, double z, double tol = 1e-12) {
  EXPECT_NEAR(p.x, x, tol);
  EXPECT_NEAR(p.y, y, tol);
  EXPECT_NEAR(p.z, z, tol);
}

TEST(GeomSpace, UnitVectorAndCoincidentPoints) {
  Point3 unit{9, 9, 9};
  double length = -1;
  // The difference is (2, 3, 6), so the length is sqrt(4 + 9 + 36) = 7.
  ASSERT_EQ(UnitVec3({1, 1, 1}, {3, 4, 7}, unit, length), 1);
  EXPECT_DOUBLE_EQ(length, 7.0);
  ExpectPt3(unit, 2.0 / 7, 3.0 / 7, 6.0 / 7);
  unit = {9, 9, 9};
  // Coincident points have no direction: the length becomes 0, but the unit vector keeps its 9s.
  EXPECT_EQ(UnitVec3({1, 2, 3}, {1, 2, 3}, unit, length), 0);
  EXPECT_EQ(length, 0.0);
  ExpectPt3(unit, 9, 9, 9);
}

TEST(GeomSpace, PlaneThroughThreePoints) {
  double a = 0, b = 0, c = 0, d = 0;
  ASSERT_EQ(PlaneThru3({Point3{0, 0, 2}, Point3{1, 0, 2}, Point3{0, 1, 2}}, a, b, c, d), 1);
  ExpectPt3({a, b, c}, 0, 0, 1);
  // The sign follows a x + b y + c z + d = 0, so z = 2 gives d = -2.
  EXPECT_DOUBLE_EQ(d, -2.0);
  ASSERT_EQ(PlaneThru3({Point3{1, 0, 0}, Point3{0, 1, 0}, Point3{0, 0, 1}}, a, b, c, d), 1);
  const double k = 1.0 / std::sqrt(3.0);
  ExpectPt3({a, b, c}, k, k, k);
  EXPECT_NEAR(d, -k, 1e-12);
  // Collinear points span no plane.
  a = 5;
  EXPECT_EQ(PlaneThru3({Point3{0, 0, 0}, Point3{1, 1, 1}, Point3{3, 3, 3}}, a, b, c, d), 0);
  EXPECT_EQ(PlaneThru3({Point3{1, 1, 1}, Point3{1, 1, 1}, Point3{3, 3, 3}}, a, b, c, d), 0);
  EXPECT_EQ(a, 5);
}

TEST(GeomSpace, LineThroughPlane) {
  Point3 out;
  ASSERT_EQ(LinePlaneInt({0, 0, 0}, {1, 1, 1}, {5, -3, 8}, 1, 0, 0, out), 1);
  ExpectPt3(out, 5, 5, 5);
  // The normal need not have length 1, and the hit may lie beyond both given points.
  ASSERT_EQ(LinePlaneInt({2, 0, 4}, {2, 0, 3}, {0, 0, 1}, 0, 0, 2, out), 1);
  ExpectPt3(out, 2, 0, 1);
  EXPECT_EQ(LinePlaneInt({0, 0, 0}, {0, 1, 0}, {5, 0, 0}, 1, 0, 0, out), 0);  // parallel
}

TEST(GeomSpace, LinesCrossInCoordinatePlanes) {
  Point3 out;
  // Crossing lines in space.
  const Point3 p1{0, 0, 0}, p2{4, 4, 4}, p3{0, 4, 2}, p4{4, 0, 2};
  for (int plane : {1, 2, -1}) {
    ASSERT_EQ(LinesCross3(p1, p2, p3, p4, plane, out), 1) << plane;
    EXPECT_NEAR(out.x, 2, 1e-12) << plane;
  }
  ASSERT_EQ(LinesCross3(p1, p2, p3, p4, 1, out), 1);
  ExpectPt3(out, 2, 2, 2);

  // A line parallel to x is a point in the y-z plane; the chosen plane
  // must be another one.
  ASSERT_EQ(LinesCross3({0, 0, 0}, {10, 0, 0}, {5, -1, -1}, {5, 1, 1}, -1, out), 1);
  ExpectPt3(out, 5, 0, 0);
  ASSERT_EQ(LinesCross3({5, -1, -1}, {5, 1, 1}, {0, 0, 0}, {10, 0, 0}, -1, out), 1);
  ExpectPt3(out, 5, 0, 0);

  // y-z plane with the third coordinate (x) interpolated along p3-p4.
  ASSERT_EQ(LinesCross3({0, -1, 0}, {0, 1, 0}, {2, 0, -1}, {4, 0, 1}, 3, out), 1);
  // In y-z the lines meet halfway along p3-p4, so x is (2 + 4) / 2 = 3, not the 0 of the first
  // line.
  ExpectPt3(out, 3, 0, 0);

  EXPECT_EQ(LinesCross3(p1, p2, p3, p4, 4, out), 0);
  EXPECT_EQ(LinesCross3(p1, p2, p3, p4, 0, out), 0);
  EXPECT_EQ(LinesCross3(p1, p1, p3, p4, -1, out), 0);  // a line of one point
  EXPECT_EQ(LinesCross3({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, 1, out), 0);  // parallel
}

}  // namespace
}  // namespace vx
