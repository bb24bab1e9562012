#include <gtest/gtest.h>

#include <cmath>

#include "geometry/holdbuf.h"
#include "geometry/oblique.h"
#include "geometry/tests/oblique_bodies.h"
#include "platform/tests/script_fixture.h"

using namespace vx;
using namespace vx::testing;

namespace {

constexpr double kDeg = 57.29577951308;

class Oblique : public Scripted {
 protected:
  DataSet set = SetOf({Capsule()});
  SectionParts parts = PartsOf(set);
  Records r = CapsuleRecords();
  std::vector<Point3> l1, l2;
  SectionBox box{};

  int Cut(int option, PlaneSpec plane) {
    r.option(option) = 1;
    CSecRequest rq = RequestOf(r);
    const int n = GetObSec(l1, l2, rq, false, box, plane, parts);
    r.option(option) = 0;
    return n;
  }
};

// Each plane kind on the capsule: every point lies on the body and in the
// plane, and the lists keep their sides apart.
TEST_F(Oblique, EachKindCutsTheExactCurve) {
  const double tol = 1e-3;
  struct Case {
    int option;
    PlaneSpec plane;
    double planeAngle;  // the angle whose tangent the plane's trace uses
    int minPairs;
  } cases[] = {
      {79, {{20, 0, 0}, 0, 30, AngleNotGiven}, 30, 30},
      {79, {{20, 0, 2}, 0, -45, AngleNotGiven}, -45, 20},
      {79, {{20, 0, 120 * 0 + 1}, 0, 120, AngleNotGiven}, -60, 15},  // folds to -60
      {79, {{0, 0, 3}, 0, 0, AngleNotGiven}, 0, 30},                 // the waterplane WL 3
      {80, {{20, 0, 0}, 0, AngleNotGiven, 40}, 40, 20},
      {80, {{20, 2, 0}, 0, AngleNotGiven, -70}, -70, 15},
  };
  for (const Case& c : cases) {
    const int n = Cut(c.option, c.plane);
    ASSERT_GE(n, c.minPairs) << c.planeAngle;
    ASSERT_EQ(l1.size(), static_cast<size_t>(n));
    const double t = std::tan(c.planeAngle / kDeg);
    const Point3& o = c.plane.origin;
    for (int i = 0; i < n; ++i) {
      for (const Point3& p : {l1[static_cast<size_t>(i)], l2[static_cast<size_t>(i)]}) {
        EXPECT_NEAR(OffSurface(p), 0, tol) << c.planeAngle << " pair " << i;
        if (c.option == 79)
          EXPECT_NEAR(p.z, o.z - t * (p.x - o.x), tol) << c.planeAngle << " pair " << i;
        else
          EXPECT_NEAR(p.y, o.y + t * (p.x - o.x), tol) << c.planeAngle << " pair " << i;
      }
      const Point3 &a = l1[static_cast<size_t>(i)], &b = l2[static_cast<size_t>(i)];
      if (c.option == 79)
        EXPECT_GE(a.y, b.y);
      else
        EXPECT_GE(a.z, b.z);
    }
    // The ends of the cut are single points stored in both lists.
    EXPECT_EQ(l1.front().y, l2.front().y);
    EXPECT_EQ(l1.back().z, l2.back().z);
  }
}

TEST_F(Oblique, FoldedAngleCutsTheSamePlane) {
  ASSERT_GT(Cut(79, {{20, 0, 1}, 0, 120, AngleNotGiven}), 0);
  const auto a1 = l1, a2 = l2;
  ASSERT_EQ(Cut(79, {{20, 0, 1}, 0, -60, AngleNotGiven}), static_cast<int>(a1.size()));
  for (size_t i = 0; i < a1.size(); ++i) {
    EXPECT_NEAR(a1[i].x, l1[i].x, 1e-9);
    EXPECT_NEAR(a2[i].y, l2[i].y, 1e-9);
  }
  EXPECT_NEAR(FoldAngle(120 / kDeg) * kDeg, -60, 1e-9);
  EXPECT_NEAR(FoldAngle(-200 / kDeg) * kDeg, -20, 1e-9);
  EXPECT_NEAR(FoldAngle(89 / kDeg) * kDeg, 89, 1e-9);
}

TEST_F(Oblique, BothCantsPierceThePlane) {
  r.c(ConstSlot::Tolerance) = 1e-6;
  const double a = 35, b = 60;
  const PlaneSpec plane{{20, 0, 0}, 0, a, b};
  const int n = Cut(81, plane);
  ASSERT_GT(n, 10);
  for (int i = 0; i < n; ++i) {
    const Point3& p = l1[static_cast<size_t>(i)];
    EXPECT_NEAR(OffSurface(p), 0, 1e-3) << i;
    EXPECT_GE(p.y, -1e-6) << i;  // toward the larger BL bound
    // FS = x0 + (z0 - WL)/tan a + (BL - y0)/tan b
    EXPECT_NEAR(p.x, 20 - p.z / std::tan(a / kDeg) + p.y / std::tan(b / kDeg), 1e-3) << i;
  }
}

TEST_F(Oblique, RefusedPlanes) {
  struct {
    int option;
    PlaneSpec plane;
    const char* message;
  } cases[] = {
      {0, {{20, 0, 0}, 0, 30, AngleNotGiven}, "Unhandled cant(s)"},       // no kind chosen
      {78, {{20, 0, 0}, 0, 30, AngleNotGiven}, "Unhandled cant(s)"},      // kind 0: no step defined
      {81, {{20, 0, 0}, 0, 30, 0}, "Unhandled cant(s)"},                  // both cants, one of them 0
      {79, {{20, 0, 0}, 0, 90, AngleNotGiven}, "Use 'Normal section' for vertical sections"},
      {80, {{20, 0, 0}, 0, AngleNotGiven, 90}, "Use 'Normal section' for vertical sections"},
      {79, {{20, 0, 0}, 0, 270, AngleNotGiven}, "Use 'Normal section' for vertical sections"},
  };
  for (const auto& c : cases) {
    script.Message(MsgResult::Ok, c.message);
    EXPECT_EQ(Cut(c.option, c.plane), 0) << c.message;
    EXPECT_TRUE(l1.empty() && l2.empty());
  }
  script.Message(MsgResult::Ok, "Increment must be greater than 0");
  r.c(ConstSlot::Increment) = 0;
  EXPECT_EQ(Cut(79, {{20, 0, 0}, 0, 30, AngleNotGiven}), 0);
}

TEST_F(Oblique, PlaneMissingTheBodyGivesNothing) {
  for (PlaneSpec plane : {PlaneSpec{{0, 0, 50}, 0, 0, AngleNotGiven}, PlaneSpec{{0, 0, -11}, 0, 0, AngleNotGiven}}) {
    l1.assign(3, Point3{});
    EXPECT_EQ(Cut(79, plane), 0);
    EXPECT_TRUE(l1.empty() && l2.empty());
  }
  EXPECT_EQ(r.c(ConstSlot::RangeFore), 0);  // the body's FS range is recorded
  EXPECT_EQ(r.c(ConstSlot::RangeAft), 40);
}

TEST_F(Oblique, SpilledSectionIsOneOutline) {
  r.c(ConstSlot::Increment) = 0.00001;  // beyond any in-memory list
  r.c(ConstSlot::Start) = 19.9;
  r.c(ConstSlot::Stop) = 20.1;
  r.option(OptionSlot::CantAboutBl) = 1;
  CSecRequest rq = RequestOf(r);
  const int n = GetObSec(l1, l2, rq, true, box, {{20, 0, 0}, 0, 0, AngleNotGiven}, parts);
  ASSERT_GT(n, 0);
  EXPECT_EQ(HoldMode, 1);
  const std::vector<Point3> outline = ReadHolderFile(HolderOneName());
  RemoveHolderOne();
  HoldMode = 0;
  // The window cuts the cylinder's side across at both ends: the sides end
  // apart (BL 10 and -10 at FS 20.1), and both corners are kept.
  ASSERT_EQ(outline.size(), static_cast<size_t>(2 * n));
  EXPECT_NEAR(outline.front().y, 10, 1e-6);   // the larger-BL side forward
  EXPECT_NEAR(outline[static_cast<size_t>(n - 1)].y, 10, 1e-6);
  EXPECT_NEAR(outline[static_cast<size_t>(n)].x, 20.1, 1e-9);  // the smaller-BL side backward from its last
  EXPECT_NEAR(outline[static_cast<size_t>(n)].y, -10, 1e-6);
  EXPECT_NEAR(outline.back().x, 19.9, 1e-9);                 // down to the first pair
  EXPECT_NEAR(outline.back().y, -10, 1e-6);
  // Without the holder the lists are all there is.
  script.Message(MsgResult::Ok,
                 "Increment 1e-05 is too small for the body: a section would need 4565088 point pairs "
                 "(at most 1000000)");
  EXPECT_EQ(GetObSec(l1, l2, rq, false, box, {{20, 0, 0}, 0, 0, AngleNotGiven}, parts), 0);
}

// The lists hold MaxObliquePairs pairs: an increment needing one pair more is
// named as too small by every routine, with the pairs it would need and the
// limit; one needing exactly the limit is cut; one longer than the body is
// "INCREMENT too large".
TEST_F(Oblique, IncrementBoundsSayWhatIsWrong) {
  // The capsule's box: BL and WL -10..10 widened by 1.1 about its centre,
  // FS 0..40; a cut needs room for a station at both ends of the diagonal
  // (ceil(diagonal / increment) + 1) and for the two end points.
  const double diagonal = std::sqrt(22.0 * 22.0 + 40.0 * 40.0);
  const PlaneSpec waterplane{{20, 0, 0}, 0, 0, AngleNotGiven};
  r.c(ConstSlot::Increment) = diagonal / (MaxObliquePairs - 3 + 0.5);
  for (int option : {79, 7, 51}) {  // the walk, the nodes, the curved cut
    script.Message(MsgResult::Ok,
                   "Increment 4.5651e-05 is too small for the body: a section would need 1000001 point pairs "
                   "(at most 1000000)");
    EXPECT_EQ(Cut(option, waterplane), 0) << option;
    EXPECT_TRUE(l1.empty() && l2.empty());
  }

  r.c(ConstSlot::Increment) = diagonal / (MaxObliquePairs - 3 - 0.5);
  r.c(ConstSlot::Start) = 19.9;  // a short walk through the full-size lists
  r.c(ConstSlot::Stop) = 20.1;
  const size_t shown = script.Messages().size();
  const int n = Cut(79, waterplane);
  EXPECT_EQ(script.Messages().size(), shown);
  ASSERT_GT(n, 4000);  // 0.2 / 4.6e-5 steps
  ASSERT_EQ(l1.size(), static_cast<size_t>(n));
  for (size_t i : {size_t{0}, static_cast<size_t>(n / 2), static_cast<size_t>(n - 1)}) {
    EXPECT_NEAR(l1[i].y, 10, 1e-6) << i;
    EXPECT_NEAR(l2[i].y, -10, 1e-6) << i;
  }

  r.c(ConstSlot::Increment) = 1000;
  for (int option : {79, 51}) {
    script.Message(MsgResult::Ok, "INCREMENT too large");
    EXPECT_EQ(Cut(option, waterplane), 0) << option;
  }
  EXPECT_TRUE(script.Empty()) << script.Pending();
}

TEST(ObCurInt, CrossesAtAnyDirection) {
  const std::vector<Point2> rising = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}};
  const std::vector<Point2> arch = {{0, 0}, {1, 2}, {2, 3}, {3, 2}, {4, 0}};  // not monotonic once turned
  struct {
    const std::vector<Point2>* curve;
    Point2 a, b;
    int found;
    Point2 expect;
  } cases[] = {
      {&rising, {0, 4}, {4, 0}, 1, {2, 2}},
      {&rising, {1.5, -5}, {1.5, 5}, 1, {1.5, 1.5}},  // parallel to y: unrotated
      {&rising, {0, 1}, {4, 5}, 0, {}},               // parallel to the curve
      {&arch, {-1, 2.5}, {5, 2.5}, 1, {0, 0}},        // checked below
      {&rising, {9, -5}, {9, 5}, 0, {}},              // beyond its end
  };
  for (const auto& c : cases) {
    Point2 out{-7, -7};
    ASSERT_EQ(ObCurInt(*c.curve, c.a, c.b, out), c.found);
    if (c.found && c.curve == &rising) {
      EXPECT_NEAR(out.x, c.expect.x, 1e-9);
      EXPECT_NEAR(out.y, c.expect.y, 1e-9);
    }
    if (c.found && c.curve == &arch) {
      EXPECT_NEAR(out.y, 2.5, 1e-3);
    }
  }
}

TEST(LineStepCross, StraightAndConicSegmentsWithinTheStep) {
  const Moldline m = RadiusLine(1);
  std::vector<Point2> out;
  // A vertical step at FS 5 meets the nose arc once.
  EXPECT_EQ(LineStepCross(m.segments, {5, 0}, {5, 20}, 6, 0.0, out), 1);
  EXPECT_NEAR(out[0].y, std::sqrt(75.0), 1e-9);
  out.clear();
  EXPECT_EQ(LineStepCross(m.segments, {20, 0}, {20, 20}, 6, 0.0, out), 1);  // the straight piece
  EXPECT_NEAR(out[0].y, 10, 1e-12);
  out.clear();
  EXPECT_EQ(LineStepCross(m.segments, {20, 0}, {20, 5}, 6, 0.0, out), 0);   // short of it
  EXPECT_EQ(LineStepCross(m.segments, {0, 5}, {40, 5}, 1, 0.0, out), 1);    // at most max
}

// A level step at the bottom of a segment that curves up from FS 200
// (tangent there, corner at FS 260) touches the conic at its fore end: the
// solved double root exists or not by the last bit. Within the tolerance
// the step meets the segment at that end, exactly; beyond it, not.
TEST(LineStepCross, StepTangentAtASegmentEndMeetsItWithinTheTolerance) {
  Segment up;
  up.foreEnd = {200, -12};
  up.corner = {260, -12};
  up.aftEnd = {300, 2};
  up.k = 0.6;
  const std::vector<Segment> line{up};
  struct Case {
    double wl, tolerance;
    int hits;
  };
  for (const Case c : {Case{-12 - 1e-9, 0.0, 0}, Case{-12 - 1e-9, 1e-4, 1}, Case{-12 - 1e-3, 1e-4, 0}}) {
    SCOPED_TRACE(c.wl);
    std::vector<Point2> out;
    ASSERT_EQ(LineStepCross(line, {199.99999894632879, c.wl}, {204.99999894632879, c.wl}, 4, c.tolerance, out),
              c.hits);
    for (const Point2& x : out) {
      EXPECT_EQ(x.x, 200);
      EXPECT_EQ(x.y, -12);
    }
  }
}

TEST(ObEndPoint, SideAndTopViewOutlines) {
  DataSet set = SetOf({Capsule()});
  SectionParts parts = PartsOf(set);
  Point3 e;
  // The side-view step from below the nose crosses the bottom line.
  EXPECT_EQ(ObEndPoint(parts, {5, -20}, {5, 0}, false, 0, 0.0, e), 0);
  EXPECT_NEAR(e.x, 5, 1e-9);
  EXPECT_NEAR(e.z, -std::sqrt(75.0), 1e-9);
  EXPECT_EQ(e.y, 0);
  // Top view, negative side: POS - MB.
  EXPECT_EQ(ObEndPoint(parts, {35, -20}, {35, 0}, true, 3, 0.0, e), 0);
  EXPECT_NEAR(e.y, -std::sqrt(75.0), 1e-9);
  EXPECT_EQ(e.z, 0);  // WW
  EXPECT_EQ(ObEndPoint(parts, {35, -20}, {35, -15}, true, 3, 0.0, e), -1);
}

}  // namespace

namespace {

TEST_F(Oblique, NodesLieOnTheCut) {
  r.ic(IntSlot::Panels) = 8;
  const double a = 60;
  const int n = Cut(7, {{20, 0, 0}, 0, a, AngleNotGiven});
  ASSERT_EQ(n, 9);
  for (const auto* list : {&l1, &l2})
    for (const Point3& p : *list) {
      EXPECT_NEAR(p.z, -std::tan(a / kDeg) * (p.x - 20), 1e-6);
      EXPECT_NEAR(OffSurface(p), 0, 0.05);
    }
  EXPECT_GT(l1[4].y, 0);
  EXPECT_LT(l2[4].y, 0);
}

}  // namespace

namespace {

// A forced node on the cut: each normal section is split at the point's WL,
// so the point itself comes back as a node, on the side the options choose.
TEST_F(Oblique, ForcedNodeIsReproducedOnTheCut) {
  const double a = 80, wl = 3;
  const PlaneSpec plane{{20, 0, 0}, 0, a, AngleNotGiven};
  const double fs = 20 - wl / std::tan(a / kDeg);  // the plane at WL 3
  const double bl = std::sqrt(100 - wl * wl);      // the cylinder there
  SectionExtents(parts, 0, 40, box, 1.1);
  struct {
    int sideOption;  // 20 starboard only, 21 port only
    int below, above;
    double forcedWL;
    int count;   // nodes returned
    int forcedAt;  // index of the forced node among them
  } cases[] = {
      {20, 4, 3, wl, 7, 3},     // all but the first node
      {20, 4, 1, wl, 5, 4},     // one panel above: all but the last
      {21, 2, 5, wl, 7, 1},     // the port side, smallest BL
      {20, 4, 3, 15, 0, 0},     // the WL misses the body
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sideOption * 100 + c.below * 10 + c.above);
    r.option(OptionSlot::ForcedThroughPoint) = 1;
    r.option(c.sideOption) = 1;
    CSecRequest rq = RequestOf(r);
    const ObliqueForcedPoint forced{{fs, bl, c.forcedWL}, c.below, c.above};
    const int n = ObNodes(l1, l2, rq, box, plane, parts, &forced);
    r.option(c.sideOption) = 0;
    ASSERT_EQ(n, c.count);
    if (n == 0) {
      EXPECT_TRUE(l1.empty() && l2.empty());
      continue;
    }
    const std::vector<Point3>& side = c.sideOption == 20 ? l1 : l2;
    const std::vector<Point3>& other = c.sideOption == 20 ? l2 : l1;
    ASSERT_EQ(side.size(), static_cast<size_t>(n));
    const Point3& p = side[static_cast<size_t>(c.forcedAt)];
    EXPECT_NEAR(p.x, fs, 1e-7);  // through the turned crossing of the node line
    EXPECT_NEAR(p.y, c.sideOption == 20 ? bl : -bl, 1e-9);
    EXPECT_NEAR(p.z, wl, 1e-9);
    for (const Point3& q : side) {
      EXPECT_NEAR(q.z, -std::tan(a / kDeg) * (q.x - 20), 1e-6);
      EXPECT_NEAR(OffSurface(q), 0, 0.05);
    }
    for (const Point3& q : other) EXPECT_EQ(q.y, 0);  // the other side is not computed
  }
}

}  // namespace

namespace {

// A cut at a coarse increment reaches the body's edge, whether its ends come
// from the body's outline lines or, where those are not used (a Z cant of a
// body with a Strips part), from the walk itself. The Strips cylinder of
// radius 10 from FS 0 to 100, cut through (50, 0, 0): a Z cant of b ends at
// BL +-10, FS 50 +- 10 / tan b; a Y cant of a at WL -+10, FS 50 +- 10 / tan a.
TEST(ObliqueEnds, CoarseCutReachesTheEdge) {
  DataSet set = SetOf({StripsCircle(8, 10)});
  const SectionParts parts = PartsOf(set);
  Records r = CapsuleRecords();
  r.c(ConstSlot::Increment) = 4;
  const struct {
    int option;
    double angle;
  } cases[] = {{80, 30}, {80, 55}, {80, -40}, {79, 30}, {79, -50}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option * 1000 + c.angle);
    const bool zCant = c.option == 80;
    const PlaneSpec plane{{50, 0, 0}, 0, zCant ? AngleNotGiven : c.angle, zCant ? c.angle : AngleNotGiven};
    r.option(c.option) = 1;
    CSecRequest rq = RequestOf(r);
    std::vector<Point3> l1, l2;
    SectionBox box{};
    const int n = GetObSec(l1, l2, rq, false, box, plane, parts);
    r.option(c.option) = 0;
    ASSERT_GT(n, 3);
    const double t = std::tan(c.angle / kDeg);
    double lo = 0, hi = 0;
    for (const auto* list : {&l1, &l2})
      for (const Point3& p : *list) {
        EXPECT_NEAR(std::hypot(p.y, p.z), 10, 1e-6);
        EXPECT_NEAR(zCant ? p.y : p.z, zCant ? t * (p.x - 50) : -t * (p.x - 50), 1e-9);
        const double across = zCant ? p.y : p.z;
        lo = std::min(lo, across);
        hi = std::max(hi, across);
      }
    EXPECT_NEAR(lo, -10, 1e-6);
    EXPECT_NEAR(hi, 10, 1e-6);
    const double reach = 10 / std::abs(t);
    EXPECT_NEAR(std::min(l1.front().x, l1.back().x), 50 - reach, 1e-5);
    EXPECT_NEAR(std::max(l1.front().x, l1.back().x), 50 + reach, 1e-5);
  }
}

// The panelled cut's stations lie where the plane meets the body: a plane
// whose trace through the extents box runs past the body's end still gives
// its nodes, each in the plane and on the body.
TEST_F(Oblique, PanelledCutPastTheBodysEnd) {
  r.ic(IntSlot::Panels) = 6;
  const double b = 30;
  // The trace BL = tan 30 (FS - 30) reaches the box's largest BL (11) at
  // FS 49, beyond the capsule's tail at FS 40.
  const int n = Cut(7, {{30, 0, 0}, 0, 90, b});
  ASSERT_EQ(n, 7);
  EXPECT_TRUE(script.Messages().empty()) << script.LastMessage();
  for (const auto* list : {&l1, &l2})
    for (const Point3& p : *list) {
      EXPECT_NEAR(p.y, std::tan(b / kDeg) * (p.x - 30), 1e-6);
      // Interpolated between seven sections, four of them on the tail's curve.
      EXPECT_NEAR(OffSurface(p), 0, 0.25);
    }
}

}  // namespace
