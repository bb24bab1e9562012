// The wing bounded region mesh on the rectangular wing RECT (chord 20,
// semispan 100, NACA 0012): every section stands at its station and follows
// the airfoil's own formula; the spacing and match choices; the refusals;
// Save output appended to and read back.
#include "mesh/wing_region.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "display/display_list.h"
#include "formats/break_sections.h"
#include "formats/sd_file.h"
#include "formats/tests/naca.h"
#include "formats/tests/patch_check.h"
#include "formats/tests/test_files.h"
#include "formats/wi_file.h"
#include "mesh/commands.h"
#include "platform/files.h"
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
    records.option(11) = 1;
    records.option(64) = 1;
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
  WingRegionSetup Setup() const {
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
  ASSERT_EQ(WingRegionPatch(set.wing, records, dirs, Setup(), patch), 5);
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
  };
  const Case cases[] = {
      {"equal spanwise, 1 panel raised to 2", 3, 1, 3, 4, 0, {10, 50, 90}, 9},
      {"equal chordwise, 1 panel raised to 2", 3, 2, 3, 1, 0, {10, 50, 90}, 5},
      // trunc(80 / 30) + 1 = 3 stations, then equally spaced.
      {"fixed step", 4, 9, 3, 4, 30, {10, 50, 90}, 9},
      // Full cosine over 10..90 in 2 panels: the middle at 50.
      {"full cosine", 0, 2, 0, 4, 0, {10, 50, 90}, 9},
  };
  for (const Case& c : cases) {
    WingRegionSetup s = Setup();
    s.spanSpacing = c.spanSpacing;
    s.panelsSpanwise = c.panelsSpanwise;
    s.chordSpacing = c.chordSpacing;
    s.panelsChordwise = c.panelsChordwise;
    s.step = c.step;
    Patch patch;
    ASSERT_EQ(WingRegionPatch(set.wing, records, dirs, s, patch), static_cast<int>(c.stations.size())) << c.what;
    for (std::size_t i = 0; i < c.stations.size(); ++i) {
      EXPECT_NEAR(patch.sections[i].points.front().y, c.stations[i], 1e-6) << c.what;
      EXPECT_EQ(patch.sections[i].PointCount(), c.points) << c.what;
    }
  }
}

// Matched to a boundary, every section takes that boundary's point count;
// a boundary of one FS has no chord to divide and still meshes.
TEST_F(WingRegion, MatchedToABoundary) {
  WingRegionSetup s = Setup();
  s.chordSpacing = MatchedSpacing;
  s.matchInboard = true;
  WriteBoundary("IN.INT", 10, 16);
  Patch patch;
  ASSERT_EQ(WingRegionPatch(set.wing, records, dirs, s, patch), 5);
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
  EXPECT_EQ(WingRegionPatch(set.wing, records, dirs, s, patch), 5);
}

TEST_F(WingRegion, Refusals) {
  Patch patch;
  WingRegionSetup s = Setup();
  s.outboardName.clear();
  script.Message(MsgResult::Ok, "Error: boundary unspecified");
  EXPECT_EQ(WingRegionPatch(set.wing, records, dirs, s, patch), 0);
  s = Setup();
  s.inboardName = "NONE.INT";
  script.Message(MsgResult::Ok, "Unable to open " + fs::UpperName(dir / "NONE.INT"));
  EXPECT_EQ(WingRegionPatch(set.wing, records, dirs, s, patch), 0);
  test::WriteAll(dir / "CUT.INT", "1 10 0\n2 10\n");
  s.inboardName = "CUT.INT";
  script.Message(MsgResult::Ok, "Fault in " + fs::UpperName(dir / "CUT.INT"));
  EXPECT_EQ(WingRegionPatch(set.wing, records, dirs, s, patch), 0);
}

// Save output: two runs with the append option keep both meshes, in either
// patch form and as DXF; a file that cannot be made is said so.
TEST_F(WingRegion, SavedAndAppended) {
  DisplayList list;
  RequestStations stations;
  CommandContext context{records, set, list, stations, dirs};
  context.label = "panel";
  auto save = [&](const std::string& name, int formatOption, bool append) {
    records.fileNames[1] = name;
    records.request(RequestSlot::Save) = 1;
    records.option(OptionSlot::Patch) = formatOption == OptionSlot::Patch ? 1 : 0;
    records.option(OptionSlot::Dxf) = formatOption == OptionSlot::Dxf ? 1 : 0;
    records.option(OptionSlot::Append) = append ? 1 : 0;
    return WRegion(context, Setup());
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

  script.Message(MsgResult::Ok, "Failed to open destination file");
  EXPECT_EQ(save(dir / "none/TWO", OptionSlot::Patch, false), 0);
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
  records.ic(11) = 5;
  auto run = [&](DialogAnswer& answer) {
    answer.Radio(117).Radio(122).Ok();
    records.fileNames[1] = "KEPT";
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

}  // namespace
}  // namespace vx
