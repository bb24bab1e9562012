/*
 * Pins down the sign, order and tie conventions of the matrix, plane, angle and extreme-point
 * routines, which callers depend on and which are easy to reverse by mistake. Most matrix checks
 * send an axis point through Apply and compare where it lands. Translation is checked with full
 * rows instead, since points pass through with w = 0. The remaining tests compare directions,
 * angles and indices with values worked by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/transform.h"

namespace vx {
namespace {

// Degrees per radian, rounded as in the code under test, so both sides turn 30 degrees into the
// same radians.
constexpr double kDeg = 57.29577951308;

// Transforms a copy, so the caller's point is kept.
Point3 Apply(const Mat4& m, Point3 p) {
  std::vector<Point3> v{p};
  EXPECT_EQ(TransformPts(v, m), 1);
  return v[0];
}

void ExpectPt3(const Point3& p, double x, double y, double z, double tol = 1e-12) {
  EXPECT_NEAR(p.x, x, tol);
  EXPECT_NEAR(p.y, y, tol);
  EXPECT_NEAR(p.z, z, tol);
}

TEST(TransformView, ZeroAnglesLookAlongTheAxes) {
  const Mat4 m = BuildViewMatrix({0, 0, 0});
  // Zero angles still turn by a quarter twice: +90 degrees about z takes x to y, then +90 degrees
  // about x takes y to z.
  ExpectPt3(Apply(m, {1, 0, 0}), 0, 0, 1);
  ExpectPt3(Apply(m, {0, 1, 0}), -1, 0, 0);
  ExpectPt3(Apply(m, {0, 0, 1}), 0, -1, 0);
}

TEST(TransformView, DefaultViewAngles) {
  // 40 and -160 degrees: Rz(130 deg) then Rx(-(-70 deg)).
  const Mat4 m = BuildViewMatrix({40 / kDeg, -160 / kDeg, 0});
  // The z axis is unmoved by the first turn; the second, -70 degrees about x, takes it to (0, sin
  // 70, cos 70).
  ExpectPt3(Apply(m, {0, 0, 1}), 0, 0.939693, 0.342020, 1e-6);
  ExpectPt3(Apply(m, {1, 0, 0}), -0.642788, 0.262003, -0.719846, 1e-6);
  ExpectPt3(Apply(m, {0, 1, 0}), -0.766044, -0.219846, 0.604023, 1e-6);
  // The third angle turns the picture about the view axis.
  const Mat4 r = BuildViewMatrix({40 / kDeg, -160 / kDeg, M_PI / 2});
  const Point3 z = Apply(r, {0, 0, 1});
  // A third angle of 90 degrees turns the picture by -90, so (0, 0.94) moves to (0.94, 0) and the
  // depth stays.
  ExpectPt3(z, 0.939693, 0, 0.342020, 1e-6);
}

TEST(TransformMatrix, ElementaryRotationsAndProducts) {
  Mat4 m;
  MatIdentity(m);
  RotZ(m, M_PI / 2);
  ExpectPt3(Apply(m, {1, 0, 0}), 0, 1, 0);  // +angle about z
  MatIdentity(m);
  RotY(m, M_PI / 2);
  ExpectPt3(Apply(m, {0, 0, 1}), 1, 0, 0);  // +angle about y
  MatIdentity(m);
  RotX(m, M_PI / 2);
  ExpectPt3(Apply(m, {0, 1, 0}), 0, 0, -1);  // -angle about x

  // A product applies its left factor first, and may overwrite a factor.
  Mat4 a, b;
  MatIdentity(a);
  RotZ(a, M_PI / 2);
  MatIdentity(b);
  RotX(b, M_PI / 2);
  MatMultiply(a, b, a);
  // x goes to y by the z turn, then to -z by the x turn. In the reverse order it would end at y,
  // so this catches swapped factors.
  ExpectPt3(Apply(a, {1, 0, 0}), 0, 0, -1);

  MatIdentity(m);
  MatZero(m, 2);
  EXPECT_EQ(m[1][1], 0.0);
  EXPECT_EQ(m[2][2], 1.0);
  MatZero(m, 99);  // clamped to the four rows
  EXPECT_EQ(m[3][3], 0.0);
}

TEST(TransformMatrix, TranslationDoesNotMovePoints) {
  Mat4 m;
  MatIdentity(m);
  MatTranslate(m, {5, 6, 7});
  EXPECT_EQ(m[3][0], 5.0);
  ExpectPt3(Apply(m, {1, 2, 3}), 1, 2, 3);
  // But rows carrying w = 1 are moved.
  std::vector<Row4> rows{{1, 2, 3, 1}};
  ASSERT_EQ(RowsTimesMatrix(rows, m, rows), 1);
  EXPECT_EQ(rows[0], (Row4{6, 8, 10, 1}));
  std::vector<Row4> tooShort;
  // The output must already have room for every row; it is not grown.
  EXPECT_EQ(RowsTimesMatrix(rows, m, tooShort), 0);
}

TEST(TransformMatrix, RotAxisFollowsTheRightHandRule) {
  Mat4 rz;
  MatIdentity(rz);
  RotZ(rz, 0.7);
  Mat4 ra = RotAxis({0, 0, 1}, 0.7);
  // RotAxis leaves this corner 0 where RotZ has 1, so it is set before comparing all sixteen
  // elements.
  ra[3][3] = 1.0;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(ra[r][c], rz[r][c], 1e-15) << r << c;
  EXPECT_EQ(RotAxis({0, 0, 1}, 0.7)[3][3], 0.0);
  ExpectPt3(Apply(RotAxis({1, 0, 0}, M_PI / 2), {0, 1, 0}), 0, 0, 1);
  const double k = 1 / std::sqrt(3.0);
  // A third of a turn about the diagonal moves each axis onto the next: x to y, y to z, z to x.
  ExpectPt3(Apply(RotAxis({k, k, k}, 2 * M_PI / 3), {1, 0, 0}), 0, 1, 0);
}

TEST(TransformPlane, PlanePointsFromAngles) {
  const Point3 p{10, 20, 30};
  struct Case {
    PlaneSpec plane;
    Point3 d1, d2;
  };
  const double s = std::sin(30 / kDeg), c = std::cos(30 / kDeg);
  // 999 marks the angle that is not given. Which angle that is selects the two directions and also
  // their order, on which the sign of a normal built from them depends.
  const Case cases[] = {
      {{p, 0, 0, 999}, {1, 0, 0}, {0, 0, 1}},       // the plane y = 20
      {{p, 999, 30, 0}, {1, 0, 0}, {c, 0, -s}},     // dz then dy
      {{p, 30, 999, 0}, {0, -s, c}, {1, 0, 0}},     // dx then dz
  };
  for (const Case& t : cases) {
    const auto out = PlanePoints(t.plane);
    ExpectPt3(out[0], 10, 20, 30);
    ExpectPt3(out[1], 10 + t.d1.x, 20 + t.d1.y, 30 + t.d1.z);
    ExpectPt3(out[2], 10 + t.d2.x, 20 + t.d2.y, 30 + t.d2.z);
  }
}

TEST(TransformAngles, VecAnglesAndBack) {
  auto a = VecAngles({0, 0, 5}, 0.3);
  EXPECT_EQ(a[0], 0.0);
  EXPECT_DOUBLE_EQ(a[1], M_PI / 2);
  EXPECT_EQ(a[2], 0.3);
  a = VecAngles({0, 0, -5}, 0);
  EXPECT_DOUBLE_EQ(a[1], M_PI / 2);  // whatever the sign of z
  a = VecAngles({-1, 0, 0}, 0);
  EXPECT_EQ(a[0], 0.0);
  EXPECT_EQ(a[1], 0.0);
  a = VecAngles({0, 0, 0}, 1.0);
  EXPECT_EQ(a, (std::array<double, 3>{0, 0, 1.0}));

  Point3 v;
  double third = 0;
  AnglesToVec({0, 0, 4}, v, third);
  ExpectPt3(v, -1, 0, 0);
  // 4 lies above pi, so one full turn is taken off, leaving about -2.28.
  EXPECT_DOUBLE_EQ(third, 4 - 2 * M_PI);
  AnglesToVec({0, 0, -4}, v, third);
  EXPECT_DOUBLE_EQ(third, -4 + 2 * M_PI);

  // A view direction with negative x survives the round trip.
  a = VecAngles({-1, -1, -1}, 0.5);
  // The angles are pi/4 and about 0.615. They give (-0.577, -0.577, -0.577), which scaling by the
  // largest component brings back to -1 each.
  AnglesToVec(a, v, third);
  ExpectPt3(v, -1, -1, -1);
  EXPECT_EQ(third, 0.5);
}

TEST(TransformExtreme, ExtremeIndexLetters) {
  const std::vector<Point2> p{{0, 5}, {3, 1}, {3, -2}, {-1, 0}};
  const Point2 ref{0, 0};
  EXPECT_EQ(ExtremeIndex('r', p, ref), 2);  // equal largest x: the higher index
  EXPECT_EQ(ExtremeIndex('R', p, ref), 2);
  EXPECT_EQ(ExtremeIndex('l', p, ref), 3);
  EXPECT_EQ(ExtremeIndex('u', p, ref), 0);
  EXPECT_EQ(ExtremeIndex('d', p, ref), 2);
  // In the 2D version 'a' means farthest: (0, 5) is 5 away, (3, -2) only about 3.6.
  EXPECT_EQ(ExtremeIndex('a', p, ref), 0);
  EXPECT_EQ(ExtremeIndex('n', p, ref), 3);
  EXPECT_EQ(ExtremeIndex('x', p, ref), 3);
  EXPECT_EQ(ExtremeIndex('r', std::vector<Point2>{}, ref), -1);

  const std::vector<Point3> q{{1, 2, 3}, {-1, 5, 0}, {4, -2, 9}};
  const Point3 r3{1, 2, 3};
  // Here 'a' means smallest x and 'f' farthest, so letters do not carry over from the 2D test. The
  // reference equals the first point, hence 'n' gives 0.
  const std::pair<char, int> cases[] = {{'a', 1}, {'b', 2}, {'l', 2}, {'r', 1},
                                        {'d', 1}, {'u', 2}, {'f', 2}, {'n', 0}, {'?', 2}};
  for (auto [letter, index] : cases) EXPECT_EQ(ExtremeIndex3(letter, q, r3), index) << letter;
}

}  // namespace
}  // namespace vx
