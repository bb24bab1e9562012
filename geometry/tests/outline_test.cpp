#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/crossing.h"
#include "geometry/csec.h"
#include "geometry/holdbuf.h"
#include "geometry/outline.h"
#include "geometry/tests/outline_checks.h"
#include "geometry/tests/section_bodies.h"
#include "platform/tests/script_fixture.h"

using namespace vx;
using namespace vx::testing;

namespace {

double Area(const std::vector<Point2>& r) {
  double a = 0;
  for (size_t i = 0; i < r.size(); ++i) a += Cross({0, 0}, r[i], r[(i + 1) % r.size()]);
  return std::abs(a) / 2;
}

double Length(const std::vector<Point2>& r) {
  double l = 0;
  for (size_t i = 0; i < r.size(); ++i) l += std::hypot(r[(i + 1) % r.size()].x - r[i].x, r[(i + 1) % r.size()].y - r[i].y);
  return l;
}

struct Circle {
  double bl, wl, r;
};

// The area the waterline march takes in: the integral over WL of the
// distance from the smallest to the largest BL of the circles, by the
// midpoint rule on a fine grid.
double MarchArea(const std::vector<Circle>& circles) {
  double lo = 1e30, hi = -1e30;
  for (const Circle& c : circles) lo = std::min(lo, c.wl - c.r), hi = std::max(hi, c.wl + c.r);
  const int n = 400000;
  const double h = (hi - lo) / n;
  double area = 0;
  for (int i = 0; i < n; ++i) {
    const double wl = lo + (i + 0.5) * h;
    double left = 1e30, right = -1e30;
    for (const Circle& c : circles) {
      const double d = wl - c.wl;
      if (std::abs(d) >= c.r) continue;
      const double half = std::sqrt(c.r * c.r - d * d);
      left = std::min(left, c.bl - half);
      right = std::max(right, c.bl + half);
    }
    if (right > left) area += (right - left) * h;
  }
  return area;
}

class OutlineTest : public Scripted {
 protected:
  double constants[70] = {};
  int ints[40] = {};
  int options[200] = {};
  CSecRequest rq;
  void SetUp() override {
    Scripted::SetUp();
    constants[ConstSlot::Increment] = 0.1;
    ints[IntSlot::Panels] = 10;
    rq.constants = constants;
    rq.intConstants = ints;
    rq.options = options;
  }
};

TEST_F(OutlineTest, TwoIdenticalSymmetricParts) {
  DataSet set = SetOf({CircleBottom(10), CircleBottom(10)});
  CSec sec;
  ASSERT_EQ(GetCSec(PartsOf(set), 50, sec, rq, false), 1);
  ASSERT_GT(sec.starboard.size(), 100u);
  ASSERT_EQ(sec.port.size(), sec.starboard.size());
  for (size_t i = 0; i < sec.starboard.size(); ++i) {
    EXPECT_NEAR(Radius(sec.starboard[i].y, sec.starboard[i].z), 10, 1e-6) << i;
    EXPECT_NEAR(sec.port[i].y, -sec.starboard[i].y, 1e-12);
    EXPECT_EQ(sec.port[i].z, sec.starboard[i].z);
    if (i > 0) {
      EXPECT_LE(std::abs(sec.starboard[i].y - sec.starboard[i - 1].y), 0.1 + 1e-9) << i;
    }
  }
  EXPECT_EQ(sec.starboard.front().z, -10);
  EXPECT_EQ(sec.starboard.back().z, 10);
}

TEST_F(OutlineTest, PairGivesEachSideFromItsOwnPart) {
  // Starboard a circle of radius 10, port a narrower ellipse of the same height.
  DataSet set = SetOf({CircleBottom(10), BottomBody(-10, 0, 10, 6, CircleK, CircleK, 0)}, 0);
  SetPartPair(set, 0);
  CSec sec;
  ASSERT_EQ(GetCSec(PartsOf(set), 50, sec, rq, false), 1);
  ASSERT_GT(sec.port.size(), 50u);
  for (const Point3& p : sec.starboard) {
    EXPECT_GE(p.y, -1e-9);
    EXPECT_NEAR(Radius(p.y, p.z), 10, 1e-6) << p.y << "," << p.z;
  }
  for (const Point3& p : sec.port) {
    EXPECT_LE(p.y, 1e-9);
    EXPECT_NEAR(std::hypot(p.y / 6, p.z / 10), 1, 1e-6) << p.y << "," << p.z;
  }
  EXPECT_NEAR(sec.box[BoxMinBL], -6, 1e-12);
  EXPECT_NEAR(sec.box[BoxMaxBL], 10, 1e-12);
}

TEST_F(OutlineTest, OverlappingPartsGiveTheOuterOutline) {
  // A circle and a taller, narrower part sticking out above it.
  DataSet set = SetOf({CircleBottom(10), BottomBody(-5, 5, 15, 4, CircleK, CircleK, 0)});
  CSec sec;
  ASSERT_EQ(GetCSec(PartsOf(set), 50, sec, rq, false), 1);
  EXPECT_EQ(sec.starboard.back().z, 15);
  for (const Point3& p : sec.starboard) {
    const double onCircle = std::abs(Radius(p.y, p.z) - 10);
    const double nx = p.y / 4, nz = (p.z - 5) / 10;  // the ellipses of the second part
    const double onSecond = std::abs(std::hypot(nx, nz) - 1);
    EXPECT_TRUE(onCircle < 1e-6 || onSecond < 1e-6) << p.y << "," << p.z;
    // Never inside the other part.
    EXPECT_GT(Radius(p.y, p.z), 10 - 1e-6 - (onCircle < 1e-6 ? 0 : 100));
  }
}

// A fuselage of radius 10 about (0, 0) and a nacelle of radius 4 about
// (BL 12, WL 3) overlapping it, then moved clear of it (BL 18). The outline
// is a simple closed curve on the two circles, each side runs one way round
// each circle, and it encloses the region the waterline march takes in.
TEST_F(OutlineTest, FuselageAndNacelleGiveASimpleOutline) {
  constants[ConstSlot::Tolerance] = 1e-6;  // Tolerance
  const double inc = constants[ConstSlot::Increment];
  for (double nacelleBL : {12.0, 18.0}) {
    SCOPED_TRACE(nacelleBL);
    const std::vector<Circle> circles{{0, 0, 10}, {nacelleBL, 3, 4}};
    DataSet set = SetOf({CircleBottom(10), CircleBottom(4, nacelleBL, 3)}, 0);
    CSec sec;
    ASSERT_EQ(GetCSec(PartsOf(set), 50, sec, rq, false), 1);
    ASSERT_GT(sec.starboard.size(), 100u);
    const std::vector<Point2> ring = ClosedOutline(sec);
    EXPECT_EQ(CrossingEdges(ring), 0);
    for (int side = 0; side < 2; ++side) {
      const std::vector<Point3>& pts = side == 0 ? sec.starboard : sec.port;
      int onBefore = -1;
      double angleBefore = 0;
      for (size_t i = 0; i < pts.size(); ++i) {
        const Point3& p = pts[i];
        int on = -1;
        for (size_t k = 0; k < circles.size(); ++k)
          if (std::abs(Radius(p.y, p.z, circles[k].bl, circles[k].wl) - circles[k].r) < constants[ConstSlot::Tolerance])
            on = static_cast<int>(k);
        ASSERT_GE(on, 0) << "side " << side << " point " << i << ": " << p.y << "," << p.z;
        const Circle& c = circles[static_cast<size_t>(on)];
        const double angle = std::atan2(p.z - c.wl, p.y - c.bl);
        if (on == onBefore) {
          // Starboard runs anticlockwise round each circle, port clockwise.
          const double turn = std::remainder(angle - angleBefore, 2 * std::acos(-1.0));
          EXPECT_GE(side == 0 ? turn : -turn, -1e-9) << "side " << side << " point " << i;
        }
        onBefore = on;
        angleBefore = angle;
      }
    }
    EXPECT_NEAR(Area(ring), MarchArea(circles), inc * Length(ring));
  }
}

// A row whose waterline lies within the data's tolerance of a part's top
// meets the part there: a nacelle clear of the fuselage with its top 5e-5
// under the row near WL 2 (rows at WL -10 + 0.1 i). Whether the row touches
// the nacelle is decided by the tolerance, never by the last bit of the
// row's WL; without a tolerance the row passes over the nacelle.
TEST_F(OutlineTest, RowWithinToleranceOfANacelleTopMeetsItThere) {
  const double top = 2.0 - 5e-5, r = 4;
  DataSet set = SetOf({CircleBottom(10), CircleBottom(r, 18, top - r)}, 0);
  for (const double tolerance : {1e-4, 0.0}) {
    SCOPED_TRACE(tolerance);
    constants[ConstSlot::Tolerance] = tolerance;
    CSec sec;
    ASSERT_EQ(GetCSec(PartsOf(set), 50, sec, rq, false), 1);
    const bool touched = std::any_of(sec.starboard.begin(), sec.starboard.end(), [&](const Point3& p) {
      return std::abs(p.y - 18) < 1e-9 && std::abs(p.z - top) < 1e-9;
    });
    EXPECT_EQ(touched, tolerance > 0);
    // Every row lies on the fuselage or the nacelle all the same.
    for (const Point3& p : sec.starboard)
      EXPECT_TRUE(std::abs(Radius(p.y, p.z) - 10) < 1e-6 || std::abs(Radius(p.y, p.z, 18, top - r) - r) < 1e-6)
          << p.y << "," << p.z;
  }
}

// A side that fills the caller's capacity ends there, wherever in a
// stretch that falls: each list is the start of the one traced with room to
// spare, point for point.
TEST_F(OutlineTest, CapacityEndsEachSideAsTheStartOfTheFullTrace) {
  HoldMode = 0;
  for (int symmetricSet : {0, 1}) {
    SCOPED_TRACE(symmetricSet);
    DataSet set = SetOf({CircleBottom(10), CircleBottom(4, 12, 3)}, symmetricSet);
    const SectionParts parts = PartsOf(set);
    SectionBox box;
    ExtentParts which;
    ASSERT_GT(SegmentFrame(parts, 50, box, which), 0);
    OutlineSettings st;
    st.increment = 0.1;
    st.capacity = 100000;
    std::vector<Point3> full[2], cut[2];
    SectionBox b = box;
    ASSERT_EQ(MultiPartOutline(parts, 50, full[0], full[1], st, b, which.top, which.bottom), 1);
    ASSERT_GT(full[0].size(), 200u);
    int filled = 0;
    for (int capacity = 3; capacity <= 200; ++capacity) {
      st.capacity = capacity;
      b = box;
      ASSERT_EQ(MultiPartOutline(parts, 50, cut[0], cut[1], st, b, which.top, which.bottom), 1);
      for (int s = 0; s < 2; ++s) {
        ASSERT_LE(cut[s].size(), static_cast<size_t>(capacity)) << capacity;
        for (size_t i = 0; i < cut[s].size(); ++i) {
          EXPECT_EQ(cut[s][i].y, full[s][i].y) << capacity << " " << s << " " << i;
          EXPECT_EQ(cut[s][i].z, full[s][i].z) << capacity << " " << s << " " << i;
        }
        filled += cut[s].size() == static_cast<size_t>(capacity);
      }
    }
    EXPECT_GT(filled, 50);
  }
}

TEST_F(OutlineTest, FlatSectionIsOnePointEachSide) {
  DataSet set = SetOf({BottomBody(2, 2, 2, 5, CircleK, CircleK, 0), BottomBody(2, 2, 2, 3, CircleK, CircleK, 0)});
  CSec sec;
  ASSERT_EQ(GetCSec(PartsOf(set), 50, sec, rq, false), 1);
  EXPECT_EQ(sec.starboard.size(), 1u);
  EXPECT_EQ(sec.port.size(), 1u);
}

TEST_F(OutlineTest, TurnedTracingWithoutAnAngleFollowsTheSameCircle) {
  DataSet set = SetOf({CircleBottom(10), CircleBottom(10)});
  options[OptionSlot::SegmentFrames] = 1;
  CSec sec;
  ASSERT_EQ(GetCSec(PartsOf(set), 50, sec, rq, false), 1);
  ASSERT_GT(sec.starboard.size(), 100u);
  for (const Point3& p : sec.starboard) EXPECT_NEAR(Radius(p.y, p.z), 10, 1e-3);
  // The frames are put back as Restring left them.
  EXPECT_EQ(set.frames[0].segments.size(), 2u);
}

TEST_F(OutlineTest, BayAngleTracesInTurnedAxesAndTurnsBack) {
  DataSet set = SetOf({CircleBottom(10, 0, 3), CircleBottom(10, 0, 3)});
  constants[ConstSlot::ObliqueBayAxis] = 30;
  CSec sec;
  ASSERT_EQ(GetCSec(PartsOf(set), 50, sec, rq, false), 1);
  ASSERT_GT(sec.starboard.size(), 100u);
  for (const Point3& p : sec.starboard) EXPECT_NEAR(Radius(p.y, p.z, 0, 3), 10, 1e-3);
}

TEST(BottomFrameRing, ClosedRing) {
  const double v[] = {-1, 0, 2, 3, 0.6, 0.8, 5};
  CSecFrame f;
  BottomFrameRing(v, f);
  ASSERT_EQ(f.segments.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    const Point2& a = f.segments[i].aftEnd;
    const Point2& b = f.segments[(i + 1) % 4].foreEnd;
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
  }
  EXPECT_EQ(f.segments[2].corner.x, 2);
  EXPECT_EQ(f.segments[3].k, 0.6);
}

// The self-crossing check the section tests rest on: a bow tie crosses once;
// points along a straight edge, and a corner resting on another edge, only
// touch, however the products of the test were rounded.
TEST(OutlineChecks, CrossingEdgesCountsCrossingsNotTouches) {
  const struct {
    std::vector<Point2> ring;
    int crossings;
  } cases[] = {
      {{{0, 0}, {2, 2}, {2, 0}, {0, 2}}, 1},
      {{{0, 0}, {0.1, 0}, {0.3, 0}, {0.7, 0}, {1, 0}, {1, 1}, {0, 1}}, 0},
      {{{0, 0}, {2, 0}, {2, 2}, {1, 0}, {0, 2}}, 0},
      {{{0, 0}, {2, 0}, {2, 2}, {1, -0.001}, {0, 2}}, 2},
  };
  for (const auto& c : cases) EXPECT_EQ(CrossingEdges(c.ring), c.crossings);
}

}  // namespace
