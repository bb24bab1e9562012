// Straight grids between two point lines: grid point (j, i) lies on the
// segment from line 1's point i to line 2's at the law's fraction t_j,
// j / N for equal intervals.
#include "mesh/line_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "display/display_list.h"
#include "formats/tests/patch_check.h"
#include "formats/tests/test_files.h"
#include "mesh/commands.h"
#include "model/dataset.h"
#include "platform/strformat.h"

namespace vx {
namespace {

// n points of a helix-like line, so that no two segments are parallel.
std::vector<Point3> Line(int n, double x0, double z0) {
  std::vector<Point3> pts;
  for (int i = 0; i < n; ++i) pts.push_back({x0 + i, std::sin(0.3 * i), z0 + 0.1 * i * i});
  return pts;
}

class LineGridTest : public test::FileTest {
 protected:
  void Write(const std::string& name, const std::vector<Point3>& pts) {
    std::string text;
    for (const Point3& p : pts) text += StrFormat("%16.10f%16.10f%16.10f\n", p.x, p.y, p.z);
    test::WriteAll(dir / name, text);
  }
};

TEST_F(LineGridTest, GridPointsLieOnThePairedSegmentsAtTheLawsFractions) {
  const std::vector<Point3> a = Line(12, 0, 0), b = Line(9, 2, 5);
  const std::vector<double> t = LineGridFractions(4, LineGridSpacing::Equal, 1.0);
  ASSERT_EQ(t, (std::vector<double>{0, 0.25, 0.5, 0.75, 1}));
  const Patch grid = LineGrid(a, b, t);
  ASSERT_EQ(grid.SectionCount(), 5);
  for (int j = 0; j < 5; ++j) {
    ASSERT_EQ(grid.sections[j].points.size(), 9u);  // the shorter line
    for (int i = 0; i < 9; ++i) {
      const Point3& p = grid.sections[j].points[i];
      const double u = j / 4.0;
      EXPECT_NEAR(p.x, a[i].x + (b[i].x - a[i].x) * u, 1e-12);
      EXPECT_NEAR(p.y, a[i].y + (b[i].y - a[i].y) * u, 1e-12);
      EXPECT_NEAR(p.z, a[i].z + (b[i].z - a[i].z) * u, 1e-12);
    }
  }
  // One panel gives the two lines themselves; fewer are taken as one.
  for (int panels : {1, 0, -3}) {
    SCOPED_TRACE(panels);
    const Patch one = LineGrid(a, b, LineGridFractions(panels, LineGridSpacing::FullCosine, 1.0));
    ASSERT_EQ(one.SectionCount(), 2);
    for (int i = 0; i < 9; ++i) {
      EXPECT_EQ(one.sections[0].points[i].z, a[i].z);
      EXPECT_EQ(one.sections[1].points[i].z, b[i].z);
    }
  }
}

// A line of one point, a pointed end, is joined to every point of the
// other line: the grid closes there as that point repeated, each section of
// the other line's count; grid point (j, i) lies on the segment from the
// point to point i.
TEST_F(LineGridTest, ALineOfOnePointClosesTheGridAsThatPointRepeated) {
  const std::vector<Point3> apex{{-4, 1, 2}}, b = Line(7, 2, 5);
  const std::vector<double> t = LineGridFractions(2, LineGridSpacing::Equal, 1.0);
  for (const bool first : {true, false}) {
    SCOPED_TRACE(first);
    const Patch grid = first ? LineGrid(apex, b, t) : LineGrid(b, apex, t);
    ASSERT_EQ(grid.SectionCount(), 3);
    for (int j = 0; j < 3; ++j) {
      ASSERT_EQ(grid.sections[j].points.size(), 7u);
      const double u = first ? j / 2.0 : 1.0 - j / 2.0;  // the share of the way from the point
      for (int i = 0; i < 7; ++i) {
        const Point3& p = grid.sections[j].points[i];
        EXPECT_NEAR(p.x, apex[0].x + (b[i].x - apex[0].x) * u, 1e-12);
        EXPECT_NEAR(p.y, apex[0].y + (b[i].y - apex[0].y) * u, 1e-12);
        EXPECT_NEAR(p.z, apex[0].z + (b[i].z - apex[0].z) * u, 1e-12);
      }
    }
  }
}

TEST_F(LineGridTest, CosineLawsCrowdTheSectionsTowardsTheirLines) {
  const struct {
    int spacing;
    bool denseAt1, denseAt2;
  } cases[] = {{LineGridSpacing::FullCosine, true, true},
               {LineGridSpacing::HalfCosine1, true, false},
               {LineGridSpacing::HalfCosine2, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spacing);
    const std::vector<double> t = LineGridFractions(8, c.spacing, 1.0);
    ASSERT_EQ(t.size(), 9u);
    EXPECT_EQ(t.front(), 0.0);
    EXPECT_EQ(t.back(), 1.0);
    const double first = t[1] - t[0], middle = t[5] - t[4], last = t[8] - t[7];
    EXPECT_EQ(first < middle, c.denseAt1);
    EXPECT_EQ(last < middle, c.denseAt2);
  }
}

// The command replayed, with an object that remembers its names.
class LineGridCommandTest : public LineGridTest {
 protected:
  void Replay(int mode) {
    records.outputRequest.fill(0);
    records.request(mode) = 1;
    DisplayObject object;
    object.commandId = LineGridCommandId;
    object.settings = {3, LineGridSpacing::Equal};
    object.name = std::string("L1.PTS\nL2.PTS\n") + saveAs;
    DisplayList list;
    list.replaying = 1;
    list.replayed = &object;
    RequestStations stations;
    DirSettings dirs;
    dirs.current.output = dir.path();
    DataSet set;
    CommandContext context{records, set, list, stations, dirs};
    LineGridCommand(context);
  }

  Records records;
  std::string saveAs = "GRID.PCH";
};

TEST_F(LineGridCommandTest, OnlyASaveReplayWritesAndFailuresAreReported) {
  Write("L1.PTS", Line(12, 0, 0));
  Write("L2.PTS", Line(9, 2, 5));
  // A redraw draws only.
  Replay(RequestSlot::Screen);
  EXPECT_FALSE(std::filesystem::exists(dir / "GRID.PCH"));
  Replay(RequestSlot::Save);
  EXPECT_TRUE(test::CheckPatchFile(dir / "GRID.PCH", {{"", {9, 9, 9, 9}}}));
  const test::PatchReadBack read = test::ReadPatchFileAsPanelCode(dir / "GRID.PCH");
  ASSERT_EQ(read.patches.size(), 1u);
  EXPECT_EQ(read.patches[0].irev, 0);
  EXPECT_EQ(read.patches[0].idpat, 2);
  // A file changed since stays as it is on a redraw.
  test::WriteAll(dir / "GRID.PCH", "changed\n");
  Replay(RequestSlot::PrintScreen);
  EXPECT_EQ(test::ReadAll(dir / "GRID.PCH"), "changed\n");

  saveAs = dir / "missing/GRID.PCH";
  script.Message(MsgResult::Ok, "Unable to open");
  Replay(RequestSlot::Save);
  std::filesystem::remove(dir / "L2.PTS");
  script.Message(MsgResult::Ok, "Unable to open " + (dir / "L2.PTS"));
  Replay(RequestSlot::Save);
  test::WriteAll(dir / "L2.PTS", "x y z\n");
  script.Message(MsgResult::Ok, "No points read from " + (dir / "L2.PTS"));
  Replay(RequestSlot::Save);
}

}  // namespace
}  // namespace vx

namespace vx {
namespace {

// The patch files the prop disk, diaphragm and straight grid scenarios
// write (mesh/tests/scenarios/), read back as a panel code reads them.
TEST(BodyMeshToolScenarioFiles, PassTheNamelistCheck) {
  const std::string dir = std::string(VX_SOURCE_DIR) + "/mesh/tests/scenarios/";
  const std::vector<int> face(7, 5);
  const std::vector<test::PatchCounts> disk{{"  PROP DISK FORE FACE", face}, {"  PROP DISK AFT FACE", face}};
  EXPECT_TRUE(test::CheckPatchFile(dir + "prop_disk.pch", disk));
  const test::PatchReadBack cards = test::ReadPatchFileAsPanelCode(dir + "prop_disk19.pch", PatchForms::FixedColumn,
                                                                   {10, 3}, 2);
  EXPECT_EQ(cards.error, "");
  EXPECT_EQ(cards.patches.size(), 2u);
  ASSERT_EQ(cards.wake.size(), 4u);
  EXPECT_EQ(cards.wake[1], "WNAME PROP DISK WAKE");
  EXPECT_TRUE(test::CheckPatchFile(dir + "diaphragm.pch", {{"INLET", {9, 9, 9, 9}}}));
  EXPECT_TRUE(test::CheckPatchFile(dir + "diaphragm_ring.pch", {{"OUTLET", {9, 9, 9, 9, 9}}}));
  EXPECT_TRUE(test::CheckPatchFile(dir + "line_grid.pch", {{"", {9, 9, 9, 9, 9}}}));
  EXPECT_TRUE(test::CheckPatchFile(dir + "line_grid_one.pch", {{"", {9, 9}}}));
}

}  // namespace
}  // namespace vx
