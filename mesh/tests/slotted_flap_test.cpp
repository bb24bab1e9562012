// The slotted-flap mesh on RECT (chord 100, BL 0 to 100, NACA 0012) with a
// flap of chord 25 between BL 20 and 60: the cut wing and the flap patch,
// the flap's deflection checked against a rotation computed here, the
// transitions, the lip checks, and the command with its patch file.
#include "mesh/slotted_flap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "display/command_context.h"
#include "display/display_list.h"
#include "formats/break_sections.h"
#include "formats/patch_file.h"
#include "formats/sd_file.h"
#include "formats/tests/naca.h"
#include "formats/tests/patch_check.h"
#include "formats/tests/test_files.h"
#include "formats/wi_file.h"
#include "mesh/commands.h"
#include "platform/files.h"
#include "platform/strformat.h"
#include "platform/tests/esc_at_pump.h"
#include "wing/tests/rect.h"

namespace vx {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double Chord = 100.0, Span = 100.0, FlapChord = 25.0;

// A flap wing file: two breaks of chord 25 with their leading edges at
// x = 80, z = 0 and the given buttlines.
std::string FlapWiText(double bl0, double bl1) {
  std::string s = "Date: 6/1/25\n\nBreaks: 2\n\n";
  for (int b = 0; b < 2; ++b) {
    s += StrFormat(
        "Break %d    \n\nAxis: 80.0000,%.4f,0.0000\nAxis/chord: 0.0000\nChord: %.4f\nIncidence: 0.0000\n"
        "Cant: 0.0000\nSection file: N0012\nT/C ratio: 0.1200\nSpars: 0\n",
        b + 1, b == 0 ? bl0 : bl1, FlapChord);
    if (b == 0) s += "Panel rib angles: 0.0000,999.0000,0.0000\n\n";
  }
  return s;
}

// p turned by `angle` (right-hand) about the unit axis u through o
// (Rodrigues' formula).
Point3 Turned(const Point3& p, const Point3& o, const Point3& u, double angle) {
  const double vx = p.x - o.x, vy = p.y - o.y, vz = p.z - o.z;
  const double c = std::cos(angle), s = std::sin(angle);
  const double dot = u.x * vx + u.y * vy + u.z * vz;
  const double cx = u.y * vz - u.z * vy, cy = u.z * vx - u.x * vz, cz = u.x * vy - u.y * vx;
  return {o.x + vx * c + cx * s + u.x * dot * (1 - c), o.y + vy * c + cy * s + u.y * dot * (1 - c),
          o.z + vz * c + cz * s + u.z * dot * (1 - c)};
}

class SlottedFlap : public test::FileTest {
 protected:
  void SetUp() override {
    test::FileTest::SetUp();
    dirs.current.sd = dirs.current.wi = dirs.current.output = dirs.current.lft = dir.path();
    dirs.permanent = dirs.current;
    ASSERT_GT(WriteSd(dir / "N0012.SD", test::Naca4("0012", 30), 1.0, 0.0, 0.12), 0);
    test::WriteAll(dir / "RECT.WI", test::RectWiText(Chord, Span));
    MissingSections missing;
    ASSERT_EQ(ReadWi(dir / "RECT.WI", data.wing, dirs, SectionStations(), missing), 2);
    data.WingFileName = dir / "RECT.WI";
    UseFlap(20.0, 60.0);
    settings.wingPanels = 29;
    env.dirs = dirs;
    env.step = 1.0;
    env.precision = 4;
    env.prompts = PlatformWingPrompts();
  }
  void UseFlap(double bl0, double bl1) {
    test::WriteAll(dir / "FLAP.WI", FlapWiText(bl0, bl1));
    MissingSections missing;
    ASSERT_EQ(ReadWi(dir / "FLAP.WI", flap, dirs, SectionStations(), missing), 2);
  }
  std::vector<Patch> Mesh(const SlottedFlapSettings& s) {
    std::vector<Patch> patches;
    SlottedFlapPatches(data.wing, flap, s, env, patches);
    return patches;
  }
  DirSettings dirs;
  Records records;
  DataSet data;
  Wing flap;
  SlottedFlapSettings settings;
  SlottedFlapEnv env;
};

// The cut wing: S + 1 = 11 sections clustered toward both flap ends, each
// the cove contour of K = 59 - 2c points (c = 9, the upper-surface
// station nearest x/c 0.8 among the 30 cosine stations); the flap: 11
// sections of 2C + 1 = 31 points named by the deflection and nose.
TEST_F(SlottedFlap, CutWingAndFlapPatchesAtTheInitialValues) {
  const std::vector<Patch> p = Mesh(settings);
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].name, "WING WITH FLAP COVE");
  EXPECT_EQ(p[1].name, "30.0000 DEG FLAP AT -0.0050, -0.0100");
  ASSERT_EQ(p[0].SectionCount(), 11);
  ASSERT_EQ(p[1].SectionCount(), 11);
  for (int j = 0; j <= 10; ++j) {
    SCOPED_TRACE(j);
    EXPECT_EQ(p[0].sections[j].PointCount(), 59 - 2 * 9);
    EXPECT_EQ(p[1].sections[j].PointCount(), 31);
    const double y = 20.0 + 40.0 * (0.5 - 0.5 * std::cos(j * kPi / 10.0));
    for (const Point3& q : p[0].sections[j].points) EXPECT_NEAR(q.y, y, 1e-9);
    for (const Point3& q : p[1].sections[j].points) EXPECT_NEAR(q.y, y, 1e-9);
  }
  // The cove edge begins and ends at the upper lip, on the NACA 0012 upper
  // surface at 80 % of the chord.
  const Point3 lip = p[0].sections[0].points.front();
  const double t = 0.8;
  const double half = 0.6 * (0.2969 * std::sqrt(t) - 0.1260 * t - 0.3516 * t * t + 0.2843 * t * t * t -
                             0.1015 * t * t * t * t);
  EXPECT_NEAR(lip.x, 80.0, 1e-9);
  EXPECT_NEAR(lip.z, Chord * half, 0.02);
  EXPECT_EQ(p[0].sections[0].points.back().x, lip.x);
}

// The flap patch at any deflection is the one at deflection 0 turned by
// exactly that angle about the line through its two leading edges; at 0
// the flap sits at its nose position, nose X and Y times the chord from
// the upper lip, its chord level.
TEST_F(SlottedFlap, DeflectedFlapIsTheNeutralFlapTurnedAboutItsLeadingEdgeLine) {
  SlottedFlapSettings neutral = settings;
  neutral.deflection = 0.0;
  const std::vector<Patch> zero = Mesh(neutral);
  ASSERT_EQ(zero.size(), 2u);
  EXPECT_EQ(zero[1].name, "0.0000 DEG FLAP AT -0.0050, -0.0100");
  const Point3 lip = zero[0].sections[0].points.front();
  const Point3 le0 = zero[1].sections.front().points[15];
  const Point3 le1 = zero[1].sections.back().points[15];
  EXPECT_NEAR(le0.x, lip.x - 0.005 * Chord, 1e-9);
  EXPECT_NEAR(le0.z, lip.z - 0.01 * Chord, 1e-9);
  const Point3 te = zero[1].sections.front().points.front();
  EXPECT_NEAR(te.x - le0.x, FlapChord, 1e-6);
  EXPECT_NEAR(te.z, le0.z, 1e-6);

  const double len = std::sqrt((le1.x - le0.x) * (le1.x - le0.x) + (le1.y - le0.y) * (le1.y - le0.y) +
                               (le1.z - le0.z) * (le1.z - le0.z));
  const Point3 u{(le1.x - le0.x) / len, (le1.y - le0.y) / len, (le1.z - le0.z) / len};
  for (double deflection : {30.0, -12.5}) {
    SCOPED_TRACE(deflection);
    SlottedFlapSettings s = settings;
    s.deflection = deflection;
    const std::vector<Patch> turned = Mesh(s);
    ASSERT_EQ(turned.size(), 2u);
    for (int j = 0; j <= 10; ++j)
      for (int i = 0; i <= 30; ++i) {
        const Point3 want = Turned(zero[1].sections[j].points[i], le0, u, deflection * kPi / 180.0);
        const Point3& got = turned[1].sections[j].points[i];
        EXPECT_NEAR(got.x, want.x, 1e-9);
        EXPECT_NEAR(got.y, want.y, 1e-9);
        EXPECT_NEAR(got.z, want.z, 1e-9);
      }
    // A positive deflection puts the trailing edge down.
    const Point3 tip = turned[1].sections[0].points.front();
    EXPECT_NEAR(tip.z - le0.z, -FlapChord * std::sin(deflection * kPi / 180.0), 1e-6);
  }
}

// Without yaw the transitions lie 1 % of the flap span (0.4) outside each
// flap end, on the Step grid: BL 19 inboard, 61 outboard. The transition
// section and the completed cove edge share one point count. A flap at the
// wing's root leaves no room inboard: said, and the mesh goes on.
TEST_F(SlottedFlap, TransitionsOnTheStepGridOutsideTheFlapEnds) {
  SlottedFlapSettings s = settings;
  s.inboardTransition = s.outboardTransition = 1;
  std::vector<Patch> p = Mesh(s);
  ASSERT_EQ(p.size(), 4u);
  EXPECT_EQ(p[2].name, "FLAP COVE INBOARD TRANSITION");
  EXPECT_EQ(p[3].name, "FLAP COVE OUTBOARD TRANSITION");
  for (const Patch& t : {p[2], p[3]}) {
    ASSERT_EQ(t.SectionCount(), 2);
    EXPECT_EQ(t.sections[0].PointCount(), t.sections[1].PointCount());
  }
  for (const Point3& q : p[2].sections[0].points) EXPECT_NEAR(q.y, 19.0, 1e-9);
  for (const Point3& q : p[3].sections[1].points) EXPECT_NEAR(q.y, 61.0, 1e-9);

  s.outboardTransition = 0;
  p = Mesh(s);
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[2].name, "FLAP COVE INBOARD TRANSITION");

  UseFlap(0.0, 40.0);
  script.Message(MsgResult::Ok, "Insufficient space for inboard transition");
  p = Mesh(s);
  EXPECT_EQ(p.size(), 3u);
}

// Lips: equal lips pass, a lower lip above the upper or either outside the
// chord is refused.
TEST(SlottedLips, Table) {
  struct Case {
    double upper, lower;
    bool valid;
  };
  for (const Case& c : std::vector<Case>{{0.8, 0.6, true}, {0.7, 0.7, true}, {1.0, 0.0, true}, {0.6, 0.7, false},
                                         {1.1, 0.6, false}, {0.8, -0.1, false}}) {
    SCOPED_TRACE(StrFormat("%g %g", c.upper, c.lower));
    EXPECT_EQ(SlottedLipsValid(c.upper, c.lower), c.valid);
  }
}

// The wing patch pairs the two cove edges point by point: end sections
// whose cuts give different counts are refused rather than read past.
TEST_F(SlottedFlap, CoveSectionsOfDifferentCountsAreRefused) {
  std::vector<Point2> cosine = test::Naca4("0012", 30);
  // The same profile at evenly spaced chord stations: its upper lip falls
  // on another index.
  std::vector<Point2> even;
  for (int i = 0; i < 59; ++i) {
    const double x = std::abs(28 - i) / 28.0;
    const double h = 0.6 * (0.2969 * std::sqrt(x) - 0.1260 * x - 0.3516 * x * x + 0.2843 * x * x * x -
                            0.1015 * x * x * x * x);
    even.push_back({x, i <= 28 ? h : -h});
  }
  std::vector<Point2> a = cosine, b = cosine;
  const int c = CutCoveSections(a, b, 0.8, 0.6, env.prompts);
  EXPECT_GT(c, 0);
  EXPECT_EQ(a.size(), b.size());
  a = cosine;
  script.Message(MsgResult::Ok, "Flap cove sections differ in point count");
  EXPECT_EQ(CutCoveSections(a, even, 0.8, 0.6, env.prompts), -1);
}

// The lips a flap section file records; a missing file is said.
TEST_F(SlottedFlap, LipsFromTheFlapSectionFile) {
  test::WriteAll(dir / "FLAPA__1.sd", "@crd\n1.000000\n@ULX\n0.850000\n@llx\n0.650000\n@hlx\nx\n@end\n");
  double upper = 0, lower = 0;
  EXPECT_EQ(ReadFlapLipsSD("FLAPA__1", dirs, env.prompts, upper, lower), 1);
  EXPECT_DOUBLE_EQ(upper, 0.85);
  EXPECT_DOUBLE_EQ(lower, 0.65);
  script.Message(MsgResult::Ok, "nope.SD not found");
  EXPECT_EQ(ReadFlapLipsSD("nope", dirs, env.prompts, upper, lower), 0);
  // A station that is no number is refused, naming the file, not taken as 0.
  for (const char* bad : {"nan", "abc", "0.8.5"}) {
    test::WriteAll(dir / "FLAPA__1.sd", std::string("@ulx\n") + bad + "\n@llx\n0.650000\n@end\n");
    script.Message(MsgResult::Ok, "FLAPA__1.sd is defective: @ulx value " + std::string(bad) + " is not a number");
    EXPECT_EQ(ReadFlapLipsSD("FLAPA__1", dirs, env.prompts, upper, lower), 0);
    EXPECT_TRUE(script.Empty()) << script.Pending();
  }
}

// The command: a lower lip above the upper and a flap file without breaks
// end it with nothing recorded; the drawn mesh replayed as a patch output
// writes both patches, read back by the namelist reader; a patch file that
// cannot be created is said.
class SlottedFlapCommandTest : public SlottedFlap {
 protected:
  void Run() {
    CommandContext context{records, data, list, stations, dirs};
    context.resetRequest = [this] { ResetRequest(records, true); };
    SlottedFlapCommand(context);
  }
  void ReplaySave(const std::string& name) {
    records.SetFileName(FileSlot::Output, name);
    list.replaying = 1;
    RestoreObject(list.objects[static_cast<size_t>(list.count - 1)], records, stations);
    records.request(RequestSlot::Screen) = 0;
    records.request(RequestSlot::Save) = 1;
    records.option(OptionSlot::Patch) = 1;
    Run();
    list.replaying = 0;
  }
  DisplayList list;
  RequestStations stations;
};

// Esc at a spanwise row of a mesh of 100000 rows stops it: nothing is said,
// drawn or recorded, and the busy state is gone afterwards.
TEST_F(SlottedFlapCommandTest, EscStopsTheRowsWithNothingRecorded) {
  records.precision = 4;
  records.c(ConstSlot::Step) = 1.0;
  records.ic(IntSlot::StationCount) = 30;
  script.Dialog("SLOTTED").Text(102, "FLAP").Text(110, "100000").Ok();
  test::EscAtPump esc(3);
  Run();
  EXPECT_EQ(esc.pumps, 3);
  EXPECT_EQ(list.count, 0);
  EXPECT_TRUE(script.Messages().empty());
  EXPECT_EQ(g_busy, 0);
  EXPECT_EQ(g_abortRequest, 0);
}

TEST_F(SlottedFlapCommandTest, RefusalsAndThePatchFile) {
  records.precision = 4;
  records.c(ConstSlot::Step) = 1.0;
  records.ic(IntSlot::StationCount) = 30;
  script.Dialog("SLOTTED").Text(102, "FLAP").Text(104, "0.6").Text(106, "0.7").Ok();
  script.Message(MsgResult::Ok, "Illegal lip station");
  Run();
  EXPECT_EQ(list.count, 0);

  script.Dialog("SLOTTED").ExpectText(112, "29").Text(102, "NONE").Text(104, "0.8").Text(106, "0.6").Ok();
  script.Message(MsgResult::Ok, "NONE.WI not found");
  script.Message(MsgResult::Ok, "Could not get flap data from " + dir / "NONE.WI");
  Run();
  EXPECT_EQ(list.count, 0);

  script.Dialog("SLOTTED").Text(102, "FLAP").Ok();
  Run();
  ASSERT_EQ(list.count, 1);

  ReplaySave("SLOT");
  std::vector<Patch> patches;
  ASSERT_EQ(ReadPatchFile(dir / "SLOT.PCH", patches), 2);
  EXPECT_TRUE(test::CheckPatchFile(dir / "SLOT.PCH", patches));
  EXPECT_TRUE(test::CheckPatchFile(dir / "SLOT.PCH", {{"WING WITH FLAP COVE", std::vector<int>(11, 41)},
                                                      {"30.0000 DEG FLAP AT -0.0050, -0.0100",
                                                       std::vector<int>(11, 31)}}));
  EXPECT_EQ(patches[0].idpat, 1);

  script.Message(MsgResult::Ok, "Unable to open " + dir / "missing/SLOT.PCH");
  ReplaySave(dir / "missing/SLOT");
  EXPECT_FALSE(fs::Exists(dir / "missing/SLOT.PCH"));
}

}  // namespace
}  // namespace vx
