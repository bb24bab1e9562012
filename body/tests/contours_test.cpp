// Object > Contours: the cuts of bodies of revolution against their closed
// form, the files of a contour family in each format (appending included),
// and the refusals.
#include "body/contours.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "body/contours_command.h"
#include "formats/lft_file.h"
#include "formats/tests/test_files.h"
#include "model/filenames.h"
#include "platform/files.h"

namespace vx {
namespace {

constexpr double kCircleK = 0.70710678118654757;

// A line whose value runs straight from v0 at FS 0 to v1 at FS `length`.
Moldline Straight(double v0, double v1, double length) {
  Moldline line;
  line.segments = {StraightSegment({0, v0}, {length, v1})};
  return line;
}

// A Bottom body of revolution about BL 0, WL 0 whose radius runs straight
// from r0 at FS 0 to r1 at FS `length`.
Body Revolution(double r0, double r1, double length) {
  Body b;
  b.kind = BodyKind::Bottom;
  b.symmetric = true;
  b.lines = {Straight(-r0, -r1, length), Straight(0, 0, length),        Straight(r0, r1, length),
             Straight(r0, r1, length),   Straight(kCircleK, kCircleK, length), Straight(kCircleK, kCircleK, length),
             Straight(0, 0, length)};
  return b;
}

class ContoursTest : public test::FileTest {
 protected:
  void Load(const Body& body) {
    set.parts[0] = body;
    set.BodyCount = 1;
    SetSinglePart(set, 0);
    PrepareWorkArrays(set, 0);
    set.SymmetricSet = 1;
  }
  // A save run of `kind` at `spacing` into `name` in the given format.
  int Save(int kind, double spacing, const std::string& name, int formatSlot, bool append = false) {
    records.request(RequestSlot::Save) = 1;
    for (int slot : {OptionSlot::Plain, OptionSlot::Script, OptionSlot::Dxf, OptionSlot::Iges})
      records.option(slot) = slot == formatSlot ? 1 : 0;
    for (int slot : {56, 57, 79, 80, 83, 84}) records.option(slot) = 0;
    records.option(OptionSlot::Append) = append ? 1 : 0;
    SetContourOptions(kind, records);
    records.fileNames[FileSlot::Output] = name;
    ContoursSetup setup;
    setup.target.outputDir = dir.path();
    return Contours(set, records, spacing, setup);
  }

  DataSet set;
  Records records;
};

// The radius of the frustum of the cut tests at FS x.
double FrustumRadius(double x) { return 2.0 + 0.04 * x; }

// A WL contour of a body of revolution lies at the radius's circle: at the
// axis level it is the radius line itself, BL = +-r(FS); above it BL =
// +-sqrt(r^2 - h^2). BL contours are the same in the other plane.
TEST_F(ContoursTest, RevolutionCutsFollowTheRadius) {
  Load(Revolution(2.0, 6.0, 100.0));
  records.c(ConstSlot::Increment) = 1.0;
  records.c(ConstSlot::Start) = 0.0;
  records.c(ConstSlot::Stop) = 100.0;
  double fore = 0, aft = 0;
  ASSERT_TRUE(BodyFsRange(PartsOf(set), fore, aft));
  records.c(ConstSlot::RangeFore) = fore;
  records.c(ConstSlot::RangeAft) = aft;
  EXPECT_EQ(fore, 0.0);
  EXPECT_EQ(aft, 100.0);
  const struct {
    bool wl;
    double level;
  } cases[] = {{true, 0.0}, {true, 1.5}, {true, -1.5}, {false, 0.0}, {false, 1.5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.wl ? "WL " : "BL ") << c.level);
    std::vector<Point3> first, second;
    const int n = ContourCut(PartsOf(set), records, c.wl, c.level, first, second);
    ASSERT_GE(n, 90);
    ASSERT_EQ(first.size(), static_cast<size_t>(n));
    EXPECT_NEAR(first.front().x, 0.0, 1e-9);
    EXPECT_NEAR(first.back().x, 100.0, 1e-9);
    for (int side = 0; side < 2; ++side) {
      for (const Point3& p : side == 0 ? first : second) {
        const double r = FrustumRadius(p.x);
        const double off = std::sqrt(r * r - c.level * c.level) * (side == 0 ? 1.0 : -1.0);
        EXPECT_NEAR(c.wl ? p.z : p.y, c.level, 1e-9);
        EXPECT_NEAR(c.wl ? p.y : p.z, off, 1e-6) << "FS " << p.x;
      }
    }
  }
  // A plane beyond the widest section meets nothing.
  std::vector<Point3> first, second;
  EXPECT_EQ(ContourCut(PartsOf(set), records, true, 6.5, first, second), 0);
  EXPECT_TRUE(first.empty());
}

// A part that is not a Bottom part starts its contours at the lower end of
// its first strip: the pod set's nacelle's M1 point, BL 40 and WL -8 at its fore
// end (FS 60).
TEST_F(ContoursTest, StripsPartStartsAtItsFirstStrip) {
  Body nacelle;
  ASSERT_EQ(ReadLft(VX_CONTOURS_FIXTURES "/../../../fixtures/pod_demo/NACELLE.LFT", nacelle, DirSettings{}), 1);
  ASSERT_EQ(nacelle.kind, BodyKind::Strips);
  Load(nacelle);
  set.SymmetricSet = 0;
  Point2 reference;
  ASSERT_TRUE(ContourReference(PartsOf(set), 60.0, reference));
  EXPECT_NEAR(reference.x, 40.0, 1e-9);
  EXPECT_NEAR(reference.y, -8.0, 1e-9);
  // The first WL contour runs through that point's waterline.
  records.c(ConstSlot::Increment) = 5.0;
  records.c(ConstSlot::Start) = 0.0;
  records.c(ConstSlot::Stop) = 300.0;
  std::vector<Point3> first, second;
  ASSERT_GT(ContourCut(PartsOf(set), records, true, reference.y, first, second), 0);
  for (const Point3& p : first) EXPECT_NEAR(p.z, -8.0, 1e-9);
}

TEST(ContourOutline, SecondSideRunsBackAndSharedEndIsWrittenOnce) {
  const std::vector<Point3> a{{0, 1, 0}, {1, 1, 0}, {2, 0, 0}};
  const struct {
    const char* what;
    std::vector<Point3> second;
    std::vector<Point3> want;
  } cases[] = {
      {"open ends", {{0, -1, 0}, {1, -1, 0}, {2, -1, 0}},
       {{0, 1, 0}, {1, 1, 0}, {2, 0, 0}, {2, -1, 0}, {1, -1, 0}, {0, -1, 0}}},
      {"sides meet at the last point", {{0, -1, 0}, {1, -1, 0}, {2, 0, 0}},
       {{0, 1, 0}, {1, 1, 0}, {2, 0, 0}, {1, -1, 0}, {0, -1, 0}}},
      {"equal in x and y only", {{0, -1, 0}, {2, 0, 1e-6}},
       {{0, 1, 0}, {1, 1, 0}, {2, 0, 0}, {2, 0, 1e-6}, {0, -1, 0}}},
      {"a rounding apart is the same point", {{0, -1, 0}, {2, 0, 1e-12}},
       {{0, 1, 0}, {1, 1, 0}, {2, 0, 0}, {0, -1, 0}}},
      {"sides that are one line", {{0, 1, 0}, {1, 1, 0}, {2, 0, 1e-12}}, {{0, 1, 0}, {1, 1, 0}, {2, 0, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<Point3> got = ContourOutline(a, c.second);
    ASSERT_EQ(got.size(), c.want.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].x, c.want[i].x);
      EXPECT_EQ(got[i].y, c.want[i].y);
      EXPECT_EQ(got[i].z, c.want[i].z);
    }
  }
}

// The files of a cylinder of radius 5 from FS 0 to 4, cut at Increment 2.
// Its contour at WL h has BL +-sqrt(25 - h^2): 5 at WL 0, 4 at WL 3.
class CylinderFiles : public ContoursTest {
 protected:
  void SetUp() override {
    ContoursTest::SetUp();
    Load(Revolution(5.0, 5.0, 4.0));
    records.c(ConstSlot::Increment) = 2.0;
    records.c(ConstSlot::Start) = 0.0;
    records.c(ConstSlot::Stop) = 4.0;
  }
};

// Plain rows of the closed outline of one contour at BL +-b, WL h.
std::string PlainContour(double b, double h) {
  std::ostringstream s;
  char row[96];
  for (const auto& [x, y] : std::vector<std::pair<double, double>>{{0, b}, {2, b}, {4, b}, {4, -b}, {2, -b}, {0, -b}}) {
    std::snprintf(row, sizeof row, "%10.4f%10.4f%10.4f\n", x, y, h);
    s << row;
  }
  return s.str() + "\n";
}

std::string ScriptContour(double b, double h) {
  std::ostringstream s;
  char row[96];
  s << "3DPOLY\n";
  for (const auto& [x, y] : std::vector<std::pair<double, double>>{{0, b}, {2, b}, {4, b}, {4, -b}, {2, -b}, {0, -b}}) {
    std::snprintf(row, sizeof row, "%.4f,%.4f,%.4f\n", x, y, h);
    s << row;
  }
  return s.str() + "\n";
}

// One 3D POLYLINE of the DXF file over the given points.
std::string DxfContour(const std::vector<Point3>& points, bool continuation) {
  std::string s = continuation ? "" : "  0\n";
  s += "POLYLINE\n  8\n0\n 66\n     1\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 70\n     8\n";
  char v[256];
  for (const Point3& p : points) {
    std::snprintf(v, sizeof v, "  0\nVERTEX\n  8\n0\n  6\nCONTINUOUS\n 10\n%.4f\n 20\n%.4f\n 30\n%.4f\n 70\n    32\n",
                  p.x, p.y, p.z);
    s += v;
  }
  return s + "  0\nSEQEND\n  8\n0\n";
}

std::vector<Point3> WlOutline(double b, double h) {
  return {{0, b, h}, {2, b, h}, {4, b, h}, {4, -b, h}, {2, -b, h}, {0, -b, h}};
}
std::vector<Point3> BlOutline(double y, double w) {
  return {{0, y, w}, {2, y, w}, {4, y, w}, {4, y, -w}, {2, y, -w}, {0, y, -w}};
}

const char* const kDxfHead = "  0\nSECTION\n  2\nENTITIES\n";
const char* const kDxfTail = "  0\nENDSEC\n  0\nEOF\n";

// "Top WL" at spacing 3 cuts WL 0 and WL 3; WL 6 misses. Each format gets
// its extension in place of the name's.
TEST_F(CylinderFiles, TopWaterlinesInEachFormat) {
  const struct {
    int slot;
    const char* file;
    std::string want;
  } cases[] = {
      {OptionSlot::Plain, "HULL.con", PlainContour(5, 0) + PlainContour(4, 3) + "\n\n"},
      {OptionSlot::Script, "HULL.scr", ScriptContour(5, 0) + ScriptContour(4, 3) + "\n"},
      {OptionSlot::Dxf, "HULL.dxf",
       kDxfHead + DxfContour(WlOutline(5, 0), false) + DxfContour(WlOutline(4, 3), false) + kDxfTail},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(Save(ContourKind::TopWL, 3.0, "HULL.TXT", c.slot), 1);
    EXPECT_EQ(test::ReadAll(dir / c.file), c.want);
  }
}

// Each kind steps from the reference (the plane of symmetry, the waist WL)
// to its own side until a plane misses the body.
TEST_F(CylinderFiles, KindsStepToTheirSide) {
  const struct {
    int kind;
    double spacing;
    std::string want;
  } cases[] = {
      {ContourKind::StarboardBL, 2.0, PlainContour(5, 0) + PlainContour(4, 3) + "\n\n"},
      {ContourKind::BottomWL, 3.0, PlainContour(5, 0) + PlainContour(4, -3) + "\n\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(Save(c.kind, c.spacing, "STEPS", OptionSlot::Plain), 1);
    const std::string got = test::ReadAll(dir / "STEPS.con");
    if (c.kind == ContourKind::BottomWL) {
      EXPECT_EQ(got, c.want);
      continue;
    }
    // BL contours: BL 0, 2, 4 (the top and bottom WL +-sqrt(25 - y^2));
    // BL 6 misses.
    std::string want;
    for (double y : {0.0, 2.0, 4.0}) {
      const double w = std::sqrt(25.0 - y * y);
      char row[96];
      for (const Point3& p : BlOutline(y, w)) {
        std::snprintf(row, sizeof row, "%10.4f%10.4f%10.4f\n", p.x, p.y, p.z);
        want += row;
      }
      want += "\n";
    }
    EXPECT_EQ(got, want + "\n\n");
  }
  // Port BL at spacing 2: BL 0, -2, -4.
  EXPECT_EQ(Save(ContourKind::PortBL, 2.0, "PORT", OptionSlot::Script), 1);
  const std::string port = test::ReadAll(dir / "PORT.scr");
  EXPECT_NE(port.find("0.0000,-4.0000,3.0000\n"), std::string::npos);
  EXPECT_EQ(port.find(",2.0000,"), std::string::npos);
  size_t blocks = 0;
  for (size_t at = 0; (at = port.find("3DPOLY", at)) != std::string::npos; ++at) ++blocks;
  EXPECT_EQ(blocks, 3u);
}

// Appending adds the contours to an existing file (a DXF drawing before
// its tail); appending to a file that does not exist writes a new one.
// Top WL levels k x 5 / m from the waist reach the top of the radius-5
// cylinder at k = m, where the sum lands a rounding above WL 5 (m = 147:
// 5.000000000000001) or below it (m = 77: 4.999999999999999). Either way
// that level is the top, within the Tolerance's band: m + 1 contours, the
// last the line along the top at WL 5, at Tolerance 0 and the default.
TEST_F(CylinderFiles, ALevelWithinTheBandOfTheTopIsTheTop) {
  for (const double tol : {0.0, 1e-4})
    for (const int m : {147, 77}) {
      SCOPED_TRACE(::testing::Message() << "m " << m << ", tolerance " << tol);
      records.c(ConstSlot::Tolerance) = tol;
      ASSERT_EQ(Save(ContourKind::TopWL, 5.0 / m, "TOP", OptionSlot::Plain), 1);
      std::istringstream in(test::ReadAll(dir / "TOP.con"));
      std::vector<std::vector<std::string>> contours(1);
      for (std::string row; std::getline(in, row);) {
        if (!row.empty()) {
          contours.back().push_back(row);
        } else if (!contours.back().empty()) {
          contours.emplace_back();
        }
      }
      if (contours.back().empty()) contours.pop_back();
      ASSERT_EQ(contours.size(), static_cast<size_t>(m + 1));
      for (const std::string& row : contours.back()) {
        double x = 0, y = 1, z = 0;
        ASSERT_EQ(std::sscanf(row.c_str(), "%lf %lf %lf", &x, &y, &z), 3) << row;
        EXPECT_NEAR(y, 0.0, 1e-4) << row;
        EXPECT_EQ(z, 5.0) << row;
      }
    }
}

TEST_F(CylinderFiles, AppendingJoinsTheExistingFile) {
  EXPECT_EQ(Save(ContourKind::TopWL, 3.0, "JOIN", OptionSlot::Dxf, true), 1);
  EXPECT_EQ(records.option(OptionSlot::Append), 0);
  const std::string wl = DxfContour(WlOutline(5, 0), false) + DxfContour(WlOutline(4, 3), false);
  EXPECT_EQ(test::ReadAll(dir / "JOIN.dxf"), kDxfHead + wl + kDxfTail);
  EXPECT_EQ(Save(ContourKind::StarboardBL, 4.0, "JOIN", OptionSlot::Dxf, true), 1);
  // BL 0 and BL 4 (WL +-3); the first new polyline follows the kept "  0".
  const std::string bl = DxfContour(BlOutline(0, 5), true) + DxfContour(BlOutline(4, 3), false);
  EXPECT_EQ(test::ReadAll(dir / "JOIN.dxf"), kDxfHead + wl + "  0\n" + bl + kDxfTail);
  // The same drawing is checked in, where an independent reader reads it.
  EXPECT_EQ(test::ReadAll(VX_CONTOURS_FIXTURES "/contours_append.dxf"), test::ReadAll(dir / "JOIN.dxf"));

  EXPECT_EQ(Save(ContourKind::TopWL, 3.0, "JOIN", OptionSlot::Plain, true), 1);
  EXPECT_EQ(Save(ContourKind::TopWL, 3.0, "JOIN", OptionSlot::Plain, true), 1);
  const std::string once = PlainContour(5, 0) + PlainContour(4, 3) + "\n\n";
  EXPECT_EQ(test::ReadAll(dir / "JOIN.con"), once + once);
}

// Keep writes plain rows into the kept file under the name the keep list
// gave it; the list learns the extension.
TEST_F(CylinderFiles, KeptOutputKeepsItsName) {
  records.request(RequestSlot::Save) = 1;
  records.option(OptionSlot::Plain) = 1;
  records.option(OptionSlot::Kept) = 1;
  SetContourOptions(ContourKind::TopWL, records);
  records.fileNames[FileSlot::Output] = dir / "vx1234.tmp";
  std::string kept;
  ContoursSetup setup;
  setup.target.keptExtension = &kept;
  EXPECT_EQ(Contours(set, records, 3.0, setup), 1);
  EXPECT_EQ(kept, "con");
  EXPECT_EQ(test::ReadAll(dir / "vx1234.tmp"), PlainContour(5, 0) + PlainContour(4, 3) + "\n\n");
  EXPECT_FALSE(fs::Exists(dir / "vx1234.con"));
}

// A format the command cannot write opens no file and says which it can.
TEST_F(CylinderFiles, OtherFormatsWriteNothing) {
  for (int slot : {static_cast<int>(OptionSlot::Iges), 0}) {
    SCOPED_TRACE(slot);
    script.Message(MsgResult::Ok, "Contours can be saved as Plain, Script or DXF only");
    EXPECT_EQ(Save(ContourKind::TopWL, 3.0, "NONE.TXT", slot), -1);
    for (const char* name : {"NONE.TXT", "NONE.con", "NONE.igs", "NONE.IGS"}) EXPECT_FALSE(fs::Exists(dir / name));
  }
}

// A spacing that would not advance is refused rather than cut for ever;
// a Start beyond the body (and past Stop) writes nothing and says so.
TEST_F(CylinderFiles, RunsThatCannotStepWriteNothing) {
  script.Message(MsgResult::Ok, "Invalid parameter: Spacing must be greater than 0");
  EXPECT_EQ(Save(ContourKind::TopWL, 0.0, "ZERO", OptionSlot::Plain), -1);
  EXPECT_FALSE(fs::Exists(dir / "ZERO.con"));
  test::WriteAll(dir / "KEEP.con", "old\n");
  records.c(ConstSlot::Start) = 10.0;  // beyond the body
  script.Message(MsgResult::Ok,
                 "No contours: Start FS 10 is past Stop FS 4 (the body runs from FS 0 to 4): there is nothing to write");
  EXPECT_EQ(Save(ContourKind::TopWL, 3.0, "KEEP", OptionSlot::Plain), -1);
  EXPECT_EQ(test::ReadAll(dir / "KEEP.con"), "old\n");
}

// Runs that could not be made are refused with their limit before any
// level is cut or any file touched, and a save says that there is nothing
// to write: an Increment at which one cut would need more point pairs than
// it may hold (4 / 4e-6 + 1 stations a side and the two end points), and a
// spacing at which the levels from the first, WL 0 (where the cylinder's
// outline starts), to its top, WL 5, are more than a run makes.
TEST_F(CylinderFiles, RunsTooLargeAreRefusedWithTheirLimit) {
  struct Row {
    const char* name;
    double increment, spacing;
    const char* message;
  };
  const Row rows[] = {
      {"increment 4e-6", 4e-6, 1.0,
       "Increment 4e-06 is too small for the body: a section would need 1000003 point pairs (at most 1000000): "
       "there is nothing to write"},
      {"spacing 1e-9", 2.0, 1e-9, "Too many contours: 5000000001 (at most 1000000): there is nothing to write"},
      {"spacing 5e-6", 2.0, 5e-6, "Too many contours: 1000001 (at most 1000000): there is nothing to write"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    records.c(ConstSlot::Increment) = row.increment;
    test::WriteAll(dir / "KEEP.con", "old\n");
    script.Message(MsgResult::Ok, row.message);
    EXPECT_EQ(Save(ContourKind::TopWL, row.spacing, "KEEP", OptionSlot::Plain), -1);
    EXPECT_EQ(test::ReadAll(dir / "KEEP.con"), "old\n");
  }
}

// The command: the spacing 0 becomes Step before the dialog opens; a
// replayed save without a file name is refused.
TEST_F(ContoursTest, CommandTakesStepForNoSpacingAndNeedsADestination) {
  Load(Revolution(5.0, 5.0, 4.0));
  DisplayList list;
  RequestStations stations;
  int resets = 0;
  DirSettings dirs;
  CommandContext context{records, set, list, stations, dirs};
  context.resetRequest = [&resets] { ++resets; };
  // The dialog opens on the spacing it was given; cancelled, it keeps it.
  script.Dialog("CONTOURS").ExpectText(ContoursCtl::Spacing, "2.5000").Cancel();
  ContourState() = {};
  records.c(ConstSlot::Step) = 2.5;
  EXPECT_EQ(RunContoursCommand(context), ObjectOutcome::Cancelled);
  const double spacingSeen = ContourState().spacing;
  EXPECT_EQ(spacingSeen, 2.5);
  EXPECT_EQ(resets, 1);

  list.replaying = 1;
  records.request(RequestSlot::Save) = 1;
  records.fileNames[FileSlot::Output].clear();
  script.Message(MsgResult::Ok, "No destination file specified");
  EXPECT_EQ(RunContoursCommand(context), ObjectOutcome::Nothing);

  // A replayed save writes the kind the object recorded, not the kind
  // chosen since; the spacing is the one remembered.
  ContourState().kind = ContourKind::TopWL;
  ContourState().spacing = 4.0;
  records.c(ConstSlot::Increment) = 2.0;
  records.c(ConstSlot::Start) = 0.0;
  records.c(ConstSlot::Stop) = 4.0;
  records.option(OptionSlot::ContourStarboard) = records.option(OptionSlot::CantAboutWl) = 1;
  records.option(OptionSlot::Plain) = 1;
  records.request(RequestSlot::Save) = 1;
  records.fileNames[FileSlot::Output] = dir / "AGAIN";
  EXPECT_EQ(RunContoursCommand(context), ObjectOutcome::Saved);
  const std::string got = test::ReadAll(dir / "AGAIN.con");
  EXPECT_NE(got.find("    4.0000    4.0000    3.0000\n"), std::string::npos) << got;
  EXPECT_EQ(got.find("    4.0000    5.0000    0.0000\n"), std::string::npos) << got;
  list.replaying = 0;
  ContourState() = {};
}

}  // namespace
}  // namespace vx
