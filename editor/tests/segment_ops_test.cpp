// The Segment and Corner operations on plain lines, against values worked
// out by hand from the lines' geometry: the conic's shoulder
// M + (2K - 1)(T - M), tangent lines and their crossings, chord midpoints.
#include "editor/segment_ops.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/moldline.h"

namespace vx {
namespace {

Segment Straight(Point2 f, Point2 e) {
  Segment s;
  s.foreEnd = f, s.aftEnd = e, s.corner = {NoVal, NoVal};
  s.straight = s.linear = true;
  return s;
}

Segment Conic(Point2 f, Point2 t, Point2 e, double k) {
  Segment s;
  s.foreEnd = f, s.corner = t, s.aftEnd = e, s.k = k;
  return s;
}

Segment Filed(Point2 f, Point2 e, std::vector<Point2> pts) {
  Segment s = Straight(f, e);
  s.filedPoints = std::move(pts);
  s.filedPath = "/elsewhere/PTS.DAT";
  return s;
}

Body OneLine(std::vector<Segment> segs) {
  Body b;
  b.kind = BodyKind::Strips;
  b.lines.resize(1);
  b.lines[0].segments = std::move(segs);
  return b;
}

Records RangeRecords(double fore, double aft) {
  Records r;
  r.c(ConstSlot::RangeFore) = fore;
  r.c(ConstSlot::RangeAft) = aft;
  return r;
}

void ExpectPoint(const Point2& p, double x, double y, double tol = 1e-9) {
  EXPECT_NEAR(p.x, x, tol);
  EXPECT_NEAR(p.y, y, tol);
}

TEST(SegmentAtX, FindsTheSegmentUnderAnFsAndClampsBeyondTheEnds) {
  const Moldline line{{Straight({0, 0}, {60, 1}), Straight({60, 1}, {200, 2}), Straight({200, 2}, {300, 3})}};
  Moldline gap{{Straight({0, 0}, {10, 0}), Straight({20, 0}, {30, 0})}};
  const Moldline reversed{{Straight({10, 0}, {0, 0})}};
  const struct {
    const Moldline* line;
    double x;
    int seg;
  } cases[] = {{&line, -5, 0}, {&line, 30, 0}, {&line, 60, 0}, {&line, 100, 1}, {&line, 250, 2},
               {&line, 300, 2}, {&line, 350, 2}, {&gap, 15, -1}, {&reversed, 5, 0}};
  for (const auto& c : cases) EXPECT_EQ(SegmentAtX(*c.line, c.x), c.seg) << c.x;
  EXPECT_EQ(SegmentAtX(Moldline{}, 5), -1);
}

TEST(SampleEditSeg, StepsToTheAftEndOrStopsShortOfIt) {
  // K 0.75 over the corner (50, 50) is the parabola y = x (100 - x) / 100.
  const Segment parabola = Conic({0, 0}, {50, 50}, {100, 0}, 0.75);
  const struct {
    double step;
    std::vector<double> xs;
  } cases[] = {
      {25, {0, 25, 50, 75, 100}},
      {30, {0, 30, 60, 90}},       // 3.33 steps: four points, short of the end
      {40, {0, 40, 80, 100}},      // 2.5 steps: the third step is cut at the end
      {500, {0, 100}},             // at least two
  };
  std::vector<Point2> pts;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    ASSERT_EQ(SampleEditSeg(parabola, c.step, pts), static_cast<int>(c.xs.size()));
    for (size_t i = 0; i < c.xs.size(); ++i) {
      EXPECT_NEAR(pts[i].x, c.xs[i], 1e-12);
      EXPECT_NEAR(pts[i].y, c.xs[i] * (100 - c.xs[i]) / 100, 1e-5);
    }
  }
  EXPECT_EQ(SampleEditSeg(parabola, 0, pts), 0);
}

TEST(SampleEditSeg, AShortSegmentIsItsTwoEndsAndABackwardOneItsAftEnd) {
  std::vector<Point2> pts;
  // Shorter than half a step: the two ends.
  ASSERT_EQ(SampleEditSeg(Conic({0, 0}, {2, 3}, {4, 1}, 0.6), 10, pts), 2);
  EXPECT_NEAR(pts[0].x, 0, 1e-12);
  EXPECT_NEAR(pts[0].y, 0, 1e-9);
  EXPECT_NEAR(pts[1].x, 4, 1e-12);
  EXPECT_NEAR(pts[1].y, 1, 1e-9);
  // A joint dragged back past the other end: the single point at the aft end.
  for (double step : {1.0, 10.0, 100.0}) {
    ASSERT_EQ(SampleEditSeg(Conic({40, 0}, {30, 3}, {20, 1}, 0.6), step, pts), 1) << step;
    EXPECT_NEAR(pts[0].x, 20, 1e-12);
    EXPECT_NEAR(pts[0].y, 1, 1e-9);
  }
}

TEST(AddCorner, PutsTheCornerAboveTheChordMiddle) {
  Moldline line{{Straight({0, 10}, {100, 10})}};
  EditOutcome o = AddCorner(line, 0, false);
  EXPECT_TRUE(o.changed);
  ExpectPoint(line.segments[0].corner, 50, 20);
  EXPECT_EQ(line.segments[0].k, 0.75);
  EXPECT_FALSE(line.segments[0].straight);
  Moldline kLine{{Straight({0, 10}, {100, 10})}};
  AddCorner(kLine, 0, true);
  ExpectPoint(kLine.segments[0].corner, 50, 10.1);
  // A filed segment becomes a conic.
  Moldline filed{{Filed({0, 0}, {100, 10}, {{0, 0}, {20, 1}, {50, 4}, {100, 10}})}};
  AddCorner(filed, 0, false);
  EXPECT_FALSE(filed.segments[0].IsFiled());
  ExpectPoint(filed.segments[0].corner, 50, 15);

  const Moldline conic{{Conic({0, 0}, {50, 50}, {100, 0}, 0.7)}};
  for (int seg : {-1, 0}) {
    Moldline l = conic;
    o = AddCorner(l, seg, false);
    EXPECT_FALSE(o.changed);
    ASSERT_EQ(o.messages.size(), 1u);
    EXPECT_EQ(o.messages[0], seg < 0 ? "Cannot add a corner to this segment" : "This segment already has a corner");
    EXPECT_TRUE(SameSegments(l, conic));
  }
}

TEST(RemoveCorner, LeavesAStraightSegmentOrRefuses) {
  Moldline line{{Conic({0, 0}, {50, 50}, {100, 0}, 0.7)}};
  EXPECT_TRUE(RemoveCorner(line, 0).changed);
  const Segment& s = line.segments[0];
  EXPECT_EQ(s.k, 0.0);
  EXPECT_TRUE(s.straight);
  ExpectPoint(s.corner, 0, 0);
  Moldline filed{{Filed({0, 0}, {100, 10}, {{0, 0}, {20, 1}, {50, 4}, {100, 10}})}};
  for (auto [l, seg] : {std::pair{line, 0}, std::pair{filed, 0}, std::pair{line, -1}}) {
    const Moldline kept = l;
    const EditOutcome o = RemoveCorner(l, seg);
    EXPECT_FALSE(o.changed);
    EXPECT_EQ(o.messages, std::vector<std::string>{"No corner to remove"});
    EXPECT_TRUE(SameSegments(l, kept));
  }
}

TEST(SplitSegment, AStraightSegmentSplitsAtTheMidFsOnItsChord) {
  Segment s = Straight({0, 0}, {100, 40});
  s.corner = {30, 70};  // whatever a straight segment keeps there
  Body b = OneLine({s});
  ASSERT_TRUE(SplitSegment(b, 0, 0, RangeRecords(0, 100)).changed);
  const auto& segs = b.lines[0].segments;
  ASSERT_EQ(segs.size(), 2u);
  ExpectPoint(segs[0].aftEnd, 50, 20);
  ExpectPoint(segs[1].foreEnd, 50, 20);
  ExpectPoint(segs[0].foreEnd, 0, 0);
  ExpectPoint(segs[1].aftEnd, 100, 40);
  for (const Segment& half : segs) {
    EXPECT_EQ(half.k, 0.0);
    ExpectPoint(half.corner, 30, 70);
  }
}

TEST(SplitSegment, AConicSplitsAtItsShoulderWithCornersOnTheOldTangents) {
  // F (0, 0), E (100, 0), T (50, 50): the corner is as far from both ends,
  // so the joint is at FS 50, the shoulder M + (2K - 1)(T - M) with
  // M = (50, 0): (50, 20). The tangent there is level, and meets the old
  // end tangents y = x and y = 100 - x at (20, 20) and (80, 20).
  const double k = 0.7;
  const Segment old = Conic({0, 0}, {50, 50}, {100, 0}, k);
  Body b = OneLine({Straight({-50, 0}, {0, 0}), old});
  const Moldline before = b.lines[0];
  ASSERT_TRUE(SplitSegment(b, 0, 1, RangeRecords(-50, 100)).changed);
  const auto& segs = b.lines[0].segments;
  ASSERT_EQ(segs.size(), 3u);
  const Segment &left = segs[1], &right = segs[2];
  ExpectPoint(left.aftEnd, 50, 50 * (2 * k - 1), 1e-9);
  ExpectPoint(right.foreEnd, left.aftEnd.x, left.aftEnd.y, 0);
  ExpectPoint(left.corner, 20, 20, 1e-4);
  ExpectPoint(right.corner, 80, 20, 1e-4);
  EXPECT_FALSE(left.straight || right.straight);
  // Both halves keep to the old curve.
  for (double x : {10.0, 25.0, 40.0, 60.0, 75.0, 90.0}) {
    double was = 0, now = 0;
    ASSERT_GE(LineAt(before, x, was), 0);
    ASSERT_GE(LineAt(b.lines[0], x, now), 0);
    EXPECT_NEAR(now, was, 0.05) << x;
  }
}

TEST(SplitSegment, AVerticalForeTangentKeepsTheLeftCornerOnTheVertical) {
  // A nose: the fore tangent runs straight up from (0, 0).
  Body b = OneLine({Conic({0, 0}, {0, 50}, {100, 50}, 0.7)});
  ASSERT_TRUE(SplitSegment(b, 0, 0, RangeRecords(0, 100)).changed);
  const auto& segs = b.lines[0].segments;
  ASSERT_EQ(segs.size(), 2u);
  EXPECT_EQ(segs[0].corner.x, 0.0);
  EXPECT_GT(segs[0].corner.y, 0.0);
  EXPECT_LT(segs[0].corner.y, segs[0].aftEnd.y);
  // The right half's corner stays on the old aft tangent, the level y = 50.
  EXPECT_NEAR(segs[1].corner.y, 50, 1e-9);
}

TEST(SplitSegment, AFiledSegmentIsRefused) {
  Body b = OneLine({Filed({0, 0}, {100, 10}, {{0, 0}, {20, 1}, {50, 4}, {100, 10}})});
  const Moldline before = b.lines[0];
  const EditOutcome o = SplitSegment(b, 0, 0, RangeRecords(0, 100));
  EXPECT_FALSE(o.changed);
  EXPECT_EQ(o.messages, std::vector<std::string>{"Filed segment"});
  EXPECT_TRUE(SameSegments(b.lines[0], before));
}

TEST(DeleteSegment, KeepsTheLinesEndsAndRefusesNextToFiledPoints) {
  const Moldline three{{Straight({0, 0}, {60, -12}), Straight({60, -12}, {200, -12}),
                        Straight({200, -12}, {300, 2})}};
  const struct {
    int seg;
    Point2 joint;  // the one joint left
  } cases[] = {{0, {200, -12}}, {1, {200, -12}}, {2, {60, -12}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seg);
    Body b = OneLine(three.segments);
    ASSERT_TRUE(DeleteSegment(b, 0, c.seg, AlignChoice::Both).changed);
    const auto& segs = b.lines[0].segments;
    ASSERT_EQ(segs.size(), 2u);
    ExpectPoint(segs.front().foreEnd, 0, 0, 0);
    ExpectPoint(segs.back().aftEnd, 300, 2, 0);
    ExpectPoint(segs[0].aftEnd, c.joint.x, c.joint.y, 0);
    ExpectPoint(segs[1].foreEnd, c.joint.x, c.joint.y, 0);
  }
  // Next to a filed segment: the first segment's neighbour is segment 1,
  // any other's the one before it.
  Moldline filedNext = three;
  filedNext.segments[1] = Filed({60, -12}, {200, -12}, {{60, -12}, {100, -13}, {150, -13}, {200, -12}});
  for (int seg : {0, 2}) {
    Body b = OneLine(filedNext.segments);
    const EditOutcome o = DeleteSegment(b, 0, seg, AlignChoice::Both);
    EXPECT_FALSE(o.changed);
    EXPECT_EQ(o.messages, std::vector<std::string>{"Unable to delete this segment"});
    EXPECT_TRUE(SameSegments(b.lines[0], filedNext));
  }
  Body one = OneLine({three.segments[0]});
  EXPECT_FALSE(DeleteSegment(one, 0, 0, AlignChoice::Both).changed);
}

TEST(DeleteSegment, AMergedConicGetsItsCornerAligned) {
  // Deleting the straight middle stretches the conic to FS 60, followed by
  // the straight y = 30 - x / 4; its corner goes where that line meets the
  // conic's own fore tangent y = 2 x (the first segment has no fore
  // neighbour): x = 30 / 2.25.
  Body b = OneLine({Conic({0, 0}, {10, 20}, {40, 20}, 0.7), Straight({40, 20}, {60, 15}),
                    Straight({60, 15}, {100, 5})});
  ASSERT_TRUE(DeleteSegment(b, 0, 1, AlignChoice::Both).changed);
  const Segment& merged = b.lines[0].segments[0];
  ExpectPoint(merged.aftEnd, 60, 15, 0);
  ExpectPoint(merged.corner, 30 / 2.25, 60 / 2.25);
}

// A conic between two straight segments: y = x / 2 before it, the aft
// neighbour as each case gives.
Moldline Flanked(Segment fore, Segment aft) {
  return Moldline{{fore, Conic({40, 20}, {50, 22}, {60, 20}, 0.7), aft}};
}

TEST(AlignCorner, TheCornerGoesWhereTheChosenTangentsCross) {
  const Segment rising = Straight({0, 0}, {40, 20});                     // y = x / 2
  const Segment falling = Straight({60, 20}, {100, 0});                  // y = 50 - x / 2
  const Segment filed = Filed({0, 0}, {40, 20}, {{0, 0}, {10, 8}, {30, 15}, {40, 20}});
  const Segment filedAft = Filed({60, 20}, {100, 0}, {{60, 20}, {70, 15}, {90, 9}, {100, 0}});
  const struct {
    const char* name;
    Segment fore, aft;
    int choice;
    Point2 corner;
  } cases[] = {
      {"both", rising, falling, AlignChoice::Both, {50, 25}},
      // The two filed points nearest the joint: (30, 15)-(40, 20) and
      // (60, 20)-(70, 15) give the same lines.
      {"filed neighbours", filed, filedAft, AlignChoice::Both, {50, 25}},
      // The fore neighbour with the segment's own aft tangent
      // y = 22 - (x - 50) / 5: x / 2 = 32 - x / 5.
      {"fore only", rising, falling, AlignChoice::Fore, {32 / 0.7, 16 / 0.7}},
      // The segment's own fore tangent y = 20 + (x - 40) / 5 with
      // y = 50 - x / 2: 0.7 x = 38.
      {"aft only", rising, falling, AlignChoice::Aft, {38 / 0.7, 50 - 19 / 0.7}},
      {"neither, as Delete asks", rising, falling, AlignChoice::Neither, {50, 25}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Moldline line = Flanked(c.fore, c.aft);
    EditOutcome o;
    EXPECT_EQ(AlignCorner(line, 1, c.choice, o), 1);
    EXPECT_TRUE(o.changed);
    EXPECT_TRUE(o.messages.empty());
    ExpectPoint(line.segments[1].corner, c.corner.x, c.corner.y);
    EXPECT_EQ(line.segments[1].k, 0.7);
  }
}

TEST(AlignCorner, OutsideTheSegmentParallelOrWithoutANeighbour) {
  const Segment rising = Straight({0, 0}, {40, 20});
  // y = x - 40 meets y = x / 2 at FS 80, beyond the segment.
  Moldline outside = Flanked(rising, Straight({60, 20}, {100, 60}));
  EditOutcome o;
  EXPECT_EQ(AlignCorner(outside, 1, AlignChoice::Both, o), 1);
  EXPECT_EQ(o.messages, std::vector<std::string>{"Corner point outside segment ends"});
  EXPECT_EQ(outside.segments[1].k, 0.0);
  ExpectPoint(outside.segments[1].corner, 50, 22, 0);
  // Parallel tangents: nothing changes.
  Moldline parallel = Flanked(rising, Straight({60, 20}, {100, 40}));
  const Moldline kept = parallel;
  o = {};
  EXPECT_EQ(AlignCorner(parallel, 1, AlignChoice::Both, o), 0);
  EXPECT_TRUE(SameSegments(parallel, kept));
  // The last segment has no aft neighbour: aligning its aft end does
  // nothing, aligning both keeps its own aft tangent there.
  Moldline last{{rising, Conic({40, 20}, {50, 22}, {60, 20}, 0.7)}};
  const Moldline lastKept = last;
  o = {};
  AlignCorner(last, 1, AlignChoice::Aft, o);
  EXPECT_TRUE(SameSegments(last, lastKept));
  AlignCorner(last, 1, AlignChoice::Both, o);
  // y = x / 2 with the own aft tangent y = 22 - (x - 50) / 5.
  ExpectPoint(last.segments[1].corner, 32 / 0.7, 16 / 0.7);
}

}  // namespace
}  // namespace vx
