// Surface grid from four edges: the grid on a cylinder against its closed
// form, the orientation of the edges, the refusals, the output files and the
// dialog's names.
#include "mesh/surface_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "display/display_list.h"
#include "display/view.h"
#include "formats/lft_file.h"
#include "formats/tests/cyl.h"
#include "formats/tests/patch_check.h"
#include "formats/tests/test_files.h"
#include "mesh/commands.h"
#include "platform/files.h"

namespace vx {
namespace {

constexpr double R = 10;

// The piece of CYL (radius 10, FS 0 to 100) the tests grid: a right edge at
// FS 20 and a left edge at FS 60, each straight in the view of the surface
// and running over q (WL on a side surface, BL on a top or bottom one) from
// rightQ to rightQ + 12 and from leftQ to leftQ + 12; the lower and upper
// edges join their first and their last points in 8 equal steps of FS.
// `sign` puts the third coordinate on the chosen side of the axis.
struct Piece {
  bool side;
  double sign;
  double rightQ = -6, leftQ = -4;
  int nr = 5, nu = 9;

  Point3 At(double fs, double q) const {
    const double third = sign * std::sqrt(R * R - q * q);
    return side ? Point3{fs, third, q} : Point3{fs, q, third};
  }
  double RightQ(int i) const { return rightQ + 12.0 * i / (nr - 1); }
  double LeftQ(int i) const { return leftQ + 12.0 * i / (nr - 1); }
  double Fs(int j) const { return 20.0 + 40.0 * j / (nu - 1); }
  GridEdges Edges() const {
    GridEdges e;
    for (int i = 0; i < nr; ++i) {
      e.right.push_back(At(20, RightQ(i)));
      e.left.push_back(At(60, LeftQ(i)));
    }
    for (int j = 0; j < nu; ++j) {
      const double t = static_cast<double>(j) / (nu - 1);
      e.lower.push_back(At(Fs(j), rightQ + t * (leftQ - rightQ)));
      e.upper.push_back(At(Fs(j), rightQ + 12 + t * (leftQ - rightQ)));
    }
    return e;
  }
  // Grid point i of section j: the FS line of lower/upper pair j crosses
  // the straight line from right point i to left point i at q_r + (q_l -
  // q_r) (FS - 20) / 40; it lies on the circle there. `falling`: the points
  // run from the edges' last points to their first.
  Point3 Expected(int i, int j, bool falling) const {
    const int k = falling ? nr - 1 - i : i;
    const double fs = Fs(j);
    return At(fs, RightQ(k) + (LeftQ(k) - RightQ(k)) * (fs - 20) / 40);
  }
};

std::string Rows(const std::vector<Point3>& line) {
  std::string s;
  char buf[100];
  for (const Point3& p : line) {
    std::snprintf(buf, sizeof buf, "%12.6f%12.6f%12.6f\n", p.x, p.y, p.z);
    s += buf;
  }
  return s;
}

class SurfaceGridCyl : public test::FileTest {
 protected:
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
    records = Records{UnitSystem::Metric};
    records.c(ConstSlot::RangeFore) = 0;
    records.c(ConstSlot::RangeAft) = 100;
    records.c(ConstSlot::Tolerance) = 1e-4;
    RememberedSurfaceGrid() = SurfaceGridChoices{};
    SetViewAngles(Views::Front);
  }
  void Write(const GridEdges& e, const std::string& suffix = "") {
    test::WriteAll(dir / ("R" + suffix + ".CS"), Rows(e.right));
    test::WriteAll(dir / ("U" + suffix + ".ML"), Rows(e.upper));
    test::WriteAll(dir / ("L" + suffix + ".CS"), Rows(e.left));
    test::WriteAll(dir / ("D" + suffix + ".ML"), Rows(e.lower));
  }
  ObjectOutcome Run() {
    CommandContext c{records, set, list, stations, dirs};
    c.resetRequest = [this] { ResetRequest(records, false); };
    c.keepList = &keep;
    c.label = label;
    return SurfaceGrid4Edges(c, RememberedSurfaceGrid(), [&] { return AskSurfaceGrid(c, RememberedSurfaceGrid()); });
  }
  // Replays the last object into a Save output patch file.
  void Save(const std::string& name) {
    ReplayHost host{records, list, stations, [&](int) { Run(); }, [] { return true; },
                    [&] { return dir.path(); }, [] {}};
    records.fileNames[FileSlot::Output] = name;
    list.lastOutputFormat = OptionSlot::Patch;
    EXPECT_EQ(RerunDisplay(host, ReplayMode::Save), 1);
  }
  int Grid(const GridEdges& e, GridSides sides, Patch& patch) {
    SectionParts parts = PartsOf(set);
    return Grid4Edges(parts, e, sides, 4, patch);
  }
  DirSettings dirs;
  DataSet set;
  Records records;
  DisplayList list;
  RequestStations stations;
  KeepList keep;
  std::string label;
};

// Each side of the body, each edge written either way: 9 sections of 5
// points at the closed-form places, on the cylinder within Tolerance; the
// end sections hold the right and the left edges' own points, and the points
// run up the side (down on the port side), inboard on the upper surface and
// outboard on the lower one.
TEST_F(SurfaceGridCyl, GridMatchesItsClosedFormWhicheverWayTheEdgesRun) {
  const struct Case {
    const char* what;
    Piece piece;
    GridSides sides;
    bool falling;
  } cases[] = {
      {"starboard side", {true, 1}, {false, false}, false},
      {"port side", {true, -1}, {true, false}, true},
      {"upper surface", {false, 1}, {false, false}, true},
      {"lower surface", {false, -1}, {false, true}, false},
  };
  const double tol = 1e-4;
  for (const Case& c : cases) {
    for (const bool reversed : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (reversed ? ", edges reversed" : ""));
      GridEdges e = c.piece.Edges();
      EXPECT_EQ(IsSideSurface(e), c.piece.side);
      if (reversed)
        for (std::vector<Point3>* line : {&e.right, &e.upper, &e.left, &e.lower})
          std::reverse(line->begin(), line->end());
      Patch patch;
      ASSERT_EQ(Grid(e, c.sides, patch), 1);
      ASSERT_EQ(patch.SectionCount(), 9);
      for (int j = 0; j < 9; ++j) {
        const std::vector<Point3>& points = patch.sections[static_cast<size_t>(j)].points;
        ASSERT_EQ(points.size(), 5u);
        for (int i = 0; i < 5; ++i) {
          const Point3& p = points[static_cast<size_t>(i)];
          const Point3 want = c.piece.Expected(i, j, c.falling);
          EXPECT_NEAR(p.x, want.x, 1e-9);
          EXPECT_NEAR(p.y, want.y, tol);
          EXPECT_NEAR(p.z, want.z, tol);
          EXPECT_NEAR(std::hypot(p.y, p.z), R, tol);
        }
      }
      const Piece& q = c.piece;
      for (int i = 0; i < 5; ++i) {
        const int k = c.falling ? 4 - i : i;
        const Point3 left = q.At(60, q.LeftQ(k)), right = q.At(20, q.RightQ(k));
        EXPECT_NEAR(patch.sections[8].points[static_cast<size_t>(i)].y, left.y, tol);
        EXPECT_NEAR(patch.sections[8].points[static_cast<size_t>(i)].z, left.z, tol);
        EXPECT_NEAR(patch.sections[0].points[static_cast<size_t>(i)].y, right.y, tol);
        EXPECT_NEAR(patch.sections[0].points[static_cast<size_t>(i)].z, right.z, tol);
      }
    }
  }
}

// A three-sided piece, its right edge shrunk to the corner P at FS 20 where
// the lower and upper edges start, given as one point or as P repeated: the
// first section is P repeated to the section's 5 points, and grid point i of
// section j lies where the FS line crosses the line from P to left point i.
TEST_F(SurfaceGridCyl, AnEdgeShrunkToACornerClosesTheGridAtThatPoint) {
  const Piece piece{true, 1};
  const double rightQ = piece.rightQ;
  GridEdges e = piece.Edges();
  const Point3 corner = piece.At(20, rightQ);
  for (int j = 0; j < piece.nu; ++j) {
    const double t = static_cast<double>(j) / (piece.nu - 1);
    e.lower[static_cast<size_t>(j)] = piece.At(piece.Fs(j), rightQ + t * (piece.LeftQ(0) - rightQ));
    e.upper[static_cast<size_t>(j)] = piece.At(piece.Fs(j), rightQ + t * (piece.LeftQ(4) - rightQ));
  }
  for (const size_t count : {size_t{1}, size_t{5}}) {
    SCOPED_TRACE(count);
    e.right.assign(count, corner);
    Patch patch;
    ASSERT_EQ(Grid(e, {false, false}, patch), 1);
    ASSERT_EQ(patch.SectionCount(), 9);
    for (int j = 0; j < 9; ++j) {
      const std::vector<Point3>& points = patch.sections[static_cast<size_t>(j)].points;
      ASSERT_EQ(points.size(), 5u);
      const double fs = piece.Fs(j);
      for (int i = 0; i < 5; ++i) {
        const Point3 want = piece.At(fs, rightQ + (piece.LeftQ(i) - rightQ) * (fs - 20) / 40);
        const Point3& p = points[static_cast<size_t>(i)];
        EXPECT_NEAR(p.x, want.x, 1e-9);
        EXPECT_NEAR(p.y, want.y, 1e-4);
        EXPECT_NEAR(p.z, want.z, 1e-4);
      }
    }
  }
}

// The refusals of the grid, each said and leaving no section.
TEST_F(SurfaceGridCyl, RefusalsSayWhyAndLeaveNothing) {
  const Piece piece{true, 1};
  GridEdges uneven = piece.Edges();
  uneven.left.pop_back();
  GridEdges aft = piece.Edges();
  aft.upper[8].x = 110;  // past the body's end
  GridEdges parallel = piece.Edges();
  // A left edge on the right edge's FS line: the right-left lines are
  // the lower/upper line of section 0 itself.
  for (Point3& p : parallel.left) p.x = 20;
  const struct Case {
    const char* what;
    GridEdges edges;
    const char* message;
  } cases[] = {
      {"uneven", uneven, "Point counts on opposite edges must be equal"},
      {"outside the body", aft, "No body section crossed at grid point 4 of section 9: FS"},
      {"parallel", parallel, "Edge lines do not cross at grid point 1 of section 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    script.Message(MsgResult::Ok, c.message);
    Patch patch;
    EXPECT_EQ(Grid(c.edges, {}, patch), 0);
    EXPECT_EQ(patch.SectionCount(), 0);
  }
}

// The command: keep names and names in the output directory are read, the
// grid is drawn and recorded, and the Save output replay writes one patch
// named by the label in the namelist form, which a panel code's reader takes
// as written. A grid that fails or an edge that cannot be read records
// nothing; a patch file that cannot be made says so.
TEST_F(SurfaceGridCyl, CommandDrawsRecordsAndSaves) {
  const Piece piece{true, 1};
  const GridEdges e = piece.Edges();
  Write(e);
  const int k = keep.Keep("rightedge");
  ASSERT_GE(k, 0);
  test::WriteAll(keep[k].path, Rows(e.right));
  script.Dialog("BGRID").Text(102, "RIGHTEDGE").Text(105, "U.ML").Text(108, "L.CS").Text(111, "D.ML").Ok();
  EXPECT_EQ(Run(), ObjectOutcome::Drawn);
  ASSERT_EQ(list.count, 1);
  label = "side grid";
  Save("grid");
  const std::string path = fs::Resolve(dir / "grid.pch");
  std::vector<Patch> patches;
  ASSERT_GT(ReadPatchFile(path, patches), 0);
  ASSERT_EQ(patches.size(), 1u);
  EXPECT_EQ(patches[0].name, "SIDE GRID");
  ASSERT_EQ(patches[0].SectionCount(), 9);
  EXPECT_NEAR(patches[0].sections[4].points[2].z, piece.Expected(2, 4, false).z, 1e-4);
  EXPECT_TRUE(test::CheckPatchFile(path, patches));

  ReplayHost host{records, list, stations, [&](int) { Run(); }, [] { return true; }, {}, [] {}};
  records.fileNames[FileSlot::Output] = dir / "no/such/dir/x";
  list.lastOutputFormat = OptionSlot::Patch;
  script.Message(MsgResult::Ok, "Unable to open");
  EXPECT_EQ(RerunDisplay(host, ReplayMode::Save), 1);

  script.Dialog("BGRID").Text(111, "NONE.ML").Ok();
  script.Message(MsgResult::Ok, "Unable to open " + dir / "NONE.ML");
  Run();
  GridEdges aft = e;
  aft.upper[8].x = 110;
  Write(aft, "2");
  script.Dialog("BGRID").Text(102, "R2.CS").Text(105, "U2.ML").Text(108, "L2.CS").Text(111, "D2.ML").Ok();
  script.Message(MsgResult::Ok, "No body section crossed");
  Run();
  EXPECT_EQ(list.count, 1);
}

// The typed edge names are stored once a grid is made from them; a refused
// request leaves the stored ones as they were: an edge that cannot be read,
// edges off the body, uneven edges.
TEST_F(SurfaceGridCyl, RefusedRequestKeepsTheStoredEdges) {
  const Piece piece{true, 1};
  const GridEdges e = piece.Edges();
  Write(e);
  GridEdges aft = e;
  aft.upper[8].x = 110;
  Write(aft, "2");
  GridEdges uneven = e;
  uneven.left.pop_back();
  Write(uneven, "3");
  const auto stored = [&] {
    std::vector<std::string> names;
    for (int slot : {GridEdgeSlot::Right, GridEdgeSlot::Upper, GridEdgeSlot::Left, GridEdgeSlot::Lower})
      names.push_back(records.fileNames[static_cast<size_t>(slot)]);
    return names;
  };
  script.Dialog("BGRID").Text(102, "R.CS").Text(105, "U.ML").Text(108, "L.CS").Text(111, "D.ML").Ok();
  EXPECT_EQ(Run(), ObjectOutcome::Drawn);
  ASSERT_EQ(list.count, 1);
  const std::vector<std::string> before = stored();
  ASSERT_EQ(before, (std::vector<std::string>{"R.CS", "U.ML", "L.CS", "D.ML"}));

  const struct {
    const char* suffix;
    const char* lower;
    const char* message;
  } cases[] = {
      {"", "NONE.ML", "Unable to open"},
      {"2", "D2.ML", "No body section crossed"},
      {"3", "D3.ML", "Point counts on opposite edges must be equal"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.message);
    const std::string n = k.suffix;
    script.Dialog("BGRID")
        .Text(102, "R" + n + ".CS")
        .Text(105, "U" + n + ".ML")
        .Text(108, "L" + n + ".CS")
        .Text(111, k.lower)
        .Radio(113)
        .Radio(115)
        .Ok();
    script.Message(MsgResult::Ok, k.message);
    Run();
    EXPECT_EQ(list.count, 1);
    EXPECT_EQ(stored(), before);
  }
}

// The boxes show the stored names (a kept file as its keep name, a path
// without its directory) and only list the keep names; OK on boxes left as
// they were keeps the stored full names, a typed name replaces its own, and
// a long name is taken whole.
TEST_F(SurfaceGridCyl, DialogKeepsStoredNames) {
  const int k = keep.Keep("kept");
  ASSERT_GE(k, 0);
  SurfaceGridChoices& c = RememberedSurfaceGrid();
  c.right = "/elsewhere/edges/RIGHT.CS";
  c.upper = keep[k].path;
  c.left = "/elsewhere/edges/LEFT.CS";
  c.lower = "/elsewhere/edges/LOWER.ML";
  const std::string longName = "/elsewhere/" + std::string(80, 'a') + "/UPPER.ML";
  script.Dialog("BGRID")
      .ExpectText(102, "RIGHT.CS")
      .ExpectText(105, "kept")
      .ExpectText(111, "LOWER.ML")
      .Text(108, longName)
      .Radio(113)
      .Radio(115)
      .Cancel();
  EXPECT_EQ(Run(), ObjectOutcome::Cancelled);
  EXPECT_EQ(c.left, "/elsewhere/edges/LEFT.CS");

  script.Dialog("BGRID").Text(108, longName).Radio(113).Radio(115).Ok();
  script.Message(MsgResult::Ok, "RIGHT.CS");
  Run();
  EXPECT_EQ(c.right, "/elsewhere/edges/RIGHT.CS");
  EXPECT_EQ(c.upper, keep[k].path);
  EXPECT_EQ(c.left, longName);
  EXPECT_EQ(c.lower, "/elsewhere/edges/LOWER.ML");
  EXPECT_EQ(c.side, 1);
  EXPECT_EQ(c.surface, 1);
}

}  // namespace
}  // namespace vx
