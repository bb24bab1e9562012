/*
 * Exercises the routines that shift, scale, turn, mirror, reverse and bound lists of points, on
 * inputs small enough to work out by hand. The copying routines return the number of points
 * written, and the input and output may be the same list or overlap. Ramp gives each point
 * coordinates that reveal its original index, so a point overwritten before it was read shows up
 * as a wrong value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <vector>

#include "geometry/pointlist.h"

namespace vx {
namespace {

void ExpectPt(const Point2& p, double x, double y, double tol = 1e-12) {
  EXPECT_NEAR(p.x, x, tol);
  EXPECT_NEAR(p.y, y, tol);
}

std::vector<Point2> Ramp(int n) {
  std::vector<Point2> v;
  for (int i = 0; i < n; ++i) v.push_back({double(i), double(10 * i)});
  return v;
}

TEST(GeomPointList, RotateIsClockwiseForPositiveAngle) {
  std::vector<Point2> pts{{1, 0}, {0, 1}, {3, 2}};
  ASSERT_EQ(RotatePts(pts, pts, {0, 0}, M_PI / 2), 3);  // in place
  // A clockwise quarter turn about the origin takes (x, y) to (y, -x), so (3, 2) lands on (2, -3).
  ExpectPt(pts[0], 0, -1);
  ExpectPt(pts[1], 1, 0);
  ExpectPt(pts[2], 2, -3);
  std::vector<Point2> out(1);
  ASSERT_EQ(RotatePts(std::vector<Point2>{{2, 1}}, out, {1, 1}, M_PI), 1);
  ExpectPt(out[0], 0, 1);
}

TEST(GeomPointList, OverlappingCopiesKeepEveryPoint) {
  // Output starting one point after the input: copied from the back.
  std::vector<Point2> v = Ramp(6);
  std::span<Point2> all(v);
  // Working from the front would overwrite v[1] before it was read and spread point 0 along the
  // list.
  ASSERT_EQ(ShiftPts(0.5, 0, all.first(5), all.subspan(1)), 5);
  ExpectPt(v[0], 0, 0);
  for (int i = 1; i < 6; ++i) ExpectPt(v[i], i - 1 + 0.5, 10.0 * (i - 1));

  // Output starting one point before the input: copied from the front.
  v = Ramp(6);
  all = std::span<Point2>(v);
  // The arguments are shift, fixed point and factors: (1, 10) becomes (1 * 2, 10 * 1 + 1) = (2,
  // 11).
  ASSERT_EQ(ScalePts(all.subspan(1), all.first(5), {0, 1}, {0, 0}, {2, 1}), 5);
  for (int i = 0; i < 5; ++i) ExpectPt(v[i], 2.0 * (i + 1), 10.0 * (i + 1) + 1);
  // The last point lies outside the output span, so it keeps its value.
  ExpectPt(v[5], 5, 50);

  // Point3 lists the same way.
  std::vector<Point3> w{{0, 1, 2}, {1, 2, 3}, {2, 3, 4}, {9, 9, 9}};
  std::span<Point3> ws(w);
  // Mirroring about y = 5 gives 10 - y, so 1, 2, 3 become 9, 8, 7.
  ASSERT_EQ(MirrorPtsY(ws.first(3), 5.0, ws.subspan(1)), 3);
  EXPECT_EQ(w[1].y, 9.0);
  EXPECT_EQ(w[2].y, 8.0);
  EXPECT_EQ(w[3].y, 7.0);
  EXPECT_EQ(w[3].z, 4.0);
}

TEST(GeomPointList, ShortOutputWritesNothing) {
  const std::vector<Point2> in = Ramp(3);
  std::vector<Point2> out(2, Point2{-1, -1});
  // Three points do not fit in two, and the call returns 0 rather than a partial count.
  EXPECT_EQ(ShiftPts(1, 1, in, out), 0);
  ExpectPt(out[0], -1, -1);
  std::vector<Point3> out3(1);
  EXPECT_EQ(RotatePtsYZ(std::vector<Point3>{{0, 0, 0}, {1, 1, 1}}, out3, {0, 0}, 1.0), 0);
}

TEST(GeomPointList, ThreeDimensionalCopies) {
  // RotatePtsYZ turns y and z like RotatePts turns x and y, and leaves the
  // output's x alone.
  std::vector<Point3> in{{7, 1, 0}};
  std::vector<Point3> out{{-3, 0, 0}};
  ASSERT_EQ(RotatePtsYZ(in, out, {0, 0}, M_PI / 2), 1);
  EXPECT_EQ(out[0].x, -3);
  EXPECT_NEAR(out[0].y, 0, 1e-12);
  EXPECT_NEAR(out[0].z, -1, 1e-12);

  ASSERT_EQ(ScalePts3(in, out, {1, 1, 1}, {5, 0, 0}, {2, 3, 4}), 1);
  EXPECT_DOUBLE_EQ(out[0].x, 10.0);  // (7 - 5) * 2 + 5 + 1
  EXPECT_DOUBLE_EQ(out[0].y, 4.0);
  EXPECT_DOUBLE_EQ(out[0].z, 1.0);

  ASSERT_EQ(ShiftPts3(1, 2, 3, in, in), 1);
  EXPECT_DOUBLE_EQ(in[0].z, 3.0);
  // The third argument acts as a direction: -1 subtracts the vector, while 0 still adds it, taking
  // x from 8 to 7 and back.
  TranslatePts3(in, {1, 1, 1}, -1);
  EXPECT_DOUBLE_EQ(in[0].x, 7.0);
  EXPECT_DOUBLE_EQ(in[0].y, 2.0);
  TranslatePts3(in, {1, 1, 1}, 0);
  EXPECT_DOUBLE_EQ(in[0].x, 8.0);
}

TEST(GeomPointList, ReverseAndSwap) {
  std::vector<int> ints{1, 2, 3};
  ReverseInts(ints);
  EXPECT_EQ(ints, (std::vector<int>{3, 2, 1}));
  std::vector<Point3> pts{{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
  ReversePts3(pts);
  EXPECT_EQ(pts[0].x, 4);
  EXPECT_EQ(pts[3].x, 1);
  Point2 a{1, 2}, b{3, 4};
  SwapPts(a, b);
  ExpectPt(a, 3, 4);
  ExpectPt(b, 1, 2);
}

TEST(GeomPointList, BoundingBoxes) {
  PlaneBox box{};
  const std::vector<Point2> pts{{1, 1}, {-2, 5}, {4, -3}, {0, 0}};
  ASSERT_EQ(BoundBox(pts, box), 4);
  // Box order is y max, y min, x min, x max.
  EXPECT_EQ(box, (PlaneBox{5, -3, -2, 4}));
  // The z values of 100 and -100 must not reach the box.
  const std::vector<Point3> pts3{{1, 1, 100}, {3, -1, -100}};
  ASSERT_EQ(BoundBox3(pts3, box), 2);
  EXPECT_EQ(box, (PlaneBox{1, -1, 1, 3}));
  box = {7, 7, 7, 7};
  EXPECT_EQ(BoundBox(std::vector<Point2>{}, box), 0);
  EXPECT_EQ(box, (PlaneBox{7, 7, 7, 7}));
}

}  // namespace
}  // namespace vx
