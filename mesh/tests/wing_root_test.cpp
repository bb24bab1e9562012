// The whole wing-root mesh on the cylinder of radius 10 along FS 0..300 and
// the closed-form root curve of mesh/tests/root_mesh_test.cpp (an untapered
// NACA 0012 of chord 60 at WL 0, leading edge at FS 100), read from an
// intersection file.
#include "model/request_slots.h"
#include "mesh/wing_root.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

#include "display/command_context.h"
#include "display/display_list.h"
#include "formats/lft_file.h"
#include "formats/patch_file.h"
#include "formats/tests/cyl.h"
#include "formats/tests/patch_check.h"
#include "formats/tests/test_files.h"
#include "geometry/plane.h"
#include "geometry/tests/section_bodies.h"
#include "mesh/commands.h"
#include "mesh/tests/two_sided_wing.h"
#include "model/dataset.h"
#include "model/keep_list.h"
#include "platform/files.h"
#include "platform/tests/esc_at_pump.h"
#include "platform/strformat.h"

namespace vx {
namespace {

constexpr double R = 10.0;
constexpr double Chord = 60.0;
constexpr double LeFs = 100.0;
constexpr double Inc = 0.1;
constexpr double Tol = 1e-4;
constexpr double Pi = std::numbers::pi;

double HalfThickness(double u) {
  return 5 * 0.12 * Chord *
         (0.2969 * std::sqrt(u) - 0.1260 * u - 0.3516 * u * u + 0.2843 * u * u * u - 0.1015 * u * u * u * u);
}

// Root curve rows: trailing edge over the upper surface to the leading edge
// and back over the lower one, m points per surface at cosine fractions.
std::string CurveRows(int m, bool port) {
  std::string text;
  for (int k = 0; k < 2 * m - 1; ++k) {
    const int i = k < m ? m - 1 - k : k - (m - 1);
    const double u = 0.5 - 0.5 * std::cos(Pi * i / (m - 1));
    const double t = HalfThickness(u) * (k < m ? 1 : -1);
    const double bl = std::sqrt(R * R - t * t);
    text += StrFormat("%18.12f%18.12f%18.12f\n", LeFs + Chord * u, port ? -bl : bl, t);
  }
  return text;
}

// The names of the patches in a patch file, in order.
std::vector<std::string> Names(const std::string& path) {
  std::vector<Patch> patches;
  ReadPatchFile(path, patches);
  std::vector<std::string> names;
  for (const Patch& p : patches) names.push_back(p.name);
  return names;
}

class WingRootTest : public test::FileTest {
 protected:
  void SetUp() override {
    test::FileTest::SetUp();
    set = testing::SetOf({testing::BottomBody(-R, 0, R, R, testing::CircleK, testing::CircleK, 0, 0, 300)});
    Records& r = records;
    r.c(ConstSlot::Increment) = Inc;
    r.c(ConstSlot::Tolerance) = Tol;
    r.c(ConstSlot::Bunch) = 0;
    r.c(ConstSlot::Step) = 10;
    r.c(ConstSlot::RangeFore) = 0;
    r.c(ConstSlot::RangeAft) = 300;
    r.c(ConstSlot::RangeResetStart) = 50;   // fore limit
    r.c(ConstSlot::RangeResetStop) = 220;   // aft limit
    r.ic(IntSlot::Panels) = 10;
    r.ic(IntSlot::StationCount) = 9;
    r.ic(IntSlot::RootBandsFore) = 3;
    r.ic(IntSlot::RootBandsAft) = 4;
    r.ic(IntSlot::RootPanelsLe) = 0;
    r.ic(IntSlot::RootPanelsTe) = 0;
    r.ic(IntSlot::RootSpacingFore) = 3;
    r.ic(IntSlot::RootSpacingAft) = 3;
    r.option(OptionSlot::StarboardOnly) = 1;
    r.option(OptionSlot::Patch) = 1;
    run.records = &records;
    run.dirs.current.wi = run.dirs.current.output = run.dirs.current.sd = dir.path();
    run.fileName = "root.int";
  }

  WingRootRun& Run() {
    run.parts = PartsOf(set);
    run.prompts = PlatformWingPrompts();
    return run;
  }

  // The piece files left in the directory.
  std::vector<std::string> Leftovers() const {
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
      const std::string name = e.path().filename().string();
      if (name.rfind("stb", 0) == 0 || name.rfind("prt", 0) == 0) left.push_back(name);
    }
    return left;
  }

  DataSet set;
  Records records;
  WingRootRun run;
};

TEST_F(WingRootTest, BothSidesJoinTheirPiecesInOrderAndShareNodesAtTheRoot) {
  test::WriteAll(dir / "ROOT.INT", CurveRows(9, false) + "port\n" + CurveRows(9, true));
  records.option(OptionSlot::PortOnly) = 1;
  ASSERT_EQ(Transita(Run()), 1);
  EXPECT_EQ(run.fileName, dir / "ROOT.INT");
  const std::string joined = dir / "rootmesh.pch";
  ASSERT_TRUE(fs::Exists(joined));
  EXPECT_TRUE(Leftovers().empty());
  const std::vector<std::string> want{
      "ROOT TRANSITION FORE STARBOARD", "ROOT TRANSITION FORE PORT", "ROOT LOWER STARBOARD",
      "ROOT UPPER STARBOARD",           "ROOT LOWER PORT",           "ROOT UPPER PORT",
      "ROOT TRANSITION AFT STARBOARD",  "ROOT TRANSITION AFT PORT"};
  EXPECT_EQ(Names(joined), want);

  std::vector<Patch> patches;
  ASSERT_EQ(ReadPatchFile(joined, patches), 8);
  EXPECT_TRUE(test::CheckPatchFile(joined, patches));
  // The root point at the leading edge lies at WL 0, half way round the
  // ten equal arcs of the section: five panels below it, five above.
  EXPECT_EQ(records.ic(IntSlot::RootPanelsLe), 5);
  EXPECT_EQ(records.ic(IntSlot::RootPanelsAboveLe), 5);
  // Transition nodes lie on chords between section vertices, a chord of up
  // to sqrt(2) increments (see the transition tests).
  const double bound = Tol + 2 * Inc * Inc / (8 * R);
  for (const Patch& p : patches) {
    SCOPED_TRACE(p.name);
    const bool port = p.name.find("PORT") != std::string::npos;
    const bool transition = p.name.find("TRANSITION") != std::string::npos;
    for (const PatchSection& s : p.sections)
      for (const Point3& q : s.points) {
        EXPECT_NEAR(std::hypot(q.y, q.z), R, transition ? bound : Tol);
        EXPECT_TRUE(port ? q.y <= 1e-6 : q.y >= -1e-6) << q.y;
      }
  }
  // The fore zones start at the fore limit and end on the junction's first
  // section; the aft zones start on its last section and end at the limit.
  for (int side = 0; side < 2; ++side) {
    const Patch& fore = patches[static_cast<size_t>(side)];
    const Patch& lower = patches[static_cast<size_t>(2 + 2 * side)];
    const Patch& upper = patches[static_cast<size_t>(3 + 2 * side)];
    const Patch& aft = patches[static_cast<size_t>(6 + side)];
    ASSERT_EQ(fore.sections.size(), 4u);
    ASSERT_EQ(aft.sections.size(), 5u);
    for (const Point3& q : fore.sections.front().points) EXPECT_NEAR(q.x, 50, 1e-9);
    for (const Point3& q : aft.sections.back().points) EXPECT_NEAR(q.x, 220, 1e-9);
    const std::vector<Point3>& end = fore.sections.back().points;
    ASSERT_EQ(end.size(), 11u);
    const std::vector<Point3>& lo = lower.sections.front().points;
    const std::vector<Point3>& up = upper.sections.front().points;
    for (size_t i = 0; i < lo.size(); ++i) EXPECT_NEAR(Dist3(end[i], lo[i]), 0, 1e-4) << i;
    for (size_t i = 0; i < up.size(); ++i) EXPECT_NEAR(Dist3(end[lo.size() - 1 + i], up[i]), 0, 1e-4) << i;
    // The junction's first lower row ends on the leading-edge root point.
    EXPECT_NEAR(lo.back().x, LeFs, 1e-4);
    EXPECT_NEAR(lo.back().z, 0, 1e-4);
  }
}

// A caller that takes the joined patches in memory gets what reading the
// joined file would give, in join order and with each side's IREV (port
// pieces are written reversed): written out again they are the joined file
// byte for byte. No piece and no joined file is written for it.
TEST_F(WingRootTest, PatchesTakenInMemoryAreTheJoinedFile) {
  test::WriteAll(dir / "ROOT.INT", CurveRows(9, false) + "port\n" + CurveRows(9, true));
  for (const bool both : {false, true}) {
    SCOPED_TRACE(both ? "both sides" : "starboard");
    records.option(OptionSlot::PortOnly) = both ? 1 : 0;
    const Records start = records;
    const std::string joined = dir / "rootmesh.pch";
    ASSERT_EQ(Transita(Run()), 1);
    const std::string fromFile = test::ReadAll(joined);
    const Records afterFile = records;
    ASSERT_TRUE(fs::Remove(joined));

    records = start;
    run.fileName = "root.int";
    std::vector<Patch> kept;
    run.joinedPatches = &kept;
    ASSERT_EQ(Transita(Run()), 1);
    run.joinedPatches = nullptr;
    EXPECT_FALSE(fs::Exists(joined));
    EXPECT_TRUE(Leftovers().empty());
    EXPECT_EQ(records.intConstants, afterFile.intConstants);
    ASSERT_EQ(kept.size(), both ? 8u : 4u);
    EXPECT_EQ(kept.back().irev, both ? -1 : 0);
    ASSERT_EQ(WritePatchFileOwnFlags(dir / "kept.pch", kept, false, PatchForms::Namelist,
                                     {records.fieldWidth, records.precision}),
              1);
    EXPECT_EQ(test::ReadAll(dir / "kept.pch"), fromFile);
    run.fileName = "root.int";
    records = start;
  }
}

TEST_F(WingRootTest, FailuresWriteNothingAndLeaveNoPiece) {
  test::WriteAll(dir / "ROOT.INT", CurveRows(9, false));
  test::WriteAll(dir / "SHORT.CS", "50 0 -10\n50 10 0\n50 0 10\n");
  struct Case {
    const char* what;
    std::string fileName;
    double fore, aft;
    const char* aftFile;
    std::string message;
    bool oblique = false;
  } cases[] = {
      // A name without an extension and without its .WI is an intersection file.
      {"no wing", "nowing", 50, 220, "", "Unable to open " + dir.path() + "NOWING.WI"},
      {"oblique .INT", "root.int", 50, 220, "", "Cannot use .INT file for two-sided mesh", true},
      // A numeric limit left unset after the fore zone was written.
      {"unset aft limit", "root.int", 50, NoVal, "", "No aft limit"},
      {"short limit file", "root.int", 50, 220, "short.cs", "Wrong point count in " + dir.path() + "SHORT.CS"},
      {"missing limit file", "root.int", 50, 220, "none.cs", dir.path() + "none.cs not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    run.fileName = c.fileName;
    records.c(ConstSlot::RangeResetStart) = c.fore;
    records.c(ConstSlot::RangeResetStop) = c.aft;
    records.fileNames[FileSlot::AftSection] = c.aftFile;
    records.option(OptionSlot::ObliqueRoot) = c.oblique ? 1 : 0;
    records.ic(IntSlot::RootBandsFore) = 3;
    records.ic(IntSlot::RootBandsAft) = 4;
    script.Message(MsgResult::Ok, c.message);
    EXPECT_EQ(Transita(Run()), 0);
    EXPECT_FALSE(fs::Exists(dir / "rootmesh.pch"));
    EXPECT_TRUE(Leftovers().empty());
  }
}

// Esc at the first pump, at one midway and at the last stops the mesh:
// nothing is said, no joined file is written and no piece is left, and the
// busy state is gone afterwards.
TEST_F(WingRootTest, EscAtAnyPumpWritesNothingAndLeavesNoPiece) {
  test::WriteAll(dir / "ROOT.INT", CurveRows(9, false) + "port\n" + CurveRows(9, true));
  records.option(OptionSlot::PortOnly) = 1;
  int pumps = 0;
  {
    test::EscAtPump count(0);
    const Records before = records;
    ASSERT_EQ(Transita(Run()), 1);
    pumps = count.pumps;
    records = before;
  }
  ASSERT_GT(pumps, 2);
  fs::Remove(dir / "rootmesh.pch");
  for (int at : {1, pumps / 2, pumps}) {
    SCOPED_TRACE(at);
    const Records before = records;
    test::EscAtPump esc(at);
    EXPECT_EQ(Transita(Run()), 0);
    EXPECT_EQ(esc.pumps, at);
    EXPECT_FALSE(fs::Exists(dir / "rootmesh.pch"));
    EXPECT_TRUE(Leftovers().empty());
    records = before;
  }
  EXPECT_EQ(g_busy, 0);
  EXPECT_EQ(g_abortRequest, 0);
}

TEST_F(WingRootTest, EachSideTakesItsOwnLimitSection) {
  // Port only, the fore limit from a file: its first f - 1 lines are passed
  // over, then the port half at FS 60 follows, bottom to top.
  std::string file;
  for (int i = 0; i < 10; ++i) file += "0 0 0\n";
  std::vector<Point3> half;
  for (int i = 0; i <= 10; ++i) half.push_back({60, -R * std::sin(Pi * i / 10), -R * std::cos(Pi * i / 10)});
  for (const Point3& p : half) file += StrFormat("%18.12f%18.12f%18.12f\n", p.x, p.y, p.z);
  test::WriteAll(dir / "FORE.CS", file);
  test::WriteAll(dir / "ROOT.INT", CurveRows(9, true));
  records.option(OptionSlot::StarboardOnly) = 0;
  records.option(OptionSlot::PortOnly) = 1;
  records.fileNames[FileSlot::ForeSection] = "fore.cs";
  ASSERT_EQ(Transita(Run()), 1);
  std::vector<Patch> patches;
  ASSERT_GE(ReadPatchFile(dir / "rootmesh.pch", patches), 1);
  ASSERT_EQ(patches.front().name, "ROOT TRANSITION FORE PORT");
  const std::vector<Point3>& first = patches.front().sections.front().points;
  ASSERT_EQ(first.size(), half.size());
  // As written at four decimals: within half a unit of the last in each
  // coordinate.
  for (size_t i = 0; i < half.size(); ++i) EXPECT_NEAR(Dist3(first[i], half[i]), 0, 0.5e-4 * std::sqrt(3.0)) << i;
  // Its aft limit is a station: the port half of the body there.
  for (const Point3& q : patches.back().sections.back().points) {
    EXPECT_NEAR(q.x, 220, 1e-9);
    EXPECT_LE(q.y, 1e-6);
  }
}


// Flow through, both sides, the curve reaching 10 ahead of the nose: the
// leading-edge point moves to the nose FS + one Increment, where the upper
// surface stands at WL 3.3 (109 degrees round from the keel), so the girth
// splits at the node at 108 degrees: 6 panels below, 4 above. No fore zone.
TEST_F(WingRootTest, FlowThroughFromAheadOfTheNose) {
  std::string rows[2];
  for (const bool port : {false, true}) {
    std::string text = CurveRows(9, port);
    // Shift every row 110 forward: leading edge at FS -10.
    std::string shifted;
    double x, y, z;
    for (const char* p = text.c_str(); std::sscanf(p, "%lf%lf%lf", &x, &y, &z) == 3; p = std::strchr(p, '\n') + 1)
      shifted += StrFormat("%18.12f%18.12f%18.12f\n", x - 110, y, z);
    rows[port ? 1 : 0] = shifted;
  }
  test::WriteAll(dir / "ROOT.INT", rows[0] + "port\n" + rows[1]);
  records.option(OptionSlot::PortOnly) = 1;
  records.option(OptionSlot::FlowThrough) = 1;
  records.c(ConstSlot::RangeResetStop) = 120;
  ASSERT_EQ(Transita(Run()), 1);
  EXPECT_EQ(records.ic(IntSlot::RootPanelsLe), 6);
  EXPECT_EQ(records.ic(IntSlot::RootPanelsAboveLe), 4);
  EXPECT_EQ(records.ic(IntSlot::RootBandsFore), 0);
  EXPECT_TRUE(Leftovers().empty());
  const std::string joined = dir / "rootmesh.pch";
  std::vector<Patch> patches;
  ASSERT_GE(ReadPatchFile(joined, patches), 6);
  EXPECT_TRUE(test::CheckPatchFile(joined, patches));
  // Junction rows are body sections matched between the edge sections;
  // their nodes lie on chords of up to sqrt(2) increments.
  const double bound = Tol + 2 * Inc * Inc / (8 * R);
  for (const Patch& p : patches) {
    SCOPED_TRACE(p.name);
    EXPECT_EQ(p.name.find("FORE"), std::string::npos);
    for (const PatchSection& sec : p.sections)
      for (const Point3& q : sec.points) EXPECT_NEAR(std::hypot(q.y, q.z), R, bound + 1e-4);
  }
  EXPECT_EQ(patches.back().name, "ROOT TRANSITION AFT PORT");
}

// ---- The demo fuselage ---------------------------------------------------

class DemoRootTest : public test::FileTest {
 protected:
  void SetUp() override {
    test::FileTest::SetUp();
    const std::string demo = std::string(VX_SOURCE_DIR) + "/fixtures/pod_demo/";
    ASSERT_EQ(ReadLft(demo + "FUSELAGE.LFT", set.parts[0], DirSettings{}), 1);
    set.BodyCount = 1;
    SetSinglePart(set, 0);
    PrepareWorkArrays(set, 0);
    set.SymmetricSet = set.parts[0].symmetric ? 1 : 0;
    for (const char* f : {"DEMO.WI", "DEMO___1.CWP", "NACA2412.SD", "NACA2410.SD", "NACA0009.SD"})
      std::filesystem::copy_file(demo + f, dir / f);
    test::WriteAll(dir / "TWO.WI", test::TwoSidedWingText());
    Records& r = records;
    r.c(ConstSlot::Increment) = 0.5;
    r.c(ConstSlot::Tolerance) = Tol;
    r.c(ConstSlot::Bunch) = 0;
    r.c(ConstSlot::Step) = 10;
    r.c(ConstSlot::RangeFore) = 0;
    r.c(ConstSlot::RangeAft) = 300;
    r.c(ConstSlot::RangeResetStart) = 40;
    r.c(ConstSlot::RangeResetStop) = 240;
    r.ic(IntSlot::Panels) = 10;
    r.ic(IntSlot::StationCount) = 9;
    r.ic(IntSlot::RootBandsFore) = 3;
    r.ic(IntSlot::RootBandsAft) = 3;
    r.ic(IntSlot::RootSpacingFore) = 3;
    r.ic(IntSlot::RootSpacingAft) = 3;
    r.option(OptionSlot::Patch) = 1;
    run.records = &records;
    run.dirs.current.wi = run.dirs.current.output = run.dirs.current.sd = dir.path();
  }
  WingRootRun& Run() {
    run.parts = PartsOf(set);
    run.prompts = PlatformWingPrompts();
    return run;
  }
  bool NothingWritten() const {
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
      if (e.path().extension() == ".pch") return false;
    return true;
  }
  DataSet set;
  Records records;
  WingRootRun run;
};

// Oblique sections through the two-sided wing: both sides' root curves, one
// joined file in the order stbfore, prtfore, stbmid, prtmid, stbaft,
// prtaft, and every root row of one index cut in the vertical plane
// through the two sides' root points.
TEST_F(DemoRootTest, ObliqueSectionsMeshBothSidesOfTheTwoSidedWing) {
  run.fileName = "two";
  records.option(OptionSlot::ObliqueRoot) = 1;
  records.option(OptionSlot::StarboardOnly) = 1;
  ASSERT_EQ(Transita(Run()), 1);
  const std::string joined = dir / "rootmesh.pch";
  std::vector<Patch> patches;
  ASSERT_EQ(ReadPatchFile(joined, patches), 8);
  EXPECT_TRUE(test::CheckPatchFile(joined, patches));
  const std::vector<std::string> want{
      "ROOT TRANSITION FORE STARBOARD", "ROOT TRANSITION FORE PORT", "ROOT LOWER STARBOARD",
      "ROOT UPPER STARBOARD",           "ROOT LOWER PORT",           "ROOT UPPER PORT",
      "ROOT TRANSITION AFT STARBOARD",  "ROOT TRANSITION AFT PORT"};
  std::vector<std::string> names;
  for (const Patch& p : patches) names.push_back(p.name);
  EXPECT_EQ(names, want);
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    EXPECT_NE(e.path().filename().string().substr(0, 3), "stb");
  for (const int half : {2, 3}) {
    const Patch& stb = patches[static_cast<size_t>(half)];
    const Patch& prt = patches[static_cast<size_t>(half + 2)];
    ASSERT_EQ(stb.sections.size(), prt.sections.size());
    for (size_t j = 0; j < stb.sections.size(); ++j) {
      // The root point: last of a lower row, first of an upper one.
      const Point3& a = half == 2 ? stb.sections[j].points.back() : stb.sections[j].points.front();
      const Point3& b = half == 2 ? prt.sections[j].points.back() : prt.sections[j].points.front();
      EXPECT_GT(a.y, 0);
      EXPECT_LT(b.y, 0);
      // The leading edge sweeps aft towards starboard: the cut there is oblique.
      if (j == 0) {
        EXPECT_GT(a.x, b.x + 1);
      }
      // Written at four decimals: the plane test carries their rounding
      // over the cut's width.
      for (const Patch* p : {&stb, &prt})
        for (const Point3& q : p->sections[j].points)
          EXPECT_NEAR((q.x - a.x) * (b.y - a.y) - (q.y - a.y) * (b.x - a.x), 0, 0.02) << j;
    }
  }
}

// The demo wing's first break lies on the reference buttline: its port
// root cannot be had without oblique sections, which the two-sided wing
// alone gives; a port-only, an oblique and a both-sides run stop.
TEST_F(DemoRootTest, TheDemoWingNeedsObliqueModeOnThePortSide) {
  struct Case {
    const char* what;
    int starboard, port, oblique;
  } cases[] = {{"port only", 0, 1, 0}, {"oblique", 1, 0, 1}, {"both sides", 1, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    run.fileName = "demo";
    records.option(OptionSlot::StarboardOnly) = c.starboard;
    records.option(OptionSlot::PortOnly) = c.port;
    records.option(OptionSlot::ObliqueRoot) = c.oblique;
    script.Message(MsgResult::Ok, "Use oblique mode");
    EXPECT_EQ(Transita(Run()), 0);
    EXPECT_TRUE(NothingWritten());
  }
}

// A fore limit at the pointed nose: the section is taken 1000 x Tolerance
// aft of it, and the fore patch starts with the nose point alone.
TEST_F(DemoRootTest, AForeLimitAtAPointedNoseClosesOnTheNosePoint) {
  run.fileName = "demo";
  records.option(OptionSlot::StarboardOnly) = 1;
  records.c(ConstSlot::RangeResetStart) = 0;
  ASSERT_EQ(Transita(Run()), 1);
  std::vector<Patch> patches;
  ASSERT_GE(ReadPatchFile(dir / "rootmesh.pch", patches), 1);
  const Patch& fore = patches.front();
  ASSERT_EQ(fore.name, "ROOT TRANSITION FORE STARBOARD");
  ASSERT_GE(fore.sections.size(), 2u);
  for (const Point3& q : fore.sections.front().points) {
    EXPECT_NEAR(q.x, 0, 1e-4);
    EXPECT_NEAR(q.y, 0, 1e-4);
    EXPECT_NEAR(q.z, 0, 1e-4);
  }
  // The next section is a true one, opened out from the nose.
  const std::vector<Point3>& next = fore.sections[1].points;
  EXPECT_GT(next.back().z - next.front().z, 1);
}

// ---- The command ---------------------------------------------------------

class WingRootCommandTest : public test::FileTest {
 protected:
  void SetUp() override {
    test::FileTest::SetUp();
    dirs.current.lft = dirs.current.wi = dirs.current.output = dir.path();
    dirs.permanent = dirs.current;
    test::WriteAll(dir / "CYL.LFT", test::CylLft(R, 0, 300));
    ASSERT_EQ(ReadLft(dir / "CYL.LFT", set.parts[0], dirs), 1);
    set.BodyCount = 1;
    SetSinglePart(set, 0);
    PrepareWorkArrays(set, 0);
    set.SymmetricSet = 1;
    records.c(ConstSlot::RangeFore) = 0;
    records.c(ConstSlot::RangeAft) = 300;
    records.c(ConstSlot::RangeResetStart) = 50;
    records.c(ConstSlot::RangeResetStop) = 220;
    records.ic(IntSlot::StationCount) = 30;
    records.ic(IntSlot::Panels) = 10;
    records.ic(IntSlot::RootBandsFore) = 5;
    records.ic(IntSlot::RootBandsAft) = 5;
    // The root curve of the wing that meshes.
    test::WriteAll(dir / "ROOT.INT", CurveRows(9, false));
  }
  void Run() {
    CommandContext c{records, set, list, stations, dirs};
    c.keepList = &keep;
    c.resetRequest = [this] { ResetRequest(records, false); };
    RootMeshCommand(c);
  }
  // The run after the dialog reads a wing file that is not there.
  void ExpectNoWing() { script.Message(MsgResult::Ok, "Unable to open " + dir.path() + "NOWING.WI"); }

  DirSettings dirs;
  DataSet set;
  Records records;
  DisplayList list;
  RequestStations stations;
  KeepList keep;
};

TEST_F(WingRootCommandTest, CountsOutOfRangeAreRefusedAndKept) {
  struct Case {
    int id;
    const char* text;
    const char* said;
  } cases[] = {
      {104, "1", "Wing panels chordwise: \"1\" is outside 2 to 100000"},
      {106, "0", "Body panels girthwise: \"0\" is outside 1 to 100000"},
      {108, "-1", "Panels below the leading edge: \"-1\" is outside 0 to 10"},
      {108, "11", "Panels below the leading edge: \"11\" is outside 0 to 10"},
      {146, "-1", "Panels below the trailing edge: \"-1\" is outside 0 to 10"},
      {146, "11", "Panels below the trailing edge: \"11\" is outside 0 to 10"},
      {113, "-1", "Fore bands: \"-1\" is outside 0 to 100000"},
      {118, "-2", "Aft bands: \"-2\" is outside 0 to 100000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // The wing panels show the station count less one; the panels below
    // the edges open at 0 every time. A refused count keeps the dialog open
    // for correction; cancelled there, every count stays as it was.
    script.Dialog("ROOTMESH").ExpectText(104, "29").ExpectText(108, "0").ExpectText(146, "0")
        .Text(108, "3").Text(101, "nowing").Text(c.id, c.text).Ok().Cancel();
    script.Message(MsgResult::Ok, c.said);
    Run();
    EXPECT_TRUE(script.Empty()) << script.Pending();
    EXPECT_EQ(records.ic(IntSlot::StationCount), 30);
    EXPECT_EQ(records.ic(IntSlot::Panels), 10);
    EXPECT_EQ(records.ic(IntSlot::RootPanelsLe), 0);
    EXPECT_EQ(records.ic(IntSlot::RootBandsFore), 5);
    EXPECT_EQ(records.ic(IntSlot::RootBandsAft), 5);
  }
  // In range, and meshed: 20 panels chordwise are 21 stations.
  script.Dialog("ROOTMESH").Text(101, "root.int").Text(104, "20").Text(106, "12").Text(108, "12").Ok();
  Run();
  EXPECT_EQ(records.ic(IntSlot::StationCount), 21);
  EXPECT_EQ(records.ic(IntSlot::Panels), 12);
  EXPECT_EQ(records.ic(IntSlot::RootPanelsLe), 12);
}

// A request the mesh refuses leaves every stored count, length, limit and
// name as the last mesh made left them, and records nothing: a missing
// wing, an intersection file with oblique sections, a limit file that is
// not there or of another point count. Each types new counts, limits,
// Increment, Step and a kept leading-edge section first. A cancelled
// dialog stores nothing either.
TEST_F(WingRootCommandTest, RefusedRequestKeepsTheStoredSettings) {
  test::WriteAll(dir / "SHORT.CS", "40 0 -10\n40 10 0\n40 0 10\n");
  script.Dialog("ROOTMESH").Text(101, "root.int").Ok();
  Run();
  ASSERT_EQ(list.count, 1);
  const auto stored = [&] { return std::tuple{records.intConstants, records.constants, records.fileNames}; };
  const auto before = stored();
  ASSERT_EQ(records.ic(IntSlot::StationCount), 30);

  const struct {
    const char* what;
    const char* wing;
    const char* fore;
    const char* aft;
    bool oblique;
    std::string message;
  } cases[] = {
      {"no wing", "nowing", "40", "230", false, "Unable to open " + dir.path() + "NOWING.WI"},
      {"oblique .INT", "root.int", "40", "230", true, "Cannot use .INT file for two-sided mesh"},
      {"short fore limit file", "root.int", "short.cs", "230", false, "Wrong point count in " + dir.path() + "SHORT.CS"},
      {"missing aft limit file", "root.int", "40", "none.cs", false, dir.path() + "none.cs not found"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    script.Dialog("ROOTMESH")
        .Text(101, k.wing).Text(104, "20").Text(106, "12").Text(108, "4").Text(146, "4")
        .Text(111, k.fore).Text(113, "2").Text(117, k.aft).Text(118, "3").Text(129, "0.2").Text(138, "5")
        .Radio(k.oblique ? 120 : 119).Check(141, true).Text(142, "lead").Ok();
    script.Message(MsgResult::Ok, k.message);
    Run();
    EXPECT_EQ(list.count, 1);
    EXPECT_TRUE(stored() == before);
  }
  // Nor does a cancelled dialog store what it opened with.
  script.Dialog("ROOTMESH").Text(104, "20").Cancel();
  Run();
  EXPECT_TRUE(stored() == before);
}

TEST_F(WingRootCommandTest, LimitBoxesShowTheStoredLimitsOrTheFirstKeptFile) {
  // A name left in slot 7 by another mesh command does not replace a
  // numeric limit.
  records.fileNames[FileSlot::ForeSection] = dir / "OTHER.CS";
  script.Dialog("ROOTMESH").ExpectText(111, "50.0000").ExpectText(117, "220.0000").Text(101, "root.int").Ok();
  Run();
  EXPECT_EQ(records.c(ConstSlot::RangeResetStart), 50);
  EXPECT_EQ(records.c(ConstSlot::RangeResetStop), 220);
  EXPECT_TRUE(records.fileNames[FileSlot::ForeSection].empty());

  // Limits outside the bodies move to their ends; an empty box keeps its
  // limit; a name goes to its slot with the output directory, its station
  // standing at the bodies' end.
  records.c(ConstSlot::RangeFore) = 120;
  script.Dialog("ROOTMESH").Text(101, "root.int").Text(111, "100").Text(117, "").Ok();
  Run();
  EXPECT_EQ(records.c(ConstSlot::RangeResetStart), 120);
  EXPECT_EQ(records.c(ConstSlot::RangeResetStop), 220);
  script.Dialog("ROOTMESH").Text(101, "root.int").Text(111, "FORE").Text(117, "400").Ok();
  Run();
  EXPECT_EQ(records.fileNames[FileSlot::ForeSection], dir / "FORE");
  EXPECT_EQ(records.c(ConstSlot::RangeResetStart), 120);
  EXPECT_EQ(records.c(ConstSlot::RangeResetStop), 300);
  // The named limit shows as its name next time.
  script.Dialog("ROOTMESH").ExpectText(111, "FORE").ExpectText(117, "300.0000").Text(101, "root.int").Text(111, "60").Ok();
  Run();
  EXPECT_TRUE(records.fileNames[FileSlot::ForeSection].empty());
  EXPECT_EQ(records.c(ConstSlot::RangeResetStart), 120);
  // With files kept, both boxes list the keep names and show the first.
  ASSERT_GE(keep.Keep("A"), 0);
  ASSERT_GE(keep.Keep("B"), 0);
  script.Dialog("ROOTMESH").ExpectText(111, "a").ExpectText(117, "a").Cancel();
  Run();
  EXPECT_EQ(records.c(ConstSlot::RangeResetStart), 120);
}

}  // namespace
}  // namespace vx
