// The joint pick and the live drag steps on small lines whose answers are
// worked out by hand: nearest joints and their ties, the tangent handle,
// the ends that keep their FS, a joint rocked round a circle (corners where
// the circle's tangents cross, K factors of circular arcs), the shifted
// line, and the checks that keep a line the body reader refuses from being
// written.
#include "editor/joint_drag.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "geometry/moldline.h"

namespace vx {
namespace {

Segment Filed(Point2 f, Point2 e) {
  Segment s = StraightSegment(f, e);
  s.filedPoints = {f, {f.x + 1, f.y}, {e.x - 1, e.y}, e};
  return s;
}

void ExpectPoint(const Point2& p, double x, double y, double tol = 1e-12) {
  EXPECT_NEAR(p.x, x, tol);
  EXPECT_NEAR(p.y, y, tol);
}

// Joints at FS 0, 10, 30 and 60.
Moldline FourJoints() {
  Moldline line;
  line.segments.push_back(ConicSegment({0, 0}, {4, 6}, {10, 8}, 0.6));
  line.segments.push_back(StraightSegment({10, 8}, {30, 9}));
  line.segments.push_back(ConicSegment({30, 9}, {50, 12}, {60, 6}, 0.7));
  return line;
}

TEST(NearestJoint, PicksTheNearestJointTheForeOneOnATieAndNoneAtFiledPoints) {
  const Moldline line = FourJoints();
  const struct {
    double x;
    int joint;
    bool fore, aft;
  } cases[] = {
      {-5, 0, true, false}, {5, 0, true, false},    // half-way between 0 and 10: the fore one
      {6, 1, false, false}, {20, 1, false, false},  // half-way between 10 and 30
      {45, 2, false, false}, {46, 3, false, true},  // half-way between 30 and 60, then the aft end
      {80, 3, false, true},
  };
  for (const auto& c : cases) {
    bool fore = false, aft = false;
    EXPECT_EQ(NearestJoint(line, c.x, fore, aft), c.joint) << c.x;
    EXPECT_EQ(fore, c.fore) << c.x;
    EXPECT_EQ(aft, c.aft) << c.x;
  }
  // The joint between a conic and a filed segment, and the aft end of a
  // filed segment, are no picks; the fore end of the conic still is.
  Moldline filed = line;
  filed.segments[1] = Filed({10, 8}, {30, 9});
  bool fore = false, aft = false;
  EXPECT_EQ(NearestJoint(filed, 11, fore, aft), -1);
  EXPECT_EQ(NearestJoint(filed, 28, fore, aft), -1);
  EXPECT_EQ(NearestJoint(filed, 1, fore, aft), 0);
  EXPECT_EQ(NearestJoint(Moldline{}, 1, fore, aft), -1);
}

TEST(JointTangentPoints, RunFromCornerToCornerOrToTheEndsOfStraightNeighbours) {
  const Moldline line = FourJoints();
  const struct {
    int joint;
    std::vector<Point2> pts;
  } cases[] = {
      {0, {{0, 0}, {4, 6}}},              // fore end to the first corner
      {1, {{4, 6}, {10, 8}, {30, 9}}},    // a straight segment after: its aft end
      {2, {{10, 8}, {30, 9}, {50, 12}}},  // a straight segment before: its fore end
      {3, {{50, 12}, {60, 6}}},           // last corner to the aft end
      {4, {}},
      {-1, {}},
  };
  for (const auto& c : cases) {
    const std::vector<Point2> pts = JointTangentPoints(line, c.joint);
    ASSERT_EQ(pts.size(), c.pts.size()) << c.joint;
    for (size_t i = 0; i < pts.size(); ++i) ExpectPoint(pts[i], c.pts[i].x, c.pts[i].y);
  }
  Moldline filed = line;
  filed.segments[1] = Filed({10, 8}, {30, 9});
  EXPECT_TRUE(JointTangentPoints(filed, 2).empty());
  // The tangent line's value: at joint 2 through the straight segment's
  // fore end (10, 8) and the corner (50, 12), the end tangents at the ends.
  EXPECT_DOUBLE_EQ(JointTangentY(line, 2, 27), 9.7);
  EXPECT_DOUBLE_EQ(JointTangentY(line, 0, 2), 3.0);
  EXPECT_DOUBLE_EQ(JointTangentY(line, 3, 55), 9.0);
}

TEST(DragTangentStep, TheJointFollowsTheMouseAndAnEndKeepsItsFsUnlessMoved) {
  const Moldline line = FourJoints();
  const struct {
    int joint;
    bool moving;
    Point2 mouse, expected;
  } cases[] = {
      {1, false, {12, 7}, {12, 7}},
      {0, false, {3, -2}, {0, -2}},   // the fore end stays at FS 0
      {0, true, {3, -2}, {3, -2}},    // Move end takes the mouse FS too
      {3, false, {58, 4}, {60, 4}},
      {3, true, {64, 4}, {64, 4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.joint);
    Moldline work = line;
    DragTangentStep(work, line, c.joint, c.mouse, c.moving);
    if (c.joint > 0) {
      ExpectPoint(work.segments[c.joint - 1].aftEnd, c.expected.x, c.expected.y);
    }
    if (c.joint < 3) {
      ExpectPoint(work.segments[c.joint].foreEnd, c.expected.x, c.expected.y);
    }
    // Nothing else moves.
    for (int i = 0; i < 3; ++i) {
      if (i != c.joint - 1) {
        EXPECT_EQ(work.segments[i].aftEnd.x, line.segments[i].aftEnd.x);
      }
      if (i != c.joint) {
        EXPECT_EQ(work.segments[i].foreEnd.x, line.segments[i].foreEnd.x);
      }
      ExpectPoint(work.segments[i].corner, line.segments[i].corner.x, line.segments[i].corner.y);
    }
  }
}

TEST(DragCornerStep, TheCornerFollowsTheMouseWithinItsSegmentsFsRange) {
  const Segment seg = ConicSegment({10, 0}, {20, 5}, {30, 0}, 0.6);
  const struct {
    Point2 mouse, corner;
  } cases[] = {{{25, 8}, {25, 8}}, {{40, 8}, {30, 8}}, {{5, -1}, {10, -1}}};
  for (const auto& c : cases) {
    Segment work = seg;
    DragCornerStep(work, c.mouse);
    ExpectPoint(work.corner, c.corner.x, c.corner.y);
  }
}

TEST(CurvatureThrough, TheMouseOnTheCurveGivesItsKAndAtAnEndNone) {
  Moldline line;
  // K 0.75 over the corner (50, 50): the parabola y = x (100 - x) / 100.
  line.segments.push_back(ConicSegment({0, 0}, {50, 50}, {100, 0}, 0.75));
  EXPECT_NEAR(CurvatureThrough(line, 0, {30, 21}), 0.75, 1e-4);
  // At an end of the segment every K factor passes: no fit, the step is
  // ignored.
  EXPECT_EQ(CurvatureThrough(line, 0, {0, 0}), 0.0);
  EXPECT_EQ(CurvatureThrough(line, 0, {100, 0}), 0.0);
  Moldline straight;
  straight.segments.push_back(StraightSegment({0, 0}, {10, 0}));
  EXPECT_EQ(CurvatureThrough(straight, 0, {5, 3}), 0.0);
}

TEST(ShiftLine, MovesEveryValueButTheCornerOfASegmentWithoutOne) {
  Moldline line = FourJoints();
  line.segments.push_back(Filed({60, 6}, {70, 6}));
  const Moldline before = line;
  ShiftLine(line, 2.5);
  for (size_t i = 0; i < line.segments.size(); ++i) {
    const Segment &s = line.segments[i], &b = before.segments[i];
    ExpectPoint(s.foreEnd, b.foreEnd.x, b.foreEnd.y + 2.5);
    ExpectPoint(s.aftEnd, b.aftEnd.x, b.aftEnd.y + 2.5);
    if (b.straight)
      EXPECT_EQ(s.corner.y, b.corner.y) << i;  // no corner: left as it was
    else
      ExpectPoint(s.corner, b.corner.x, b.corner.y + 2.5);
    for (size_t k = 0; k < s.filedPoints.size(); ++k)
      ExpectPoint(s.filedPoints[k], b.filedPoints[k].x, b.filedPoints[k].y + 2.5);
  }
  EXPECT_DOUBLE_EQ(HeightAboveLine(before, {20, 10}), 1.5);  // the straight piece is 8.5 at FS 20
  EXPECT_EQ(HeightAboveLine(before, {200, 10}), 0.0);        // beyond the line
}

// A circle of radius 10 about the origin; the corner of the arc from angle
// a to angle b lies at their mean angle, 10 / cos((b - a) / 2) out, and its
// K factor is (1 + c / (1 + c)) / 2 with c the cosine of half the arc.
Point2 OnCircle(double deg) {
  const double a = deg * std::numbers::pi / 180;
  return {10 * std::cos(a), 10 * std::sin(a)};
}
Point2 ArcCorner(double a, double b) {
  const double half = (a - b) / 2 * std::numbers::pi / 180, mid = (a + b) / 2 * std::numbers::pi / 180;
  const double r = 10 / std::cos(half);
  return {r * std::cos(mid), r * std::sin(mid)};
}
double ArcK(double a, double b) {
  const double c = std::cos((a - b) / 2 * std::numbers::pi / 180);
  return (1 + c / (1 + c)) / 2;
}
Segment Arc(double a, double b) { return ConicSegment(OnCircle(a), ArcCorner(a, b), OnCircle(b), ArcK(a, b)); }

TEST(RockStep, BetweenTwoConicsTheJointStaysOnTheCurveAndTheArcsAreRefitted) {
  Body body;
  body.kind = BodyKind::Axis;
  body.lines.resize(1);
  body.lines[0].segments = {Arc(150, 90), Arc(90, 30)};
  Records records;
  records.c(ConstSlot::RangeFore) = -20;
  records.c(ConstSlot::RangeAft) = 20;
  const Moldline line = body.lines[0];
  const RockStart start = StartRock(body, 0, line, 1, records);
  ExpectPoint(start.joint, 0, 10, 1e-12);
  Moldline work = line;
  RockStep(work, line, body, 0, 1, start, 5.0, records);
  const Segment &left = work.segments[0], &right = work.segments[1];
  // The joint at 60 degrees: two arcs of 90 and 30 degrees of the same circle.
  ExpectPoint(left.aftEnd, 5, std::sqrt(75.0), 1e-6);
  ExpectPoint(right.foreEnd, 5, std::sqrt(75.0), 1e-6);
  const Point2 c0 = ArcCorner(150, 60), c1 = ArcCorner(60, 30);
  ExpectPoint(left.corner, c0.x, c0.y, 1e-4);
  ExpectPoint(right.corner, c1.x, c1.y, 1e-4);
  EXPECT_NEAR(left.k, ArcK(150, 60), 1e-4);
  EXPECT_NEAR(right.k, ArcK(60, 30), 1e-4);
  // The outer ends stay.
  ExpectPoint(left.foreEnd, line.segments[0].foreEnd.x, line.segments[0].foreEnd.y);
  ExpectPoint(right.aftEnd, line.segments[1].aftEnd.x, line.segments[1].aftEnd.y);
}

TEST(RockStep, NextToAStraightSegmentTheJointMovesAlongIt) {
  Body body;
  body.kind = BodyKind::Axis;
  body.lines.resize(1);
  Records records;
  records.c(ConstSlot::RangeFore) = 0;
  records.c(ConstSlot::RangeAft) = 30;
  const struct {
    std::vector<Segment> segs;
    double mouseX;
    Point2 joint;
  } cases[] = {
      // Straight before the joint: along y = x, also beyond the joint.
      {{StraightSegment({0, 0}, {10, 10}), ConicSegment({10, 10}, {20, 14}, {30, 12}, 0.6)}, 7, {7, 7}},
      {{StraightSegment({0, 0}, {10, 10}), ConicSegment({10, 10}, {20, 14}, {30, 12}, 0.6)}, 12, {12, 12}},
      // Straight after it: along y = 10 + (x - 10) / 2.
      {{ConicSegment({0, 0}, {2, 8}, {10, 10}, 0.6), StraightSegment({10, 10}, {30, 20})}, 14, {14, 12}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mouseX);
    body.lines[0].segments = c.segs;
    const Moldline line = body.lines[0];
    const RockStart start = StartRock(body, 0, line, 1, records);
    Moldline work = line;
    RockStep(work, line, body, 0, 1, start, c.mouseX, records);
    ExpectPoint(work.segments[0].aftEnd, c.joint.x, c.joint.y);
    ExpectPoint(work.segments[1].foreEnd, c.joint.x, c.joint.y);
    // Corners and K factors are not refitted along a straight neighbour.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(work.segments[i].k, line.segments[i].k);
  }
}

TEST(EditedLineFault, RefusesAJointPastItsNeighbourAndACornerOutsideItsSegment) {
  const Moldline line = FourJoints();
  EXPECT_EQ(LineDirection(line), 1);
  EXPECT_EQ(EditedLineFault(line, 0, 2, 1), "");
  Moldline past = line;
  past.segments[0].aftEnd.x = past.segments[1].foreEnd.x = 35;  // joint 1 beyond joint 2
  EXPECT_EQ(EditedLineFault(past, 0, 1, 1), "Joint cannot pass its neighbouring joint");
  Moldline onto = line;
  onto.segments[0].aftEnd.x = onto.segments[1].foreEnd.x = 30;  // onto it: the reader takes it
  EXPECT_EQ(EditedLineFault(onto, 0, 1, 1), "");
  Moldline corner = line;
  corner.segments[2].corner.x = 61;
  EXPECT_EQ(EditedLineFault(corner, 2, 2, 1), "Corner point outside segment ends");
  EXPECT_EQ(EditedLineFault(corner, 0, 1, 1), "");  // only the segments named are looked at
  // A line that runs towards smaller FS throughout is sound; a line of one
  // segment whose fore end went past its aft end runs against its old way.
  Moldline reversed;
  reversed.segments.push_back(ConicSegment({60, 0}, {50, 3}, {40, 4}, 0.6));
  reversed.segments.push_back(StraightSegment({40, 4}, {0, 4}));
  EXPECT_EQ(LineDirection(reversed), -1);
  EXPECT_EQ(EditedLineFault(reversed, 0, 1, -1), "");
  Moldline turned;
  turned.segments.push_back(StraightSegment({150, 0}, {100, 0}));
  EXPECT_EQ(EditedLineFault(turned, 0, 0, 1), "Joint cannot pass its neighbouring joint");
  for (double k : {0.0, 0.5, 1.0}) EXPECT_EQ(KFactorFault(k), "") << k;
  for (double k : {-0.01, 1.5, std::nan("")}) EXPECT_NE(KFactorFault(k), "") << k;
}

TEST(MoveOtherEnds, EveryLineGoesToTheNewEndAndTheValueRulesHold) {
  // Line 2 moved its fore end from (0, 5) to (-4, 7).
  Body body;
  body.kind = BodyKind::Axis;
  const struct {
    double value, expected;
  } lines[] = {
      {9, 7},    // 0: an earlier line above the new value: brought down to it
      {6, 6},    // 1: an earlier line below: kept
      {5, 7},    // 2: the selected line (its own move)
      {5, 7},    // 3: equalled the old value: follows
      {8, 8},    // 4: a later line above: kept
      {6.5, 7},  // 5: a later line below: raised to it
      {5, 5},    // 6: a K line: kept
  };
  for (const auto& l : lines) {
    Moldline m;
    m.segments.push_back(ConicSegment({0, l.value}, {-1, 20}, {50, 20}, 0.6));  // corner fore of the new FS
    body.lines.push_back(m);
  }
  body.lines[2].segments[0].foreEnd = {-4, 7};
  MoveOtherEnds(body, 2, true, -4, 5, 7, [](int i) { return i == 6; });
  for (int i = 0; i < 7; ++i) {
    const Segment& s = body.lines[i].segments[0];
    EXPECT_EQ(s.foreEnd.x, -4) << i;
    EXPECT_EQ(s.foreEnd.y, lines[i].expected) << i;
    if (i != 2) {
      EXPECT_EQ(s.corner.x, -1) << i;  // before the new FS already: kept
    }
  }
  // The aft end: a corner beyond the new FS comes back to it.
  for (Moldline& m : body.lines) m.segments[0].corner.x = 49;
  MoveOtherEnds(body, 2, false, 45, 20, 20, [](int) { return false; });
  for (int i = 0; i < 7; ++i) {
    if (i != 2) {
      EXPECT_EQ(body.lines[i].segments[0].aftEnd.x, 45) << i;
      EXPECT_EQ(body.lines[i].segments[0].corner.x, 45) << i;
    }
  }
}

}  // namespace
}  // namespace vx
