#include <gtest/gtest.h>

#include <cmath>

#include "geometry/bodyint.h"
#include "geometry/holdbuf.h"
#include "geometry/oblique.h"
#include "geometry/tests/oblique_bodies.h"
#include "platform/tests/script_fixture.h"

using namespace vx;
using namespace vx::testing;

namespace {

struct Loaded {
  DataSet set = SetOf({Capsule()});
  SectionParts parts = PartsOf(set);
};

TEST(SecLineInt, CrossesBothHalvesOfASymmetricPart) {
  Loaded b;
  struct {
    Point2 a, b;
    bool vertical;
    int selector;
    Point2 expect;
  } cases[] = {
      {{0, 0}, {30, 0}, false, NearestToEnd, {10, 0}},     // starboard half
      {{0, 0}, {30, 0}, false, FarthestFromEnd, {-10, 0}}, // its mirror
      {{6, -20}, {6, 20}, true, NearestToEnd, {6, 8}},
      {{6, -20}, {6.000001, 20}, false, NearestToEnd, {6, 8}},
      {{6, 20}, {6, -20}, true, NearestToEnd, {6, -8}},
      {{0, -20}, {0, 20}, true, FarthestFromEnd, {0, -10}},
  };
  for (const auto& c : cases) {
    Point2 out{99, 99};
    EXPECT_GE(SecLineInt(b.parts, 20, c.a, c.b, c.vertical, c.selector, out), 1);
    EXPECT_NEAR(out.x, c.expect.x, 1e-5) << c.a.x << " " << c.b.x;
    EXPECT_NEAR(out.y, c.expect.y, 1e-5) << c.a.x << " " << c.b.x;
  }
  // On the centreline the turned coordinates come back exactly 0.
  Point2 out;
  SecLineInt(b.parts, 20, {0, -20}, {0, 20}, true, NearestToEnd, out);
  EXPECT_EQ(out.x, 0.0);
  EXPECT_EQ(SecLineInt(b.parts, 20, {12, -20}, {12, 20}, true, NearestToEnd, out), 0);
  EXPECT_EQ(SecLineInt(b.parts, 50, {0, 0}, {30, 0}, false, NearestToEnd, out), 0);  // beyond the tail
}

// Lines that only just reach an elliptic section (half-breadth 10, half
// height 4) cross it where the ellipse says, whatever their direction;
// lines that only just miss it cross nothing.
TEST(SecLineInt, GrazingLinesCrossOnlyWhereTheyReachTheSection) {
  DataSet set = SetOf({BottomBody(-4, 0, 4, 10, CircleK, CircleK, 0)});
  const SectionParts parts = PartsOf(set);
  const double deg = 57.29577951308232, ax = 10, ay = 4;
  for (double angle : {0.0, 17.0, 45.0, 63.0, 88.0, 90.0, 135.0, 200.0, 300.0}) {
    const Point2 u{std::cos(angle / deg), std::sin(angle / deg)}, n{-u.y, u.x};
    // The distance from the centre of the tangent line across n.
    const double reach = std::hypot(ax * n.x, ay * n.y);
    for (double share : {0.999, 0.99999, 1.0001}) {
      const Point2 o{share * reach * n.x, share * reach * n.y};
      const Point2 a{o.x - 30 * u.x, o.y - 30 * u.y}, e{o.x + 30 * u.x, o.y + 30 * u.y};
      Point2 out{99, 99};
      const int found = SecLineInt(parts, 50, a, e, false, NearestToEnd, out);
      if (share > 1) {
        EXPECT_EQ(found, 0) << angle << " " << share;
        continue;
      }
      // o + t u on the ellipse; the crossing nearer e has the larger t.
      const double qa = u.x * u.x / (ax * ax) + u.y * u.y / (ay * ay);
      const double qb = 2 * (o.x * u.x / (ax * ax) + o.y * u.y / (ay * ay));
      const double qc = o.x * o.x / (ax * ax) + o.y * o.y / (ay * ay) - 1;
      const double t = (-qb + std::sqrt(qb * qb - 4 * qa * qc)) / (2 * qa);
      ASSERT_GE(found, 2) << angle << " " << share;
      EXPECT_NEAR(out.x, o.x + t * u.x, 1e-3) << angle << " " << share;
      EXPECT_NEAR(out.y, o.y + t * u.y, 1e-3) << angle << " " << share;
    }
  }
}

TEST(LineBodyInt, HandComputedPiercings) {
  Loaded b;
  struct {
    Point3 p1, p2;
    int selector;
    Point3 expect;
  } cases[] = {
      {{20, -30, 0}, {20, 30, 0}, NearestToEnd, {20, 10, 0}},     // in one station plane
      {{20, -30, 0}, {20, 30, 0}, FarthestFromEnd, {20, -10, 0}},
      {{15, 0, 0}, {25, 20, 0}, NearestToEnd, {20, 10, 0}},       // BL = 2 (FS - 15)
      {{15, 0, 0}, {25, 0, 20}, NearestToEnd, {20, 0, 10}},       // constant BL
      {{25, 20, 0}, {15, 0, 0}, FarthestFromEnd, {20, 10, 0}},    // reversed
  };
  for (const auto& c : cases) {
    Point3 out;
    ASSERT_TRUE(LineBodyInt(b.parts, c.p1, c.p2, 1e-6, c.selector, out)) << c.expect.x;
    EXPECT_NEAR(out.x, c.expect.x, 1e-4);
    EXPECT_NEAR(out.y, c.expect.y, 1e-4);
    EXPECT_NEAR(out.z, c.expect.z, 1e-4);
  }
}

TEST(LineBodyInt, LineBesideTheBodyGivesTheFallbackPoint) {
  Loaded b;
  Point3 out;
  EXPECT_FALSE(LineBodyInt(b.parts, {0, 30, 30}, {40, 40, 31}, 1e-5, NearestToEnd, out));
  EXPECT_TRUE(std::isfinite(out.x) && std::isfinite(out.y) && std::isfinite(out.z));
  EXPECT_FALSE(LineBodyInt(b.parts, {20, 30, -50}, {20, 30, 50}, 1e-5, NearestToEnd, out));
  EXPECT_EQ(out.x, 20.0);
  EXPECT_NEAR(out.y, 0.0, 1e-9);  // the body's middle BL
}

TEST(LineXAt, UsesTheCoordinateThatChangesMore) {
  EXPECT_DOUBLE_EQ(LineXAt({0, 0, 0}, {10, 20, 5}, {10, 99}), 5.0);
  EXPECT_DOUBLE_EQ(LineXAt({0, 0, 0}, {10, 5, 20}, {99, 10}), 5.0);
}

class CurvedSectionTest : public Scripted {};

TEST_F(CurvedSectionTest, VerticalCylinderAndConstantsKept) {
  Loaded b;
  Records r = CapsuleRecords();
  r.c(ConstSlot::ObliqueXRadius) = 5;
  r.c(ConstSlot::ObliqueYRadius) = 0;
  r.option(OptionSlot::CurvedOblique) = 1;
  CSecRequest rq = RequestOf(r);
  std::vector<Point3> l1, l2;
  SectionBox box;
  const PlaneSpec plane{{25, 0, 0}, 0, 90, AngleNotGiven};
  const int n = GetObSec(l1, l2, rq, false, box, plane, b.parts);
  ASSERT_EQ(n, 10);  // offsets 0..4 over the top, 4..0 under the bottom
  EXPECT_EQ(r.c(ConstSlot::ObliqueXRadius), 5);
  EXPECT_EQ(r.c(ConstSlot::ObliqueYRadius), 0);
  EXPECT_NEAR(l1[0].x, 25, 1e-4);  // the line at offset 0 has the largest FS
  for (int i = 0; i < n; ++i) {
    const Point3& p = l1[static_cast<size_t>(i)];
    EXPECT_NEAR(std::hypot(p.x - 20, p.y), 5, 1e-3) << i;
    EXPECT_NEAR(OffSurface(p), 0, 1e-3) << i;
    EXPECT_EQ(l2[static_cast<size_t>(i)].y, -p.y);
    EXPECT_EQ(l2[static_cast<size_t>(i)].x, p.x);
    EXPECT_EQ(p.z > 0, i < n / 2) << i;  // out over the top, back under the bottom
  }
  EXPECT_EQ(l1.back().y, 0.0);  // ends on the centreline
  // A replay cuts the same cylinder.
  std::vector<Point3> m1, m2;
  ASSERT_EQ(GetObSec(m1, m2, rq, false, box, plane, b.parts), n);
  EXPECT_EQ(m1.back().x, l1.back().x);
}

TEST_F(CurvedSectionTest, CantedCylinderWithYRadiusZeroCutsCircularWaterlines) {
  Loaded b;
  Records r = CapsuleRecords();
  r.c(ConstSlot::Increment) = 0.5;
  r.c(ConstSlot::ObliqueXRadius) = 4;
  r.option(OptionSlot::CurvedOblique) = 1;
  CSecRequest rq = RequestOf(r);
  std::vector<Point3> l1, l2;
  SectionBox box;
  const double a = 60;
  const PlaneSpec plane{{24, 0, 0}, 0, a, AngleNotGiven};
  const int n = GetObSec(l1, l2, rq, false, box, plane, b.parts);
  ASSERT_GT(n, 4);
  const double deg = 57.29577951308;
  const double rx = 4 / std::abs(std::sin(a / deg));
  for (int i = 0; i < n; ++i) {
    const Point3& p = l1[static_cast<size_t>(i)];
    const double axisFS = 24 - rx + p.z / std::tan(-a / deg);
    EXPECT_NEAR(std::hypot(p.x - axisFS, p.y), rx, 1e-3) << i;
    EXPECT_NEAR(OffSurface(p), 0, 1e-3) << i;
  }
  EXPECT_EQ(r.c(ConstSlot::ObliqueXRadius), 4);
  EXPECT_EQ(r.c(ConstSlot::ObliqueYRadius), 0);
}

// The walk goes out from the centreline over the top and back under the
// bottom: two points for every step across the body's half-breadth W, however
// short the body and wherever its centreline lies in its box. Bodies one
// unit long, cut at Increment 0.1 by an upright cylinder of radius 10000: the
// offsets 0, 0.1, ... W over the top and back under the bottom, the last on
// the centreline, each at FS 0.75 - 10000 + sqrt(10000^2 - BL^2). A flat
// body (W = 10, WL -1 to 1) lies round its centreline; a slender part on
// the centreline with a wide one beside it (BL 0 to 60) puts the
// centreline at the edge of the box, whose BL range is then half the
// walk's.
TEST_F(CurvedSectionTest, AShortBodyIsWalkedRoundToTheCentreline) {
  const struct {
    const char* name;
    std::vector<Body> parts;
    double W;
    bool flat;  // every point at WL 1 or -1
  } bodies[] = {
      {"flat strips body",
       {BodyOf(BodyKind::Strips, {0, -1, 5, -1, 0.5, 10, -1, 10, 0, 0.5, 10, 1, 5, 1, 0.5, 0, 1}, true, 0, 1)},
       10,
       true},
      {"centreline at the box's edge",
       {BottomBody(-1, 0, 1, 0.5, CircleK, CircleK, 0, 0, 1), BottomBody(-1, 0, 1, 30, CircleK, CircleK, 30, 0, 1)},
       60,
       false},
  };
  for (const auto& b : bodies) {
    SCOPED_TRACE(b.name);
    DataSet set = SetOf(b.parts);
    const SectionParts parts = PartsOf(set);
    Records r = CapsuleRecords();
    r.c(ConstSlot::Increment) = 0.1;
    r.c(ConstSlot::ObliqueXRadius) = 10000;
    r.c(ConstSlot::ObliqueYRadius) = 0;
    r.option(OptionSlot::CurvedOblique) = 1;
    CSecRequest rq = RequestOf(r);
    std::vector<Point3> l1, l2;
    SectionBox box;
    const int n = GetObSec(l1, l2, rq, false, box, {{0.75, 0, 0}, 0, 90, AngleNotGiven}, parts);
    const int steps = static_cast<int>(std::lround(b.W / 0.1));
    ASSERT_GE(n, 2 * steps);
    ASSERT_LE(n, 2 * (steps + 1));
    const Point3 first = l1.front(), last = l1[static_cast<size_t>(n - 1)];
    EXPECT_NEAR(first.y, 0, 1e-9);
    EXPECT_GT(first.z, 0);
    EXPECT_EQ(last.y, 0.0);  // back on the centreline
    EXPECT_LT(last.z, 0);
    for (int i = 0; i < n; ++i) {
      const Point3& p = l1[static_cast<size_t>(i)];
      EXPECT_NEAR(p.x, 0.75 - 10000 + std::sqrt(10000 * 10000 - p.y * p.y), 1e-4) << i;
      if (b.flat) {
        EXPECT_NEAR(std::fabs(p.z), 1, 1e-4) << i;
      }
      EXPECT_LE(p.y, b.W + 1e-9) << i;
    }
  }
}

TEST_F(CurvedSectionTest, RefusedCases) {
  Loaded b;
  Records r = CapsuleRecords();
  r.c(ConstSlot::ObliqueXRadius) = 4;
  std::vector<Point3> l1, l2;
  SectionBox box{20, -20, -20, 20};
  // An asymmetric set: nothing, silently.
  DataSet asym = SetOf({Capsule()}, 0);
  EXPECT_EQ(CurvedSection(PartsOf(asym), l1, l2, 50, r.constants, box, {{24, 0, 0}, 0, 90, AngleNotGiven}), 0);
  // A flat axis would divide by zero.
  script.Message(MsgResult::Ok, "must not be horizontal");
  EXPECT_EQ(CurvedSection(b.parts, l1, l2, 50, r.constants, box, {{24, 0, 0}, 0, 0, AngleNotGiven}), 0);
  // No radius at all.
  r.c(ConstSlot::ObliqueXRadius) = 0;
  EXPECT_EQ(CurvedSection(b.parts, l1, l2, 50, r.constants, box, {{24, 0, 0}, 0, 90, AngleNotGiven}), 0);
}

}  // namespace
