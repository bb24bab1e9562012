#include "flap/travel_kinematics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "formats/tests/naca.h"
#include "platform/tests/script_fixture.h"

namespace vx {
namespace {

constexpr double kPi = 3.14159265358979323846;

// p turned clockwise by `degrees` about c, written out here.
Point2 Clockwise(const Point2& p, const Point2& c, double degrees) {
  const double a = degrees * kPi / 180, dx = p.x - c.x, dy = p.y - c.y;
  return {c.x + dx * std::cos(a) + dy * std::sin(a), c.y + dy * std::cos(a) - dx * std::sin(a)};
}

double Dist(const Point2& a, const Point2& b) { return std::hypot(a.x - b.x, a.y - b.y); }

TravelSegment Seg(double i0, double i1, Point2 le0, Point2 le1) {
  TravelSegment s;
  s.StartIncidence = i0;
  s.EndIncidence = i1;
  s.StartLE = le0;
  s.EndLE = le1;
  return s;
}

// A master of chord 100 from (0, 0): nested at (78, 0) and 2 degrees, a
// straight move, then two turns aft and down; actuator from (60, -3) to
// the rod end (85, -3), lengthening all the way.
FlapTrack Master() {
  FlapTrack t;
  t.TrackBL = 50;
  t.MainChord = 100;
  t.ActuatorPivot = {60, -3};
  t.RodEnd = {85, -3};
  t.UpperLip = {80, 5};
  t.LowerLip = {83, -4};
  t.Segments = {Seg(2, 2, {78, 0}, {80, -1}), Seg(2, 12, {80, -1}, {83, -3}), Seg(12, 32, {83, -3}, {86, -6})};
  return t;
}

class TravelKinematicsTest : public Scripted {};

// Every point fixed to the flap moves rigidly: the rod end keeps its
// distance and bearing from the leading edge turned by the incidence
// change; a rotation's pivot carries the start leading edge onto the end
// one; a straight move has no pivot; the last fraction is exactly 1.
TEST_F(TravelKinematicsTest, UpdateTrackMovesTheFlapRigidly) {
  FlapTrack t = Master();
  ASSERT_TRUE(UpdateTrack(t));
  const double c = t.MainChord;
  const Point2 le0 = t.Segments[0].StartLE;
  for (size_t k = 0; k < t.Segments.size(); ++k) {
    const TravelSegment& s = t.Segments[k];
    if (k > 0) {
      EXPECT_EQ(s.StartLE.x, t.Segments[k - 1].EndLE.x);
    }
    if (s.Straight) {
      EXPECT_EQ(s.Pivot.x, 0.0);
      EXPECT_EQ(s.Pivot.y, 0.0);
    } else {
      EXPECT_NEAR(Dist(s.Pivot, s.StartLE), Dist(s.Pivot, s.EndLE), 1e-9 * c) << k;
      const Point2 end = Clockwise(s.StartLE, s.Pivot, s.EndIncidence - s.StartIncidence);
      EXPECT_NEAR(end.x, s.EndLE.x, 1e-9 * c) << k;
      EXPECT_NEAR(end.y, s.EndLE.y, 1e-9 * c) << k;
    }
    const Point2 arm = Clockwise({t.RodEnd.x - le0.x, t.RodEnd.y - le0.y}, {0, 0}, s.EndIncidence - 2);
    EXPECT_NEAR(s.RodEndAtEnd.x, s.EndLE.x + arm.x, 1e-9 * c) << k;
    EXPECT_NEAR(s.RodEndAtEnd.y, s.EndLE.y + arm.y, 1e-9 * c) << k;
    const Point2 at = RodEndAtSetting(t, s.EndIncidence, s.EndLE);
    EXPECT_NEAR(at.x, s.RodEndAtEnd.x, 1e-9 * c) << k;
  }
  EXPECT_EQ(t.Segments[0].Straight, 1);
  EXPECT_EQ(t.Segments.back().TravelFraction, 1.0);
  const double l0 = Dist(t.RodEnd, t.ActuatorPivot), l2 = Dist(t.Segments[2].RodEndAtEnd, t.ActuatorPivot);
  EXPECT_NEAR(t.Segments[1].TravelFraction, (Dist(t.Segments[1].RodEndAtEnd, t.ActuatorPivot) - l0) / (l2 - l0),
              1e-12);

  // A rod end that ends where it started has no stroke: fractions 0 but
  // the last, and the caller is told.
  FlapTrack still = Master();
  still.Segments = {Seg(2, 2, {78, 0}, {79, 0}), Seg(2, 2, {79, 0}, {78, 0})};
  EXPECT_FALSE(UpdateTrack(still));
  EXPECT_EQ(still.Segments[0].TravelFraction, 0.0);
  EXPECT_EQ(still.Segments[1].TravelFraction, 1.0);
}

TEST_F(TravelKinematicsTest, SettingEdits) {
  FlapTrack t = Master();
  UpdateTrack(t);
  // Nearest: the nested leading edge is setting 0, the end of segment k
  // setting k + 1; a tie goes to the earlier.
  EXPECT_EQ(NearestSetting(t, {77, 0}), 0);
  EXPECT_EQ(NearestSetting(t, {83, -2.9}), 2);
  EXPECT_EQ(NearestSetting(t, {79, -0.5}), 0);

  struct Refusal {
    Point2 le;
    const char* message;
  };
  for (const Refusal& r : {Refusal{{78, 1}, "Invalid setting"},
                           Refusal{{80, -2}, "Error: this setting exactly coincides with another"}}) {
    script.Message(MsgResult::Ok, r.message);
    EXPECT_FALSE(AddSetting(t, false, r.le, 5));
    EXPECT_EQ(t.SegmentCount(), 3);
  }
  script.Message(MsgResult::Ok, "You cannot add a setting to the outboard track");
  EXPECT_FALSE(AddSetting(t, true, {81.5, -2}, 8));

  // Inside segment 1's x range: it splits there.
  ASSERT_TRUE(AddSetting(t, false, {81.5, -2}, 8));
  ASSERT_EQ(t.SegmentCount(), 4);
  EXPECT_EQ(t.Segments[1].EndLE.x, 81.5);
  EXPECT_EQ(t.Segments[1].EndIncidence, 8);
  EXPECT_EQ(t.Segments[2].StartIncidence, 8);
  EXPECT_EQ(t.Segments[2].EndLE.x, 83);
  // Aft of every setting: a new last segment.
  ASSERT_TRUE(AddSetting(t, false, {90, -7}, 40));
  ASSERT_EQ(t.SegmentCount(), 5);
  EXPECT_EQ(t.Segments[4].StartLE.x, 86);
  EXPECT_EQ(t.Segments.back().TravelFraction, 1.0);

  ASSERT_TRUE(ReplaceSetting(t, 2, {81.7, -2.2}, 9));
  EXPECT_EQ(t.Segments[1].EndLE.x, 81.7);
  EXPECT_EQ(t.Segments[2].StartLE.x, 81.7);
  EXPECT_EQ(t.Segments[2].StartIncidence, 9);

  // Deleting setting 2 runs segment 1 on to the end of the old segment 2.
  ASSERT_TRUE(DeleteSetting(t, false, 2));
  ASSERT_EQ(t.SegmentCount(), 4);
  EXPECT_EQ(t.Segments[1].EndLE.x, 83);
  EXPECT_EQ(t.Segments[1].EndIncidence, 12);
  EXPECT_EQ(t.Segments[2].StartLE.x, 83);
  ASSERT_TRUE(DeleteSetting(t, false, 4));
  EXPECT_EQ(t.SegmentCount(), 3);
  EXPECT_EQ(t.Segments.back().EndIncidence, 32);
  EXPECT_EQ(t.Segments.back().TravelFraction, 1.0);
  EXPECT_FALSE(DeleteSetting(t, false, 0));
  script.Message(MsgResult::Ok, "You cannot delete a setting from the outboard track");
  EXPECT_FALSE(DeleteSetting(t, true, 1));
}

// The slave follows the master: its segment count, the same incidence
// changes from its own nested incidence, and the master's fractions,
// which its own geometry (recomputed by UpdateTrack) gives again.
TEST_F(TravelKinematicsTest, SlaveFollowsTheMaster) {
  FlapTravel travel;
  travel[0] = Master();
  UpdateTrack(travel[0]);
  FlapTrack& s = travel[1];
  s.TrackBL = 150;
  s.MainChord = 60;
  s.MainLE = {20, 1};
  s.ActuatorPivot = {55, -3};
  s.RodEnd = {70, -2};
  s.UpperLip = {68, 3.5};
  s.Segments = {Seg(3, 3, {67, 0.5}, {67.5, 0})};
  const std::vector<Point2> unit = test::Naca4("0012", 30);
  auto sectionAt = [&](double bl, std::vector<Point2>& out) {
    const double chord = bl < 100 ? 20 : 12;
    out.clear();
    for (const Point2& p : unit) out.push_back({p.x * chord, p.y * chord});
    return true;
  };
  ASSERT_TRUE(CopyInboardToOutboard(travel, sectionAt));
  const FlapTrack& m = travel[0];
  ASSERT_EQ(s.SegmentCount(), m.SegmentCount());
  for (size_t k = 0; k < m.Segments.size(); ++k) {
    EXPECT_NEAR(s.Segments[k].EndIncidence - 3, m.Segments[k].EndIncidence - 2, 1e-12) << k;
    EXPECT_EQ(s.Segments[k].Straight, m.Segments[k].Straight) << k;
    EXPECT_NEAR(s.Segments[k].TravelFraction, m.Segments[k].TravelFraction, 1e-9) << k;
  }
  EXPECT_EQ(s.Segments[0].StartLE.x, 67);

  // A master edit reaches the slave through the next derivation.
  ASSERT_TRUE(AddSetting(travel[0], false, {90, -7}, 40));
  ASSERT_TRUE(CopyInboardToOutboard(travel, sectionAt));
  EXPECT_EQ(s.SegmentCount(), 4);
  EXPECT_NEAR(s.Segments[3].EndIncidence, 41, 1e-12);
}

TEST_F(TravelKinematicsTest, TrimToLipsKeepsTheMainElementAheadOfTheLips) {
  std::vector<Point2> section = test::Naca4("0012", 30);
  for (Point2& p : section) p = {p.x * 100, p.y * 100};
  ASSERT_EQ(section.size(), 59u);
  const int n = TrimToLips(section, 80, 85);
  ASSERT_EQ(n, static_cast<int>(section.size()));
  EXPECT_EQ(section.front().x, 80);
  EXPECT_EQ(section.back().x, 85);
  EXPECT_GT(section.front().y, 0);
  EXPECT_LT(section.back().y, 0);
  for (const Point2& p : section) EXPECT_LE(p.x, 85);
  // A lip aft of the trailing edge is the trailing-edge point itself.
  std::vector<Point2> whole = test::Naca4("0012", 30);
  TrimToLips(whole, 2, 2);
  EXPECT_EQ(whole.front().x, 1.0);
  EXPECT_EQ(whole.size(), 59u);
}

}  // namespace
}  // namespace vx
