// The prop disk around a circular body of radius 5 (axis at WL 0) at FS 50
// with radius 12: the blade runs 12 - 5 = 7 from the keel outwards, row s
// is turned s pi / sectors from the keel towards +BL, so its tip lies at
// (BL 12 sin, WL -12 cos) about the body's axis and its hub on the body.
#include "mesh/prop_disk.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

#include "display/display_list.h"
#include "formats/tests/patch_check.h"
#include "formats/tests/test_files.h"
#include "geometry/tests/section_bodies.h"
#include "mesh/commands.h"
#include "model/dataset.h"
#include "platform/tests/esc_at_pump.h"

namespace vx {
namespace {

constexpr double Body = 5.0;
constexpr double Radius = 12.0;
constexpr double Fs = 50.0;
constexpr double Pi = std::numbers::pi;
// The lens's half-thickness at mid-blade: the shoulder of the conic from
// (0, 0) to (1, 0) with corner (0.5, 0.02) and K 0.707,
// S = (1 - K)(F + E) + (2K - 1)T.
constexpr double Mid = (2 * 0.707 - 1) * 0.02;

class PropDiskTest : public test::FileTest {
 protected:
  void Load(std::vector<vx::Body> parts, int symmetricSet = 1) {
    set = testing::SetOf(std::move(parts), symmetricSet);
    records.c(ConstSlot::Increment) = 0.01;
    records.c(ConstSlot::Tolerance) = 1e-4;
    records.c(ConstSlot::RangeFore) = 0;
    records.c(ConstSlot::RangeAft) = 100;
    records.c(ConstSlot::Ccc) = 1.0;
    records.c(ConstSlot::Fs) = Fs;
    records.c(ConstSlot::PropDiskRadius) = Radius;
    records.ic(IntSlot::Count) = 6;
    records.ic(IntSlot::Panels) = 4;
  }

  int Build(PropDiskShape& disk) {
    SectionParts parts = PartsOf(set);
    return BuildPropDisk(parts, records, StoredPropDisk(records), disk);
  }

  // The command run from the menu: the dialog with every field typed, and
  // the disk drawn; `refusals` the messages that refuse it, if any do.
  void RunFromMenu(const std::string& fs, const std::string& radius, const std::string& sectors,
                   const std::string& radial, const std::vector<std::string>& refusals = {}) {
    script.Dialog("PROPDISK").Text(101, fs).Text(106, radius).Text(107, sectors).Text(108, radial).Ok();
    for (const std::string& m : refusals) script.Message(MsgResult::Ok, m);
    DisplayList list;
    RequestStations stations;
    DirSettings dirs;
    CommandContext context{records, set, list, stations, dirs};
    PropDiskCommand(context);
  }

  DataSet set;
  Records records;
};

// Every row of both faces against the closed form of a disk about (pos, 0).
void ExpectDisk(const PropDiskShape& disk, int rows, double pos) {
  ASSERT_EQ(disk.fore.size(), static_cast<size_t>(rows));
  ASSERT_EQ(disk.aft.size(), static_cast<size_t>(rows));
  const double blade = Radius - Body;
  for (int s = 0; s < rows; ++s) {
    SCOPED_TRACE(s);
    const double th = s * Pi / 6;
    for (const auto* face : {&disk.fore, &disk.aft}) {
      const std::vector<Point3>& row = (*face)[static_cast<size_t>(s)];
      ASSERT_EQ(row.size(), 5u);
      // The hub on the body, a node of its section, turning with the rows.
      EXPECT_NEAR(row.front().x, Fs, 1e-12);
      EXPECT_NEAR(std::hypot(row.front().y - pos, row.front().z), Body, 1e-3);
      const double hub = std::atan2(row.front().y - pos, -row.front().z);
      EXPECT_NEAR(std::remainder(hub - th, 2 * Pi), 0.0, Pi / 12);
      // The tip at the radius, without thickness.
      EXPECT_NEAR(row.back().x, Fs, 1e-12);
      EXPECT_NEAR(row.back().y, pos + Radius * std::sin(th), 1e-9);
      EXPECT_NEAR(row.back().z, -Radius * std::cos(th), 1e-9);
    }
    // Four panels with full cosine bunching: the middle station is half the
    // blade out, at the lens's shoulder, (2K - 1) x 0.02 of the blade thick
    // on each face.
    const Point3& f = disk.fore[static_cast<size_t>(s)][2];
    const Point3& a = disk.aft[static_cast<size_t>(s)][2];
    EXPECT_NEAR(Fs - f.x, Mid * blade, 1e-9);
    EXPECT_NEAR(a.x - Fs, Mid * blade, 1e-9);
    EXPECT_NEAR(std::hypot(f.y - pos, f.z), Body + blade / 2, 1e-9);
  }
}

TEST_F(PropDiskTest, ABodyOnThePlaneOfSymmetryGetsHalfATurn) {
  Load({testing::CircleBottom(Body)});
  PropDiskShape disk;
  ASSERT_EQ(Build(disk), 1);
  EXPECT_TRUE(disk.half);
  ExpectDisk(disk, 7, 0.0);
  // The shared counts are those of before the call.
  EXPECT_EQ(records.ic(IntSlot::Panels), 4);
  EXPECT_EQ(records.option(OptionSlot::PanelNodes), 0);
}

// Esc at a row stops the disk: nothing built, and the busy state is gone
// afterwards.
TEST_F(PropDiskTest, EscStopsTheRows) {
  Load({testing::CircleBottom(Body)});
  PropDiskShape disk;
  test::EscAtPump esc(3);
  EXPECT_EQ(Build(disk), 0);
  EXPECT_EQ(esc.pumps, 3);
  EXPECT_TRUE(disk.fore.empty() && disk.aft.empty());
  EXPECT_EQ(g_busy, 0);
  EXPECT_EQ(g_abortRequest, 0);
}

TEST_F(PropDiskTest, AnOffCentreBodyGetsAWholeTurnClosedOnItsFirstRow) {
  Load({testing::CircleBottom(Body, 20.0)});
  PropDiskShape disk;
  ASSERT_EQ(Build(disk), 1);
  EXPECT_FALSE(disk.half);
  ExpectDisk(disk, 13, 20.0);
  for (size_t k = 0; k < 5; ++k)
    for (const auto* face : {&disk.fore, &disk.aft}) {
      const Point3 &last = (*face)[12][k], &first = (*face)[0][k];
      EXPECT_EQ(last.x, first.x);
      EXPECT_EQ(last.y, first.y);
      EXPECT_EQ(last.z, first.z);
    }
}

TEST_F(PropDiskTest, TheLensIsThinAtHubAndTipAndKThickInTheMiddle) {
  EXPECT_EQ(PropDiskThickness(0.0), 0.0);
  EXPECT_EQ(PropDiskThickness(1.0), 0.0);
  EXPECT_NEAR(PropDiskThickness(0.5), Mid, 1e-12);
  EXPECT_GT(PropDiskThickness(0.25), 0.0);
  EXPECT_LT(PropDiskThickness(0.25), Mid);
  EXPECT_NEAR(PropDiskThickness(0.25), PropDiskThickness(0.75), 1e-6);
}

TEST_F(PropDiskTest, AWholeTurnOnASectionWithoutAPortListIsRefused) {
  // A single non-symmetric Strips part off the centreline: its section is
  // traced as one outline in the starboard list.
  vx::Body nacelle = testing::StripsCircle(4, Body, 20.0);
  nacelle.symmetric = false;
  Load({nacelle}, 0);
  PropDiskShape disk;
  script.Message(MsgResult::Ok, "no port side for the prop disk");
  EXPECT_EQ(Build(disk), 0);
  EXPECT_TRUE(disk.fore.empty());
}

TEST_F(PropDiskTest, PatchFilesHoldTheTwoFacesAndTheCardFormTheWake) {
  Load({testing::CircleBottom(Body)});
  PropDiskShape disk;
  ASSERT_EQ(Build(disk), 1);
  const std::vector<int> rows(7, 5);
  for (int form : {PatchForms::Namelist, PatchForms::FixedColumn}) {
    SCOPED_TRACE(form);
    const std::string path = dir / "disk.pch";
    std::FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    {
      // One pump a section of the two faces; Esc at any of them stops it.
      test::EscAtPump count(0);
      EXPECT_TRUE(WritePropDisk(f, disk, form, {10, 4}));
      EXPECT_EQ(count.pumps, 14);
    }
    std::fclose(f);
    for (const int at : {1, 7, 14}) {
      std::FILE* stopped = std::fopen((dir / "stopped.pch").c_str(), "w");
      ASSERT_NE(stopped, nullptr);
      test::EscAtPump esc(at);
      EXPECT_FALSE(WritePropDisk(stopped, disk, form, {10, 4})) << at;
      std::fclose(stopped);
    }
    const test::PatchReadBack read =
        test::ReadPatchFileAsPanelCode(path, form, {10, 4}, form == PatchForms::FixedColumn ? 2 : -1);
    ASSERT_EQ(read.error, "");
    ASSERT_EQ(read.patches.size(), 2u);
    EXPECT_EQ(read.patches[0].name, "  PROP DISK FORE FACE");
    EXPECT_EQ(read.patches[1].name, "  PROP DISK AFT FACE");
    EXPECT_EQ(read.patches[0].irev, -1);
    EXPECT_EQ(read.patches[1].irev, 0);
    for (const test::ReadBackPatch& p : read.patches) {
      EXPECT_EQ(p.idpat, 1);
      EXPECT_EQ(p.kass, 1);
      ASSERT_EQ(p.rows.size(), 7u);
      EXPECT_EQ(p.tnods, (std::vector<int>{0, 0, 0, 0, 0, 0, 3}));
      for (const auto& r : p.rows) EXPECT_EQ(r.size(), 5u);
    }
    EXPECT_NEAR(read.patches[0].rows[3][4].y, Radius, 1e-4);  // the tip of the row along +BL
    if (form == PatchForms::Namelist) {
      EXPECT_TRUE(read.wake.empty());
      continue;
    }
    ASSERT_EQ(read.wake.size(), 4u);
    EXPECT_EQ(read.wake[0], "WAKE1 1 1 0 1");
    EXPECT_EQ(read.wake[1], "WNAME PROP DISK WAKE");
    double stx = 0;
    int inmode = 0, tnods = 0, tnps = 0, tints = 0;
    double d[5];
    ASSERT_EQ(std::sscanf(read.wake[3].c_str(), "WSECT %lf %lf %lf %lf %lf %lf %d %d %d %d", &stx, &d[0], &d[1],
                          &d[2], &d[3], &d[4], &inmode, &tnods, &tnps, &tints),
              10);
    EXPECT_DOUBLE_EQ(stx, 20 * Radius);
    EXPECT_EQ(d[2], 1.0);  // SCALE
    EXPECT_EQ((std::vector<int>{inmode, tnods, tnps, tints}), (std::vector<int>{4, 3, 20, 3}));
  }
}

// The typed FS, radius and counts are stored once a disk is built from
// them; a refused request leaves the stored ones as they were: an FS off
// the body, a whole turn on a section without a port list.
TEST_F(PropDiskTest, RefusedRequestKeepsTheStoredValues) {
  Load({testing::CircleBottom(Body)});
  const auto stored = [&] {
    return std::tuple{records.c(ConstSlot::Fs), records.c(ConstSlot::PropDiskRadius), records.ic(IntSlot::Count),
                      records.ic(IntSlot::Panels)};
  };
  RunFromMenu("40", "10", "4", "3");
  const auto before = stored();
  ASSERT_EQ(before, std::tuple(40.0, 10.0, 4, 3));

  vx::Body nacelle = testing::StripsCircle(4, Body, 20.0);
  nacelle.symmetric = false;
  const struct {
    std::vector<vx::Body> parts;
    int symmetricSet;
    const char* fs;
    std::vector<std::string> messages;
  } cases[] = {
      {{testing::CircleBottom(Body)}, 1, "150", {"FS 150.0000 lies outside the body (FS 0.0000 to 100.0000)"}},
      {{nacelle}, 0, "45", {"no port side for the prop disk"}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.messages.back());
    set = testing::SetOf(k.parts, k.symmetricSet);
    RunFromMenu(k.fs, "11", "5", "2", k.messages);
    EXPECT_EQ(stored(), before);
  }
}

// The command replayed for Save output, as Action > Save output sends it.
class PropDiskSaveTest : public PropDiskTest {
 protected:
  void Save(const std::string& name, int form, bool append) {
    records.fileNames[FileSlot::Output] = name;
    records.request(RequestSlot::Save) = 1;
    records.option(OptionSlot::Patch) = form == 0 ? 0 : 1;
    records.option(OptionSlot::Dxf) = form == 0 ? 1 : 0;
    records.option(OptionSlot::Append) = append ? 1 : 0;
    g_patchForm = form == 0 ? PatchForms::Namelist : form;
    DisplayList list;
    list.replaying = 1;
    RequestStations stations;
    DirSettings dirs;
    dirs.current.output = dir.path();
    CommandContext context{records, set, list, stations, dirs};
    PropDiskCommand(context);
    g_patchForm = PatchForms::Namelist;
  }
};

TEST_F(PropDiskSaveTest, SavesAppendAfterThePatchesInTheFileAndFailuresWriteNothing) {
  Load({testing::CircleBottom(Body)});
  // A file of one patch, then the disk appended after it.
  {
    std::vector<Patch> one(1);
    one[0].name = "BODY";
    one[0].sections.resize(2);
    one[0].sections[0].points = {{0, 0, 0}, {0, 1, 0}};
    one[0].sections[1].points = {{1, 0, 0}, {1, 1, 0}};
    ASSERT_EQ(WritePatchFile(dir / "BOTH.pch", one, false, PatchForms::Namelist, 0, false, {}), 1);
  }
  Save("BOTH", PatchForms::Namelist, true);
  const std::vector<int> disk(7, 5);
  EXPECT_TRUE(test::CheckPatchFile(dir / "BOTH.pch",
                                   {{"BODY", {2, 2}}, {"  PROP DISK FORE FACE", disk}, {"  PROP DISK AFT FACE", disk}}));
  // Without the append option the file is written anew.
  Save("BOTH", PatchForms::Namelist, false);
  EXPECT_TRUE(test::CheckPatchFile(dir / "BOTH.pch", {{"  PROP DISK FORE FACE", disk}, {"  PROP DISK AFT FACE", disk}}));

  // Another format is refused before anything is computed or written.
  script.Message(MsgResult::Ok, "Prop disk may only be saved as a patch");
  Save("OTHER", 0, false);
  EXPECT_FALSE(std::filesystem::exists(dir / "OTHER.dxf"));
  EXPECT_FALSE(std::filesystem::exists(dir / "OTHER.pch"));
  // A file that cannot be made.
  script.Message(MsgResult::Ok, "Failed to open destination file");
  Save(dir / "missing/DISK", PatchForms::Namelist, false);
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

}  // namespace
}  // namespace vx
