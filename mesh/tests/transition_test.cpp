// Transition meshes on a circular cylinder of radius 10 along FS 0..300
// (axis at BL 0, WL 0), whose sections are known in closed form: a point of
// the starboard half at angle th from the bottom lies at BL R sin th,
// WL -R cos th, and its arc-length fraction along the half is th / pi.
#include "mesh/transition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <tuple>
#include <numbers>
#include <string>
#include <vector>

#include "display/display_list.h"
#include "formats/patch_file.h"
#include "formats/tests/patch_check.h"
#include "formats/tests/test_files.h"
#include "geometry/tests/section_bodies.h"
#include "mesh/commands.h"
#include "model/keep_list.h"
#include "platform/file_faults.h"
#include "platform/tests/esc_at_pump.h"
#include "platform/files.h"
#include "model/dataset.h"
#include "platform/strformat.h"

namespace vx {
namespace {

constexpr double R = 10.0;
constexpr double Inc = 0.1;
constexpr double Tol = 1e-4;
constexpr double Pi = std::numbers::pi;

// Point of the starboard half at fraction f (0 bottom, 1 top) at FS x.
Point3 OnHalf(double x, double f) { return {x, R * std::sin(Pi * f), -R * std::cos(Pi * f)}; }

// Its fraction, from its BL and WL.
double FractionOf(const Point3& p) { return std::atan2(std::fabs(p.y), -p.z) / Pi; }

class TransitionTest : public test::FileTest {
 protected:
  void SetUp() override {
    test::FileTest::SetUp();
    set = testing::SetOf({testing::BottomBody(-R, 0, R, R, testing::CircleK, testing::CircleK, 0, 0, 300)});
    records.c(ConstSlot::Increment) = Inc;
    records.c(ConstSlot::Tolerance) = Tol;
    records.c(ConstSlot::RangeFore) = 0;
    records.c(ConstSlot::RangeAft) = 300;
  }

  void Write(const std::string& name, const std::vector<Point3>& pts, const std::string& tail = "") {
    std::string text;
    for (const Point3& p : pts) text += StrFormat("%16.10f%16.10f%16.10f\n", p.x, p.y, p.z);
    test::WriteAll(dir / name, text + tail);
  }

  // An open starboard half of n points at FS x, the fraction of point i
  // given by `law` (i / (n - 1) in, fraction out).
  template <class Law>
  std::vector<Point3> Half(double x, int n, Law law) {
    std::vector<Point3> pts;
    for (int i = 0; i < n; ++i) pts.push_back(OnHalf(x, law(i / double(n - 1))));
    return pts;
  }

  TransitionRequest Request(int bands, int law = PanelSpacing::Equal) {
    TransitionRequest q;
    q.parts = PartsOf(set);
    q.records = &records;
    q.bands = bands;
    q.law = law;
    q.foreName = "FORE.CS";
    q.aftName = "AFT.CS";
    q.outputDir = dir.path();
    return q;
  }

  DataSet set;
  Records records;
};

double Even(double u) { return u; }
double Bunched(double u) { return u * u; }

TEST_F(TransitionTest, RowsBetweenNormalSectionsBlendTheEndsFractionsAndLieOnTheCylinder) {
  Write("FORE.CS", Half(100, 21, Even));
  Write("AFT.CS", Half(200, 21, Bunched));
  TransitionRequest q = Request(4);
  TransitionRows out;
  ASSERT_EQ(MatchTransitionSections(q, out), 5);
  EXPECT_EQ(out.failedRow, -1);
  // Nodes lie on chords between section vertices on the circle. The
  // sections step the increment along BL or WL, whichever changes faster,
  // so a chord spans up to sqrt(2) increments: its sagitta is at most
  // 2 Inc^2 / (8 R).
  const double bound = Tol + 2 * Inc * Inc / (8 * R);
  for (int k = 0; k <= 4; ++k) {
    SCOPED_TRACE(k);
    const double station = 100 + 25 * k;
    ASSERT_EQ(out.rows[k].size(), 21u);
    EXPECT_EQ(out.planes[k].aboutZ, 90.0);
    const double t = k / 4.0;
    for (int i = 0; i < 21; ++i) {
      const Point3& p = out.rows[k][i];
      const double u = i / 20.0;
      EXPECT_DOUBLE_EQ(p.x, station);  // a normal section
      EXPECT_NEAR(std::hypot(p.y, p.z), R, bound);
      EXPECT_NEAR(FractionOf(p), Even(u) + (Bunched(u) - Even(u)) * t, 2e-5) << "point " << i;
    }
  }
}

// Esc at a row stops the transition: no rows, nothing said, and the busy
// state is gone afterwards.
TEST_F(TransitionTest, EscStopsTheRows) {
  Write("FORE.CS", Half(100, 21, Even));
  Write("AFT.CS", Half(200, 21, Bunched));
  TransitionRequest q = Request(4);
  TransitionRows out;
  test::EscAtPump esc(2);
  EXPECT_EQ(MatchTransitionSections(q, out), 0);
  EXPECT_EQ(esc.pumps, 2);
  EXPECT_TRUE(out.rows.empty());
  EXPECT_EQ(g_busy, 0);
  EXPECT_EQ(g_abortRequest, 0);
}

TEST_F(TransitionTest, RowPlanesTurnFromAnObliqueForeSectionToANormalAftOne) {
  // The fore section in the plane through (100, 0, 0) turned 60 degrees in
  // plan: BL = tan 60 (FS - 100), so FS = 100 + BL / tan 60 on the cylinder.
  const double tan60 = std::tan(Pi / 3);
  std::vector<Point3> fore = Half(100, 21, Even);
  for (Point3& p : fore) p.x = 100 + p.y / tan60;
  Write("FORE.CS", fore);
  Write("AFT.CS", Half(200, 21, Even));
  TransitionRequest q = Request(4);
  TransitionRows out;
  ASSERT_EQ(MatchTransitionSections(q, out), 5);
  EXPECT_EQ(out.failedRow, -1);
  for (int k = 0; k <= 4; ++k) {
    SCOPED_TRACE(k);
    const double angle = 60 + 7.5 * k;
    const double station = 100 + 25 * k;
    EXPECT_NEAR(out.planes[k].aboutZ, angle, 1e-9);
    EXPECT_DOUBLE_EQ(out.planes[k].origin.x, station);
    ASSERT_EQ(out.rows[k].size(), 21u);
    // Every node in the row's plane, on the starboard side of the cylinder.
    for (const Point3& p : out.rows[k]) {
      if (k == 4)
        EXPECT_DOUBLE_EQ(p.x, station);
      else
        EXPECT_NEAR(p.y, std::tan(angle * Pi / 180) * (p.x - station), 1e-6 * R) << p.x << " " << p.y << " " << p.z;
      EXPECT_GE(p.y, -Tol);
      EXPECT_NEAR(std::hypot(p.y, p.z), R, 0.05);
    }
  }
}

TEST_F(TransitionTest, EndFilesMustYieldTheSameCount) {
  struct Case {
    int aftPoints;
    std::string tail;  // text after the aft file's points
    int result;
    const char* message;
  };
  const Case cases[] = {
      {21, "  1.0 2.0 3.0\n 4.0 5.0 6.0\n", 5, nullptr},  // only the fore file's count is read
      {20, "", 0, "Section point count mismatch"},
      {20, "garbage\n", 0, "AFT.CS is defective: row 21 (garbage) is not a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.aftPoints);
    Write("FORE.CS", Half(100, 21, Even));
    Write("AFT.CS", Half(200, c.aftPoints, Even), c.tail);
    if (c.message) script.Message(MsgResult::Ok, c.message);
    TransitionRequest q = Request(4);
    TransitionRows out;
    EXPECT_EQ(MatchTransitionSections(q, out), c.result);
    if (c.result > 0) {
      EXPECT_EQ(out.rows.back().size(), 21u);
    }
  }
  script.Message(MsgResult::Ok, "nowhere.cs not found");
  TransitionRequest q = Request(4);
  q.aftName = "nowhere.cs";
  TransitionRows out;
  EXPECT_EQ(MatchTransitionSections(q, out), 0);
}

// A section file that is there but cannot be opened or read is said to be
// so, never taken for a missing or a short one; a path too long to be kept
// whole is refused whole, one of 254 characters is read.
TEST_F(TransitionTest, EndFilesThatCannotBeReadOrNamedWholeAreRefused) {
  Write("FORE.CS", Half(100, 21, Even));
  Write("AFT.CS", Half(200, 21, Even));
  const auto match = [&](const std::string& aft) {
    TransitionRequest q = Request(4);
    q.aftName = aft;
    TransitionRows out;
    return MatchTransitionSections(q, out);
  };
  fs::faults::FailOpenRead(2);
  script.Message(MsgResult::Ok, "Unable to read " + (dir / "AFT.CS"));
  EXPECT_EQ(match("AFT.CS"), 0);
  fs::faults::Disarm();
  ASSERT_TRUE(std::filesystem::create_directory(dir / "DIR.CS"));
  script.Message(MsgResult::Ok, "Unable to read " + (dir / "DIR.CS"));
  EXPECT_EQ(match("DIR.CS"), 0);

  for (const size_t length : {size_t{254}, size_t{255}}) {
    SCOPED_TRACE(length);
    const std::string path = test::PathOfLength(dir, length, "AFT.CS");
    Write(path.substr(dir.path().size()), Half(200, 21, Even));
    if (length > MaxFileName) script.Message(MsgResult::Ok, "Path longer than 254 characters:\n" + path);
    EXPECT_EQ(match(path), length > MaxFileName ? 0 : 5);
  }
}

// An end shrunk to a point closes the mesh: its row is the point repeated
// to the other end's count, every row between has that count. Both ends
// points, no band and equal end stations give no mesh.
TEST_F(TransitionTest, CollapsedEndsCloseTheMeshAndBandsAndEqualStationsGiveNone) {
  const std::vector<Point3> forePoint(21, Point3{100, 0, -R}), aftPoint(21, Point3{200, 0, R});
  struct Case {
    std::vector<Point3> fore, aft;
    int bands;
    int result;
  };
  const Case cases[] = {
      {forePoint, Half(200, 21, Even), 4, 5},
      {Half(100, 21, Even), aftPoint, 4, 5},
      {forePoint, aftPoint, 4, -1},
      {Half(100, 21, Even), Half(200, 21, Even), 0, 0},
      {Half(100, 21, Even), Half(100, 21, Bunched), 4, 0},
  };
  for (const Case& c : cases) {
    Write("FORE.CS", c.fore);
    Write("AFT.CS", c.aft);
    TransitionRequest q = Request(c.bands);
    TransitionRows out;
    ASSERT_EQ(MatchTransitionSections(q, out), c.result);
    if (c.result <= 0) continue;
    for (const auto& row : out.rows) ASSERT_EQ(row.size(), 21u);
    for (size_t i = 0; i < 21; ++i)
      for (const auto& [row, end] : {std::pair{&out.rows.front(), &c.fore}, std::pair{&out.rows.back(), &c.aft}}) {
        EXPECT_NEAR((*row)[i].x, (*end)[i].x, 1e-4);
        EXPECT_NEAR((*row)[i].y, (*end)[i].y, 1e-4);
        EXPECT_NEAR((*row)[i].z, (*end)[i].z, 1e-4);
      }
    EXPECT_EQ(out.failedRow, -1);
  }
}

TEST_F(TransitionTest, FixedStepRowsFollowTheStepWithTheAftSectionLast) {
  Write("FORE.CS", Half(100, 21, Even));
  const std::vector<Point3> aft = Half(200, 21, Bunched);
  Write("AFT.CS", aft);
  TransitionRequest q = Request(2, PanelSpacing::FixedStep);
  q.step = 30;
  TransitionRows out;
  ASSERT_EQ(MatchTransitionSections(q, out), 5);
  EXPECT_EQ(out.stations, (std::vector<double>{100, 130, 160, 190, 200}));
  ASSERT_EQ(out.rows.size(), 5u);
  for (const auto& row : out.rows) EXPECT_EQ(row.size(), 21u);
  EXPECT_EQ(out.rows.back().size(), aft.size());
  EXPECT_NEAR(out.rows.back()[7].z, aft[7].z, 1e-9);
}

// The cosine stations take the CCC factor, whatever Bunch (the body
// sections' node factor) holds: fore cosine over 4 bands puts station i at
// 100 + 100 (cos a0 - cos(a0 + i h)) / (cos a0 - cos(a0 + 4 h)), with
// s = sqrt(CCC), h = s pi / 8 and a0 = (1 - s) pi / 2 for CCC up to 1; a
// CCC above 1 keeps s = 1 and takes each cosine to the power 1 / CCC.
TEST_F(TransitionTest, CosineStationsTakeTheCccFactor) {
  Write("FORE.CS", Half(100, 21, Even));
  Write("AFT.CS", Half(200, 21, Even));
  records.c(ConstSlot::Bunch) = 3;
  for (const double ccc : {1.0, 0.5, 2.0}) {
    records.c(ConstSlot::Ccc) = ccc;
    TransitionRequest q = Request(4, PanelSpacing::ForeCosine);
    TransitionRows out;
    ASSERT_EQ(MatchTransitionSections(q, out), 5);
    const double s = std::sqrt(std::min(ccc, 1.0)), p = ccc > 1 ? 1 / ccc : 1.0;
    const double h = s * Pi / 8, a0 = (1 - s) * Pi / 2;
    const auto t = [&](int i) { return std::pow(std::cos(a0 + i * h), p); };
    ASSERT_EQ(out.stations.size(), 5u);
    for (int i = 0; i < 5; ++i)
      EXPECT_NEAR(out.stations[static_cast<size_t>(i)], 100 + 100 * (t(0) - t(i)) / (t(0) - t(4)), 1e-9)
          << "CCC " << ccc << " station " << i;
  }
}

TEST_F(TransitionTest, ClosedSymmetricEndsAreCutToTheirPortHalves) {
  // Closed sections of 41 points: up the starboard side from the bottom to
  // the top (point 20), down the port side back to the bottom.
  const auto closed = [](double x) {
    std::vector<Point3> pts;
    for (int i = 0; i <= 40; ++i) {
      Point3 p = OnHalf(x, i <= 20 ? i / 20.0 : (40 - i) / 20.0);
      if (i > 20) p.y = -p.y;
      pts.push_back(p);
    }
    return pts;
  };
  const std::vector<Point3> fore = closed(100);
  Write("FORE.CS", fore);
  Write("AFT.CS", closed(200));
  TransitionRequest q = Request(2);
  q.port = true;
  TransitionRows out;
  ASSERT_EQ(MatchTransitionSections(q, out), 3);
  for (const auto& row : out.rows) {
    ASSERT_EQ(row.size(), 21u);  // 41 / 2 + 1
    for (const Point3& p : row) EXPECT_LE(p.y, Tol);
  }
  // Bottom, then the port side upward, then the top.
  const std::vector<Point3>& row0 = out.rows.front();
  EXPECT_NEAR(row0[0].z, fore[0].z, 1e-9);
  for (int i = 1; i < 20; ++i) EXPECT_NEAR(row0[i].y, fore[40 - i].y, 1e-9) << i;
  EXPECT_NEAR(row0[20].z, fore[20].z, 1e-9);
  // The middle row is the port half at FS 150, evenly spaced as both ends.
  for (int i = 0; i < 21; ++i) EXPECT_NEAR(FractionOf(out.rows[1][i]), i / 20.0, 2e-5);
}

// A cylinder whose radius narrows to 1 at FS 150 (straight from 10 at FS
// 100 and back to 10 at FS 200): with a surface offset of 2 its section
// there collapses, and the transition stops at the rows before it.
Body Waisted() {
  const auto line = [](double v, double waist) {
    Moldline m;
    m.segments = {StraightSegment({0, v}, {100, v}), StraightSegment({100, v}, {150, waist}),
                  StraightSegment({150, waist}, {200, v}), StraightSegment({200, v}, {300, v})};
    return m;
  };
  Body b = testing::BottomBody(-R, 0, R, R, testing::CircleK, testing::CircleK, 0, 0, 300);
  b.lines[0] = line(-R, -1);
  b.lines[2] = line(R, 1);
  b.lines[3] = line(R, 1);
  return b;
}

TEST_F(TransitionTest, AFailedSectionEndsTheSavedMeshWellFormedAtTheRowsBeforeIt) {
  set = testing::SetOf({Waisted()});
  Write("FORE.CS", Half(100, 21, Even));
  Write("AFT.CS", Half(200, 21, Even));
  records.c(ConstSlot::SurfaceOffset) = 2;
  {
    TransitionRequest q = Request(10);
    TransitionRows out;
    script.Message(MsgResult::Ok, "collapses the section at FS 150");
    ASSERT_EQ(MatchTransitionSections(q, out), 11);
    EXPECT_EQ(out.failedRow, 5);
    EXPECT_TRUE(out.rows[5].empty());
    EXPECT_EQ(out.rows[6].size(), 21u);  // the rows after it are still built
  }
  // The command, replayed for Save output as a patch: the rows up to FS 140.
  DisplayList list;
  list.replaying = 1;
  RequestStations stations;
  DirSettings dirs;
  dirs.current.output = dir.path();
  records.fileNames[FileSlot::Output] = "WAIST";
  records.fileNames[FileSlot::ForeSection] = "FORE.CS";
  records.fileNames[FileSlot::AftSection] = "AFT.CS";
  records.request(RequestSlot::Save) = 1;
  records.option(OptionSlot::Patch) = 1;
  CommandContext context{records, set, list, stations, dirs};
  context.label = "waist";
  script.Message(MsgResult::Ok, "collapses the section at FS 150");
  script.Message(MsgResult::Ok, "No section at FS 150");
  TransitionCommand(context);
  EXPECT_TRUE(test::CheckPatchFile(dir / "WAIST.PCH", {{"WAIST", {21, 21, 21, 21, 21}}}));

  // A file that cannot be made is reported, not passed over.
  records.c(ConstSlot::SurfaceOffset) = 0;
  records.fileNames[FileSlot::Output] = dir / "missing/WAIST";
  records.request(RequestSlot::Save) = 1;
  records.option(OptionSlot::Patch) = 1;
  script.Message(MsgResult::Ok, "Unable to open");
  TransitionCommand(context);
}

// The end sections named by keep names, and the transition itself saved
// as a kept output: the patch goes into the kept file under its own name
// and the keep list learns its extension.
TEST_F(TransitionTest, KeepNamesInAndAKeptOutputOut) {
  KeepList keep;
  const int fore = keep.Keep("forecs"), aft = keep.Keep("aftcs"), out = keep.Keep("mesh");
  ASSERT_GE(fore, 0);
  ASSERT_GE(aft, 0);
  ASSERT_GE(out, 0);
  std::string text;
  for (const auto& [k, x, law] : {std::tuple{fore, 100.0, &Even}, std::tuple{aft, 200.0, &Bunched}}) {
    text.clear();
    for (const Point3& p : Half(x, 21, *law)) text += StrFormat("%16.10f%16.10f%16.10f\n", p.x, p.y, p.z);
    test::WriteAll(keep[k].path, text);
  }
  DisplayList list;
  list.replaying = 1;
  RequestStations stations;
  DirSettings dirs;
  dirs.current.output = dir.path();
  records.fileNames[FileSlot::Output] = keep[out].path;
  records.fileNames[FileSlot::ForeSection] = "forecs";
  records.fileNames[FileSlot::AftSection] = "AFTCS";
  records.request(RequestSlot::Save) = 1;
  records.option(OptionSlot::Patch) = 1;
  records.option(OptionSlot::Kept) = 1;
  CommandContext context{records, set, list, stations, dirs};
  context.keepList = &keep;
  context.label = "kept";
  TransitionCommand(context);
  EXPECT_EQ(keep[out].extension, "PCH");
  std::vector<Patch> read;
  ASSERT_EQ(ReadPatchFile(keep[out].path, read), 1);
  EXPECT_EQ(read[0].name, "KEPT");
  EXPECT_EQ(read[0].SectionCount(), 11);  // 10 bands
  EXPECT_FALSE(std::filesystem::exists(keep[out].path + ".PCH"));

  // The kept file is replaced as a saved file is: a step that fails on it
  // leaves it as it was and is said.
  const struct {
    void (*fault)(int);
    const char* message;
  } faults[] = {{fs::faults::FailWrite, "Unable to write "},
                {fs::faults::FailFlush, "Unable to write "},
                {fs::faults::FailRename, "Unable to replace "}};
  for (const auto& f : faults) {
    SCOPED_TRACE(f.message);
    test::WriteAll(keep[out].path, "the old version\n");
    records.request(RequestSlot::Save) = 1;
    records.option(OptionSlot::Patch) = 1;
    records.option(OptionSlot::Kept) = 1;
    f.fault(2);  // the first step is the mesh's own file beside the kept one
    script.Message(MsgResult::Ok, f.message + keep[out].path);
    TransitionCommand(context);
    fs::faults::Disarm();
    EXPECT_TRUE(script.Empty()) << script.Pending();
    EXPECT_EQ(test::ReadAll(keep[out].path), "the old version\n");
    EXPECT_FALSE(std::filesystem::exists(keep[out].path + ".PCH"));
  }
}

// A refused request leaves the stored band count and end section names as
// they were: a missing end file, an end file of another count, an empty
// one, ends at one station. A built transition stores them.
TEST_F(TransitionTest, RefusedRequestKeepsTheStoredCountAndNames) {
  Write("FORE.CS", Half(100, 5, Even));
  Write("AFT.CS", Half(200, 5, Even));
  Write("AFT4.CS", Half(200, 4, Even));
  test::WriteAll(dir / "EMPTY.CS", "");
  const struct Case {
    const char* fore;
    const char* aft;
    const char* message;  // none for a refusal without a word
  } cases[] = {
      {"FORE.CS", "NONE.CS", "NONE.CS not found"},
      {"FORE.CS", "AFT4.CS", "Section point count mismatch"},
      {"EMPTY.CS", "AFT.CS", "No points read from"},
      {"FORE.CS", "FORE.CS", nullptr},
  };
  DisplayList list;
  RequestStations stations;
  DirSettings dirs;
  dirs.current.output = dir.path();
  const auto dialog = [&](const char* fore, const char* aft) {
    script.Dialog("TRANSITMESH").Text(102, fore).Text(105, aft).Text(107, "4").Radio(112).Radio(116).Ok();
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.fore) + " " + k.aft);
    records.ic(IntSlot::Count) = 7;
    records.fileNames[FileSlot::ForeSection] = dir / "OLDFORE.CS";
    records.fileNames[FileSlot::AftSection] = dir / "OLDAFT.CS";
    dialog(k.fore, k.aft);
    if (k.message) script.Message(MsgResult::Ok, k.message);
    CommandContext context{records, set, list, stations, dirs};
    TransitionCommand(context);
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(records.ic(IntSlot::Count), 7);
    EXPECT_EQ(records.fileNames[FileSlot::ForeSection], dir / "OLDFORE.CS");
    EXPECT_EQ(records.fileNames[FileSlot::AftSection], dir / "OLDAFT.CS");
  }
  dialog("FORE.CS", "AFT.CS");
  CommandContext context{records, set, list, stations, dirs};
  TransitionCommand(context);
  EXPECT_EQ(list.count, 1);
  EXPECT_EQ(records.ic(IntSlot::Count), 4);
  EXPECT_EQ(records.fileNames[FileSlot::ForeSection], "FORE.CS");
  EXPECT_EQ(records.fileNames[FileSlot::AftSection], "AFT.CS");
}

TEST(SectionPlane, AngleFromTheFirstAndMiddlePoints) {
  struct Case {
    std::vector<Point3> section;
    double angle;
  };
  const double t60 = std::tan(Pi / 3);
  const Case cases[] = {
      {{{100, 0, -5}, {100, 5, 0}, {100, 0, 5}}, 90.0},
      {{{100, 0, -5}, {100 + 5 / t60, 5, 0}, {100, 0, 5}}, 60.0},
      {{{100, 0, -5}, {100 - 5 / t60, 5, 0}, {100, 0, 5}}, -60.0},
  };
  for (const Case& c : cases) {
    const PlaneSpec p = SectionPlane(c.section, 100);
    EXPECT_NEAR(p.aboutZ, c.angle, 1e-9);
    EXPECT_EQ(p.aboutX, AngleNotGiven);
    EXPECT_EQ(p.aboutY, 90.0);
    EXPECT_EQ(p.origin.x, 100);
    EXPECT_EQ(p.origin.y, 0);   // the first point's BL
    EXPECT_EQ(p.origin.z, 0);   // the middle point's WL
  }
}

// Fractions 0 and 1 (and a fraction at a node) are the curve's own points,
// to the bit: the top of a section half lies on the plane of symmetry, not
// a rounding's width to one side of it. The last span is the top of a
// girth-stepped cylinder section near its centreline, a long way round.
TEST(PlaceAtFractions, EndsAndNodesAreTheCurvesOwnPoints) {
  const std::vector<Point3> curve{{62.5, 0.099999999999999645, 9.9994999874993749 - 31.315759249934619},
                                  {62.5, 0.099999999999999645, 9.9994999874993749},
                                  {62.5, 0, 10}};
  const std::vector<double> s{0.0, Dist3(curve[0], curve[1]), Dist3(curve[0], curve[1]) + Dist3(curve[1], curve[2])};
  const std::vector<double> fractions{0.0, s[1] / s[2], 1.0};
  std::vector<Point3> out;
  PlaceAtFractions(curve, fractions, out);
  ASSERT_EQ(out.size(), 3u);
  for (size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(out[k].x, curve[k].x);
    EXPECT_EQ(out[k].y, curve[k].y);
    EXPECT_EQ(out[k].z, curve[k].z);
  }
  EXPECT_FALSE(std::signbit(out[2].y));
}

TEST(TrimObliqueSection, SplitsTheCutAtTheCentreline) {
  // A cut from BL -2 to BL 2: lower points at WL -1, upper at WL 1, the
  // ends shared; the centreline at BL 0.
  const std::vector<Point3> lower{{0, -2, 0}, {0, -1, -1}, {0, 0, -1}, {0, 1, -1}, {0, 2, 0}};
  const std::vector<Point3> upper{{0, -2, 0}, {0, -1, 1}, {0, 0, 1}, {0, 1, 1}, {0, 2, 0}};
  std::vector<Point3> starboard, port;
  TrimObliqueSection(lower, upper, 5, 0, -1.5, 0, 1.5, starboard, port);
  const auto yz = [](const std::vector<Point3>& pts) {
    std::vector<std::pair<double, double>> v;
    for (const Point3& p : pts) v.push_back({p.y, p.z});
    return v;
  };
  using V = std::vector<std::pair<double, double>>;
  EXPECT_EQ(yz(starboard), (V{{0, -1.5}, {1, -1}, {2, 0}, {1, 1}, {0, 1.5}}));
  EXPECT_EQ(yz(port), (V{{0, -1.5}, {-1, -1}, {-2, 0}, {-1, 1}, {0, 1.5}}));
  EXPECT_EQ(starboard.front().x, 5);
  EXPECT_EQ(port.back().x, 5);
}

TEST_F(TransitionTest, SectionFileReaderIsBounded) {
  std::vector<Point3> pts;
  // A row that is no point refuses the file, named with the row, rather
  // than ending it: nan, a word, a row cut short by the end.
  const struct {
    const char* text;
    const char* message;
  } bad[] = {
      {"1 2 3\n4 5 6\nnan 1 2\n7 8 9\n", "A.CS is defective: row 3 (nan, 1, 2) is not a number within +/-1e+09"},
      {"1 2 3\n4 5 6\n150 abc 2\n7 8 9\n", "A.CS is defective: row 3 (abc) is not a number"},
      {"1 2 3\n4 5 6\n7 8\n", "A.CS is defective: row 3 holds fewer than 3 numbers"},
  };
  for (const auto& b : bad) {
    test::WriteAll(dir / "A.CS", b.text);
    script.Message(MsgResult::Ok, b.message);
    EXPECT_EQ(ReadSectionPoints(dir / "A.CS", pts), -2) << b.text;
    EXPECT_TRUE(pts.empty());
    EXPECT_TRUE(script.Empty()) << b.text;
    // A later file read as far as an earlier one's count stops before it.
    EXPECT_EQ(ReadSectionPoints(dir / "A.CS", pts, 2), 2) << b.text;
  }
  // The file is named as it is on the disk, whatever case it was asked for in.
  test::WriteAll(dir / "fore.cs", "1 2 3\n4 abc 6\n");
  script.Message(MsgResult::Ok, dir / "fore.cs is defective: row 2 (abc) is not a number");
  EXPECT_EQ(ReadSectionPoints(dir / "FORE.CS", pts), -2);
  EXPECT_TRUE(script.Empty());
  // A title line, or words alone, give no points, for the caller to say so.
  for (const char* text : {"X Y Z\n1 2 3\n", "no points here\n"}) {
    test::WriteAll(dir / "A.CS", text);
    EXPECT_EQ(ReadSectionPoints(dir / "A.CS", pts), 0) << text;
    EXPECT_TRUE(pts.empty());
  }
  EXPECT_EQ(ReadSectionPoints(dir / "MISSING.CS", pts), -1);
  std::string big;
  big.reserve(static_cast<size_t>(MaxSectionFilePoints + 1) * 6);
  for (int i = 0; i <= MaxSectionFilePoints; ++i) big += "1 2 3\n";
  test::WriteAll(dir / "BIG.CS", big);
  script.Message(MsgResult::Ok, "more than");
  EXPECT_EQ(ReadSectionPoints(dir / "BIG.CS", pts), -2);
  EXPECT_TRUE(pts.empty());
  // A later file may be read as far as an earlier one's count.
  EXPECT_EQ(ReadSectionPoints(dir / "BIG.CS", pts, 3), 3);
}

// The patch files the transition scenario writes (mesh/tests/scenarios/
// transition.scn: 5-point halves at FS 100 and 200, 2 bands) read back as
// a panel code reads them, with every node at its closed-form place: row k
// at FS 100 + 50 k, point i at the fraction blended halfway from i / 4 to
// (i / 4)^2 for k = 1.
TEST(TransitionScenarioFiles, PassTheNamelistCheckAndLieAtTheirClosedForm) {
  const std::string dir = std::string(VX_SOURCE_DIR) + "/mesh/tests/scenarios/";
  const test::PatchCounts counts{"TRANSITION", {5, 5, 5}};
  EXPECT_TRUE(test::CheckPatchFile(dir + "transition.pch", {counts}));
  EXPECT_TRUE(test::CheckPatchFile(dir + "transition19.pch", {counts}, PatchForms::FixedColumn, {10, 3}));
  EXPECT_TRUE(test::CheckPatchFile(dir + "oneband.pch", {{"ONEBAND", {5, 5}}}));
  EXPECT_TRUE(test::CheckPatchFile(dir + "fixed.pch", {{"FIXED", {5, 5, 5, 5, 5}}}));
  EXPECT_TRUE(test::CheckPatchFile(dir + "port.pch", {{"PORT", {5, 5, 5}}}));
  std::vector<Patch> read;
  ASSERT_EQ(ReadPatchFile(dir + "transition.pch", read), 1);
  ASSERT_EQ(read[0].SectionCount(), 3);
  for (int k = 0; k < 3; ++k) {
    ASSERT_EQ(read[0].sections[k].PointCount(), 5);
    for (int i = 0; i < 5; ++i) {
      const double u = i / 4.0, f = u + (u * u - u) * k / 2.0;
      const Point3 want = OnHalf(100 + 50 * k, f);
      const Point3& got = read[0].sections[k].points[i];
      EXPECT_NEAR(got.x, want.x, 5e-4);
      EXPECT_NEAR(got.y, want.y, 1e-3) << k << " " << i;
      EXPECT_NEAR(got.z, want.z, 1e-3) << k << " " << i;
    }
  }
  // The port transition: every node on the port side of the circle.
  read.clear();
  ASSERT_EQ(ReadPatchFile(dir + "port.pch", read), 1);
  for (const PatchSection& s : read[0].sections)
    for (const Point3& p : s.points) {
      EXPECT_LE(p.y, 5e-4);
      EXPECT_NEAR(std::hypot(p.y, p.z), R, 1e-3);
    }
}

}  // namespace
}  // namespace vx
