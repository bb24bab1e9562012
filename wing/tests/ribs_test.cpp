// Object > Rib(s) on the rectangular NACA 0012 wing RECT (chord c, semispan
// L): ribs against the section formula in place and in true view, the
// request checks, and the rib files in their forms, the patch file read as
// a panel code reads it.
#include "wing/ribs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "display/draw.h"
#include "display/tests/printer_page.h"
#include "display/view.h"
#include "formats/break_sections.h"
#include "formats/sd_file.h"
#include "formats/tests/naca.h"
#include "formats/tests/patch_check.h"
#include "formats/tests/test_files.h"
#include "formats/wi_file.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/recording_dc.h"
#include "platform/messages.h"
#include "platform/strformat.h"
#include "wing/commands.h"

using namespace vx;

namespace {

constexpr double c = 100, L = 50;
const double kPi = std::acos(-1.0);

// NACA 0012 half-thickness at chord fraction x (Report 460, open trailing edge).
double Half(double x) {
  x = std::clamp(x, 0.0, 1.0);
  return 5 * 0.12 * (0.2969 * std::sqrt(x) - 0.1260 * x - 0.3516 * x * x + 0.2843 * x * x * x -
                     0.1015 * x * x * x * x);
}

const char* const kRect =
    "Date: 6/1/25\n\nBreaks: 2\n\n"
    "Break 1    \n\nAxis: 0.0000,0.0000,0.0000\nAxis/chord: 0.0000\nChord: 100.0000\nIncidence: 0.0000\n"
    "Cant: 0.0000\nSection file: N0012\nT/C ratio: 0.1200\nSpars: 0\nPanel rib angles: 0.0000,999.0000,0.0000\n\n"
    "Break 2    \n\nAxis: 0.0000,50.0000,0.0000\nAxis/chord: 0.0000\nChord: 100.0000\nIncidence: 0.0000\n"
    "Cant: 0.0000\nSection file: N0012\nT/C ratio: 0.1200\nSpars: 0\n";

class RibsTest : public test::FileTest {
 protected:
  void SetUp() override {
    test::FileTest::SetUp();
    dirs.current.sd = dirs.current.wi = dirs.current.output = dir.path();
    dirs.permanent = dirs.current;
    ASSERT_GT(WriteSd(dir / "N0012.SD", test::Naca4("0012", 30), 1.0, 0.0, 0.12), 0);
    test::WriteAll(dir / "RECT.WI", kRect);
    MissingSections missing;
    ASSERT_EQ(ReadWi(dir / "RECT.WI", data.wing, dirs, SectionStations(), missing), 2);
    records.c(ConstSlot::WingBlMin) = 0;
    records.c(ConstSlot::WingBlMax) = L;
  }
  // A request as the command derives it: one rib in `plane`, or slices.
  RibJob Job(std::vector<double> st) {
    RibJob job = RibJobOf(records, std::move(st), dirs);
    job.plane = plane;
    job.planes = planes;
    return job;
  }
  std::vector<Rib> Make(std::vector<double> st, RibEnd want = RibEnd::Done) {
    std::vector<Rib> ribs;
    EXPECT_EQ(MakeRibs(data.wing, Job(std::move(st)), PlatformRibHooks(), [&](Rib& r) {
      ribs.push_back(r);
      return true;
    }).end, want);
    return ribs;
  }
  void Single(double bl, double aboutX, double aboutZ, bool defaultRib) {
    plane = {{0, bl, 0}, aboutX, AngleNotGiven, aboutZ};
    records.c(ConstSlot::QueryWl) = bl;
    if (defaultRib) records.option(RibOption::DefaultRib) = 1;
  }
  void Run() {
    CommandContext context{records, data, list, stations, dirs};
    context.resetRequest = [this] { ResetRequest(records, false); };
    RibsCommand(context);
  }
  // Replays the last object as Save output with a format option into NAME.
  void Save(int option, const std::string& name, int second = 0) {
    ASSERT_GT(list.count, 0);
    list.replaying = 1;
    list.replayed = &list.objects[static_cast<size_t>(list.count - 1)];
    RestoreObject(*list.replayed, records, stations);
    records.request(RequestSlot::Screen) = 0;
    records.request(RequestSlot::Save) = 1;
    if (option) records.option(option) = 1;
    if (second) records.option(second) = 1;
    records.SetFileName(FileSlot::Output, name);
    Run();
    list.replaying = 0;
    list.replayed = nullptr;
  }
  // The dialog: slices from start to stop by step, `count` points a surface.
  void Slices(double start, double stop, double step, int count) {
    script.Dialog("RIB")
        .Radio(124)
        .Text(126, std::to_string(start))
        .Text(128, std::to_string(stop))
        .Text(130, std::to_string(step))
        .Text(133, std::to_string(count))
        .Check(118, false)
        .Check(119, false)
        .Check(122, false)
        .Check(135, false)
        .Ok();
  }

  DirSettings dirs;
  Records records;
  DataSet data;
  DisplayList list;
  RequestStations stations;
  PlaneSpec plane;
  RibPlaneList planes;
};

// A default rib anywhere on RECT is the NACA 0012 ordinates times c at the
// axis point; at a break station it is the break's placed points.
TEST_F(RibsTest, DefaultRibIsTheSectionTimesTheChord) {
  const std::vector<Point2> naca = test::Naca4("0012", 30);
  for (double bl : {0.0, 17.5, L}) {
    SCOPED_TRACE(bl);
    Single(bl, 0, 0, true);
    const std::vector<Rib> ribs = Make({bl});
    ASSERT_EQ(ribs.size(), 1u);
    ASSERT_EQ(ribs[0].points.size(), naca.size());
    for (size_t i = 0; i < naca.size(); ++i) {
      EXPECT_NEAR(ribs[0].points[i].x, naca[i].x * c, 1e-4) << i;  // the .SD file keeps 6 decimals of c
      EXPECT_NEAR(ribs[0].points[i].y, bl, 1e-9) << i;
      EXPECT_NEAR(ribs[0].points[i].z, naca[i].y * c, 1e-4) << i;
    }
  }
  Single(L, 0, 0, true);
  const std::vector<Rib> atBreak = Make({L});
  ASSERT_EQ(atBreak.size(), 1u);
  for (size_t i = 0; i < BreakPointCount; ++i) {
    EXPECT_DOUBLE_EQ(atBreak[0].points[i].x, data.wing.breaks[1].points[i].x);
    EXPECT_DOUBLE_EQ(atBreak[0].points[i].z, data.wing.breaks[1].points[i].z);
  }
}

// In true view a rib canted 30 degrees in plan is the section stretched
// chordwise by 1 / cos 30 degrees at the same thickness; canted 30 degrees
// about X, the section with its thickness stretched so and the chord kept.
TEST_F(RibsTest, CantedRibsInTrueViewStretchTheSection) {
  const double k = 1 / std::cos(kPi / 6);
  struct Case {
    const char* what;
    double aboutX, aboutZ;
    double chord, thickness;  // stretch factors
  } cases[] = {
      {"Z cant 30", 0, 30, k, 1},
      {"X cant 30", 30, 0, 1, k},
  };
  for (const Case& cs : cases) {
    SCOPED_TRACE(cs.what);
    Single(20, cs.aboutX, cs.aboutZ, false);
    records.option(OptionSlot::TrueCoords) = 1;
    const std::vector<Rib> ribs = Make({20});
    ASSERT_EQ(ribs.size(), 1u);
    ASSERT_TRUE(ribs[0].IsFlat());
    const std::vector<Point2>& f = ribs[0].flat;
    ASSERT_EQ(f.size(), 59u);
    // The leading edge at the origin, the chord along +x.
    EXPECT_NEAR(f[29].x, 0, 1e-9);
    EXPECT_NEAR(f[29].y, 0, 1e-9);
    const double chord = (f[0].x + f[58].x) / 2;
    EXPECT_NEAR(chord, c * cs.chord, 1e-6 * c);
    for (const Point2& p : f) {
      const double x = p.x / (c * cs.chord);
      EXPECT_NEAR(std::fabs(p.y), Half(x) * c * cs.thickness, 0.002 * c) << p.x;
    }
  }
}

// A plane at 90 degrees about X cannot be laid flat; at 89.9 it can.
TEST_F(RibsTest, RibAtNinetyDegreesAboutXIsRefused) {
  records.option(OptionSlot::TrueCoords) = 1;
  Single(20, 90, 0, false);
  script.Message(MsgResult::Ok, "Invalid X rotation");
  EXPECT_TRUE(Make({20}, RibEnd::Failed).empty());
  Single(20, 89.9, 0, false);
  EXPECT_EQ(Make({20}).size(), 1u);
}

// The checks before any rib, and the chordwise counts.
TEST_F(RibsTest, RequestChecksAndChordwiseCounts) {
  Single(20, 0, 0, true);
  records.ic(IntSlot::StationCount) = 2;
  script.Message(MsgResult::Ok, "Not enough chordwise stations (2)");
  EXPECT_TRUE(Make({20}, RibEnd::Refused).empty());

  records.ic(IntSlot::StationCount) = 30;
  std::vector<double> many(1001, 20.0);
  script.Message(MsgResult::Cancel, "Spanwise section spacing is very small. Continue?");
  EXPECT_TRUE(Make(many, RibEnd::Refused).empty());
  many.pop_back();
  EXPECT_EQ(Make(many).size(), 1000u);  // no question

  // 10 a surface: 19 cosine-spaced points from the same surfaces.
  records.ic(IntSlot::StationCount) = 10;
  const std::vector<Rib> ribs = Make({20});
  ASSERT_EQ(ribs[0].points.size(), 19u);
  for (int i = 0; i < 10; ++i) {
    const double x = 0.5 * (1 - std::cos(kPi * i / 9));
    EXPECT_NEAR(ribs[0].points[static_cast<size_t>(9 - i)].x, x * c, 1e-6) << i;
    EXPECT_NEAR(std::fabs(ribs[0].points[static_cast<size_t>(9 - i)].z), Half(x) * c, 0.002 * c) << i;
  }
}

// The window is busy from the first rib to the last: not while a check asks
// or refuses, and no longer once the run is over. The platform's hooks set
// the busy flag that the frame reads.
TEST_F(RibsTest, BusyOnlyWhileTheRibsAreMade) {
  Single(20, 0, 0, true);
  records.ic(IntSlot::StationCount) = 30;
  struct Held {
    explicit Held(int& n) : count(n) { ++count; }
    ~Held() { --count; }
    int& count;
  };
  int held = 0, taken = 0;
  RibHooks hooks = PlatformRibHooks();
  hooks.busy = [&] {
    ++taken;
    return std::shared_ptr<void>(std::make_shared<Held>(held));
  };
  hooks.confirm = [&](const std::string&) {
    EXPECT_EQ(held, 0);
    return true;
  };
  hooks.say = [&](const std::string&) { EXPECT_EQ(held, 0); };
  int made = 0;
  const auto each = [&](Rib&) {
    EXPECT_EQ(held, 1);
    ++made;
    return true;
  };
  EXPECT_EQ(MakeRibs(data.wing, Job(std::vector<double>(1001, 20.0)), hooks, each).end, RibEnd::Done);
  EXPECT_EQ(made, 1001);
  EXPECT_EQ(taken, 1);
  EXPECT_EQ(held, 0);

  records.ic(IntSlot::StationCount) = 2;
  EXPECT_EQ(MakeRibs(data.wing, Job({20}), hooks, each).end, RibEnd::Refused);
  EXPECT_EQ(taken, 1);

  records.ic(IntSlot::StationCount) = 30;
  EXPECT_EQ(MakeRibs(data.wing, Job({20}), PlatformRibHooks(), [](Rib&) {
              EXPECT_EQ(g_busy, 1);
              return true;
            }).end,
            RibEnd::Done);
  EXPECT_EQ(g_busy, 0);
}

// Slices between Start and Stop by the command, Start above Stop giving the
// same ribs in descending order; the plain .RIB rows; the patch form read
// by the namelist check; DXF and script heads with the counts written.
TEST_F(RibsTest, SlicesAndTheirFiles) {
  Slices(0, L, 10, 30);
  Run();
  ASSERT_EQ(list.count, 1);
  Save(OptionSlot::Plain, "SLICE");
  const std::string rows = test::ReadAll(dir / "SLICE.RIB");
  // Six ribs of 59 rows "%10.4f" x 3, each followed by an empty line.
  size_t lines = 0, empty = 0, at = 0;
  for (size_t next; (next = rows.find('\n', at)) != std::string::npos; at = next + 1) {
    const std::string line = rows.substr(at, next - at);
    if (line.empty()) {
      ++empty;
    } else {
      ++lines;
      EXPECT_EQ(line.size(), 30u) << line;
    }
  }
  EXPECT_EQ(lines, 6u * 59u);
  EXPECT_EQ(empty, 6u);
  // The first point: the trailing edge, half-thickness 0.00126 c (Report 460).
  EXPECT_EQ(rows.substr(0, 31), "  100.0000    0.0000    0.1260\n");

  // IGES: an IGES file of one LINE entity between each two points of a rib
  // (6 x 58), the first from the trailing edge; never rows.
  Save(OptionSlot::Iges, "SLICE");
  const std::string iges = test::ReadAll(dir / "SLICE.IGS");
  EXPECT_EQ(iges.rfind(std::string(72, ' ') + "S0000001\n", 0), 0u);
  EXPECT_NE(iges.find("\n110,100.0000,0.0000,0.1260,"), std::string::npos);
  EXPECT_NE(iges.find("\nS0000001G0000003D0000696P0000348"), std::string::npos);

  Slices(L, 0, 10, 30);
  Run();
  Save(OptionSlot::Patch, "SLICE");
  std::vector<int> sixty(6, 60);  // both halves of 30 rows, the leading edge in each
  EXPECT_TRUE(test::CheckPatchFile(dir / "SLICE.PCH", {{"", sixty}}));
  const test::PatchReadBack back = test::ReadPatchFileAsPanelCode(dir / "SLICE.PCH");
  ASSERT_EQ(back.patches.size(), 1u);
  ASSERT_EQ(back.patches[0].rows.size(), 6u);
  EXPECT_NEAR(back.patches[0].rows[0][0].y, L, 1e-4);  // descending
  EXPECT_NEAR(back.patches[0].rows[5][0].y, 0, 1e-4);
  EXPECT_EQ(back.patches[0].idpat, 1);  // a wing patch

  // A DXF mesh of 20 points a surface: the head says 6 x 39.
  Slices(0, L, 10, 20);
  Run();
  Save(OptionSlot::Dxf, "MESH", OptionSlot::PolygonMesh);
  const std::string dxf = test::ReadAll(dir / "MESH.DXF");
  EXPECT_NE(dxf.find(" 71\n     6\n 72\n    39\n"), std::string::npos);
  size_t vertices = 0;
  for (at = 0; (at = dxf.find("VERTEX", at)) != std::string::npos; ++at) ++vertices;
  EXPECT_EQ(vertices, 6u * 39u);

  // The same as a 3DMESH script: its head, then 6 x 39 rows "x,y,z".
  Save(OptionSlot::Script, "MESH", OptionSlot::PolygonMesh);
  const std::string scr = test::ReadAll(dir / "MESH.SCR");
  ASSERT_EQ(scr.rfind("3DMESH\n6\n39\n", 0), 0u);
  size_t meshRows = 0;
  for (at = 0; (at = scr.find('\n', at)) != std::string::npos; ++at) ++meshRows;
  EXPECT_EQ(meshRows, 3u + 6u * 39u);
}

// Steps that binary cannot hold: 0 to 1 by 0.1 is eleven ribs, the last at
// BL 1 once; 0 to 49.95 by 0.05 is 1000 ribs and asks nothing. Step 0 says
// why nothing is made.
TEST_F(RibsTest, SliceStepsReachTheStopOnce) {
  Slices(0, 1, 0.1, 30);
  Run();
  ASSERT_EQ(list.count, 1);
  ASSERT_EQ(stations.wing.size(), 11u);
  for (size_t i = 0; i < 11; ++i) EXPECT_NEAR(stations.wing[i], 0.1 * static_cast<double>(i), 1e-12) << i;

  Slices(0, 49.95, 0.05, 3);  // no question: a run would stop at an unexpected message box
  Run();
  ASSERT_EQ(list.count, 2);
  EXPECT_EQ(stations.wing.size(), 1000u);
  EXPECT_EQ(stations.wing.back(), 49.95);

  Slices(0, 1, 0, 30);
  script.Message(MsgResult::Ok, "Invalid parameter: STEP must be greater than 0");
  Run();
  EXPECT_EQ(list.count, 2);
}

// A refused request leaves the stored counts and constants as they were:
// too few chordwise points, a slice step of 0.
// The next rib request then starts from the stored values again.
TEST_F(RibsTest, RefusedRequestKeepsTheStoredSettings) {
  struct Case {
    double step;
    int count;
    const char* message;
  };
  const Case cases[] = {{10, 0, "Not enough chordwise stations (0)"},
                        {10, 2, "Not enough chordwise stations (2)"},
                        {0, 30, "Invalid parameter: STEP must be greater than 0"}};
  for (const Case& k : cases) {
    records.ic(IntSlot::StationCount) = 25;
    records.ic(IntSlot::Panels) = 12;
    records.c(ConstSlot::Step) = 4;
    script.Dialog("RIB")
        .Radio(124)
        .Text(126, "0")
        .Text(128, std::to_string(L))
        .Text(130, std::to_string(k.step))
        .Text(133, std::to_string(k.count))
        .Check(135, false)
        .Ok();
    if (k.message) script.Message(MsgResult::Ok, k.message);
    Run();
    EXPECT_EQ(list.count, 0) << k.count;
    EXPECT_EQ(records.ic(IntSlot::StationCount), 25) << k.count;
    EXPECT_EQ(records.ic(IntSlot::Panels), 12) << k.count;
    EXPECT_EQ(records.c(ConstSlot::Step), 4) << k.count;
  }
  // Accepted: the typed values are stored.
  Slices(0, L, 10, 20);
  Run();
  EXPECT_EQ(list.count, 1);
  EXPECT_EQ(records.ic(IntSlot::StationCount), 20);
  EXPECT_EQ(records.c(ConstSlot::Step), 10);
}

// Refusals and failures name themselves and leave no half file: a mesh too
// large, a rib that cannot be built.
TEST_F(RibsTest, RefusedAndFailedRunsLeaveNoFile) {
  Slices(0, L, 0.1, 30);  // 501 ribs
  Run();
  ASSERT_EQ(list.count, 1);
  script.Message(MsgResult::Ok, "DXF mesh too large (501 ribs of 59 points)");
  Save(OptionSlot::Dxf, "BIG", OptionSlot::PolygonMesh);
  EXPECT_FALSE(std::filesystem::exists(dir / "BIG.DXF"));

}

// A rib that cannot be built (a canted rib in the demo wing's curved
// panel, which has no planar section there) ends the run: a new file is
// removed, a file appended to is finished with its tail.
TEST_F(RibsTest, FailedRibRemovesOrFinishesTheFile) {
  const std::string demo = std::string(VX_SOURCE_DIR) + "/fixtures/pod_demo/";
  for (const char* f : {"DEMO.WI", "DEMO___1.CWP", "NACA2412.SD", "NACA2410.SD", "NACA0009.SD"})
    std::filesystem::copy_file(demo + f, dir / f);
  MissingSections missing;
  ASSERT_EQ(ReadWi(dir / "DEMO.WI", data.wing, dirs, SectionStations(), missing), 4);
  ASSERT_EQ(data.wing.breaks[1].curved, 1);
  records.c(ConstSlot::WingBlMax) = 112;
  script.Dialog("RIB").Radio(114).Text(107, "20").Text(112, "10").Check(118, false).Check(119, false).Ok();
  Run();
  ASSERT_EQ(list.count, 1);
  list.objects[0].stations = {70};  // inside the curved panel
  script.Message(MsgResult::Ok, dir / "OFF.DXF removed");
  Save(OptionSlot::Dxf, "OFF");
  EXPECT_FALSE(std::filesystem::exists(dir / "OFF.DXF"));

  // Appended to an existing drawing: the drawing keeps its tail.
  list.objects[0].stations = {20};
  Save(OptionSlot::Dxf, "ON");
  ASSERT_TRUE(std::filesystem::exists(dir / "ON.DXF"));
  list.objects[0].stations = {70};
  script.Message(MsgResult::Ok, dir / "ON.DXF finished");
  Save(OptionSlot::Dxf, "ON", OptionSlot::Append);
  const std::string on = test::ReadAll(dir / "ON.DXF");
  ASSERT_GT(on.size(), 19u);
  EXPECT_EQ(on.substr(on.size() - 19), "  0\nENDSEC\n  0\nEOF\n");
  EXPECT_EQ(on.find("ENDSEC"), on.rfind("ENDSEC"));
}

// A failed run over an earlier file of the name does not take its place:
// the earlier file stays byte for byte, with nothing left beside it.
TEST_F(RibsTest, FailedRibLeavesAnEarlierFileAsItWas) {
  const std::string demo = std::string(VX_SOURCE_DIR) + "/fixtures/pod_demo/";
  for (const char* f : {"DEMO.WI", "DEMO___1.CWP", "NACA2412.SD", "NACA2410.SD", "NACA0009.SD"})
    std::filesystem::copy_file(demo + f, dir / f);
  MissingSections missing;
  ASSERT_EQ(ReadWi(dir / "DEMO.WI", data.wing, dirs, SectionStations(), missing), 4);
  records.c(ConstSlot::WingBlMax) = 112;
  script.Dialog("RIB").Radio(114).Text(107, "20").Text(112, "10").Check(118, false).Check(119, false).Ok();
  Run();
  ASSERT_EQ(list.count, 1);
  list.objects[0].stations = {70};  // a canted rib in the curved panel: no section
  test::WriteAll(dir / "OLD.DXF", "the old version\n");
  script.Message(MsgResult::Ok, dir / "OLD.DXF removed");
  Save(OptionSlot::Dxf, "OLD");
  EXPECT_EQ(test::ReadAll(dir / "OLD.DXF"), "the old version\n");
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    EXPECT_EQ(e.path().filename().string().find("OLD.DXF."), std::string::npos) << e.path();
}

// One profile: the Eppler blocks in NAME.EPP, or a unit-chord .SD file.
// A listed rib is captioned by its number and its span station: single
// ribs at two BLs, each the first of its run, are told apart, and so are
// the slices of one run.
TEST_F(RibsTest, ListedRibsAreCaptionedByTheirStation) {
  std::vector<std::string> captions;
  const auto listAll = [&] {
    CommandContext context{records, data, list, stations, dirs};
    context.resetRequest = [this] { ResetRequest(records, false); };
    context.listWindow = [&](const std::vector<std::string>&, const std::string& caption) {
      captions.push_back(caption);
      return true;
    };
    list.replaying = 1;
    list.replayed = &list.objects[static_cast<size_t>(list.count - 1)];
    RestoreObject(*list.replayed, records, stations);
    records.request(RequestSlot::Screen) = 0;
    records.request(RequestSlot::List) = 1;
    RibsCommand(context);
    list.replaying = 0;
    list.replayed = nullptr;
  };
  for (const char* bl : {"20", "35"}) {
    script.Dialog("RIB").Radio(113).Text(109, "0").Text(107, bl).Text(108, "0").Text(110, "0").Text(112, "0")
        .Check(118, false).Check(119, false).Check(135, false).Ok();
    Run();
    listAll();
  }
  Slices(10, 40, 30, 30);
  Run();
  listAll();
  EXPECT_EQ(captions, (std::vector<std::string>{"Rib 1, BL 20.0000", "Rib 1, BL 35.0000", "Rib 1, BL 10.0000",
                                                "Rib 2, BL 40.0000"}));
}

TEST_F(RibsTest, ProfileFiles) {
  // The dialog keeps its settings between runs: every field is given.
  script.Dialog("RIB").Radio(113).Text(109, "0").Text(107, "20").Text(108, "0").Text(110, "0").Text(112, "0")
      .Check(118, false).Check(119, true).Check(135, false).Ok();
  Run();
  Save(RibOption::Eppler, "PROF");
  const std::string epp = test::ReadAll(dir / "PROF.EPP");
  ASSERT_EQ(epp.substr(0, 11), "   30   30\n");
  // The upper x block starts at the leading edge.
  EXPECT_EQ(epp.substr(11, 10), "0.000000  ");

  Save(0, "UNIT");
  // Unit chord, the rib's chord 100 recorded.
  std::vector<Point2> unit;
  double chord = 0, gap = 0;
  ASSERT_GT(ReadSd(dir / "UNIT.SD", unit, &chord, &gap, nullptr, 200), 0);
  EXPECT_NEAR(chord, c, 1e-3);
  ASSERT_EQ(unit.size(), 59u);
  EXPECT_NEAR(unit[29].x, 0, 1e-6);
  EXPECT_NEAR((unit[0].x + unit[58].x) / 2, 1, 1e-6);
}

// Two canted profiles at BL 20, Z cant 30 and then 0: each recorded object
// replays in its own plane, the chord of its unit-chord .SD file c / cos 30
// and c, and the replays leave the dialog's last choice as it was.
TEST_F(RibsTest, EachRibReplaysInItsOwnPlane) {
  for (const char* zCant : {"30", "0"}) {
    script.Dialog("RIB").Radio(114).Text(109, "0").Text(107, "20").Text(108, "0").Text(110, "0").Text(111, "0")
        .Text(112, zCant).Check(118, false).Check(119, true).Check(135, false).Ok();
    Run();
  }
  ASSERT_EQ(list.count, 2);
  for (const auto& [objects, chord] : {std::pair{2, c}, std::pair{1, c / std::cos(kPi / 6)}}) {
    SCOPED_TRACE(objects);
    list.count = objects;  // Save output replays the last object
    const std::string name = "CANT" + std::to_string(objects);
    Save(0, name);
    std::vector<Point2> unit;
    double got = 0, gap = 0;
    ASSERT_GT(ReadSd(dir / (name + ".SD"), unit, &got, &gap, nullptr, 200), 0);
    EXPECT_NEAR(got, chord, 1e-3);
  }
  list.count = 2;
  script.Dialog("RIB").ExpectText(112, StrFormat("%.*f", records.precision, 0.0)).Cancel();
  Run();
  EXPECT_EQ(list.count, 2);
}

// The rows of a plain .RIB file, block by block.
std::vector<std::vector<Point2>> RibBlocks(const std::string& text) {
  std::vector<std::vector<Point2>> blocks(1);
  std::size_t at = 0;
  for (std::size_t next; (next = text.find('\n', at)) != std::string::npos; at = next + 1) {
    const std::string line = text.substr(at, next - at);
    if (line.empty()) {
      blocks.emplace_back();
      continue;
    }
    Point2 p{};
    EXPECT_EQ(std::sscanf(line.c_str(), "%lf%lf", &p.x, &p.y), 2) << line;
    blocks.back().push_back(p);
  }
  if (blocks.back().empty()) blocks.pop_back();
  return blocks;
}

// Every rib mode cuts the demo wing at a break as the break's own section:
// in true view the section file's rows times the break's chord, the
// leading edge at the origin; as a profile (.SD) those rows at unit chord,
// the break's chord and the file's thickness ratio recorded. The root
// (NACA 2412, chord 60) leans 2.86 degrees about X, so a rib laid flat in
// any other plane than its own comes out too thick.
TEST_F(RibsTest, EveryModeLaysTheDemoBreaksFlatAtTheirChordAndThickness) {
  const std::string demo = std::string(VX_SOURCE_DIR) + "/fixtures/pod_demo/";
  for (const char* name : {"DEMO.WI", "DEMO___1.CWP", "NACA2412.SD", "NACA2410.SD", "NACA0009.SD"})
    test::WriteAll(dir / name, test::ReadAll(demo + name));
  data.wing = Wing{};
  MissingSections missing;
  ASSERT_EQ(ReadWi(dir / "DEMO.WI", data.wing, dirs, SectionStations(), missing), 4);
  records.c(ConstSlot::WingBlMin) = 0;
  records.c(ConstSlot::WingBlMax) = 112;
  struct Break {
    double bl, chord;
    const char* section;
  };
  const Break root{0, 60, "NACA2412.SD"}, second{40, 45, "NACA2412.SD"}, third{100, 30, "NACA2410.SD"};
  // The section file's own rows and thickness ratio.
  const auto section = [&](const Break& b, double& tc) {
    std::vector<Point2> rows;
    double chord = 0, gap = 0;
    EXPECT_EQ(ReadSd(dir / b.section, rows, &chord, &gap, &tc, 200), 59);
    return rows;
  };
  // A unit-chord profile resampled on the section's outline: its leading
  // edge at the origin and every point within 0.0005 of the polygon of the
  // tabulated rows (which cuts inside the curve between rows by up to that
  // much near the leading edge; the chord and the thickness ratio are held
  // closer above).
  const auto onOutline = [](const std::vector<Point2>& got, const std::vector<Point2>& rows) {
    ASSERT_EQ(got.size(), rows.size());
    const std::size_t le = rows.size() / 2;
    EXPECT_NEAR(got[le].x, 0, 1e-9);
    EXPECT_NEAR(got[le].y, 0, 1e-9);
    const auto distance = [&](const Point2& p) {
      double best = 1e9;
      for (std::size_t k = 1; k < rows.size(); ++k) {
        const Point2 a = rows[k - 1], b = rows[k];
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        best = std::min(best, std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy));
      }
      return best;
    };
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_LT(distance(got[i]), 5e-4) << i;
  };
  // A rib in true view is the break's placed points laid flat: every
  // distance between two of them as in space, the leading edge at the
  // origin and the trailing-edge midpoint at (chord, 0). The rows are
  // written with 4 decimals.
  const auto laidFlat = [&](const std::vector<Point2>& block, const Break& b) {
    const WingBreak& brk = *std::find_if(data.wing.breaks.begin(), data.wing.breaks.end(),
                                         [&](const WingBreak& w) { return w.axis.y == b.bl; });
    ASSERT_EQ(block.size(), BreakPointCount + 1u);  // closed by its first point
    const std::vector<Point2> got(block.begin(), block.end() - 1);
    EXPECT_NEAR(got[29].x, 0, 1e-4);
    EXPECT_NEAR(got[29].y, 0, 1e-4);
    EXPECT_NEAR((got[0].x + got[58].x) / 2, b.chord, 2e-4);
    EXPECT_NEAR((got[0].y + got[58].y) / 2, 0, 2e-4);
    for (std::size_t i = 0; i < got.size(); ++i)
      for (std::size_t k = i + 1; k < got.size(); ++k)
        ASSERT_NEAR(std::hypot(got[i].x - got[k].x, got[i].y - got[k].y),
                    std::hypot(brk.points[i].x - brk.points[k].x, brk.points[i].y - brk.points[k].y,
                               brk.points[i].z - brk.points[k].z),
                    3e-4)
            << i << " " << k;
  };
  const auto single = [&](int radio, const Break& b, const std::string& xCant, bool profile) {
    list.count = 0;  // Save output replays this run's object
    // Default, Canted (in the root's own plane) or Break, through the break's axis point.
    const WingBreak& brk = *std::find_if(data.wing.breaks.begin(), data.wing.breaks.end(),
                                         [&](const WingBreak& w) { return w.axis.y == b.bl; });
    script.Dialog("RIB").Radio(radio).Text(109, StrFormat("%.4f", brk.axis.x)).Text(107, StrFormat("%.4f", b.bl))
        .Text(108, StrFormat("%.4f", brk.axis.z)).Text(110, xCant).Text(111, "0").Text(112, "0")
        .Check(118, true).Check(119, profile).Check(122, false).Check(135, false).Text(133, "30").Ok();
    Run();
  };
  struct Mode {
    const char* what;
    std::function<void(const Break&, bool)> run;
  };
  const Mode modes[] = {
      {"Default", [&](const Break& b, bool profile) { single(113, b, "0", profile); }},
      {"Default with a cant typed", [&](const Break& b, bool profile) { single(113, b, "20", profile); }},
      {"Canted in the root's plane", [&](const Break& b, bool profile) { single(114, b, "2.8624", profile); }},
      {"Break", [&](const Break& b, bool profile) { single(115, b, "0", profile); }},
  };
  for (const Mode& mode : modes) {
    for (const Break& b : {root, second, third}) {
      if (std::string(mode.what).rfind("Canted", 0) == 0 && b.bl != 0) continue;
      SCOPED_TRACE(StrFormat("%s at BL %.0f", mode.what, b.bl));
      double tc = 0;
      const std::vector<Point2> rows = section(b, tc);
      mode.run(b, true);
      Save(0, "PROF");
      std::vector<Point2> unit;
      double chord = 0, gap = 0, written = 0;
      ASSERT_EQ(ReadSd(dir / "PROF.SD", unit, &chord, &gap, &written, 200), 59);
      EXPECT_NEAR(chord, b.chord, 5e-6);
      EXPECT_NEAR(written, tc, 5e-5);
      onOutline(unit, rows);

      mode.run(b, false);
      Save(0, "TRUE");
      const std::vector<std::vector<Point2>> blocks = RibBlocks(test::ReadAll(dir / "TRUE.RIB"));
      ASSERT_EQ(blocks.size(), 1u);
      laidFlat(blocks[0], b);
    }
  }

  // Slices from BL 0 to 100 by 20: a profile of the first, the root; in true
  // view the slices at the breaks (BL 0, 40 and 100) are the breaks' own
  // sections.
  for (bool descending : {false, true}) {
    SCOPED_TRACE(descending ? "Slices from 100 to 0" : "Slices from 0 to 100");
    double tc = 0;
    const std::vector<Point2> rows = section(root, tc);
    list.count = 0;
    script.Dialog("RIB").Radio(124).Text(126, descending ? "100" : "0").Text(128, descending ? "0" : "100")
        .Text(130, "20").Text(133, "30").Check(118, true).Check(119, true).Check(122, false).Check(135, false).Ok();
    Run();
    Save(0, "SLICE");
    std::vector<Point2> unit;
    double chord = 0, gap = 0, written = 0;
    ASSERT_EQ(ReadSd(dir / "SLICE.SD", unit, &chord, &gap, &written, 200), 59);
    if (!descending) {
      EXPECT_NEAR(chord, root.chord, 5e-6);
      EXPECT_NEAR(written, tc, 5e-5);
      onOutline(unit, rows);
    } else {
      double thirdTc = 0;
      const std::vector<Point2> thirdRows = section(third, thirdTc);
      EXPECT_NEAR(chord, third.chord, 5e-6);
      EXPECT_NEAR(written, thirdTc, 5e-5);
      onOutline(unit, thirdRows);
    }

    list.count = 0;
    script.Dialog("RIB").Radio(124).Text(126, descending ? "100" : "0").Text(128, descending ? "0" : "100")
        .Text(130, "20").Text(133, "30").Check(118, true).Check(119, false).Check(122, false).Check(135, false).Ok();
    Run();
    Save(0, "SLICES");
    const std::vector<std::vector<Point2>> blocks = RibBlocks(test::ReadAll(dir / "SLICES.RIB"));
    ASSERT_EQ(blocks.size(), 6u);
    for (const auto& [index, b] : {std::pair{0, root}, std::pair{2, second}, std::pair{5, third}}) {
      SCOPED_TRACE(b.bl);
      laidFlat(blocks[static_cast<std::size_t>(descending ? 5 - index : index)], b);
    }
  }
}

// Esc while the slices are drawn stops the drawing before the next rib:
// the two ribs drawn when Esc came stay on the page, no more follow, the
// stopped run is not recorded (a redraw would take it as whole), and the
// busy state is gone afterwards.
TEST_F(RibsTest, EscStopsTheDrawingBeforeTheNextRib) {
  const test::RecordedPrinterPage page;
  const auto outlines = [&] { return page.Count({DrawOp::Kind::Polyline, DrawOp::Kind::Polygon}); };
  // The main window's Esc: the abort request, only while busy.
  Headless().onPump = [&] {
    if (outlines() == 2 && g_busy) g_abortRequest = 1;
  };
  Slices(0, L, 10, 30);  // six ribs
  records.option(OptionSlot::PrinterPage) = 1;
  Run();
  EXPECT_EQ(list.count, 0);
  EXPECT_EQ(outlines(), 2);
  EXPECT_EQ(g_busy, 0);
  EXPECT_EQ(g_abortRequest, 0);
}

// Esc while the slices are still being made stops the whole command: no
// rib after it is made, and none of those made before it is drawn. The
// stopped run is not recorded, and the busy state is gone afterwards.
TEST_F(RibsTest, EscWhileTheRibsAreMadeStopsTheDrawingToo) {
  const test::RecordedPrinterPage page;
  const auto outlines = [&] { return page.Count({DrawOp::Kind::Polyline, DrawOp::Kind::Polygon}); };
  // The ribs are made first, each followed by a pump: Esc at the second.
  int pumps = 0;
  Headless().onPump = [&] {
    if (++pumps == 2 && g_busy) g_abortRequest = 1;
  };
  Slices(0, L, 10, 30);  // six ribs
  records.option(OptionSlot::PrinterPage) = 1;
  Run();
  EXPECT_EQ(pumps, 2);
  EXPECT_EQ(list.count, 0);
  EXPECT_EQ(outlines(), 0);
  EXPECT_EQ(g_busy, 0);
  EXPECT_EQ(g_abortRequest, 0);
}

}  // namespace
