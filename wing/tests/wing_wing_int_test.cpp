// The wing/wing intersection: RECT as a horizontal tail through a
// rectangular vertical fin of NACA 0012 section against the fin's
// thickness law, the surface choices and the elbow mode, the panel and
// second-wing refusals, the break count of a .WI file, and the command's
// dialog, recording and replay.
#include "wing/wing_wing_int.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "display/display_list.h"
#include "display/object_command.h"
#include "formats/tests/test_files.h"
#include "platform/files.h"
#include "wing/commands.h"
#include "wing/tests/info_wings.h"

using namespace vx;

namespace {

// The fin: chord 100 from FS 0, from WL 0 up to WL 50 on BL 0. The tail:
// chord 50 from FS 20, at WL 10, from BL 0 out to BL 30, so that every
// spanwise line of a tail section point crosses the fin between 20 % and
// 70 % of its chord.
constexpr double FinChord = 100, TailFs = 20, TailChord = 50, TailWl = 10;

// The fin's half thickness at FS x, and how far the section read from its
// 30 cosine stations may stray from it: the sag of the straight piece
// between the two stations round x (a smooth fit lies between the two),
// and the six decimals of the section file.
double FinHalf(double x) { return FinChord * test::Naca0012Half(x / FinChord); }
double FinSampling(double x) {
  const double u = x / FinChord, pi = std::acos(-1.0);
  for (int i = 1; i < 30; ++i) {
    const double a = (1 - std::cos(pi * (i - 1) / 29)) / 2, b = (1 - std::cos(pi * i / 29)) / 2;
    if (u <= b) {
      const double ya = test::Naca0012Half(a), yb = test::Naca0012Half(b);
      return std::fabs(FinHalf(x) - FinChord * (ya + (u - a) / (b - a) * (yb - ya))) + 1e-4;
    }
  }
  return 1e-4;
}

class WingWingTest : public test::InfoWingTest {
 protected:
  void SetUp() override {
    InfoWingTest::SetUp();
    fin = test::ReadTestWing(dir.path(), "FIN.WI", {{{0, 0, 0}, FinChord, {}, 0, 90}, {{0, 0, 50}, FinChord, {}, 0, 90}},
                             "N0012", dirs, true);
    ASSERT_EQ(fin.spanAxis, 1);
    test::WriteAll(dir / "TAIL.WI",
                   test::WiText({{{TailFs, 0, TailWl}, TailChord, {}}, {{TailFs, 30, TailWl}, TailChord, {}}}, "N0012"));
    MissingSections missing;
    ASSERT_EQ(ReadWi(dir / "TAIL.WI", tail, dirs, SectionStations(), missing), 2);
    records.ic(IntSlot::StationCount) = 30;
  }

  std::vector<Point3> Curve(int side, int panel = 1) {
    records.outputOptions.fill(0);
    records.option(side) = 1;
    std::vector<Point3> curve;
    WingWingRequest request{"TAIL", panel};
    EXPECT_EQ(WingWingInt(fin, request, records, dirs, PlatformWingPrompts(), curve), WingWingStatus::Done);
    return curve;
  }

  Wing fin, tail;
};

// Every point lies on the spanwise line of its tail section point and on
// the fin's surface: BL = +/- c_f yt((FS - FS_LE) / c_f). The first radio
// ([21]) gives the fin's second surface, the second ([20]) its first; they
// lie on opposite sides, the first surface to port (BL < 0) for this fin
// raised by cant +90, to starboard for one hanging down by cant -90, and
// the dialog names each radio by its side. With 20 points a surface the
// curve has 39.
TEST_F(WingWingTest, TailThroughFinFollowsTheThicknessLaw) {
  const std::vector<Point3> port = Curve(OptionSlot::PortOnly);
  const std::vector<Point3> starboard = Curve(OptionSlot::StarboardOnly);
  ASSERT_EQ(port.size(), 59u);
  ASSERT_EQ(starboard.size(), 59u);
  for (size_t i = 0; i < 59; ++i) {
    const Point3& s = tail.breaks[0].points[i];
    for (const Point3& p : {port[i], starboard[i]}) {
      EXPECT_NEAR(p.x, s.x, 1e-9) << i;
      EXPECT_NEAR(p.z, s.z, 1e-9) << i;
      EXPECT_NEAR(std::fabs(p.y), FinHalf(p.x), FinSampling(p.x)) << i;
    }
    EXPECT_LT(port[i].y * starboard[i].y, 0) << i;
    if (i > 0 && i < 58) {
      EXPECT_LT(starboard[i].y, 0) << i;
    }
  }
  EXPECT_TRUE(FirstSurfaceToPort(fin));
  const Wing hanging = test::ReadTestWing(dir.path(), "VENTRAL.WI",
                                          {{{0, 0, 0}, FinChord, {}, 0, -90}, {{0, 0, -50}, FinChord, {}, 0, -90}},
                                          "N0012", dirs, true);
  EXPECT_FALSE(FirstSurfaceToPort(hanging));
  records.ic(IntSlot::StationCount) = 20;
  const std::vector<Point3> coarse = Curve(OptionSlot::PortOnly);
  ASSERT_EQ(coarse.size(), 39u);
  EXPECT_NEAR(coarse[19].x, TailFs, 1e-9);
  for (const Point3& p : coarse) EXPECT_NEAR(std::fabs(p.y), FinHalf(p.x), FinSampling(p.x));

  // Elbow: the tail root lies nearer the fin's root than its tip and the
  // tail's tip outboard of the fin, so the tail's first surface pierces the
  // fin's first surface and its second surface the fin's second.
  records.ic(IntSlot::StationCount) = 30;
  const std::vector<Point3> elbow = Curve(ElbowOption);
  ASSERT_EQ(elbow.size(), 59u);
  for (size_t i = 0; i < 59; ++i) {
    const Point3& want = i <= 29 ? starboard[i] : port[i];
    EXPECT_EQ(elbow[i].y, want.y) << i;
  }
}

// A wing along BL as the current wing: "Upper" (the first radio) is its
// first surface, "Lower" its second. The fin as the second wing: its
// lines run up through the tail (now the current wing).
TEST_F(WingWingTest, WingAlongBlTakesUpperAndLower) {
  const auto run = [&](int side) {
    records.outputOptions.fill(0);
    records.option(side) = 1;
    std::vector<Point3> curve;
    EXPECT_EQ(WingWingInt(tail, {"FIN", 1}, records, dirs, PlatformWingPrompts(), curve), WingWingStatus::Done);
    return curve;
  };
  const std::vector<Point3> upper = run(OptionSlot::PortOnly), lower = run(OptionSlot::StarboardOnly);
  ASSERT_GT(upper.size(), 10u);
  ASSERT_EQ(upper.size(), lower.size());
  for (size_t i = 0; i < upper.size(); ++i) {
    EXPECT_GT(upper[i].z, TailWl) << i;
    EXPECT_LT(lower[i].z, TailWl) << i;
    EXPECT_NEAR(upper[i].z - TailWl, TailWl - lower[i].z, 1e-9) << i;
  }
}

// The panel must be one of the second wing's (a wing of two breaks has only
// panel 1); a second wing that cannot be read gives no curve.
TEST_F(WingWingTest, RefusesAPanelOrWingItCannotUse) {
  std::vector<Point3> curve;
  records.option(OptionSlot::PortOnly) = 1;
  for (int panel : {0, 2}) {
    script.Message(MsgResult::Ok, "Panel # on second wing must be 1 to 1");
    EXPECT_EQ(WingWingInt(fin, {"TAIL", panel}, records, dirs, PlatformWingPrompts(), curve), WingWingStatus::BadPanel)
        << panel;
  }
  script.Message(MsgResult::Ok, "not found");
  script.Message(MsgResult::Ok, "Could not get second wing data");
  EXPECT_EQ(WingWingInt(fin, {"NONE", 1}, records, dirs, PlatformWingPrompts(), curve), WingWingStatus::NoSecondWing);
  EXPECT_TRUE(curve.empty());

  // The break count of a file: its "Breaks:" line.
  test::WriteAll(dir / "THREE.WI",
                 test::WiText({{{0, 0, 0}, 100, {}}, {{0, 20, 0}, 80, {}}, {{0, 40, 0}, 60, {}}}, "N0012"));
  struct {
    std::string name;
    int count;
  } cases[] = {{"TAIL", 2}, {"three.wi", 3}, {dir / "THREE.WI", 3}, {"NONE", 0}, {"", 0},
               {"BAD1", 0}, {"BAD2", 0}, {"BAD3", 0}, {"PLUS", 3}};
  // A count that is not read whole is none: not the digits before it.
  const std::string three = test::ReadAll(dir / "THREE.WI");
  const size_t at = three.find("Breaks: 3");
  ASSERT_NE(at, std::string::npos);
  const std::pair<const char*, const char*> variants[] = {
      {"BAD1.WI", "Breaks: 3x"}, {"BAD2.WI", "Breaks: 1e1"}, {"BAD3.WI", "Breaks: 3,5"}, {"PLUS.WI", "Breaks: +3 \t"}};
  for (const auto& [name, line] : variants)
    test::WriteAll(dir / name, three.substr(0, at) + line + three.substr(at + 9));
  for (const auto& c : cases) EXPECT_EQ(CountWingBreaks(c.name, dirs), c.count) << c.name;
}

// The command: the radio labels follow the current wing's span axis; Full
// and Half give the same curve; the object replays against the second wing
// it recorded; a second wing that cannot be read records nothing; no wing,
// no run.
class WingWingCommandTest : public WingWingTest {
 protected:
  void SetUp() override {
    WingWingTest::SetUp();
    data.wing = fin;
    data.WingFileName = dir / "FIN.WI";
  }
  void Run() {
    CommandContext context{records, data, list, stations, dirs};
    context.resetRequest = [this] { ResetRequest(records, true); };
    WingWingIntCommand(context);
  }
  std::string Save(const std::string& name) {
    list.replaying = 1;
    list.replayed = &list.objects[static_cast<size_t>(list.count - 1)];
    RestoreObject(*list.replayed, records, stations);
    records.request(RequestSlot::Screen) = 0;
    records.request(RequestSlot::Save) = 1;
    records.option(OptionSlot::Plain) = 1;
    records.SetFileName(FileSlot::Output, dir / name);
    Run();
    list.replaying = 0;
    list.replayed = nullptr;
    return fs::Exists(dir / (name + ".INT")) ? test::ReadAll(dir / (name + ".INT")) : "";
  }
};

TEST_F(WingWingCommandTest, DialogRecordsAndReplays) {
  script.Dialog("WINGWING")
      .ExpectText(109, "Starboard")
      .ExpectText(110, "Port")
      .Text(101, "TAIL")
      .Radio(106)
      .Radio(109)
      .Ok();
  Run();
  ASSERT_EQ(list.count, 1);
  EXPECT_EQ(list.objects[0].commandId, 10065);
  EXPECT_EQ(list.objects[0].name, "TAIL");
  const std::string full = Save("FULL");
  EXPECT_EQ(std::count(full.begin(), full.end(), '\n'), 60);

  script.Dialog("WINGWING").Radio(107).Ok();
  Run();
  ASSERT_EQ(list.count, 2);
  EXPECT_EQ(Save("HALF"), full);

  // Another second wing for the next run: the recorded objects keep theirs.
  script.Dialog("WINGWING").Text(101, "NONE").Ok();
  script.Message(MsgResult::Ok, "not found");
  script.Message(MsgResult::Ok, "Could not get second wing data");
  Run();
  EXPECT_EQ(list.count, 2);
  EXPECT_EQ(Save("AGAIN"), full);

  script.Message(MsgResult::Ok, "Unable to open " + dir / "none/X.INT");
  EXPECT_EQ(Save("none/X"), "");

  // A wing along BL reads "Upper" and "Lower".
  data.wing = tail;
  script.Dialog("WINGWING").ExpectText(109, "Upper").ExpectText(110, "Lower").Cancel();
  Run();
  data.wing = Wing{};
  script.Message(MsgResult::Ok, "No wing data in use");
  Run();
  EXPECT_EQ(list.count, 2);
}

// The .INT file the wing/wing scenario expects (TAIL.WI through the fin at
// 20 chordwise stations): 39 points, each on a tail section point's
// spanwise line (WL on the tail's NACA 0012 contour, taken at 20 stations
// from the section's 30, so within the same sampling tolerance scaled to
// the tail's chord) and on the fin's starboard side (BL > 0, the first
// radio):
// |BL| = c_f yt(FS / c_f) within the fin section's sampling and the
// file's four decimals.
TEST(WingWingScenario, ExpectedIntFileFollowsTheThicknessLaw) {
  std::ifstream in(std::string(VX_SOURCE_DIR) + "/wing/tests/scenarios/wingwing.int");
  ASSERT_TRUE(in);
  std::string line;
  std::vector<Point3> points;
  while (std::getline(in, line) && !line.empty()) {
    ASSERT_EQ(line.size(), 30u) << line;
    Point3 p;
    ASSERT_EQ(std::sscanf(line.c_str(), "%10lf%10lf%10lf", &p.x, &p.y, &p.z), 3) << line;
    points.push_back(p);
  }
  EXPECT_FALSE(std::getline(in, line)) << "one empty line ends the file";
  ASSERT_EQ(points.size(), 39u);
  for (size_t i = 0; i < points.size(); ++i) {
    const Point3& p = points[i];
    const double u = (p.x - TailFs) / TailChord;
    ASSERT_GE(u, -1e-6) << i;
    ASSERT_LE(u, 1 + 1e-6) << i;
    EXPECT_NEAR(std::fabs(p.z - TailWl), TailChord * test::Naca0012Half(std::max(u, 0.0)),
                TailChord / FinChord * FinSampling(u * FinChord) + 1e-4)
        << i;
    EXPECT_GT(p.y, 0) << i;
    EXPECT_NEAR(std::fabs(p.y), FinHalf(p.x), FinSampling(p.x) + 1e-4) << i;
  }
  // The first surface runs from the tail's trailing edge to its leading
  // edge, the second back: the two halves meet at the nose.
  EXPECT_NEAR(points[19].x, TailFs, 1e-4);
  EXPECT_NEAR(points[0].x, TailFs + TailChord, 1e-4);
  EXPECT_NEAR(points[38].x, TailFs + TailChord, 1e-4);
}

}  // namespace
