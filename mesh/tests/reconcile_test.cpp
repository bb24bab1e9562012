#include "mesh/reconcile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "display/command_context.h"
#include "formats/tests/patch_check.h"
#include "formats/tests/test_files.h"
#include "mesh/commands.h"
#include "mesh/patch_ops.h"
#include "platform/files.h"

namespace vx {
namespace {

using test::ReadAll;

Patch Grid(int S, int P, const std::function<Point3(int, int)>& f, const std::string& name) {
  Patch patch;
  patch.name = name;
  for (int s = 0; s < S; ++s) {
    patch.sections.emplace_back();
    for (int p = 0; p < P; ++p) patch.sections.back().points.push_back(f(s, p));
  }
  return patch;
}

void ExpectSame(const std::vector<Point3>& a, const std::vector<Point3>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].x, b[i].x) << i;
    EXPECT_EQ(a[i].y, b[i].y) << i;
    EXPECT_EQ(a[i].z, b[i].z) << i;
  }
}

class Reconcile : public test::FileTest {
 protected:
  void Write(const std::string& name, Patch patch) {
    std::vector<Patch> set{std::move(patch)};
    ASSERT_EQ(WritePatchFileOwnFlags(dir / name, set, false, 2, {10, 4}), 1);
  }
  // A wing patch of 10 sections of 5 points written with IREV -1 (x along
  // the sections, y along the points), and a neighbour ahead of it whose
  // last section lies 1 before the wing's first, point for point.
  void WriteWingAndNeighbour() {
    Patch wing = Grid(10, 5, [](int s, int p) { return Point3{1.0 * s, 1.0 * p, 0.0}; }, "wing");
    wing.irev = -1;
    wing.idpat = 1;
    Write("WING.PCH", wing);
    Write("NB.PCH", Grid(3, 5, [](int s, int p) { return Point3{s - 3.0, 1.0 * p, 0.0}; }, "nb"));
  }
  std::vector<Patch> result;
};

TEST_F(Reconcile, SideOneDropsTheFirstSectionAndBandsTheSecond) {
  WriteWingAndNeighbour();
  ASSERT_EQ(ReconcilePatches(dir / "wing", 1, dir / "nb.pch", 3, result), 1);
  ASSERT_EQ(result.size(), 2u);
  const Patch& adjusted = result[0];
  const Patch& band = result[1];
  EXPECT_EQ(adjusted.name, "WING");
  ASSERT_EQ(adjusted.SectionCount(), 9);
  EXPECT_EQ(adjusted.sections[0].points[2].x, 1.0);
  EXPECT_EQ(band.name, "ADJUSTMENT BAND");
  ASSERT_EQ(band.SectionCount(), 2);
  // The edges pair point for point: both keep 5 points. Section 0 is the
  // neighbour's last section walked forward, section 1 the wing's old
  // second section.
  ExpectSame(band.sections[0].points, {{-1, 0, 0}, {-1, 1, 0}, {-1, 2, 0}, {-1, 3, 0}, {-1, 4, 0}});
  ExpectSame(band.sections[1].points, adjusted.sections[0].points);
  for (const Patch& p : result) {
    EXPECT_EQ(p.irev, -1);
    EXPECT_EQ(p.idpat, 1);
  }
}

TEST_F(Reconcile, EachSideTakesTheRowInsideIt) {
  // A 3 x 4 grid whose points tell their place: x = section, y = point.
  Write("G.PCH", Grid(3, 4, [](int s, int p) { return Point3{1.0 * s, 1.0 * p, 0.0}; }, "g"));
  struct Case {
    int side;
    int sections, points;           // of the adjusted patch
    std::vector<Point3> bandRow;    // the band's second section
  };
  const Case cases[] = {
      {1, 2, 4, {{1, 0, 0}, {1, 1, 0}, {1, 2, 0}, {1, 3, 0}}},
      {2, 3, 3, {{0, 2, 0}, {1, 2, 0}, {2, 2, 0}}},
      {3, 2, 4, {{1, 3, 0}, {1, 2, 0}, {1, 1, 0}, {1, 0, 0}}},
      {4, 3, 3, {{2, 1, 0}, {1, 1, 0}, {0, 1, 0}}},
  };
  for (const Case& c : cases) {
    // The neighbour is the same grid on the same side, so its edge pairs
    // with the band row point for point.
    ASSERT_EQ(ReconcilePatches(dir / "G.PCH", c.side, dir / "G.PCH", c.side, result), 1) << c.side;
    EXPECT_EQ(result[0].SectionCount(), c.sections) << c.side;
    EXPECT_EQ(result[0].sections[0].PointCount(), c.points) << c.side;
    ExpectSame(result[1].sections[1].points, c.bandRow);
    // The neighbour's side walked the other way round.
    std::vector<Patch> read;
    ASSERT_EQ(ReadPatchFile(dir / "G.PCH", read), 1);
    std::vector<Point3> edge = PatchEdge(read[0], c.side);
    std::reverse(edge.begin(), edge.end());
    ExpectSame(result[1].sections[0].points, edge);
  }
}

TEST_F(Reconcile, AClosedNeighbourSideIsMatchedAsTheClosedList) {
  // The neighbour's first section is a closed loop of 9 points (first and
  // last equal); the band row has 5 points on a smaller loop.
  const double pi = 3.14159265358979323846;
  Write("RING.PCH", Grid(2, 9, [&](int s, int p) {
          const double a = 2 * pi * (p % 8) / 8;
          return Point3{1.0 * s, 2 * std::cos(a), 2 * std::sin(a)};
        }, "ring"));
  Write("ARC.PCH", Grid(3, 5, [&](int s, int p) {
          const double a = 2 * pi * p / 4 + 0.3;
          return Point3{s + 1.0, 1.5 * std::cos(a), 1.5 * std::sin(a)};
        }, "arc"));
  ASSERT_EQ(ReconcilePatches(dir / "ARC", 1, dir / "RING", 1, result), 1);
  std::vector<Patch> ring, arc;
  ASSERT_EQ(ReadPatchFile(dir / "RING.PCH", ring), 1);
  ASSERT_EQ(ReadPatchFile(dir / "ARC.PCH", arc), 1);
  std::vector<Point3> e = ring[0].sections[0].points, b = arc[0].sections[1].points;
  std::reverse(e.begin(), e.end());
  const int n = MatchEdgePoints(b, e);
  ASSERT_EQ(result[1].sections[0].PointCount(), n);
  ExpectSame(result[1].sections[0].points, e);
  ExpectSame(result[1].sections[1].points, b);
}

TEST_F(Reconcile, Refusals) {
  Write("ONE.PCH", Grid(1, 4, [](int, int p) { return Point3{0, 1.0 * p, 0}; }, "one"));
  Write("COL.PCH", Grid(4, 1, [](int s, int) { return Point3{1.0 * s, 0, 0}; }, "col"));
  struct Case {
    std::string file;
    int side, neighbourSide;
    std::vector<const char*> messages;
  };
  const Case cases[] = {
      {"ONE", 0, 1, {"Invalid edge number"}},
      {"ONE", 1, 5, {"Invalid edge number"}},
      {"NONE", 1, 1, {"Unable to open", "Patch file invalid or not found"}},
      {"ONE", 1, 1, {"one section"}},
      {"ONE", 3, 1, {"one section"}},
      {"COL", 2, 1, {"one point per section"}},
      {"COL", 4, 1, {"one point per section"}},
      {"ONE", 2, 2, {"fewer than two points"}},
  };
  for (const Case& c : cases) {
    for (const char* m : c.messages) script.Message(MsgResult::Ok, m);
    EXPECT_EQ(ReconcilePatches(dir / c.file, c.side, dir / "ONE", c.neighbourSide, result), 0) << c.file << c.side;
    EXPECT_TRUE(result.empty());
  }
}

// The command: the dialog, then a Save output replay that writes the two
// patches with the adjusted patch's flags.
class ReconcileRun : public Reconcile {
 protected:
  void Run() {
    CommandContext context{records, data, list, stations, dirs};
    context.resetRequest = [this] { ResetRequest(records, false); };
    ReconcileCommand(context);
  }
  void SetUp() override {
    Reconcile::SetUp();
    dirs.current.output = dir.path();
  }
  Records records;
  DataSet data;
  DisplayList list;
  RequestStations stations;
  DirSettings dirs;
};

TEST_F(ReconcileRun, AReplayWritesBothPatchesWithTheirFlags) {
  WriteWingAndNeighbour();
  script.Dialog("RECONCILE").Text(104, "wing").Select(106, 2).Text(109, "nb").Ok();
  Run();
  ASSERT_EQ(list.count, 1);
  EXPECT_EQ(list.objects[0].commandId, ReconcileCommandId);

  // Save output replays the object: no dialog.
  list.replaying = 1;
  records.request(RequestSlot::Save) = 1;
  records.fileNames[FileSlot::Output] = "out";
  script.Message(MsgResult::Ok, "2 patches written to " + dir / "out.PCH");
  Run();
  std::vector<Patch> written;
  ASSERT_EQ(ReadPatchFile(dir / "OUT.PCH", written), 2);
  EXPECT_EQ(written[0].name, "WING");
  EXPECT_EQ(written[0].SectionCount(), 9);
  EXPECT_EQ(written[1].name, "ADJUSTMENT BAND");
  for (const Patch& p : written) {
    EXPECT_EQ(p.irev, -1);
    EXPECT_EQ(p.idpat, 1);
    EXPECT_EQ(p.ipatsym, 0);
  }
  const std::string out = fs::Resolve(dir / "OUT.PCH");
  EXPECT_TRUE(test::CheckPatchFile(out, written));
  const test::PatchReadBack panel = test::ReadPatchFileAsPanelCode(out);
  ASSERT_EQ(panel.patches.size(), 2u);
  for (const test::ReadBackPatch& p : panel.patches) {
    EXPECT_EQ(p.irev, -1);
    EXPECT_EQ(p.idpat, 1);
  }

  // The scenario's expected file reads as a panel code reads it.
  EXPECT_TRUE(test::CheckPatchFile(std::string(VX_SOURCE_DIR) + "/mesh/tests/scenarios/reconciled.pch",
                                   {{"WING", {5, 5, 5}}, {"ADJUSTMENT BAND", {5, 5}}}));

  // A file that cannot be created is said, and no success is claimed.
  records.request(RequestSlot::Save) = 1;
  records.fileNames[FileSlot::Output] = dir / "no/such/out";
  script.Message(MsgResult::Ok, "Unable to open");
  Run();
}

}  // namespace
}  // namespace vx
