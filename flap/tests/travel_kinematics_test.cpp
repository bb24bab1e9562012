#include "flap/travel_kinematics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "flap/tests/flap_wings.h"
#include "flap/tests/travel_fixtures.h"
#include "flap/travel_rollers.h"
#include "formats/sd_file.h"
#include "formats/tests/naca.h"
#include "formats/tests/test_files.h"
#include "platform/strformat.h"
#include "platform/tests/script_fixture.h"

namespace vx {
namespace {

using test::Clockwise;
using test::Seg;

double Dist(const Point2& a, const Point2& b) { return std::hypot(a.x - b.x, a.y - b.y); }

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

// The prompts answer from the test's script, as the platform's do here.
class TravelKinematicsTest : public Scripted {
 protected:
  const FlapPrompts prompts = PlatformFlapPrompts();
};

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
    EXPECT_FALSE(AddSetting(t, false, r.le, 5, prompts));
    EXPECT_EQ(t.SegmentCount(), 3);
  }
  script.Message(MsgResult::Ok, "You cannot add a setting to the outboard track");
  EXPECT_FALSE(AddSetting(t, true, {81.5, -2}, 8, prompts));

  // Inside segment 1's x range: it splits there.
  ASSERT_TRUE(AddSetting(t, false, {81.5, -2}, 8, prompts));
  ASSERT_EQ(t.SegmentCount(), 4);
  EXPECT_EQ(t.Segments[1].EndLE.x, 81.5);
  EXPECT_EQ(t.Segments[1].EndIncidence, 8);
  EXPECT_EQ(t.Segments[2].StartIncidence, 8);
  EXPECT_EQ(t.Segments[2].EndLE.x, 83);
  // Aft of every setting: a new last segment.
  ASSERT_TRUE(AddSetting(t, false, {90, -7}, 40, prompts));
  ASSERT_EQ(t.SegmentCount(), 5);
  EXPECT_EQ(t.Segments[4].StartLE.x, 86);
  EXPECT_EQ(t.Segments.back().TravelFraction, 1.0);

  ASSERT_TRUE(ReplaceSetting(t, 2, {81.7, -2.2}, 9));
  EXPECT_EQ(t.Segments[1].EndLE.x, 81.7);
  EXPECT_EQ(t.Segments[2].StartLE.x, 81.7);
  EXPECT_EQ(t.Segments[2].StartIncidence, 9);

  // Deleting setting 2 runs segment 1 on to the end of the old segment 2.
  ASSERT_TRUE(DeleteSetting(t, false, 2, prompts));
  ASSERT_EQ(t.SegmentCount(), 4);
  EXPECT_EQ(t.Segments[1].EndLE.x, 83);
  EXPECT_EQ(t.Segments[1].EndIncidence, 12);
  EXPECT_EQ(t.Segments[2].StartLE.x, 83);
  ASSERT_TRUE(DeleteSetting(t, false, 4, prompts));
  EXPECT_EQ(t.SegmentCount(), 3);
  EXPECT_EQ(t.Segments.back().EndIncidence, 32);
  EXPECT_EQ(t.Segments.back().TravelFraction, 1.0);
  EXPECT_FALSE(DeleteSetting(t, false, 0, prompts));
  script.Message(MsgResult::Ok, "You cannot delete a setting from the outboard track");
  EXPECT_FALSE(DeleteSetting(t, true, 1, prompts));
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
  ASSERT_TRUE(CopyInboardToOutboard(travel, sectionAt, prompts));
  const FlapTrack& m = travel[0];
  ASSERT_EQ(s.SegmentCount(), m.SegmentCount());
  for (size_t k = 0; k < m.Segments.size(); ++k) {
    EXPECT_NEAR(s.Segments[k].EndIncidence - 3, m.Segments[k].EndIncidence - 2, 1e-12) << k;
    EXPECT_EQ(s.Segments[k].Straight, m.Segments[k].Straight) << k;
    EXPECT_NEAR(s.Segments[k].TravelFraction, m.Segments[k].TravelFraction, 1e-9) << k;
  }
  EXPECT_EQ(s.Segments[0].StartLE.x, 67);

  // A master edit reaches the slave through the next derivation.
  ASSERT_TRUE(AddSetting(travel[0], false, {90, -7}, 40, prompts));
  ASSERT_TRUE(CopyInboardToOutboard(travel, sectionAt, prompts));
  EXPECT_EQ(s.SegmentCount(), 4);
  EXPECT_NEAR(s.Segments[3].EndIncidence, 41, 1e-12);
}

// Chord 100, upper lip (80, 5), nested leading edge (78, 0): 10 degrees at
// (max(80 - 3, (78 + 79.5) / 2), 5 - 2) = (78.75, 3), then 30 degrees at
// (80 - 0.5, 5 - 1.5) = (79.5, 3.5).
TEST_F(TravelKinematicsTest, DefaultMasterSettings) {
  FlapTrack m;
  m.MainChord = 100;
  m.UpperLip = {80, 5};
  m.ActuatorPivot = {0, 0};
  m.RodEnd = {78, 0};
  m.Segments = {Seg(-4, -4, {78, 0}, {78, 0})};
  DefaultMasterSettings(m);
  ASSERT_EQ(m.SegmentCount(), 2);
  EXPECT_EQ(m.Segments[0].StartIncidence, -4);
  EXPECT_EQ(m.Segments[0].EndIncidence, 10);
  EXPECT_EQ(m.Segments[1].StartIncidence, 10);
  EXPECT_EQ(m.Segments[1].EndIncidence, 30);
  EXPECT_NEAR(m.Segments[0].EndLE.x, 78.75, 1e-12);
  EXPECT_NEAR(m.Segments[0].EndLE.y, 3.0, 1e-12);
  EXPECT_NEAR(m.Segments[1].EndLE.x, 79.5, 1e-12);
  EXPECT_NEAR(m.Segments[1].EndLE.y, 3.5, 1e-12);
  EXPECT_EQ(m.Segments[1].StartLE.x, m.Segments[0].EndLE.x);
  EXPECT_EQ(m.Segments[1].TravelFraction, 1.0);
}

// A wing of chord 100 from FS 0 (NACA 0012) and a flap wing of chord 30
// from FS 70 whose section files put the upper lip at a third of the flap
// chord (FS 80) and the lower at half (FS 85); tracks at BL 20 and 40 with
// setback 1.
class InitTravelTest : public test::FileTest {
 protected:
  // The wing (chord 100, sections N0012) and the flap's wing (chord 30 from
  // FS 77.5, sections FLAPA__1/2), both from BL 10 to 50, written and read
  // back with the section files in the test's directory.
  void ReadWings(DirSettings& dirs, Wing& wing, Wing& flapWing) {
    dirs.current.sd = dirs.permanent.sd = dir.path();
    ASSERT_EQ(test::WriteAndRead({{25, 10, 0, 100, 0, 0, "N0012"}, {25, 50, 0, 100, 0, 0, "N0012"}},
                                 dir / "W.WI", dirs, wing), 2);
    ASSERT_EQ(test::WriteAndRead({{77.5, 10, 0, 30, 0, 0, "FLAPA__1"}, {77.5, 50, 0, 30, 0, 0, "FLAPA__2"}},
                                 dir / "FLAPA.WI", dirs, flapWing), 2);
  }
  const FlapPrompts prompts = PlatformFlapPrompts();
};

TEST_F(InitTravelTest, BuildsTheDefaultTravelFromTheSections) {
  const std::vector<Point2> unit = test::Naca4("0012", 30);
  std::string coords;
  for (const Point2& p : unit) coords += StrFormat("%.6f %.6f\n", p.x, p.y);
  for (const char* name : {"N0012", "FLAPA__1", "FLAPA__2"})
    test::WriteAll(dir / (std::string(name) + ".SD"),
                   "@crd\n1.0\n@tcrat\n0.12\n@coords\n" + coords + "@ulx\n" + StrFormat("%.17g", 1.0 / 3) +
                       "\n@llx\n0.5\n@end\n");
  DirSettings dirs;
  Wing wing, flapWing;
  ASSERT_NO_FATAL_FAILURE(ReadWings(dirs, wing, flapWing));
  double upper = 0, lower = 0;
  ASSERT_EQ(FlapLipsAt(flapWing, 20, dirs, PlatformFlapPrompts(), upper, lower), 1);
  EXPECT_NEAR(upper, 80, 1e-9);
  EXPECT_NEAR(lower, 85, 1e-9);

  TravelSetup setup{&wing, &flapWing, dirs, dir / "w.wi", "flapa.fg", {20, 40}, {1, 1}};
  FlapTravel travel;
  ASSERT_EQ(InitTravel(setup, travel, prompts), 1);
  for (const FlapTrack& k : travel) {
    EXPECT_EQ(k.WingName, "W");
    EXPECT_EQ(k.FlapName, "FLAPA");
    EXPECT_NEAR(k.MainChord, 100, 1e-9);
    EXPECT_NEAR(k.MainLE.x, 0, 1e-9);
    EXPECT_EQ(k.ActuatorPivot.x, k.MainLE.x);
    // The upper lip one setback forward of its station, on the upper
    // surface: 100 yt(0.79) within the section's sampling.
    EXPECT_NEAR(k.UpperLip.x, 79, 1e-9);
    EXPECT_NEAR(k.UpperLip.y, 100 * 0.6 * (0.2969 * std::sqrt(0.79) - 0.1260 * 0.79 - 0.3516 * 0.79 * 0.79 +
                                           0.2843 * std::pow(0.79, 3) - 0.1015 * std::pow(0.79, 4)),
                0.05);
    EXPECT_NEAR(k.LowerLip.x, 85, 1e-9);
    EXPECT_LT(k.LowerLip.y, 0);
    ASSERT_EQ(k.SegmentCount(), 2);
    // The nested flap: its nose at FS 70 on the chord line, the rod end there.
    EXPECT_NEAR(k.Segments[0].StartLE.x, 70, 1e-9);
    EXPECT_NEAR(k.Segments[0].StartLE.y, 0, 1e-9);
    EXPECT_NEAR(k.Segments[0].StartIncidence, 0, 1e-9);
    EXPECT_EQ(k.RodEnd.x, k.Segments[0].StartLE.x);
    EXPECT_EQ(k.Segments[1].TravelFraction, 1.0);
  }
  const FlapTrack& m = travel[0];
  EXPECT_NEAR(m.Segments[1].EndLE.x, 79 - 0.5, 1e-9);
  EXPECT_NEAR(m.Segments[1].EndLE.y, m.UpperLip.y - 1.5, 1e-9);
  EXPECT_NEAR(m.Segments[0].EndLE.x, 79 - 3, 1e-9);
  // The slave's sections equal the master's, so it follows it exactly.
  for (size_t k = 0; k < 2; ++k) {
    EXPECT_NEAR(travel[1].Segments[k].EndLE.x, m.Segments[k].EndLE.x, 1e-9) << k;
    EXPECT_NEAR(travel[1].Segments[k].EndLE.y, m.Segments[k].EndLE.y, 1e-9) << k;
    EXPECT_NEAR(travel[1].Segments[k].EndIncidence, m.Segments[k].EndIncidence, 1e-12) << k;
  }

  // A missing section file stops the travel.
  flapWing.breaks[1].sectionFile = "NONE";
  script.Message(MsgResult::Ok, "not found");
  EXPECT_EQ(InitTravel(setup, travel, prompts), 0);
}

// The view track takes its lips from the flap's section files at every
// build: once they are rewritten (by the program or from outside), the next
// build shows the new lips, never the ones read before.
TEST_F(InitTravelTest, ViewTrackFollowsRewrittenSectionFiles) {
  const std::vector<Point2> unit = test::Naca4("0012", 30);
  auto writeAll = [&](double ulx) {
    for (const char* name : {"N0012", "FLAPA__1", "FLAPA__2"}) {
      const SdFlapKeys keys{0, 0, ulx, 0.5};
      ASSERT_EQ(WriteSd(dir / (std::string(name) + ".SD"), unit, 1.0, 0.0, 0.12, &keys), 59);
    }
  };
  writeAll(1.0 / 3);
  DirSettings dirs;
  Wing wing, flapWing;
  ASSERT_NO_FATAL_FAILURE(ReadWings(dirs, wing, flapWing));
  TravelSetup setup{&wing, &flapWing, dirs, dir / "w.wi", "flapa.fg", {20, 40}, {1, 1}};
  FlapTravel travel;
  ASSERT_EQ(InitTravel(setup, travel, prompts), 1);
  // The upper lip at its station (no setback at a viewed buttline): the
  // flap's leading edge (FS 70) plus the key times its chord (30); the
  // keys are written with six decimals.
  struct Step {
    const char* how;
    std::function<void()> rewrite;
    double upperLip;
  };
  const Step steps[] = {
      {"as first written", [] {}, 70 + 30 * 0.333333},
      {"rewritten by the program, same length", [&] { writeAll(0.4); }, 82},
      // From outside: a key added at the end replaces the one before it.
      {"rewritten from outside",
       [&] {
         for (const char* name : {"FLAPA__1", "FLAPA__2"})
           test::WriteAll(dir / (std::string(name) + ".SD"), test::ReadAll(dir / "N0012.SD") + "@ulx\n0.45\n");
       },
       83.5},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.how);
    step.rewrite();
    FlapTrack view;
    ASSERT_TRUE(ViewTrackAt(setup, PlatformFlapPrompts(), travel, 30, view));
    EXPECT_NEAR(view.UpperLip.x, step.upperLip, 1e-9);
    EXPECT_NEAR(view.LowerLip.x, 85, 1e-9);
  }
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
