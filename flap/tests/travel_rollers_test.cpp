/*
 * Checks roller paths and interpolated view tracks against positions worked out by hand or by a
 * separate chain of rotations. Small builders make tracks and rollers, so that the cases need no
 * travel file or wing file. The path cases carry a nested centre through the segments, the view
 * case blends two tracks by buttline, and the last case takes rollers out of a master track, edits
 * them and stores them back.
 */
#include "flap/travel_rollers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "flap/tests/travel_fixtures.h"
#include "platform/tests/script_fixture.h"

namespace vx {
namespace {

using test::Clockwise;
using test::Seg;

// UpdateTrack runs last, when the buttline, chord, actuator points and segments it may work from
// are all in place.
FlapTrack Track(double bl, std::vector<TravelSegment> segments) {
  FlapTrack t;
  t.TrackBL = bl;
  t.MainChord = 100;
  t.ActuatorPivot = {60, -3};
  t.RodEnd = {85, -3};
  t.Segments = std::move(segments);
  UpdateTrack(t);
  return t;
}

// One step is enough here, because the tests identify these rollers by their buttline and first
// centre alone.
FlapRoller At(double bl, Point2 nested) {
  FlapRoller r;
  r.RollerBL = bl;
  r.Steps.resize(1);
  r.Steps[0].Center = nested;
  return r;
}

class TravelRollersTest : public Scripted {};

// A roller on straight steps ends at its nested centre plus the moves; on
// rotations where the turns about the pivots carry it, one after another.
TEST_F(TravelRollersTest, RollerPathsFollowTheTrack) {
  const FlapTrack straight = Track(20, {Seg(0, 0, {78, 0}, {80, -1}), Seg(0, 0, {80, -1}, {81, -3})});
  const FlapRoller a = MakeRollerSteps(straight, {70, -2}, 0.25);
  EXPECT_EQ(a.RollerBL, 20);
  EXPECT_EQ(a.Radius, 0.25);
  ASSERT_EQ(a.StepCount(), 2);
  // A step holds the centre at its start, so the second step shows only the first move: 70 + 2 =
  // 72. The end after both moves comes from RollerEnd.
  EXPECT_EQ(a.Steps[1].Center.x, 72);
  EXPECT_NEAR(RollerEnd(a).x, 70 + 2 + 1, 1e-12);
  EXPECT_NEAR(RollerEnd(a).y, -2 - 1 - 2, 1e-12);

  const FlapTrack turning = Track(20, {Seg(0, 10, {78, 0}, {80, -1}), Seg(10, 30, {80, -1}, {81, -4})});
  const FlapRoller b = MakeRollerSteps(turning, {70, -2}, 0.25);
  Point2 c{70, -2};
  // The expected end is turned 10 degrees about the first pivot, then 20 about the second; each
  // turn starts from the previous result, so the order matters.
  for (const TravelSegment& s : turning.Segments) c = Clockwise(c, s.Pivot, s.EndIncidence - s.StartIncidence);
  EXPECT_NEAR(RollerEnd(b).x, c.x, 1e-9);
  EXPECT_NEAR(RollerEnd(b).y, c.y, 1e-9);
  EXPECT_EQ(b.Steps[1].ArcAngle, 20);
}

// At the master's buttline the view track has the master's pivots and
// moves; halfway between the tracks their means.
TEST_F(TravelRollersTest, ViewTrackInterpolatesTheTracks) {
  FlapTravel travel;
  travel[0] = Track(20, {Seg(2, 2, {78, 0}, {80, -1}), Seg(2, 12, {80, -1}, {83, -3})});
  travel[1] = Track(60, {Seg(3, 3, {68, 0}, {71, -2}), Seg(3, 13, {71, -2}, {73, -4})});
  travel[0].Rollers = {At(30, {70, -2})};
  TrackSectionResult wing;
  // The x values run from 100 at i = 0 down to 0 at i = 29 and back to 100 at i = 58, upper side
  // first.
  for (int i = 0; i < 59; ++i) wing.points.push_back({std::fabs(i - 29) * 100.0 / 29, (i < 29 ? 5.0 : -5.0)});
  wing.chord = 100;
  wing.te = {100, 0};
  FlapSectionAtResult flap;
  flap.nose = {78, 0};
  flap.incidence = 2;
  flap.te = {22, 0};
  FlapTrack view;
  BuildViewTrack(travel, 20, wing, flap, 80, 85, view);
  ASSERT_EQ(view.SegmentCount(), 2);
  EXPECT_EQ(view.FlapChord, 22);
  EXPECT_EQ(view.Rollers.size(), 1u);
  EXPECT_NEAR(view.Segments[0].EndLE.x, 80, 1e-12);
  EXPECT_NEAR(view.Segments[1].Pivot.x, travel[0].Segments[1].Pivot.x, 1e-9);
  EXPECT_NEAR(view.Segments[1].EndLE.x, 83, 1e-9 * 100);
  EXPECT_NEAR(view.Segments[1].EndLE.y, -3, 1e-9 * 100);
  EXPECT_EQ(view.UpperLip.x, 80);
  EXPECT_EQ(view.LowerLip.x, 85);

  // BL 40 is halfway from 20 to 60, so the first moves (2, -1) and (3, -2) average to (2.5, -1.5).
  // They are laid off from the flap's own nose at 78, and the incidences start from its 5 degrees,
  // not from the tracks' 2 and 3.
  flap.incidence = 5;
  BuildViewTrack(travel, 40, wing, flap, 80, 85, view);
  EXPECT_NEAR(view.Segments[0].EndLE.x, 78 + (2 + 3) / 2.0, 1e-12);
  EXPECT_NEAR(view.Segments[0].EndLE.y, -1.5, 1e-12);
  EXPECT_EQ(view.Segments[1].StartIncidence, 5);
  EXPECT_EQ(view.Segments[1].EndIncidence, 15);
  for (int xy = 0; xy < 2; ++xy) {
    const auto get = [xy](const Point2& p) { return xy == 0 ? p.x : p.y; };
    EXPECT_NEAR(get(view.Segments[1].Pivot),
                (get(travel[0].Segments[1].Pivot) + get(travel[1].Segments[1].Pivot)) / 2, 1e-9);
  }
}

// One rule says which rollers lie at a buttline, for loading and for
// storing: a roller exactly at the tolerance is loaded and replaced.
TEST_F(TravelRollersTest, WorkingRollersAtAButtline) {
  FlapTrack master;
  // The offsets of 0.25 are exact in binary, so the comparison at the tolerance does not hang on
  // rounding.
  master.Rollers = {At(10, {1, 0}), At(30.25, {2, 0}), At(50, {3, 0}), At(29.75, {4, 0})};
  std::vector<FlapRoller> working = RollersAtBL(master, 30, 0.25);
  ASSERT_EQ(working.size(), 2u);
  EXPECT_EQ(NearestRoller(30, 0.25, {3.9, 0}, working), 1);
  EXPECT_EQ(NearestRoller(30, 0.25, {3, 0}, working), 0);  // a tie: the first
  EXPECT_EQ(NearestRoller(70, 0.25, {3, 0}, working), -1);
  // Working now holds centres 4 and 5. Storing drops 2 and 4 from the master, keeps 1 and 3 in
  // order, and appends the working ones.
  working.erase(working.begin());
  working.push_back(At(30, {5, 0}));
  StoreRollers(working, 30, 0.25, master);
  ASSERT_EQ(master.Rollers.size(), 4u);
  const double order[] = {1, 3, 4, 5};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(master.Rollers[i].Steps[0].Center.x, order[i]) << i;

  master.Rollers.assign(6, At(30, {0, 0}));
  script.Message(MsgResult::Ok, "Too many roller paths at this BL!");
  EXPECT_EQ(RollersAtBL(master, 30, 0.01).size(), 5u);

  Point2 out{9, 9};
  EXPECT_FALSE(PointOnLine({1, 1}, {1, 1}, 2, out));
  EXPECT_EQ(out.x, 9);
  // The segment is 5 long, so a distance of 2.5 lands on its midpoint.
  ASSERT_TRUE(PointOnLine({0, 0}, {3, 4}, -2.5, out));
  EXPECT_NEAR(out.x, 1.5, 1e-12);
  EXPECT_NEAR(out.y, 2, 1e-12);
}

}  // namespace
}  // namespace vx
