// Body segment mesh: the stations, the strip counts, the dialog, and the
// mesh of a cylinder through the command, drawn, replayed and saved.
#include "mesh/body_segment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "display/display_list.h"
#include "display/object_command.h"
#include "display/view.h"
#include "formats/lft_file.h"
#include "formats/patch_file.h"
#include "formats/tests/cyl.h"
#include "formats/tests/demo_set.h"
#include "formats/tests/patch_check.h"
#include "formats/tests/test_files.h"
#include "geometry/frames.h"
#include "geometry/tests/outline_checks.h"
#include "mesh/commands.h"
#include "display/draw.h"
#include "platform/files.h"
#include "platform/headless/recording_dc.h"

namespace vx {
namespace {

// The body display orders the stations far to near for the view.
std::vector<double> Sorted(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v;
}

Records Range(double fore, double aft) {
  Records r{UnitSystem::Metric};
  r.c(ConstSlot::RangeFore) = fore;
  r.c(ConstSlot::RangeAft) = aft;
  r.c(ConstSlot::Start) = fore;
  r.c(ConstSlot::Stop) = aft;
  return r;
}

// The stations of each law over the body's range [0, 100], clamped limits
// and unset ones included; a band count below 1 is one band.
TEST(BodySegmentStations, ByLawAndLimits) {
  const struct Case {
    const char* what;
    int spacing, bands;
    double fore, aft, step, start;
    std::vector<double> expected;
  } cases[] = {
      {"fixed step 10 over 35", PanelSpacing::FixedStep, 10, 20, 55, 10, 0, {20, 30, 40, 50, 55}},
      {"fixed step dividing the stretch", PanelSpacing::FixedStep, 10, 20, 50, 10, 0, {20, 30, 40, 50}},
      {"equal intervals, 1 band is 2", PanelSpacing::EqualIntervals, 1, 20, 60, 1, 0, {20, 40, 60}},
      {"equal intervals, 4 bands", PanelSpacing::EqualIntervals, 4, 20, 60, 1, 0, {20, 30, 40, 50, 60}},
      {"fore unset: Start", PanelSpacing::EqualIntervals, 2, NoVal, 60, 1, 40, {40, 50, 60}},
      {"fore unset, Start before the body", PanelSpacing::EqualIntervals, 2, NoVal, 60, 1, -30, {0, 30, 60}},
      {"limits outside the body clamped", PanelSpacing::EqualIntervals, 2, -50, 180, 1, 0, {0, 50, 100}},
      {"full cosine, 0 bands is 1", PanelSpacing::FullCosine, 0, 20, 60, 1, 0, {20, 60}},
      {"fore cosine, -3 bands is 1", PanelSpacing::ForeCosine, -3, 20, 60, 1, 0, {20, 60}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Records r = Range(0, 100);
    r.c(ConstSlot::Start) = c.start;
    BodySegmentChoices choices;
    choices.spacing = c.spacing, choices.bands = c.bands;
    choices.fore = c.fore, choices.aft = c.aft, choices.step = c.step;
    std::vector<double> stations;
    ASSERT_EQ(SegmentStations(choices, r, stations), static_cast<int>(c.expected.size()));
    for (size_t i = 0; i < c.expected.size(); ++i) EXPECT_NEAR(stations[i], c.expected[i], 1e-9) << i;
  }
}

// Full cosine with 4 bands: x = a + (b - a)(1 - cos(pi i / 4)) / 2 with no
// extra bunching (CCC 1).
TEST(BodySegmentStations, FullCosineFollowsTheCosine) {
  Records r = Range(0, 100);
  r.c(ConstSlot::Ccc) = 1.0;
  BodySegmentChoices choices;
  choices.spacing = PanelSpacing::FullCosine, choices.bands = 4, choices.fore = 0, choices.aft = 80;
  std::vector<double> stations;
  ASSERT_EQ(SegmentStations(choices, r, stations), 5);
  EXPECT_NEAR(stations[0], 0, 1e-9);
  EXPECT_NEAR(stations[4], 80, 1e-9);
  EXPECT_LT(stations[1] - stations[0], stations[2] - stations[1]);  // dense at the fore end
  EXPECT_NEAR(stations[2] - stations[1], stations[3] - stations[2], 1e-9);  // symmetric
}

TEST(BodySegmentStrips, CountsFromTheList) {
  const struct Case {
    const char* list;
    int strips;
    std::vector<int> counts;
  } cases[] = {
      {"8 4", 3, {8, 4, 4}},  {"0 6 2", 3, {1, 6, 2}}, {"5,7,9,11", 2, {5, 7}},
      {"", 3, {1, 1, 1}},     {"-4", 2, {1, 1}},       {"8;4\t2", 3, {8, 4, 2}},
      // A list that does not read whole gives none of its entries, not
      // the digits before a point, a comma or an exponent.
      {"8 2.5", 3, {1, 1, 1}}, {"8 1e1", 2, {1, 1}},    {"2x 4", 2, {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    std::vector<int> counts;
    int total = 0;
    for (int v : c.counts) total += v;
    EXPECT_EQ(StripPanelCounts(c.list, c.strips, counts), total);
    EXPECT_EQ(counts, c.counts);
  }
  Body bottom;
  bottom.kind = BodyKind::Bottom;
  bottom.lines.resize(7);
  EXPECT_EQ(SegmentStripCount(bottom), 2);
  Body strips;
  strips.kind = BodyKind::Strips;
  strips.lines.resize(17);
  EXPECT_EQ(SegmentStripCount(strips), 3);
}

// The mesh of CYL (radius 10, FS 0 to 100) through the command.
class SegmentCyl : public test::FileTest {
 protected:
  static constexpr double R = 10;
  void SetUp() override {
    test::FileTest::SetUp();
    dirs.current.lft = dirs.current.output = dir.path();
    dirs.permanent = dirs.current;
    test::WriteAll(dir / "CYL.LFT", test::CylLft(R, 0, 100));
    ASSERT_EQ(ReadLft(dir / "CYL.LFT", set.parts[0], dirs), 1);
    set.BodyCount = 1;
    SetSinglePart(set, 0);
    PrepareWorkArrays(set, 0);
    set.SymmetricSet = 1;
    records = Range(0, 100);
    records.c(ConstSlot::Tolerance) = 1e-4;
    records.c(ConstSlot::Increment) = 0.1;
    records.c(ConstSlot::Step) = 10;
    records.c(ConstSlot::Bunch) = 0;
    choices = BodySegmentChoices{};
    SetViewAngles(Views::Front);
  }
  ObjectOutcome Run() {
    CommandContext c{records, set, list, stations, dirs};
    c.resetRequest = [this] {
      ResetRequest(records, false);
      records.option(OptionSlot::PrinterPage) = onPage ? 1 : 0;
    };
    return BodySegmentMesh(c, choices, [&] { return AskBodySegment(c, choices); });
  }
  // Replays the last object into a Save output file of `form`.
  void Save(const std::string& name, int formatOption, int patchForm = PatchForms::Namelist) {
    g_patchForm = patchForm;
    ReplayHost host{records, list, stations, [&](int) { Run(); }, [] { return true; },
                    [&] { return dir.path(); }, [] {}};
    records.fileNames[FileSlot::Output] = dir / name;
    list.lastOutputFormat = formatOption;
    EXPECT_EQ(RerunDisplay(host, ReplayMode::Save), 1);
  }
  DirSettings dirs;
  DataSet set;
  Records records;
  DisplayList list;
  RequestStations stations;
  BodySegmentChoices choices;
  bool onPage = false;  // draw on the printer page
};

// Every node of every row lies on the cylinder, every row has panels + 1
// nodes, and the rows stand at the stations.
TEST_F(SegmentCyl, NodesLieOnTheCylinder) {
  script.Dialog("BODSEGMESH").Text(105, "8").Text(106, "4").Text(107, "0").Text(108, "10").Text(109, "50")
      .Radio(115).Ok();
  EXPECT_EQ(Run(), ObjectOutcome::Drawn);
  ASSERT_EQ(list.count, 1);
  EXPECT_EQ(Sorted(list.objects[0].stations), (std::vector<double>{10, 20, 30, 40, 50}));
  Save("seg", OptionSlot::Patch);
  std::vector<Patch> patches;
  ASSERT_EQ(ReadPatchFile(dir / "SEG.PCH", patches), 1);
  EXPECT_TRUE(test::CheckPatchFile(fs::Resolve(dir / "SEG.PCH"), patches));
  ASSERT_EQ(patches[0].SectionCount(), 5);
  const double tolerance = records.c(ConstSlot::Tolerance);
  for (int i = 0; i < 5; ++i) {
    const PatchSection& s = patches[0].sections[static_cast<size_t>(i)];
    ASSERT_EQ(s.PointCount(), 9) << i;
    for (const Point3& p : s.points) {
      EXPECT_NEAR(p.x, 10.0 * (i + 1), 1e-9);
      // Four decimals in the file on top of the tolerance.
      EXPECT_NEAR(std::hypot(p.y, p.z), R, tolerance + 1e-4) << p.y << " " << p.z;
    }
  }
}

// Bunch typed 1 is stored as 0.3 and shown as 1 again; Cancel leaves every
// setting; a step or increment of 0 or less is refused and the dialog stays.
TEST_F(SegmentCyl, DialogKeepsBunchUnitsAndRefusesSteps) {
  script.Dialog("BODSEGMESH").Text(107, "1").Text(105, "6").Text(106, "3").Ok();
  Run();
  EXPECT_DOUBLE_EQ(records.c(ConstSlot::Bunch), 0.3);

  script.Dialog("BODSEGMESH").ExpectText(107, "1.00000").ExpectText(105, "6").Text(105, "12").Text(106, "7")
      .Text(107, "2").Radio(116).Radio(121).Cancel();
  const BodySegmentChoices before = choices;
  EXPECT_EQ(Run(), ObjectOutcome::Cancelled);
  EXPECT_EQ(BodySegmentSettings(choices), BodySegmentSettings(before));
  EXPECT_DOUBLE_EQ(records.c(ConstSlot::Bunch), 0.3);

  for (const char* bad : {"0", "-2"}) {
    SCOPED_TRACE(bad);
    script.Dialog("BODSEGMESH").Text(118, bad).Ok().Text(118, "5").Ok();
    script.Message(MsgResult::Ok, "Step must be greater than 0");
    Run();
    EXPECT_EQ(choices.step, 5);
    script.Dialog("BODSEGMESH").Text(124, bad).Ok().Cancel();
    script.Message(MsgResult::Ok, "Increment must be greater than 0");
    Run();
    EXPECT_GT(choices.increment, 0);
    // A band count below 1 is refused before anything is kept.
    const BodySegmentChoices kept = choices;
    script.Dialog("BODSEGMESH").Text(118, "7").Text(106, bad).Ok().Cancel();
    script.Message(MsgResult::Ok, std::string("Bands: \"") + bad + "\" is outside 1 to 100000");
    Run();
    EXPECT_EQ(BodySegmentSettings(choices), BodySegmentSettings(kept));
  }
}

// The step typed in the dialog spaces the first run, and the replay spaces
// its stations alike, whatever was typed in between.
TEST_F(SegmentCyl, ReplaySpacesAsTheRunDid) {
  script.Dialog("BODSEGMESH").Text(118, "15").Radio(116).Text(108, "0").Text(109, "40").Ok();
  Run();
  ASSERT_EQ(list.count, 1);
  const std::vector<double> expected{0, 15, 30, 40};
  EXPECT_EQ(Sorted(list.objects[0].stations), expected);
  EXPECT_EQ(records.c(ConstSlot::Step), 15);
  choices.step = 4;  // a later dialog's choice
  records.c(ConstSlot::Step) = 4;
  ReplayHost host{records, list, stations, [&](int) { Run(); }, [] { return true; }, {}, [] {}};
  EXPECT_EQ(RerunDisplay(host, ReplayMode::Redraw), 1);
  ASSERT_GE(stations.body.size(), 4u);
  EXPECT_EQ(Sorted({stations.body.begin(), stations.body.begin() + 4}), expected);
}

// Two panels a side on CYL put the nodes at the keel, the waist and the top
// of the circle: (FS, R cos a, R sin a) for a = -90, 0 and 90 degrees. The
// patch files of a save replay hold those rows at FS 0, 10 and 20 (two
// bands), the starboard side only, in both forms.
TEST_F(SegmentCyl, PatchFilesOfBothForms) {
  script.Dialog("BODSEGMESH").Text(105, "2").Text(106, "2").Text(107, "0").Text(108, "0").Text(109, "20")
      .Radio(115).Radio(120).Ok();
  Run();
  std::string rows[3];
  for (int i = 0; i < 3; ++i)
    for (const double a : {-90.0, 0.0, 90.0}) {
      const double t = a * std::acos(-1.0) / 180;
      char line[64];
      std::snprintf(line, sizeof line, "%10.5f%10.5f%10.5f\n", 10.0 * i, std::abs(R * std::cos(t)), R * std::sin(t));
      rows[i] += line;
    }
  const char* sect = " &SECT1 STX=0.0, STY=0.0, STZ=0.0, SCALE=1.0, ALF=0.0, THETA=0.0, INMODE=4,\n  TNODS=";
  const char* end = " &BPNODE TNODE=3, TNPC=0, TINTC=0, &END\n";
  std::string form2 = " &PATCH1 IREV=0, IDPAT=2, MAKE=0, KCOMP=1, KASS=1, IPATSYM=0, IPATCOP=0, &END\n\n";
  for (int i = 0; i < 3; ++i)
    form2 += sect + std::string(i == 2 ? "3" : "0") + ", TNPS=0, TINTS=0, &END\n" + rows[i] + end;
  form2 += "\n";
  Save("seg", OptionSlot::Patch);
  EXPECT_EQ(test::ReadAll(fs::Resolve(dir / "SEG.PCH")), form2);
  std::vector<Patch> patches;
  ASSERT_EQ(ReadPatchFile(dir / "SEG.PCH", patches), 1);
  EXPECT_TRUE(test::CheckPatchFile(fs::Resolve(dir / "SEG.PCH"), patches));

  std::string form19 = "  0 2    0    1    1\n";  // the name (none) on the flags card
  for (int i = 0; i < 3; ++i)
    form19 += std::string("    0.0000    0.0000    0.0000    1.0000    0.0000    0.0000    4    ") +
              (i == 2 ? "3" : "0") + "    0    0\n" + rows[i] + "                                  3    0    0\n";
  Save("s19", OptionSlot::Patch, PatchForms::FixedColumn);
  EXPECT_EQ(test::ReadAll(fs::Resolve(dir / "S19.PCH")), form19);
  EXPECT_TRUE(test::CheckPatchFile(fs::Resolve(dir / "S19.PCH"), {{"", {3, 3, 3}}}, PatchForms::FixedColumn,
                                   {10, 5}));
  g_patchForm = PatchForms::Namelist;
}

// The demo set of demo/: the fuselage and the canopy on its back.
class SegmentDemo : public SegmentCyl {
 protected:
  void SetUp() override {
    SegmentCyl::SetUp();
    ASSERT_TRUE(test::LoadDemoParts(set, dirs));
    const Records kept = records;
    records = Range(0, 300);
    for (int slot : {ConstSlot::Tolerance, ConstSlot::Increment, ConstSlot::Step, ConstSlot::Bunch})
      records.c(slot) = kept.c(slot);
  }
};

// Body segment from FS 100 to 140, where the canopy stands out of the
// fuselage and then sinks into it: every node lies on the section of the
// fuselage or of the canopy at its station and inside neither, and each row
// goes over the higher of the two tops.
TEST_F(SegmentDemo, NodesLieOnTheOuterSurfaceOfFuselageAndCanopy) {
  script.Dialog("BODSEGMESH").Text(105, "20").Text(106, "4").Text(107, "0").Text(108, "100").Text(109, "140")
      .Radio(115).Ok();
  EXPECT_EQ(Run(), ObjectOutcome::Drawn);
  Save("seg", OptionSlot::Patch);
  std::vector<Patch> patches;
  ASSERT_EQ(ReadPatchFile(dir / "SEG.PCH", patches), 1);
  ASSERT_EQ(patches[0].SectionCount(), 5);
  constexpr double kTol = 0.05;  // half the Increment the sections are traced at
  for (int i = 0; i < 5; ++i) {
    const PatchSection& s = patches[0].sections[static_cast<size_t>(i)];
    const double fs = 100 + 10 * i;
    std::vector<std::vector<Point2>> own;
    for (int part = 0; part < 2; ++part) own.push_back(testing::SectionRing(set, fs, part, part, 0.1));
    double top = -1e9, partsTop = -1e9;
    for (const auto& ring : own)
      for (const Point2& q : ring) partsTop = std::max(partsTop, q.y);
    for (const Point3& p : s.points) {
      EXPECT_NEAR(p.x, fs, 1e-9);
      const testing::RingsDistance d = testing::DistanceToRings({p.y, p.z}, own, kTol);
      EXPECT_LE(d.nearest, kTol) << fs << " " << p.y << " " << p.z;
      EXPECT_FALSE(d.buried) << fs << " " << p.y << " " << p.z;
      top = std::max(top, p.z);
    }
    EXPECT_NEAR(top, partsTop, kTol) << fs;
  }
}

// CYL with its maximum buttline running from 10 at FS 0 to -15 at FS 100:
// MB passes 0 at FS 40, so a section aft of it has a negative half-width and
// fails. Four equal bands put the stations at 0, 25, 50, 75 and 100: the
// third is the first without a section.
class SegmentNarrowing : public SegmentCyl {
 protected:
  void SetUp() override {
    SegmentCyl::SetUp();
    std::string lft = test::CylLft(R, 0, 100);
    const std::string mb = "Maximum buttline\n\nSegments: 1\n\n  Fore end     0.0000,10.0000\n   Aft end     100.0000,";
    const size_t at = lft.find(mb);
    ASSERT_NE(at, std::string::npos);
    lft.replace(at + mb.size(), 7, "-15.0000");
    test::WriteAll(dir / "NARROW.LFT", lft);
    ASSERT_EQ(ReadLft(dir / "NARROW.LFT", set.parts[0], dirs), 1);
    SetSinglePart(set, 0);
    PrepareWorkArrays(set, 0);
  }
  void TearDown() override {
    SetPrinterDC(nullptr);
    SegmentCyl::TearDown();
  }
  // Four panels a side over FS 0 to 100 in four equal bands; a drawing on
  // the page reports the failure.
  void RunToTheFailure() {
    script.Dialog("BODSEGMESH").Text(105, "4").Text(106, "4").Text(107, "0").Text(108, "0").Text(109, "100")
        .Radio(115).Ok();
    if (onPage) {
      script.Message(MsgResult::Ok, "Failed in GetCSec(), FS50");
      script.Message(MsgResult::Ok, "Aborted: section calculation failure");
    }
    Run();
  }
  static int CountOf(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
};

// The drawing stops at the failing station with its message: it draws
// exactly what a mesh over the two stations before it (0 and 25) draws.
TEST_F(SegmentNarrowing, DrawingStopsAtTheFailingStation) {
  auto record = std::make_shared<DrawRecord>();
  RecordingDC page{record, {1000, 1000}};
  // Seen from aft the solid display draws fore to aft: 0, 25, then 50.
  SetViewAngles(Views::Rear);
  View().clientRect = {0, 0, 1000, 1000};
  SetViewArea({20, -20, -20, 20}, 1.0, 1);
  SetupDC(page, 1, 0);
  SetPrinterDC(&page);
  const auto lines = [&] {
    View().refitNeeded = 0;
    std::vector<std::vector<IPoint>> out;
    for (const DrawOp& op : *record)
      if (op.kind == DrawOp::Kind::Polyline || op.kind == DrawOp::Kind::Line) out.push_back(op.pts);
    record->clear();
    return out;
  };

  onPage = true;  // and kept so by every run's end
  records.option(OptionSlot::PrinterPage) = 1;
  script.Dialog("BODSEGMESH").Text(105, "4").Text(107, "0").Text(108, "0").Text(109, "25").Text(118, "25")
      .Radio(116).Ok();
  EXPECT_EQ(Run(), ObjectOutcome::Drawn);
  const auto twoStations = lines();
  ASSERT_FALSE(twoStations.empty());

  RunToTheFailure();
  EXPECT_EQ(lines(), twoStations);
}

// A save replay of the mesh that fails at its third station finishes every
// file on the two stations completed: the DXF polygon mesh and the script
// mesh count 2 rows of 9 nodes, and the patch ends on the second station.
TEST_F(SegmentNarrowing, SavesFinishOnTheStationsCompleted) {
  RunToTheFailure();

  script.Message(MsgResult::Ok, "FS50");
  Save("seg", OptionSlot::Dxf);
  const std::string dxf = fs::Resolve(dir / "SEG.DXF");
  const std::string check = std::string("/usr/bin/python3 ") + VX_SOURCE_DIR +
                            "/display/export/tests/check_dxf.py " + dxf + " mesh:2x9 > /dev/null";
  EXPECT_EQ(std::system(check.c_str()), 0) << test::ReadAll(dxf);

  script.Message(MsgResult::Ok, "FS50");
  Save("seg", OptionSlot::Script);
  const std::string scr = test::ReadAll(fs::Resolve(dir / "SEG.SCR"));
  ASSERT_EQ(scr.rfind("3DMESH\n2\n9\n", 0), 0u) << scr;
  EXPECT_EQ(CountOf(scr, "\n"), 3 + 2 * 9) << scr;

  script.Message(MsgResult::Ok, "FS50");
  Save("seg", OptionSlot::Patch);
  std::vector<Patch> patches;
  ASSERT_EQ(ReadPatchFile(dir / "SEG.PCH", patches), 1);
  ASSERT_EQ(patches.size(), 1u);
  EXPECT_EQ(patches[0].SectionCount(), 2);
  EXPECT_TRUE(test::CheckPatchFile(fs::Resolve(dir / "SEG.PCH"), patches));
  const std::string pch = test::ReadAll(fs::Resolve(dir / "SEG.PCH"));
  EXPECT_EQ(CountOf(pch, "TNODS=3"), 1) << pch;
  EXPECT_LT(pch.find("TNODS=0"), pch.find("TNODS=3"));
}

}  // namespace
}  // namespace vx
