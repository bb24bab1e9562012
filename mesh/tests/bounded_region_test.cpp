// Bounded region mesh: reading and pairing the edge lines, the rows on a
// cylinder, the adjustment band, the output files and the command.
#include "model/request_slots.h"
#include "mesh/bounded_region.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "display/display_list.h"
#include "display/view.h"
#include "formats/lft_file.h"
#include "formats/tests/cyl.h"
#include "formats/tests/patch_check.h"
#include "formats/tests/test_files.h"
#include "mesh/commands.h"
#include "platform/files.h"
#include "platform/tests/esc_at_pump.h"

namespace vx {
namespace {

constexpr double R = 10;
const double kPi = std::acos(-1.0);

// A line on the cylinder at angle `deg` from the waist (positive up) on the
// starboard side, at the given stations.
std::vector<Point3> OnCylinder(double deg, std::vector<double> fs) {
  std::vector<Point3> line;
  const double a = deg * kPi / 180;
  for (double x : fs) line.push_back({x, R * std::cos(a), R * std::sin(a)});
  return line;
}

std::vector<double> Range(double from, double to, double step) {
  std::vector<double> v;
  for (double x = from; step > 0 ? x <= to + 1e-9 : x >= to - 1e-9; x += step) v.push_back(x);
  return v;
}

std::string Rows(const std::vector<Point3>& line) {
  std::string s;
  char buf[100];
  for (const Point3& p : line) {
    std::snprintf(buf, sizeof buf, "%12.6f%12.6f%12.6f\n", p.x, p.y, p.z);
    s += buf;
  }
  return s;
}

class RegionTest : public test::FileTest {
 protected:
  void Write(const std::string& name, const std::vector<Point3>& line) { test::WriteAll(dir / name, Rows(line)); }
  RegionSetup Options() {
    RegionSetup s;
    s.start = 0, s.stop = 100, s.cols = 4, s.step = 10, s.outputDir = dir.path();
    return s;
  }
  int Pair(const RegionSetup& s, const std::string& lower = "low.ml", const std::string& upper = "up.ml") {
    return Region(lower, upper, s, edges);
  }
  EdgeLines edges;
};

// Two edges written at the same stations need no reversal: without a match
// option the stations are spread between Start and Stop, and both lines are
// interpolated there.
TEST_F(RegionTest, SameStationsAreRedistributedBetweenStartAndStop) {
  Write("low.ml", OnCylinder(-45, Range(0, 80, 10)));
  Write("up.ml", OnCylinder(45, Range(0, 80, 10)));
  RegionSetup s = Options();
  s.start = 20, s.stop = 50, s.cols = 3;
  ASSERT_EQ(Pair(s), 4);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_DOUBLE_EQ(edges.lower[i].x, 20.0 + 10.0 * static_cast<double>(i));
    EXPECT_DOUBLE_EQ(edges.upper[i].x, edges.lower[i].x);
    EXPECT_NEAR(edges.upper[i].z, R * std::sqrt(0.5), 1e-6);  // six decimals in the file
  }
  // A band count below 1 is one band: the two ends.
  for (const int cols : {0, -2}) {
    s.cols = cols, s.spacing = 0;
    EXPECT_EQ(Pair(s), 2) << cols;
  }
}

// The refusals of the pairing, each with its message and no stations.
TEST_F(RegionTest, RefusalsSayWhy) {
  const struct Case {
    const char* what;
    std::vector<double> lower, upper;
    bool matchLower, matchUpper;
    const char* message;
  } cases[] = {
      {"upper ends fore of the lower's end", Range(10, 60, 10), Range(0, 50, 5), true, false,
       "Error: Upper line too short"},
      {"lower starts aft of the upper's start", Range(20, 60, 10), Range(10, 60, 5), false, true,
       "Error: Lower line too short"},
      {"apart", Range(0, 30, 10), Range(40, 80, 10), false, false, "Error: edge lines do not overlap"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write("low.ml", OnCylinder(-45, c.lower));
    Write("up.ml", OnCylinder(45, c.upper));
    RegionSetup s = Options();
    s.matchLower = c.matchLower, s.matchUpper = c.matchUpper;
    script.Message(MsgResult::Ok, c.message);
    EXPECT_EQ(Pair(s), 0);
  }
  test::WriteAll(dir / "empty.ml", "");
  script.Message(MsgResult::Ok, "No points read from " + dir / "empty.ml");
  EXPECT_EQ(Pair(Options(), "empty.ml"), 0);
  test::WriteAll(dir / "cut.ml", "10 1 2\n20 3\n");
  script.Message(MsgResult::Ok, "Fault in " + dir / "cut.ml");
  EXPECT_EQ(Pair(Options(), "cut.ml"), 0);
  script.Message(MsgResult::Ok, "Unable to open " + dir / "none.ml");
  EXPECT_EQ(Pair(Options(), "none.ml"), 0);
  test::WriteAll(dir / "nan.ml", "10 1 2\nnan 3 4\n30 5 6\n");
  script.Message(MsgResult::Ok, dir / "nan.ml" +
                                    " is defective: point 2 (nan, 3, 4) is not a number within +/-1e+09");
  EXPECT_EQ(Pair(Options(), "nan.ml"), 0);
  // A word where a number belongs is refused, not passed over for the next
  // number; a file of words alone holds no points.
  test::WriteAll(dir / "word.ml", "10 1 2\n20 abc 4\n30 5 6\n40 7 8\n");
  script.Message(MsgResult::Ok, dir / "word.ml" + " is defective: point 2 (abc) is not a number");
  EXPECT_EQ(Pair(Options(), "word.ml"), 0);
  test::WriteAll(dir / "point.ml", "10 1 2\n20 1.2.3 4\n30 5 6\n40 7 8\n");
  script.Message(MsgResult::Ok, dir / "point.ml" + " is defective: point 2 (1.2.3) is not a number");
  EXPECT_EQ(Pair(Options(), "point.ml"), 0);
  test::WriteAll(dir / "words.ml", "no points here\n");
  script.Message(MsgResult::Ok, "No points read from " + dir / "words.ml");
  EXPECT_EQ(Pair(Options(), "words.ml"), 0);
}

// Rows whose fields touch read as the values written.
TEST_F(RegionTest, EdgeRowsWhoseFieldsTouch) {
  test::WriteAll(dir / "touch.ml", "    0.0000-1000.0000-1000.0000\n10000.0000   20.0000    1.5000\n");
  std::vector<Point3> line;
  ASSERT_EQ(ReadEdgeLine(dir / "touch.ml", line), 2);
  EXPECT_EQ(line[0].y, -1000.0);
  EXPECT_EQ(line[0].z, -1000.0);
  EXPECT_EQ(line[1].x, 10000.0);
  EXPECT_EQ(line[1].z, 1.5);
}

// The reader is bounded: a file of more points than any body line is
// refused before it is held, one at the limit is read.
TEST_F(RegionTest, EdgeReaderIsBounded) {
  std::string text;
  text.reserve(static_cast<size_t>(MaxEdgePoints + 1) * 6);
  for (long i = 0; i < MaxEdgePoints; ++i) text += "1 2 3\n";
  test::WriteAll(dir / "big.ml", text);
  std::vector<Point3> line;
  EXPECT_EQ(ReadEdgeLine(dir / "big.ml", line), MaxEdgePoints);
  test::WriteAll(dir / "big.ml", text + "4 5 6\n");
  script.Message(MsgResult::Ok, "edge points");
  EXPECT_EQ(ReadEdgeLine(dir / "big.ml", line), -1);
  EXPECT_TRUE(line.empty());
}

// Edges written aft to fore are turned before they are paired: Match lower
// takes the lower edge's own stations, fore to aft.
// The edge reader takes a path of 254 characters whole and refuses a longer
// one, naming it.
TEST_F(RegionTest, LongPathsAreReadWholeOrRefused) {
  for (const size_t length : {size_t{254}, size_t{255}}) {
    SCOPED_TRACE(length);
    const std::string path = test::PathOfLength(dir, length, "EDG.ML");
    test::WriteAll(path, "0 0 0\n1 0 1\n2 0 2\n");
    const bool whole = length <= MaxFileName;
    if (!whole) script.Message(MsgResult::Ok, "Path longer than 254 characters:\n" + path);
    std::vector<Point3> line;
    EXPECT_EQ(ReadEdgeLine(path, line), whole ? 3 : -1);
  }
}

TEST_F(RegionTest, EdgesWrittenAftToForeAreReversed) {
  Write("low.ml", OnCylinder(-45, Range(60, 10, -10)));
  Write("up.ml", OnCylinder(45, Range(70, 0, -5)));
  RegionSetup s = Options();
  s.matchLower = true;
  ASSERT_EQ(Pair(s), 6);
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_DOUBLE_EQ(edges.lower[i].x, 10.0 * static_cast<double>(i + 1));
    EXPECT_DOUBLE_EQ(edges.upper[i].x, edges.lower[i].x);
  }
  EXPECT_EQ(edges.upperOwn.front().x, 0.0);
  EXPECT_EQ(edges.upperOwn.size(), 15u);
}

// A keep name stands for its kept file.
TEST_F(RegionTest, KeepNamesResolveToKeptOutputs) {
  KeepList keep;
  const int k = keep.Keep("lowline");
  ASSERT_GE(k, 0);
  test::WriteAll(keep[k].path, Rows(OnCylinder(-45, Range(0, 40, 10))));
  Write("up.ml", OnCylinder(45, Range(0, 40, 10)));
  RegionSetup s = Options();
  s.keep = &keep;
  s.matchLower = true;
  ASSERT_EQ(Pair(s, "LOWLINE"), 5);
  EXPECT_NEAR(edges.lower[0].z, -R * std::sqrt(0.5), 1e-6);
}

// A closed intersection loop is cut at its turn: the lower edge keeps the
// run to the turn; the upper edge keeps it only when it starts and turns on
// BL 0 with its quarter point at a positive BL, else the rest.
TEST(RegionTrim, IntersectionLoops) {
  const std::vector<Point3> loop{{50, 0, 1}, {40, 2, 1}, {30, 3, 1}, {20, 0, 1}, {30, -3, 1}, {40, -2, 1}, {50, 0, 1}};
  std::vector<Point3> lower = loop;
  TrimIntersectionLoop(lower, false, 1e-6);
  ASSERT_EQ(lower.size(), 4u);
  EXPECT_EQ(lower.back().x, 20);
  std::vector<Point3> upper = loop;
  TrimIntersectionLoop(upper, true, 1e-6);
  EXPECT_EQ(upper.size(), 4u);  // starts and turns on BL 0, the quarter point at BL 2
  std::vector<Point3> offCentre = loop;
  offCentre[0].y = 1;
  TrimIntersectionLoop(offCentre, true, 1e-6);
  ASSERT_EQ(offCentre.size(), 4u);
  EXPECT_EQ(offCentre.front().x, 20);
  EXPECT_EQ(offCentre.back().y, 0);
  std::vector<Point3> open{{10, 0, 1}, {20, 1, 1}, {30, 1, 1}};
  TrimIntersectionLoop(open, false, 1e-6);
  EXPECT_EQ(open.size(), 3u);
}

// The mesh of CYL (radius 10, FS 0 to 100).
class RegionCyl : public RegionTest {
 protected:
  void SetUp() override {
    RegionTest::SetUp();
    dirs.current.lft = dirs.current.output = dir.path();
    dirs.permanent = dirs.current;
    test::WriteAll(dir / "CYL.LFT", test::CylLft(R, 0, 100));
    ASSERT_EQ(ReadLft(dir / "CYL.LFT", set.parts[0], dirs), 1);
    set.BodyCount = 1;
    SetSinglePart(set, 0);
    PrepareWorkArrays(set, 0);
    set.SymmetricSet = 1;
    records = Records{UnitSystem::Metric};
    records.c(ConstSlot::RangeFore) = records.c(ConstSlot::Start) = 0;
    records.c(ConstSlot::RangeAft) = records.c(ConstSlot::Stop) = 100;
    records.c(ConstSlot::Tolerance) = 1e-4;
    records.c(ConstSlot::Increment) = 0.1;
    records.c(ConstSlot::Step) = 10;
    records.c(ConstSlot::Bunch) = 0;
    RememberedBoundedRegion() = BoundedRegionChoices{};
    SetViewAngles(Views::Front);
  }
  ObjectOutcome Run() {
    CommandContext c{records, set, list, stations, dirs};
    c.resetRequest = [this] { ResetRequest(records, false); };
    c.keepList = &keep;
    return BoundedRegionMesh(c, RememberedBoundedRegion(), [&] { return AskBoundedRegion(c, RememberedBoundedRegion()); });
  }
  // Replays the last object into a Save output file.
  void Save(const std::string& name, int formatOption) {
    ReplayHost host{records, list, stations, [&](int) { Run(); }, [] { return true; },
                    [&] { return dir.path(); }, [] {}};
    records.fileNames[FileSlot::Output] = dir / name;
    list.lastOutputFormat = formatOption;
    EXPECT_EQ(RerunDisplay(host, ReplayMode::Save), 1);
  }
  std::vector<Patch> ReadPatches(const std::string& name) {
    std::vector<Patch> patches;
    EXPECT_GT(ReadPatchFile(dir / name, patches), 0);
    return patches;
  }
  SectionParts Parts() { return PartsOf(set); }
  DirSettings dirs;
  DataSet set;
  Records records;
  DisplayList list;
  RequestStations stations;
  KeepList keep;
};

// Every node lies on the cylinder within Tolerance, every row has rows + 1
// nodes from the lower edge point to the upper one; a lower edge on the keel
// centreline drops the first strip and every row starts at the keel.
TEST_F(RegionCyl, RowsLieOnTheCylinderBetweenTheEdges) {
  for (const double lowerDeg : {-45.0, -90.0}) {
    SCOPED_TRACE(lowerDeg);
    EdgeLines e;
    e.lower = OnCylinder(lowerDeg, {10, 30, 50});
    e.upper = OnCylinder(60, {10, 30, 50});
    std::vector<std::vector<Point3>> rows;
    ASSERT_EQ(BoundedRegionRows(Parts(), records, e, 6, rows), 1);
    ASSERT_EQ(rows.size(), 3u);
    for (size_t i = 0; i < rows.size(); ++i) {
      ASSERT_EQ(rows[i].size(), 7u);
      EXPECT_EQ(rows[i].front().y, e.lower[i].y);
      EXPECT_EQ(rows[i].front().z, e.lower[i].z);
      EXPECT_EQ(rows[i].back().z, e.upper[i].z);
      double previous = -1e9;
      for (const Point3& p : rows[i]) {
        EXPECT_NEAR(std::hypot(p.y, p.z), R, records.c(ConstSlot::Tolerance));
        EXPECT_GT(p.z, previous);  // climbing from the lower edge to the upper
        previous = p.z;
      }
    }
  }
}

// Edges that meet at a point (a three-sided region, the lower and upper
// edges starting or ending at one corner) close the mesh there: that row
// is the point repeated to the rows + 1 nodes of every other row, which
// climb the cylinder between the edges.
TEST_F(RegionCyl, EdgesMeetingAtAPointCloseTheMeshThere) {
  for (const bool atStart : {true, false}) {
    SCOPED_TRACE(atStart);
    EdgeLines e;
    e.lower = OnCylinder(-30, {10, 30, 50});
    e.upper = OnCylinder(60, {10, 30, 50});
    const size_t corner = atStart ? 0 : 2;
    e.upper[corner] = e.lower[corner];
    std::vector<std::vector<Point3>> rows;
    ASSERT_EQ(BoundedRegionRows(Parts(), records, e, 6, rows), 1);
    ASSERT_EQ(rows.size(), 3u);
    for (size_t i = 0; i < rows.size(); ++i) {
      ASSERT_EQ(rows[i].size(), 7u);
      for (const Point3& p : rows[i]) {
        EXPECT_NEAR(std::hypot(p.y, p.z), R, records.c(ConstSlot::Tolerance));
        if (i == corner) {
          EXPECT_EQ(p.y, e.lower[i].y);
          EXPECT_EQ(p.z, e.lower[i].z);
        }
      }
    }
  }
}

// A station whose edge points differ in FS stops the mesh there: the rows
// before it stay, and the DXF and script files of them are whole (heads
// counting only those rows), as an independent DXF reader confirms.
TEST_F(RegionCyl, MidwayStopLeavesWholeFiles) {
  EdgeLines e;
  e.lower = OnCylinder(-45, {10, 20, 30, 40});
  e.upper = OnCylinder(45, {10, 20, 31, 40});
  std::vector<std::vector<Point3>> rows;
  script.Message(MsgResult::Ok, "Station mismatch at 30.000 (lower)");
  EXPECT_EQ(BoundedRegionRows(Parts(), records, e, 4, rows), 0);
  ASSERT_EQ(rows.size(), 2u);

  const std::string dxf = fs::Resolve(dir.path()) + "stop.dxf";
  {
    fs::File f = fs::Open(dxf, "w");
    WriteRegionRows(records, SaveForm::Dxf, f.get(), false, rows);
  }
  const std::string check = std::string("/usr/bin/python3 ") + VX_SOURCE_DIR +
                            "/display/export/tests/check_dxf.py " + dxf + " mesh:2x5 > /dev/null";
  EXPECT_EQ(std::system(check.c_str()), 0) << test::ReadAll(dxf);

  const std::string scr = dir / "stop.scr";
  {
    fs::File f = fs::Open(scr, "w");
    WriteRegionRows(records, SaveForm::Script, f.get(), false, rows);
  }
  const std::string text = test::ReadAll(scr);
  ASSERT_EQ(text.rfind("3DMESH\n2\n5\n", 0), 0u) << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3 + 10 + 1);
}

// Match both with "Adjust upper": the mesh gives up its top strip, and the
// band joins the rows' new last nodes to the upper edge's own points; the
// upper edge written aft to fore gives the same patches.
TEST_F(RegionCyl, MatchBothAddsTheAdjustmentBand) {
  Write("low.ml", OnCylinder(-45, Range(10, 50, 10)));
  std::vector<Point3> upper = OnCylinder(45, Range(5, 55, 2.5));
  std::vector<std::vector<Patch>> saved;
  for (const bool reversed : {false, true}) {
    SCOPED_TRACE(reversed);
    if (reversed) std::reverse(upper.begin(), upper.end());
    Write("up.ml", upper);
    script.Dialog("BBOUNDED").Text(105, "low.ml").Text(102, "up.ml").Text(108, "4").Radio(120).Ok();
    EXPECT_EQ(Run(), ObjectOutcome::Drawn);
    EXPECT_EQ(RememberedBoundedRegion().matchLower, 1);  // "Adjust upper" checked by default
    Save(reversed ? "rev" : "fwd", OptionSlot::Patch);
    std::vector<Patch> patches = ReadPatches(reversed ? "rev.pch" : "fwd.pch");
    ASSERT_EQ(patches.size(), 2u);
    EXPECT_EQ(patches[0].name, "BOUNDED BODY PANEL");
    EXPECT_EQ(patches[0].SectionCount(), 5);
    EXPECT_EQ(patches[0].sections[0].PointCount(), 4);  // 4 panels less the band's
    EXPECT_EQ(patches[1].name, "ADJUSTMENT BAND");
    ASSERT_EQ(patches[1].SectionCount(), 2);
    EXPECT_EQ(patches[1].sections[0].PointCount(), patches[1].sections[1].PointCount());
    EXPECT_GE(patches[1].sections[0].PointCount(), 21);
    EXPECT_NEAR(patches[1].sections[0].points.front().x, 5, 1e-9);  // the upper edge's own first point
    EXPECT_TRUE(test::CheckPatchFile(fs::Resolve(dir / (reversed ? "rev.pch" : "fwd.pch")), patches));
    saved.push_back(patches);
  }
  for (int k = 0; k < 2; ++k)
    for (int s = 0; s < saved[0][k].SectionCount(); ++s)
      EXPECT_EQ(saved[0][k].sections[s].points.size(), saved[1][k].sections[s].points.size());
  EXPECT_EQ(test::ReadAll(fs::Resolve(dir / "fwd.pch")), test::ReadAll(fs::Resolve(dir / "rev.pch")));
}

// A typed edge is taken whole: a path of 254 characters makes the mesh, a
// longer one is refused in its box, named, with the dialog kept, before
// anything is read.
TEST_F(RegionCyl, TypedEdgePathsAreTakenWholeOrRefused) {
  Write("up.ml", OnCylinder(45, Range(10, 50, 10)));
  for (const size_t length : {size_t{254}, size_t{255}, size_t{300}}) {
    SCOPED_TRACE(length);
    const std::string path = test::PathOfLength(dir, length, "low.ml");
    Write(path.substr(dir.path().size()), OnCylinder(-45, Range(10, 50, 10)));
    const int before = list.count;
    DialogAnswer& answer = script.Dialog("BBOUNDED").Text(105, path).Text(102, "up.ml").Text(108, "4").Radio(115).Ok();
    const bool whole = length <= MaxFileName;
    if (!whole) {
      answer.Cancel();
      script.Message(MsgResult::Ok, "Lower edge is " + std::to_string(length) + " characters long: at most 254 are taken");
    }
    EXPECT_EQ(Run() == ObjectOutcome::Drawn, whole);
    EXPECT_EQ(list.count, before + (whole ? 1 : 0));
  }
}

// Rows 1 is 2 panels with Equal intervals and 1 with a match option; the
// save replay writes what was drawn (a form-2 patch and a DXF mesh of the
// same size), and a file that cannot be made says so.
TEST_F(RegionCyl, RowsOneAndSaveReplays) {
  Write("low.ml", OnCylinder(-45, Range(10, 50, 10)));
  Write("up.ml", OnCylinder(45, Range(10, 50, 10)));
  script.Dialog("BBOUNDED").Text(105, "low.ml").Text(102, "up.ml").Text(108, "1").Text(109, "2").Radio(115).Ok();
  EXPECT_EQ(Run(), ObjectOutcome::Drawn);
  ASSERT_EQ(list.count, 1);
  Save("eq", OptionSlot::Patch);
  std::vector<Patch> p = ReadPatches("eq.pch");
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].SectionCount(), 3);  // 2 cols between Start 0 .. Stop 100 cut to 10 .. 50
  EXPECT_EQ(p[0].sections[0].PointCount(), 3);
  EXPECT_NEAR(p[0].sections[1].points[0].x, 30, 1e-9);
  EXPECT_TRUE(test::CheckPatchFile(fs::Resolve(dir / "eq.pch"), p));
  Save("eq", OptionSlot::Dxf);
  const std::string check = std::string("/usr/bin/python3 ") + VX_SOURCE_DIR +
                            "/display/export/tests/check_dxf.py " + fs::Resolve(dir / "eq.dxf") + " mesh:3x3 > /dev/null";
  EXPECT_EQ(std::system(check.c_str()), 0);

  script.Dialog("BBOUNDED").Text(108, "1").Radio(111).Ok();
  EXPECT_EQ(Run(), ObjectOutcome::Drawn);
  Save("match", OptionSlot::Patch);
  p = ReadPatches("match.pch");
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].SectionCount(), 5);  // the lower edge's own stations
  EXPECT_EQ(p[0].sections[0].PointCount(), 2);

  ReplayHost host{records, list, stations, [&](int) { Run(); }, [] { return true; }, {}, [] {}};
  records.fileNames[FileSlot::Output] = dir / "no/such/dir/x";
  list.lastOutputFormat = OptionSlot::Dxf;
  script.Message(MsgResult::Ok, "Unable to open");
  EXPECT_EQ(RerunDisplay(host, ReplayMode::Save), 1);
}

// Esc at a station stops the rows: the run records nothing, a replay writes
// no file, and the busy state is gone afterwards.
TEST_F(RegionCyl, EscStopsTheRowsWithNothingRecordedOrWritten) {
  Write("low.ml", OnCylinder(-45, Range(10, 50, 10)));
  Write("up.ml", OnCylinder(45, Range(10, 50, 10)));
  script.Dialog("BBOUNDED").Text(105, "low.ml").Text(102, "up.ml").Text(108, "2").Radio(111).Ok();
  {
    test::EscAtPump esc(2);
    Run();
    EXPECT_EQ(esc.pumps, 2);
    EXPECT_EQ(list.count, 0);
  }
  script.Dialog("BBOUNDED").Text(108, "2").Radio(111).Ok();
  EXPECT_EQ(Run(), ObjectOutcome::Drawn);
  test::EscAtPump esc(3);
  Save("esc", OptionSlot::Patch);
  EXPECT_EQ(esc.pumps, 3);
  EXPECT_FALSE(fs::Exists(dir / "esc.pch"));
  EXPECT_EQ(g_busy, 0);
  EXPECT_EQ(g_abortRequest, 0);
}

// A script mesh keeps within 256 stations, counted after the stations are
// fixed; 256 pass, 257 are refused before any file is made.
TEST_F(RegionCyl, ScriptMeshLimits) {
  Write("low.ml", OnCylinder(-45, Range(0, 100, 10)));
  Write("up.ml", OnCylinder(45, Range(0, 100, 10)));
  for (const int cols : {255, 256}) {
    SCOPED_TRACE(cols);
    script.Dialog("BBOUNDED").Text(105, "low.ml").Text(102, "up.ml").Text(108, "2").Text(109, std::to_string(cols))
        .Radio(115).Ok();
    Run();
    if (cols == 256) script.Message(MsgResult::Ok, "Too many points for mesh script file");
    const std::string name = "s" + std::to_string(cols);
    Save(name, OptionSlot::Script);
    const std::string text = test::ReadAll(fs::Resolve(dir / (name + ".scr")));
    if (cols == 255) EXPECT_EQ(text.rfind("3DMESH\n256\n3\n", 0), 0u);
    else EXPECT_TRUE(fs::Resolve(dir / (name + ".scr")).empty());
  }
}

// Fixed step spaces the first run by the step typed in its dialog, and a
// replay by the same step, whatever was chosen since.
TEST_F(RegionCyl, FixedStepReplaysAlike) {
  Write("low.ml", OnCylinder(-45, Range(0, 100, 10)));
  Write("up.ml", OnCylinder(45, Range(0, 100, 10)));
  records.c(ConstSlot::Start) = 10, records.c(ConstSlot::Stop) = 45;
  script.Dialog("BBOUNDED").Text(105, "low.ml").Text(102, "up.ml").Text(108, "2").Radio(116).Text(118, "15").Ok();
  EXPECT_EQ(Run(), ObjectOutcome::Drawn);
  RememberedBoundedRegion().step = 4;
  records.c(ConstSlot::Step) = 4;
  Save("fixed", OptionSlot::Patch);
  const std::vector<Patch> p = ReadPatches("fixed.pch");
  ASSERT_EQ(p.size(), 1u);
  std::vector<double> fs;
  for (const PatchSection& s : p[0].sections) fs.push_back(s.points[0].x);
  EXPECT_EQ(fs, (std::vector<double>{10, 25, 40, 45}));
}

// The typed edge names and counts are stored once a mesh is made from
// them; a refused request leaves the stored ones as they were: an edge
// that cannot be read, one without points, edges that do not overlap.
TEST_F(RegionCyl, RefusedRequestKeepsTheStoredEdgesAndCounts) {
  Write("low.ml", OnCylinder(-45, Range(10, 50, 10)));
  Write("up.ml", OnCylinder(45, Range(10, 50, 10)));
  Write("aft.ml", OnCylinder(45, Range(60, 90, 10)));
  test::WriteAll(dir / "empty.ml", "");
  const auto stored = [&] {
    return std::tuple{records.fileNames[LowerEdgeSlot], records.fileNames[UpperEdgeSlot],
                      records.ic(IntSlot::Count), records.ic(IntSlot::Rows)};
  };
  script.Dialog("BBOUNDED").Text(105, "low.ml").Text(102, "up.ml").Text(108, "2").Text(109, "4").Radio(115).Ok();
  EXPECT_EQ(Run(), ObjectOutcome::Drawn);
  ASSERT_EQ(list.count, 1);
  const auto before = stored();
  ASSERT_EQ(before, std::tuple(std::string("low.ml"), std::string("up.ml"), 4, 2));

  const struct {
    const char* lower;
    const char* upper;
    std::string message;
  } cases[] = {
      {"none.ml", "up.ml", "Unable to open " + dir / "none.ml"},
      {"empty.ml", "up.ml", "No points read from " + dir / "empty.ml"},
      {"low.ml", "aft.ml", "Error: edge lines do not overlap"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.message);
    script.Dialog("BBOUNDED").Text(105, k.lower).Text(102, k.upper).Text(108, "3").Text(109, "6").Radio(115).Ok();
    script.Message(MsgResult::Ok, k.message);
    Run();
    EXPECT_EQ(list.count, 1);
    EXPECT_EQ(stored(), before);
  }
}

// The dialog refuses a step of 0 or less and stays open; Cancel changes
// nothing.
TEST_F(RegionCyl, DialogRefusesStepsAndCancelKeeps) {
  script.Dialog("BBOUNDED").Radio(116).Text(118, "0").Ok().Cancel();
  script.Message(MsgResult::Ok, "Step must be greater than 0");
  EXPECT_EQ(Run(), ObjectOutcome::Cancelled);
  EXPECT_EQ(RememberedBoundedRegion().step, 10);
  EXPECT_EQ(RememberedBoundedRegion().rows, 10);
}

}  // namespace
}  // namespace vx
