// The wing bounded region mesh on the rectangular wing RECT (chord 20,
// semispan 100, NACA 0012): every section stands at its station and follows
// the airfoil's own formula; the spacing and match choices; the refusals;
// Save output appended to and read back; Match both's band; Use station and
// the skeleton on RECT through a cylinder body of radius 10; the starboard
// side of a fin.
#include "mesh/wing_region.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "display/display_list.h"
#include "formats/break_sections.h"
#include "formats/lft_file.h"
#include "formats/tests/cyl.h"
#include "geometry/frames.h"
#include "formats/sd_file.h"
#include "formats/tests/naca.h"
#include "formats/tests/patch_check.h"
#include "formats/tests/test_files.h"
#include "formats/text_lines.h"
#include "formats/wi_file.h"
#include "mesh/commands.h"
#include "model/request_slots.h"
#include "platform/file_faults.h"
#include "platform/files.h"
#include "platform/tests/esc_at_pump.h"
#include "wing/ribs.h"
#include "wing/tests/rect.h"

namespace vx {
namespace {

constexpr double Chord = 20, Semispan = 100;

// Half the thickness of NACA 0012 at x/c = u, in chords.
double Naca0012Half(double u) {
  return 5 * 0.12 * (0.2969 * std::sqrt(u) - 0.1260 * u - 0.3516 * u * u + 0.2843 * u * u * u - 0.1015 * u * u * u * u);
}

class WingRegion : public test::FileTest {
 protected:
  void SetUp() override {
    test::FileTest::SetUp();
    dirs.current.sd = dirs.current.wi = dirs.current.output = dir.path();
    dirs.permanent = dirs.current;
    ASSERT_GT(WriteSd(dir / "N0012.SD", test::Naca4("0012", 30), 1.0, 0.0, 0.12), 0);
    test::WriteAll(dir / "RECT.WI", test::RectWiText(Chord, Semispan));
    MissingSections missing;
    ASSERT_EQ(ReadWi(dir / "RECT.WI", set.wing, dirs, SectionStations(), missing), 2);
    set.BodyPresent = 1;
    records.option(OptionSlot::MeshDisplay) = 1;
    records.option(OptionSlot::DefaultRib) = 1;
    WriteBoundary("IN.INT", 10);
    WriteBoundary("OUT.RIB", 90);
  }
  // The wing's section at BL y written from the airfoil's formula, trailing
  // edge to trailing edge over the upper surface first.
  void WriteBoundary(const std::string& name, double y, int perSurface = 21) {
    std::string text;
    for (const Point2& p : test::Naca4("0012", perSurface))
      text += StrRow(Chord * p.x, y, Chord * p.y);
    test::WriteAll(dir / name, text);
  }
  static std::string StrRow(double x, double y, double z) {
    char row[100];
    std::snprintf(row, sizeof row, "%.6f %.6f %.6f\n", x, y, z);
    return row;
  }
  WingRegionSetup RegionSetup() const {
    WingRegionSetup s;
    s.panelsChordwise = 4;
    s.panelsSpanwise = 4;
    s.spanSpacing = 3;
    s.chordSpacing = 3;
    s.inboardName = "IN.INT";
    s.outboardName = "OUT.RIB";
    s.outputDir = dir.path();
    return s;
  }

  DataSet set;
  Records records;
  DirSettings dirs;
};

// Every section at its station, its points at the chord fractions with the
// airfoil's thickness there, ends and middle stations alike.
TEST_F(WingRegion, SectionsFollowTheAirfoilAtTheirStations) {
  Patch patch;
  ASSERT_EQ(WingRegionPatch(set.wing, records, dirs, PlatformWingPrompts(), RegionSetup(), patch), 5);
  ASSERT_EQ(patch.SectionCount(), 5);
  const double fractions[] = {1.0, 0.75, 0.5, 0.25, 0.0, 0.25, 0.5, 0.75, 1.0};
  for (int s = 0; s < 5; ++s) {
    const auto& pts = patch.sections[static_cast<std::size_t>(s)].points;
    ASSERT_EQ(pts.size(), 9u) << s;
    for (std::size_t k = 0; k < 9; ++k) {
      const double u = fractions[k];
      EXPECT_NEAR(pts[k].x, Chord * u, 1e-3) << s << ' ' << k;
      EXPECT_NEAR(pts[k].y, 10.0 + 20.0 * s, 1e-6) << s << ' ' << k;
      // Stored reversed: the lower surface first.
      const double half = Chord * Naca0012Half(u);
      EXPECT_NEAR(pts[k].z, k < 4 ? -half : (k == 4 ? 0.0 : half), 0.01) << s << ' ' << k;
    }
  }
}

TEST_F(WingRegion, SpacingChoices) {
  struct Case {
    const char* what;
    int spanSpacing, panelsSpanwise, chordSpacing, panelsChordwise;
    double step;
    std::vector<double> stations;
    int points;
    double outboard = 90;
  };
  const Case cases[] = {
      {"equal spanwise, 1 panel raised to 2", 3, 1, 3, 4, 0, {10, 50, 90}, 9},
      {"equal chordwise, 1 panel raised to 2", 3, 2, 3, 1, 0, {10, 50, 90}, 5},
      // trunc(80 / 30) + 1 = 3 stations, then equally spaced.
      {"fixed step", 4, 9, 3, 4, 30, {10, 50, 90}, 9},
      // Full cosine over 10..90 in 2 panels: the middle at 50.
      {"full cosine", 0, 2, 0, 4, 0, {10, 50, 90}, 9},
      // 9.9 / 3.3 is 2.9999999999999996: still 3 steps and 4 stations.
      {"fixed step a rounding short", 4, 9, 3, 4, 3.3, {10, 13.3, 16.6, 19.9}, 9, 19.9},
  };
  for (const Case& c : cases) {
    WriteBoundary("OUT.RIB", c.outboard);
    WingRegionSetup s = RegionSetup();
    s.spanSpacing = c.spanSpacing;
    s.panelsSpanwise = c.panelsSpanwise;
    s.chordSpacing = c.chordSpacing;
    s.panelsChordwise = c.panelsChordwise;
    s.step = c.step;
    Patch patch;
    ASSERT_EQ(WingRegionPatch(set.wing, records, dirs, PlatformWingPrompts(), s, patch),
              static_cast<int>(c.stations.size()))
        << c.what;
    for (std::size_t i = 0; i < c.stations.size(); ++i) {
      EXPECT_NEAR(patch.sections[i].points.front().y, c.stations[i], 1e-6) << c.what;
      EXPECT_EQ(patch.sections[i].PointCount(), c.points) << c.what;
    }
  }
}

// Matched to a boundary, every section takes that boundary's point count;
// a boundary of one FS has no chord to divide and still meshes.
TEST_F(WingRegion, MatchedToABoundary) {
  WingRegionSetup s = RegionSetup();
  s.chordSpacing = MatchedSpacing;
  s.matchInboard = true;
  WriteBoundary("IN.INT", 10, 16);
  Patch patch;
  ASSERT_EQ(WingRegionPatch(set.wing, records, dirs, PlatformWingPrompts(), s, patch), 5);
  for (const PatchSection& section : patch.sections) EXPECT_EQ(section.PointCount(), 31);
  // The middle sections sit at the inboard boundary's own chord fractions.
  const std::vector<Point2> own = test::Naca4("0012", 16);
  for (std::size_t k = 0; k < own.size(); ++k)
    EXPECT_NEAR(patch.sections[2].points[own.size() - 1 - k].x, Chord * own[k].x, 1e-3) << k;

  std::string flat;
  for (int i = 0; i < 7; ++i) flat += StrRow(5.0, 90.0, 3.0 - i);
  test::WriteAll(dir / "FLAT.RIB", flat);
  s.matchInboard = false;
  s.matchOutboard = true;
  s.outboardName = "FLAT.RIB";
  script.Message(MsgResult::Ok, "Error in WRegion(): sublen[n] = 0.0");
  EXPECT_EQ(WingRegionPatch(set.wing, records, dirs, PlatformWingPrompts(), s, patch), 5);
}

// A station at a break takes that break's own section, where it stands:
// the tip (BL 100) between boundaries at BL 10 and 190.
TEST_F(WingRegion, StationAtABreakIsThatBreak) {
  WriteBoundary("OUT.RIB", 190);
  WingRegionSetup s = RegionSetup();
  s.panelsSpanwise = 2;
  Patch patch;
  ASSERT_EQ(WingRegionPatch(set.wing, records, dirs, PlatformWingPrompts(), s, patch), 3);
  ASSERT_EQ(patch.SectionCount(), 3);
  for (const Point3& p : patch.sections[1].points) EXPECT_NEAR(p.y, 100.0, 1e-6);
  EXPECT_NEAR(patch.sections[1].points[4].x, 0.0, 1e-6);
  EXPECT_NEAR(patch.sections[1].points[0].x, Chord, 1e-6);
}

// A station where the wing has no section is left out, the others stay at
// their stations: the demo wing's curved panel (BL 40 to 100) with its
// section files gone has no rib at BL 60 or 85.
TEST_F(WingRegion, StationWithoutASectionIsLeftOut) {
  const std::string demo = std::string(VX_SOURCE_DIR) + "/fixtures/pod_demo/";
  for (const char* f : {"DEMO.WI", "DEMO___1.CWP", "NACA2412.SD", "NACA2410.SD", "NACA0009.SD"})
    std::filesystem::copy_file(demo + f, dir / f);
  MissingSections missing;
  ASSERT_EQ(ReadWi(dir / "DEMO.WI", set.wing, dirs, SectionStations(), missing), 4);
  std::vector<Point3> in, out;
  ASSERT_GT(WingSectionAtSpan(set.wing, dirs, PlatformWingPrompts(), 10, in), 0);
  ASSERT_GT(WingSectionAtSpan(set.wing, dirs, PlatformWingPrompts(), 110, out), 0);
  for (auto [name, points] : {std::pair{"IN.INT", &in}, std::pair{"OUT.RIB", &out}}) {
    std::string text;
    for (const Point3& p : *points) text += StrRow(p.x, p.y, p.z);
    test::WriteAll(dir / name, text);
  }
  for (const char* f : {"NACA2412.SD", "NACA2410.SD", "NACA0009.SD"}) std::filesystem::remove(dir / f);
  Patch patch;
  for (int i = 0; i < 2; ++i) script.Message(MsgResult::Ok, dir / "NACA2412.SD" + std::string(" not found"));
  ASSERT_EQ(WingRegionPatch(set.wing, records, dirs, PlatformWingPrompts(), RegionSetup(), patch), 5);
  ASSERT_EQ(patch.SectionCount(), 3);
  // The demo's ribs lean with its dihedral: their BL varies by up to 0.6.
  const double kept[] = {10, 35, 110};
  for (int i = 0; i < 3; ++i)
    for (const Point3& p : patch.sections[i].points) EXPECT_NEAR(p.y, kept[i], 1.0) << i;
}

TEST_F(WingRegion, Refusals) {
  Patch patch;
  WingRegionSetup s = RegionSetup();
  s.outboardName.clear();
  script.Message(MsgResult::Ok, "Error: boundary unspecified");
  EXPECT_EQ(WingRegionPatch(set.wing, records, dirs, PlatformWingPrompts(), s, patch), 0);
  s = RegionSetup();
  s.inboardName = "NONE.INT";
  script.Message(MsgResult::Ok, "Unable to open " + dir / "NONE.INT");
  EXPECT_EQ(WingRegionPatch(set.wing, records, dirs, PlatformWingPrompts(), s, patch), 0);
  test::WriteAll(dir / "CUT.INT", "1 10 0\n2 10\n");
  s.inboardName = "CUT.INT";
  script.Message(MsgResult::Ok, "Fault in " + dir / "CUT.INT");
  EXPECT_EQ(WingRegionPatch(set.wing, records, dirs, PlatformWingPrompts(), s, patch), 0);
}

// Save output: two runs with the append option keep both meshes, in either
// patch form and as DXF; a script mesh is a .SCR file; a file that cannot
// be made is said so.
TEST_F(WingRegion, SavedAndAppended) {
  DisplayList list;
  RequestStations stations;
  CommandContext context{records, set, list, stations, dirs};
  context.label = "panel";
  auto save = [&](const std::string& name, int formatOption, bool append) {
    records.fileNames[FileSlot::Output] = name;
    records.request(RequestSlot::Save) = 1;
    records.option(OptionSlot::Patch) = formatOption == OptionSlot::Patch ? 1 : 0;
    records.option(OptionSlot::Dxf) = formatOption == OptionSlot::Dxf ? 1 : 0;
    records.option(OptionSlot::Script) = formatOption == OptionSlot::Script ? 1 : 0;
    records.option(OptionSlot::Append) = append ? 1 : 0;
    return WRegion(context, PlatformWingPrompts(), RegionSetup());
  };
  for (int form : {PatchForms::Namelist, PatchForms::FixedColumn}) {
    g_patchForm = form;
    ASSERT_EQ(save("TWO", OptionSlot::Patch, false), 1);
    ASSERT_EQ(save("TWO", OptionSlot::Patch, true), 1);
    EXPECT_TRUE(test::CheckPatchFile(dir / "TWO.PCH", {{"PANEL", {9, 9, 9, 9, 9}}, {"PANEL", {9, 9, 9, 9, 9}}}, form,
                                     {10, 4}))
        << form;
    const test::PatchReadBack back = test::ReadPatchFileAsPanelCode(dir / "TWO.PCH", form, {10, 4});
    ASSERT_EQ(back.patches.size(), 2u);
    EXPECT_EQ(back.patches[0].idpat, 1);
    // The trailing edge is closed in the patch form.
    EXPECT_EQ(back.patches[0].rows[0].front().x, back.patches[0].rows[0].back().x);
  }
  g_patchForm = PatchForms::Namelist;

  ASSERT_EQ(save("TWO", OptionSlot::Dxf, false), 1);
  ASSERT_EQ(save("TWO", OptionSlot::Dxf, true), 1);
  const std::string check = std::string("/usr/bin/python3 ") + VX_SOURCE_DIR +
                            "/display/export/tests/check_dxf.py " + fs::Resolve(dir / "TWO.DXF") +
                            " mesh:5x9 mesh:5x9 > /dev/null";
  EXPECT_EQ(std::system(check.c_str()), 0) << test::ReadAll(fs::Resolve(dir / "TWO.DXF"));

  ASSERT_EQ(save("MESH", OptionSlot::Script, false), 1);
  EXPECT_EQ(test::ReadAll(dir / "MESH.SCR").rfind("3DMESH\n5\n9\n", 0), 0u);

  script.Message(MsgResult::Ok, "Failed to open destination file");
  EXPECT_EQ(save(dir / "none/TWO", OptionSlot::Patch, false), 0);
}

// Esc at a station stops the mesh: nothing is said or written, and the busy
// state is gone afterwards.
TEST_F(WingRegion, EscStopsTheStationsWithNothingWritten) {
  DisplayList list;
  RequestStations stations;
  CommandContext context{records, set, list, stations, dirs};
  records.fileNames[FileSlot::Output] = "ESC";
  records.request(RequestSlot::Save) = 1;
  records.option(OptionSlot::Patch) = 1;
  test::EscAtPump esc(3);
  EXPECT_EQ(WRegion(context, PlatformWingPrompts(), RegionSetup()), 0);
  EXPECT_EQ(esc.pumps, 3);
  EXPECT_FALSE(fs::Exists(dir / "ESC.PCH"));
  EXPECT_EQ(g_busy, 0);
  EXPECT_EQ(g_abortRequest, 0);
}

// The dialog shows a boundary chosen outside the output directory by its
// file name only; OK with the field unchanged keeps the whole path, so the
// next run still finds the file.
TEST_F(WingRegion, UnchangedEdgeFieldKeepsItsPath) {
  std::filesystem::create_directory(dir / "elsewhere");
  WriteBoundary("elsewhere/ROOT.INT", 10);
  DisplayList list;
  RequestStations stations;
  CommandContext context{records, set, list, stations, dirs};
  records.ic(IntSlot::StationCount) = 5;
  auto run = [&](DialogAnswer& answer) {
    answer.Radio(117).Radio(122).Ok();
    records.fileNames[FileSlot::Output] = "KEPT";
    records.request(RequestSlot::Save) = 1;
    records.option(OptionSlot::Patch) = 1;
    WingRegionCommand(context);
  };
  run(script.Dialog("WBOUMESH").Text(101, "4").Text(103, "4").Text(106, dir / "elsewhere/ROOT.INT").Text(109, "OUT.RIB"));
  EXPECT_TRUE(test::CheckPatchFile(dir / "KEPT.PCH", {{"WING PANEL", {9, 9, 9, 9, 9}}}));
  std::filesystem::remove(dir / "KEPT.PCH");
  run(script.Dialog("WBOUMESH").ExpectText(106, "ROOT.INT").ExpectText(109, "OUT.RIB"));
  EXPECT_TRUE(test::CheckPatchFile(dir / "KEPT.PCH", {{"WING PANEL", {9, 9, 9, 9, 9}}}));
  EXPECT_TRUE(script.Messages().empty());
}

// A panel count below 1 is refused with the field and the text typed
// named; the dialog stays open, and Cancel keeps every setting.
TEST_F(WingRegion, PanelCountsBelowOneAreRefused) {
  DisplayList list;
  RequestStations stations;
  CommandContext context{records, set, list, stations, dirs};
  script.Dialog("WBOUMESH").Text(101, "6").Text(103, "5").Text(106, "IN.INT").Text(109, "OUT.RIB").Ok();
  WingRegionCommand(context);
  const int objects = list.count;
  const struct {
    int id;
    const char* typed;
    const char* message;
  } cases[] = {
      {101, "0", "Panels chordwise: \"0\" is outside 1 to 100000"},
      {101, "-8", "Panels chordwise: \"-8\" is outside 1 to 100000"},
      {103, "0", "Panels spanwise: \"0\" is outside 1 to 100000"},
      {103, "-4", "Panels spanwise: \"-4\" is outside 1 to 100000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    script.Dialog("WBOUMESH").Radio(117).Text(c.id, c.typed).Ok().Cancel();
    script.Message(MsgResult::Ok, c.message);
    WingRegionCommand(context);
    EXPECT_EQ(list.count, objects);
  }
  script.Dialog("WBOUMESH").ExpectText(101, "6").ExpectText(103, "5").Cancel();
  WingRegionCommand(context);
}

// A request refused while the mesh is made leaves the stored boundaries,
// counts and order options as they were, and records nothing.
TEST_F(WingRegion, RefusedRequestKeepsTheStoredValues) {
  DisplayList list;
  RequestStations stations;
  CommandContext context{records, set, list, stations, dirs};
  records.request(RequestSlot::Screen) = 1;
  test::WriteAll(dir / "CUT.INT", "1 10 0\n2 10\n");
  const auto stored = [&] {
    return std::tuple{records.fileNames[InboardEdgeSlot], records.fileNames[OutboardEdgeSlot],
                      records.ic(IntSlot::Count),         records.ic(IntSlot::Rows),
                      records.option(RibOption::Reverse), records.option(RibOption::Descending)};
  };
  script.Dialog("WBOUMESH").Text(101, "4").Text(103, "4").Text(106, "IN.INT").Text(109, "OUT.RIB").Radio(117).Ok();
  WingRegionCommand(context);
  ASSERT_EQ(list.count, 1);
  const auto before = stored();
  ASSERT_EQ(before, std::tuple(std::string("IN.INT"), std::string("OUT.RIB"), 4, 4, 0, 0));

  const struct {
    const char* inboard;
    const char* outboard;
    std::string message;
  } cases[] = {
      {"NONE.INT", "OUT.RIB", "Unable to open " + dir / "NONE.INT"},
      {"CUT.INT", "OUT.RIB", "Fault in " + dir / "CUT.INT"},
      {"IN.INT", "", "Error: boundary unspecified"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.message);
    script.Dialog("WBOUMESH")
        .Text(101, "6").Text(103, "3").Text(106, k.inboard).Text(109, k.outboard)
        .Check(110, true).Check(111, true).Ok();
    script.Message(MsgResult::Ok, k.message);
    WingRegionCommand(context);
    EXPECT_EQ(list.count, 1);
    EXPECT_EQ(stored(), before);
  }
}

// The first surface's fractions walk from the leading edge back to the
// first point, or (port side of a vertical panel) from the first point
// forward. Boundary FS 10 6 2 0 2 6 10: distances 4, 4, 2.
TEST(WingRegionFractions, WalkDirection) {
  std::vector<Point3> b;
  for (double x : {10.0, 6.0, 2.0, 0.0, 2.0, 6.0, 10.0}) b.push_back({x, 50.0, 0.0});
  struct Case {
    bool forward;
    std::vector<double> first;
  };
  for (const Case& c : {Case{false, {0.0, 0.2, 0.6, 1.0}}, Case{true, {0.0, 0.4, 0.8, 1.0}}}) {
    std::vector<double> first, second;
    MatchedFractions(b, first, second, c.forward);
    ASSERT_EQ(first.size(), c.first.size());
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_NEAR(first[i], c.first[i], 1e-12) << c.forward << i;
    EXPECT_TRUE(second.empty());
  }
}

// Match both: the matched boundary gives the fractions, the other end keeps
// its own points in a two-section band joined to the patch's new end, both
// brought to one count; the patch gives up that end's station.
TEST_F(WingRegion, MatchBothBandsTheAdjustedEnd) {
  WriteBoundary("IN.INT", 10, 16);   // 31 points
  WriteBoundary("OUT.RIB", 90, 21);  // 41 points
  struct Case {
    bool matchInboard;  // adjusts the outboard end
    std::vector<double> stations;
    double bandBoundary, bandSection;
    int boundaryPoints, points;
  };
  const Case cases[] = {{true, {10, 30, 50, 70}, 90, 70, 41, 31}, {false, {30, 50, 70, 90}, 10, 30, 31, 41}};
  for (const Case& c : cases) {
    WingRegionSetup s = RegionSetup();
    s.chordSpacing = MatchedSpacing;
    s.matchBoth = true;
    s.matchInboard = c.matchInboard;
    s.matchOutboard = !c.matchInboard;
    Patch patch, band;
    ASSERT_EQ(WingRegionPatch(set.wing, records, dirs, PlatformWingPrompts(), s, patch, &band), 5);
    ASSERT_EQ(patch.SectionCount(), 4);
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(patch.sections[i].points.front().y, c.stations[i], 1e-6) << c.matchInboard;
      EXPECT_EQ(patch.sections[i].PointCount(), c.points) << c.matchInboard;
    }
    ASSERT_EQ(band.SectionCount(), 2);
    EXPECT_EQ(band.name, "COUNT ADJUSTMENT");
    // In span order: the boundary first at the inboard end.
    const PatchSection& own = band.sections[c.matchInboard ? 1 : 0];
    const PatchSection& cut = band.sections[c.matchInboard ? 0 : 1];
    EXPECT_EQ(own.PointCount(), cut.PointCount());
    EXPECT_GE(own.PointCount(), c.boundaryPoints);
    for (const Point3& p : own.points) EXPECT_NEAR(p.y, c.bandBoundary, 1e-6);
    for (const Point3& p : cut.points) EXPECT_NEAR(p.y, c.bandSection, 1e-6);
    // The boundary keeps its own points, each at least once, in order.
    const std::vector<Point2> naca = test::Naca4("0012", c.matchInboard ? 21 : 16);
    std::size_t k = 0;
    for (const Point3& p : own.points) {
      // Stored reversed: the last of the file's points first.
      const Point2& want = naca[naca.size() - 1 - k];
      if (std::fabs(p.x - Chord * want.x) > 1e-4 || std::fabs(p.z - Chord * want.y) > 1e-4) {
        ++k;
        ASSERT_LT(k, naca.size());
        EXPECT_NEAR(p.x, Chord * naca[naca.size() - 1 - k].x, 1e-4);
        EXPECT_NEAR(p.z, Chord * naca[naca.size() - 1 - k].y, 1e-4);
      }
    }
    EXPECT_EQ(k, naca.size() - 1);
  }
}

// With a body: the root is where the wing meets it, the outboard end the
// wing at the station, or the last break's own section at or beyond it.
class WingRegionOnBody : public WingRegion {
 protected:
  void SetUp() override {
    WingRegion::SetUp();
    test::WriteAll(dir / "CYL.LFT", test::CylLft(10, -20, 120));
    ASSERT_EQ(ReadLft(dir / "CYL.LFT", set.parts[0], dirs), 1);
    set.BodyCount = 1;
    SetSinglePart(set, 0);
    PrepareWorkArrays(set, 0);
    set.SymmetricSet = 1;
    records.c(ConstSlot::RangeFore) = -20;
    records.c(ConstSlot::RangeAft) = 120;
    records.c(ConstSlot::Increment) = 1;
  }
  int Save(const std::string& name, WingRegionSetup s, bool skeleton = false) {
    records.fileNames[FileSlot::Output] = name;
    records.request(RequestSlot::Save) = 1;
    records.option(OptionSlot::Patch) = 1;
    records.option(OptionSlot::Skeleton) = skeleton ? 1 : 0;
    CommandContext context{records, set, list, stations, dirs};
    context.label = "panel";
    return WRegion(context, PlatformWingPrompts(), s);
  }
  DisplayList list;
  RequestStations stations;
};

TEST_F(WingRegionOnBody, StationBoundaryIsTheLastBreakAtOrBeyondIt) {
  const WingBreak& last = set.wing.breaks.back();
  for (double station : {100.0, 120.0}) {
    std::vector<Point3> out;
    ASSERT_TRUE(StationBoundary(set.wing, dirs, PlatformWingPrompts(), station, out));
    ASSERT_EQ(out.size(), last.points.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
      EXPECT_EQ(out[i].x, last.points[i].x);
      EXPECT_EQ(out[i].y, last.points[i].y);
      EXPECT_EQ(out[i].z, last.points[i].z);
    }
  }
  std::vector<Point3> out;
  ASSERT_TRUE(StationBoundary(set.wing, dirs, PlatformWingPrompts(), 50.0, out));
  ASSERT_EQ(out.size(), static_cast<std::size_t>(BreakPointCount));
  for (const Point3& p : out) EXPECT_NEAR(p.y, 50.0, 1e-9);
}

// Use station meshes from the cylinder (BL 10 at WL 0) to the station; a
// station beyond the tip ends at the tip. The temporary boundaries are
// working files of their own: the user's ROOT.TMP and tip.tmp stay as they
// were.
TEST_F(WingRegionOnBody, UseStationMeshesFromTheBody) {
  WingRegionSetup s = RegionSetup();
  s.useStation = true;
  s.inboardName = s.outboardName = "";
  DataSet none;
  {
    CommandContext context{records, none, list, stations, dirs};
    script.Message(MsgResult::Ok, "No body data");
    EXPECT_EQ(WRegion(context, PlatformWingPrompts(), s), 0);
  }
  struct Case {
    double station, end;
  };
  const std::string users = "1 2 3\n\n";
  test::WriteAll(dir / "ROOT.TMP", users);
  test::WriteAll(dir / "tip.tmp", users);
  for (const Case& c : {Case{50, 50}, Case{120, 100}}) {
    s.station = c.station;
    ASSERT_EQ(Save("USE", s), 1) << c.station;
    ASSERT_TRUE(test::CheckPatchFile(dir / "USE.PCH", {{"PANEL", {9, 9, 9, 9, 9}}})) << c.station;
    const test::PatchReadBack back = test::ReadPatchFileAsPanelCode(dir / "USE.PCH");
    const auto& rows = back.patches.at(0).rows;
    // The root's largest BL is 10 at the leading edge, on the cylinder.
    EXPECT_NEAR(rows.front()[4].y, 10.0, 0.01) << c.station;
    for (const Point3& p : rows.back()) EXPECT_NEAR(p.y, c.end, 1e-3) << c.station;
    EXPECT_EQ(test::ReadAll(dir / "ROOT.TMP"), users);
    EXPECT_EQ(test::ReadAll(dir / "tip.tmp"), users);
  }
}

// The skeleton: the skeleton wing patch with the body root, then the
// outboard end as a bare section (TNODS 3, TNPS the station count, TINTS
// the spanwise spacing) in the same file. Read back as the panel code would:
// the patch group as written, the bare section under a patch record of its
// own.
TEST_F(WingRegionOnBody, SkeletonWithItsBareOutboardSection) {
  for (int form : {PatchForms::Namelist, PatchForms::FixedColumn}) {
    g_patchForm = form;
    ASSERT_EQ(Save("SKEL", RegionSetup(), true), 1) << form;
    const std::string text = test::ReadAll(fs::Resolve(dir / "SKEL.PCH"));
    const std::string tipEnd = form == PatchForms::Namelist ? "TINTS= 3, &END\n" : "TIP\n  0 1    3    3    3\n";
    const std::size_t cut = text.find(tipEnd);
    ASSERT_NE(cut, std::string::npos) << text;
    test::WriteAll(dir / "GROUP.PCH", text.substr(0, cut + tipEnd.size()));
    // The card form's name field keeps the blanks before the name.
    const std::string tip = form == PatchForms::Namelist ? "TIP" : "  TIP";
    EXPECT_TRUE(test::CheckPatchFile(dir / "GROUP.PCH", {{"PANEL", {59, 59}}, {tip, {}}}, form, {10, 4})) << form;
    std::string head = form == PatchForms::Namelist
                           ? " &PATCH1  IREV=0, IDPAT=1, MAKE=1, KCOMP=1, KASS=1, IPATSYM=0, IPATCOP=0, &END\nEND\n"
                           : "  0 1    1    1    1  END\n";
    test::WriteAll(dir / "BARE.PCH", head + text.substr(cut + tipEnd.size()));
    const test::PatchReadBack back = test::ReadPatchFileAsPanelCode(dir / "BARE.PCH", form, {10, 4});
    ASSERT_TRUE(back.error.empty()) << back.error << text.substr(cut);
    ASSERT_EQ(back.patches.size(), 1u);
    EXPECT_EQ(back.patches[0].tnods, std::vector<int>{3});
    EXPECT_EQ(back.patches[0].tnps, std::vector<int>{5});
    // TINTS: equal spacing (3); the namelist reader takes it as written.
    EXPECT_EQ(back.patches[0].tints, std::vector<int>{3});
    ASSERT_EQ(back.patches[0].rows.size(), 1u);
    ASSERT_EQ(back.patches[0].rows[0].size(), 9u);
    for (const Point3& p : back.patches[0].rows[0]) EXPECT_NEAR(p.y, 90.0, 1e-3);
  }
  g_patchForm = PatchForms::Namelist;
  EXPECT_FALSE(std::filesystem::exists(dir / "root.tmp"));
}

// A root section that cannot be written ends the skeleton with the cause
// said: no older root is taken for it, and the old file stays.
TEST_F(WingRegionOnBody, SkeletonWhoseRootCannotBeWrittenKeepsTheOldFile) {
  test::WriteAll(dir / "SKEL.PCH", "old\n");
  fs::faults::FailWrite(1);
  script.Message(MsgResult::Ok, "Unable to write ");
  script.Message(MsgResult::Ok, "Skeleton patch not saved: its root section could not be written");
  EXPECT_EQ(Save("SKEL", RegionSetup(), true), 0);
  fs::faults::Disarm();
  EXPECT_EQ(test::ReadAll(dir / "SKEL.PCH"), "old\n");
}

// Without a body the skeleton has no root: said so, and no file is made.
TEST_F(WingRegion, SkeletonWithoutABodyWritesNothing) {
  DisplayList list;
  RequestStations stations;
  CommandContext context{records, set, list, stations, dirs};
  records.fileNames[FileSlot::Output] = "NOSKEL";
  records.request(RequestSlot::Save) = 1;
  records.option(OptionSlot::Patch) = 1;
  records.option(OptionSlot::Skeleton) = 1;
  script.Message(MsgResult::Ok, "Can't find ");
  EXPECT_EQ(WRegion(context, PlatformWingPrompts(), RegionSetup()), 0);
  EXPECT_FALSE(std::filesystem::exists(dir / "NOSKEL.PCH"));
  EXPECT_FALSE(std::filesystem::exists(dir / "root.tmp"));
}

// A fin: the starboard side keeps one surface of every section, the half
// the first section's quarter and three-quarter BLs point to.
TEST_F(WingRegion, StarboardSideOfAFinKeepsOneSurface) {
  std::string fin = test::RectWiText(Chord, Semispan);
  fin.replace(fin.find("Axis: 0.0000,100.0000,0.0000"), 28, "Axis: 0.0000,0.0000,100.0000");
  for (size_t at; (at = fin.find("Cant: 0.0000")) != std::string::npos;) fin.replace(at, 12, "Cant: 90.000");
  fin.replace(fin.find("Panel rib angles: 0.0000,999.0000,0.0000"), 40, "Panel rib angles: 90.0000,90.0000,999.0000");
  test::WriteAll(dir / "FIN.WI", fin);
  MissingSections missing;
  ASSERT_EQ(ReadWi(dir / "FIN.WI", set.wing, dirs, SectionStations(), missing), 2);
  ASSERT_EQ(set.wing.spanAxis, 1);
  // The fin's sections at WL 10 and 90: thickness along BL.
  for (auto [name, wl] : {std::pair{"IN.INT", 10.0}, std::pair{"OUT.RIB", 90.0}}) {
    std::string text;
    for (const Point2& p : test::Naca4("0012", 21)) text += StrRow(Chord * p.x, -Chord * p.y, wl);
    test::WriteAll(dir / name, text);
  }
  WingRegionSetup s = RegionSetup();
  Patch whole, side;
  ASSERT_EQ(WingRegionPatch(set.wing, records, dirs, PlatformWingPrompts(), s, whole), 5);
  s.starboard = true;
  ASSERT_EQ(WingRegionPatch(set.wing, records, dirs, PlatformWingPrompts(), s, side), 5);
  ASSERT_EQ(side.SectionCount(), 5);
  // Stored reversed, the file's second surface (BL > 0) comes first: the BL
  // at a quarter is above that at three quarters, so the second half stays.
  for (int i = 0; i < 5; ++i) {
    ASSERT_EQ(side.sections[i].PointCount(), 5);
    for (int k = 0; k < 5; ++k) {
      const Point3& p = side.sections[i].points[k];
      EXPECT_EQ(p.x, whole.sections[i].points[4 + k].x);
      EXPECT_LE(p.y, 1e-9);
      EXPECT_NEAR(p.z, 10.0 + 20.0 * i, 1e-6);
    }
  }
}

// The command records what it meshed with: Match both ([104]) and its
// dialog's labels, the starboard box ([20]), Use station ([95]) and its
// station (Constants [66]).
TEST_F(WingRegionOnBody, CommandRecordsItsChoices) {
  records.ic(IntSlot::StationCount) = 5;
  WriteBoundary("IN.INT", 10, 16);
  script.Dialog("WBOUMESH")
      .Text(101, "4").Text(103, "4").Text(106, "IN.INT").Text(109, "OUT.RIB")
      .ExpectText(151, "100.0000")
      .Check(126, true)
      .Radio(117)
      .Ok();
  records.request(RequestSlot::Screen) = 1;
  CommandContext context{records, set, list, stations, dirs};
  WingRegionCommand(context);
  EXPECT_EQ(records.option(OptionSlot::MatchBoth), 1);
  EXPECT_EQ(records.option(OptionSlot::MatchLower), 1);
  EXPECT_EQ(records.option(OptionSlot::StabilizerDefaults), 0);
  EXPECT_TRUE(script.Messages().empty());
  ASSERT_EQ(list.count, 1);

  // Shown again, the match boxes name the end they adjust.
  script.Dialog("WBOUMESH")
      .ExpectText(123, "Adjust outboard")
      .ExpectText(124, "Adjust inboard")
      .Check(125, true)
      .Text(151, "60")
      .Ok();
  WingRegionCommand(context);
  EXPECT_EQ(records.option(OptionSlot::StabilizerDefaults), 1);
  EXPECT_EQ(records.option(OptionSlot::MatchBoth), 0);
  EXPECT_EQ(records.c(ConstSlot::RegionA), 60.0);
  EXPECT_TRUE(records.fileNames[InboardEdgeSlot].empty());
  EXPECT_TRUE(script.Messages().empty());
  ASSERT_EQ(list.count, 2);
}

}  // namespace
}  // namespace vx
