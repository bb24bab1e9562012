// The Tangent menu's steps on small lines whose corners and tangents are
// worked out by hand: where the tangent lines cross after a slide or a
// pivot, the joint on the chord of the neighbouring corners after an align,
// and the refusals that leave the line as it was.
#include "editor/tangent_ops.h"

#include <gtest/gtest.h>

#include "editor/segment_ops.h"

namespace vx {
namespace {

// Two conics meeting at FS 4: corners (0, 0) and (10, 10), outer tangents
// of slope 0.5 (fore) and -0.5 (aft).
Moldline TwoConics(double jointValue) {
  Moldline line;
  line.segments.push_back(ConicSegment({-2, -1}, {0, 0}, {4, jointValue}, 0.5));
  line.segments.push_back(ConicSegment({4, jointValue}, {10, 10}, {12, 9}, 0.4));
  return line;
}

void ExpectPoint(const Point2& p, double x, double y) {
  EXPECT_NEAR(p.x, x, 1e-12);
  EXPECT_NEAR(p.y, y, 1e-12);
}

TEST(AlignTangent, PutsTheJointOnTheChordOfTheNeighbouringCorners) {
  Moldline line = TwoConics(1);
  ASSERT_EQ(AlignTangent(line, 1), 1);
  ExpectPoint(line.segments[0].aftEnd, 4, 4);
  ExpectPoint(line.segments[1].foreEnd, 4, 4);
  ExpectPoint(line.segments[0].corner, 0, 0);
  ExpectPoint(line.segments[1].corner, 10, 10);
  // The ends of the line, and no joint, are refused and change nothing.
  for (int joint : {-1, 0, 2}) {
    Moldline same = TwoConics(1);
    EXPECT_EQ(AlignTangent(same, joint), 0);
    EXPECT_TRUE(SameSegments(same, TwoConics(1)));
  }
}

TEST(AlignTangent, AfterAFiledSegmentTheNextForeEndGoesOntoTheLastFiledPoint) {
  Moldline line = TwoConics(1);
  Segment& filed = line.segments[0];
  filed = StraightSegment({-2, -1}, {4, 1});
  filed.filedPoints = {{-2, -1}, {0, 0}, {2, 0.5}, {4, 1.5}};
  ASSERT_EQ(AlignTangent(line, 1), 1);
  ExpectPoint(line.segments[1].foreEnd, 4, 1.5);
  ExpectPoint(line.segments[1].corner, 10, 10);
}

TEST(SlideTangent, AnInnerJointMovesBothCornersAndEveryTangentKeepsItsSlope) {
  Moldline line = TwoConics(4);  // smooth: the joint tangent has slope 1
  const TangentRecord t{0.5, -0.5, 1.0, false, false};
  const EditOutcome out = SlideTangent(line, 1, t, 3);
  EXPECT_TRUE(out.changed);
  ExpectPoint(line.segments[0].aftEnd, 4, 3);
  ExpectPoint(line.segments[1].foreEnd, 4, 3);
  // y = 0.5 x (fore tangent) meets y = x - 1 at (2, 1); y = 15 - 0.5 x (aft
  // tangent) meets it at (32/3, 29/3).
  ExpectPoint(line.segments[0].corner, 2, 1);
  ExpectPoint(line.segments[1].corner, 32.0 / 3, 29.0 / 3);
  EXPECT_EQ(line.segments[0].k, 0.5);
  EXPECT_EQ(line.segments[1].k, 0.4);
}

TEST(SlideTangent, RefusalsLeaveTheLineAsItWas) {
  const struct {
    int joint;
    TangentRecord t;
    bool straightRight;
    const char* message;
  } cases[] = {
      {0, {0.5, -0.5, 0.5, true, false}, false, "Cannot slide vertical segment"},
      {2, {-0.5, 0.5, -0.5, false, true}, false, "Cannot slide vertical segment"},
      {1, {0.5, -0.5, 1.0, false, false}, true, "Cannot slide this tangent"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    Moldline line = TwoConics(4);
    if (c.straightRight) line.segments[1] = StraightSegment({4, 4}, {12, 9});
    const Moldline before = line;
    const EditOutcome out = SlideTangent(line, c.joint, c.t, 7);
    EXPECT_FALSE(out.changed);
    EXPECT_EQ(out.messages, std::vector<std::string>{c.message});
    EXPECT_TRUE(SameSegments(line, before));
  }
}

TEST(PivotTangent, TheForeEndTurnsOnlyTheFirstSegmentsForeTangent) {
  Moldline line;
  line.segments.push_back(ConicSegment({0, 0}, {5, 5}, {10, 0}, 0.5));
  const TangentRecord t{1.0, -1.0, 1.0, false, false};
  EXPECT_TRUE(PivotTangent(line, 0, t, {2, 1}).changed);
  // y = 0.5 x meets the aft tangent y = 10 - x at (20/3, 10/3).
  const Segment& s = line.segments[0];
  ExpectPoint(s.corner, 20.0 / 3, 10.0 / 3);
  ExpectPoint(s.foreEnd, 0, 0);
  ExpectPoint(s.aftEnd, 10, 0);
  EXPECT_EQ(s.k, 0.5);
}

TEST(PivotTangent, AMouseStraightAboveOrBelowThePivotIsIgnored) {
  Moldline line = TwoConics(4);
  const TangentRecord t{0.5, -0.5, 1.0, false, false};
  ASSERT_TRUE(PivotTangent(line, 1, t, {5, 6}).changed);
  // y = 2x - 4 through the joint: the corners at (8/3, 4/3) and (7.6, 11.2).
  ExpectPoint(line.segments[0].corner, 8.0 / 3, 4.0 / 3);
  ExpectPoint(line.segments[1].corner, 7.6, 11.2);
  const Moldline turned = line;
  for (double y : {10.0, -3.0, 4.0}) {
    const EditOutcome out = PivotTangent(line, 1, t, {4, y});
    EXPECT_FALSE(out.changed);
    EXPECT_TRUE(out.messages.empty());
    EXPECT_TRUE(SameSegments(line, turned));
  }
  // Next to a straight segment the tangent cannot be pivoted.
  line.segments[1] = StraightSegment({4, 4}, {12, 9});
  const Moldline before = line;
  EXPECT_EQ(PivotTangent(line, 1, t, {5, 6}).messages, std::vector<std::string>{"Cannot pivot this tangent"});
  EXPECT_TRUE(SameSegments(line, before));
}

}  // namespace
}  // namespace vx
