#include "mesh/bridge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "display/command_context.h"
#include "display/display_list.h"
#include "formats/tests/patch_check.h"
#include "formats/tests/test_files.h"
#include "platform/files.h"
#include "geometry/curves.h"
#include "mesh/commands.h"

namespace vx {
namespace {

Patch Grid(int S, int P, const std::function<Point3(int, int)>& f, const std::string& name) {
  Patch patch;
  patch.name = name;
  for (int s = 0; s < S; ++s) {
    patch.sections.emplace_back();
    for (int p = 0; p < P; ++p) patch.sections.back().points.push_back(f(s, p));
  }
  return patch;
}

class Bridge : public test::FileTest {
 protected:
  void Write(const std::string& name, Patch patch) {
    std::vector<Patch> set{std::move(patch)};
    ASSERT_EQ(WritePatchFile(dir / name, set, false, 2, 0, false, {12, 6}), 1);
  }
  // Patch 1: 5 sections of 9 points; patch 2: 6 sections of 9 points
  // beyond it. Section s of patch 1 at x = s + 0.1 s^2, of patch 2 at
  // x = 8 + s + 0.2 s^2; point p of every section at (y, z) = (p, 0.5 p),
  // so that the rows across the sections lie on common straight lines.
  void WriteStraight() {
    Write("P1.PCH", Grid(5, 9, [](int s, int p) { return Point3{s + 0.1 * s * s, 1.0 * p, 0.5 * p}; }, "p1"));
    Write("P2.PCH", Grid(6, 9, [](int s, int p) { return Point3{8.0 + s + 0.2 * s * s, 1.0 * p, 0.5 * p}; }, "p2"));
  }
  Patch bridge;
};

TEST_F(Bridge, RowsOnStraightLinesStayOnThem) {
  WriteStraight();
  ASSERT_EQ(BridgePatches(dir / "P1", dir / "P2", 3, 1, 4, bridge), 1);
  ASSERT_EQ(bridge.SectionCount(), 5);
  for (int k = 0; k < 5; ++k) {
    ASSERT_EQ(bridge.sections[static_cast<std::size_t>(k)].PointCount(), 9);
    for (int p = 0; p < 9; ++p) {
      const Point3& q = bridge.sections[static_cast<std::size_t>(k)].points[static_cast<std::size_t>(p)];
      EXPECT_NEAR(q.y, p, 1e-9);
      EXPECT_NEAR(q.z, 0.5 * p, 1e-9);
      // The first section is patch 1's last (x 5.6), the last lies on
      // patch 2's first (x 8); between them x grows.
      if (k == 0) {
        EXPECT_EQ(q.x, 5.6);
      } else {
        EXPECT_GT(q.x, bridge.sections[static_cast<std::size_t>(k - 1)].points[static_cast<std::size_t>(p)].x);
      }
      if (k == 4) {
        EXPECT_NEAR(q.x, 8.0, 1e-9);
      }
    }
  }
  // One panel: patch 1's edge and patch 2's edge.
  ASSERT_EQ(BridgePatches(dir / "P1", dir / "P2", 3, 1, 1, bridge), 1);
  ASSERT_EQ(bridge.SectionCount(), 2);
  EXPECT_EQ(bridge.sections[0].points[4].x, 5.6);
  EXPECT_EQ(bridge.sections[1].points[4].x, 8.0);
  EXPECT_EQ(bridge.sections[1].points[4].y, 4.0);
}

TEST_F(Bridge, TakesThePanelsSplinePointsAfterTheEdge) {
  // Curved rows: along edges 2 and 4 (across the points of each section).
  // Patch 1's sections end at its edge 2, patch 2's begin at its edge 4.
  Write("C1.PCH", Grid(3, 5, [](int s, int p) { return Point3{1.0 * s, 1.0 * p, 0.1 * p * p}; }, "c1"));
  Write("C2.PCH", Grid(3, 4, [](int s, int p) { return Point3{1.0 * s, 6.0 + p, 3.0 - 0.2 * p}; }, "c2"));
  ASSERT_EQ(BridgePatches(dir / "C1", dir / "C2", 2, 4, 3, bridge), 1);
  ASSERT_EQ(bridge.SectionCount(), 4);
  ASSERT_EQ(bridge.sections[0].PointCount(), 3);
  // The spline through the 9 points of row 1 with 2 points put in each
  // interval holds A (point 4 of 5) at index 12: the bridge takes 13 to 15,
  // the last of them patch 2's first point.
  std::vector<Point3> row, spline;
  for (int p = 0; p < 5; ++p) row.push_back({1.0, 1.0 * p, 0.1 * p * p});
  for (int p = 0; p < 4; ++p) row.push_back({1.0, 6.0 + p, 3.0 - 0.2 * p});
  ASSERT_EQ(Spline(row, 2, spline), 25);
  for (int k = 1; k <= 3; ++k) {
    const Point3& q = bridge.sections[static_cast<std::size_t>(k)].points[1];
    EXPECT_NEAR(q.y, spline[static_cast<std::size_t>(12 + k)].y, 1e-9);
    EXPECT_NEAR(q.z, spline[static_cast<std::size_t>(12 + k)].z, 1e-9);
  }
  EXPECT_NEAR(bridge.sections[3].points[1].y, 6.0, 1e-9);
  EXPECT_NEAR(bridge.sections[3].points[1].z, 3.0, 1e-9);
}

TEST_F(Bridge, Refusals) {
  WriteStraight();
  Write("P3.PCH", Grid(3, 7, [](int s, int p) { return Point3{20.0 + s, 1.0 * p, 0}; }, "p3"));
  // Patch 4 starts where patch 1 ends.
  Write("P4.PCH", Grid(3, 9, [](int s, int p) { return Point3{5.6 + s, 1.0 * p, 0.5 * p}; }, "p4"));
  struct Case {
    const char *second;
    int edge1, edge2, panels;
    std::vector<const char*> messages;
  };
  const Case cases[] = {
      {"P3", 3, 1, 4, {"Edge point counts do not match"}},
      {"P2", 3, 2, 4, {"Edge point counts do not match"}},
      {"NONE", 3, 1, 4, {"Unable to open", "Invalid patch file"}},
      {"P2", 0, 1, 4, {"Invalid edge number"}},
      {"P2", 3, 1, 0, {"Invalid number of panels"}},
      {"P4", 3, 1, 4, {"touch at point 1"}},
  };
  for (const Case& c : cases) {
    for (const char* m : c.messages) script.Message(MsgResult::Ok, m);
    EXPECT_EQ(BridgePatches(dir / "P1", dir / c.second, c.edge1, c.edge2, c.panels, bridge), 0) << c.second;
  }
}

class BridgeRun : public Bridge {
 protected:
  void Run() {
    CommandContext context{records, data, list, stations, dirs};
    context.resetRequest = [this] { ResetRequest(records, false); };
    BridgeCommand(context);
  }
  Records records;
  DataSet data;
  DisplayList list;
  RequestStations stations;
  DirSettings dirs;
};

TEST_F(BridgeRun, ItselfIsRefusedAndAReplaySavesAWingPatch) {
  WriteStraight();
  script.Dialog("BRIDGE").Text(102, dir / "p1.pch").Text(108, dir / "P1.PCH").Ok();
  script.Message(MsgResult::Ok, "Cannot bridge a patch to itself");
  Run();
  EXPECT_EQ(list.count, 0);

  script.Dialog("BRIDGE").Text(108, dir / "P2.PCH").Ok();
  Run();
  ASSERT_EQ(list.count, 1);
  EXPECT_EQ(list.objects[0].commandId, BridgeCommandId);

  list.replaying = 1;
  records.request(RequestSlot::Save) = 1;
  records.option(OptionSlot::Patch) = 1;
  records.fileNames[FileSlot::Output] = dir / "gap";
  Run();
  std::vector<Patch> written;
  ASSERT_EQ(ReadPatchFile(dir / "gap.pch", written), 1);
  EXPECT_EQ(written[0].name, "BRIDGE");
  EXPECT_EQ(written[0].idpat, 1);
  EXPECT_EQ(written[0].SectionCount(), 5);
  EXPECT_TRUE(test::CheckPatchFile(fs::Resolve(dir / "gap.pch"), written));
  const test::PatchReadBack panel = test::ReadPatchFileAsPanelCode(fs::Resolve(dir / "gap.pch"));
  ASSERT_EQ(panel.patches.size(), 1u);
  EXPECT_EQ(panel.patches[0].idpat, 1);
  EXPECT_EQ(panel.patches[0].irev, 0);

  records.request(RequestSlot::Save) = 1;
  records.fileNames[FileSlot::Output] = dir / "no/such/gap";
  script.Message(MsgResult::Ok, "Unable to open");
  Run();
}

}  // namespace
}  // namespace vx
