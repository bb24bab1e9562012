// Object > Pattern: developments against closed forms (a cylinder's strip
// is a rectangle, a cone's strip a flat triangle), the outline the files
// hold, the refusals, and whole written files.
#include "body/pattern.h"

#include <gtest/gtest.h>

#include <cmath>

#include "body/commands.h"
#include "formats/tests/test_files.h"
#include "geometry/plane.h"
#include "geometry/tests/section_bodies.h"
#include "platform/files.h"
#include "platform/tests/esc_at_pump.h"

namespace vx {
namespace {

using testing::BottomBody;
using testing::CircleBottom;
using testing::CircleK;
using testing::StripsCircle;

// A Bottom cone about BL 0, WL 0 whose radius runs straight from r0 at FS 0
// to r1 at FS `length`.
Body Cone(double r0, double r1, double length) {
  auto line = [length](double v0, double v1) {
    Moldline m;
    m.segments = {StraightSegment({0, v0}, {length, v1})};
    return m;
  };
  Body b;
  b.kind = BodyKind::Bottom;
  b.symmetric = true;
  b.lines = {line(-r0, -r1), line(0, 0),           line(r0, r1), line(r0, r1),
             line(CircleK, CircleK), line(CircleK, CircleK), line(0, 0)};
  return b;
}

std::array<double, ConstantsSize> Range(double start, double stop, double step) {
  std::array<double, ConstantsSize> c{};
  c[ConstSlot::Start] = start;
  c[ConstSlot::Stop] = stop;
  c[ConstSlot::Step] = step;
  return c;
}

// The stations a development visits, from Stop down to Start.
std::vector<double> Stations(double start, double stop, double step) {
  std::vector<double> s;
  for (double x = stop; x > start + 1e-9; x -= step) s.push_back(x);
  s.push_back(start);
  return s;
}

int Develop(const Body& part, const std::array<double, ConstantsSize>& c, int strip, std::vector<Point2>& a,
            std::vector<Point2>& b, DevelopResult* why = nullptr) {
  StationValues values;
  CSecFrame frame;
  return DevelopStrip(part, values, frame, strip, c, a, b, why);
}

void ExpectNear(const Point2& got, const Point2& want, const std::string& where) {
  EXPECT_NEAR(got.x, want.x, 1e-9) << where;
  EXPECT_NEAR(got.y, want.y, 1e-9) << where;
}

// A strip of a cylinder develops into a rectangle as long as the strip and
// as wide as the chord between its edge lines: edge A along y = 0 from the
// aft end (FS Stop - Start) to the origin, edge B parallel at the chord,
// both starting from the aft corner, which edge A repeats.
TEST(PatternDevelopment, CylinderStripsAreRectangles) {
  const double pi = std::acos(-1.0);
  const struct {
    const char* name;
    Body part;
    int strip;
    double chord;  // the straight distance between the strip's edge lines
    double start, stop, step;
  } cases[] = {
      // A circle of radius 5: each quadrant's ends lie r sqrt(2) apart.
      {"lower quadrant", CircleBottom(5.0), 0, 5.0 * std::sqrt(2.0), 0.0, 100.0, 10.0},
      {"upper quadrant", CircleBottom(5.0), 1, 5.0 * std::sqrt(2.0), 0.0, 100.0, 10.0},
      // Stop - Start not a whole number of steps: Start itself comes last.
      {"uneven steps", CircleBottom(5.0, 1.0, 3.0), 1, 5.0 * std::sqrt(2.0), 3.0, 97.0, 7.0},
      // A half circle of radius 2 in four arcs: chords of 2 r sin(pi / 8).
      {"strips arc", StripsCircle(4, 2.0), 2, 4.0 * std::sin(pi / 8.0), 10.0, 50.0, 4.0},
  };
  for (const auto& c : cases) {
    std::vector<Point2> a, b;
    const std::vector<double> st = Stations(c.start, c.stop, c.step);
    const int n = Develop(c.part, Range(c.start, c.stop, c.step), c.strip, a, b);
    ASSERT_EQ(n, static_cast<int>(st.size()) + 1) << c.name;
    ASSERT_EQ(b.size(), a.size()) << c.name;
    const double length = c.stop - c.start;
    ExpectNear(a[0], {length, 0.0}, std::string(c.name) + " aft corner");
    ExpectNear(b[0], {length, 0.0}, std::string(c.name) + " aft corner");
    for (size_t i = 0; i < st.size(); ++i) {
      const std::string where = std::string(c.name) + " FS " + std::to_string(st[i]);
      ExpectNear(a[i + 1], {st[i] - c.start, 0.0}, where);
      ExpectNear(b[i + 1], {st[i] - c.start, c.chord}, where);
    }
  }
}

// Both edge lines of a straight cone run through its tip, so the strip's
// triangles lie in one plane and the pattern is a flat triangle: the tip's
// image, edge A and edge B straight, each point at its 3D distance from the
// tip. With the tip at Stop the pattern starts at a single apex shared by
// both edges; with the tip at Start both edges end at the same closing apex.
TEST(PatternDevelopment, ConeStripsAreFlatTriangles) {
  const struct {
    const char* name;
    Body part;
    double tipFs;
    double start, stop, step;
  } cases[] = {
      {"tip aft", Cone(6.0, 0.0, 60.0), 60.0, 0.0, 60.0, 7.5},
      {"tip fore", Cone(0.0, 6.0, 60.0), 0.0, 0.0, 60.0, 7.5},
  };
  for (const auto& c : cases) {
    std::vector<Point2> a, b;
    const int n = Develop(c.part, Range(c.start, c.stop, c.step), 0, a, b);
    ASSERT_GT(n, 3) << c.name;
    const bool tipAft = c.tipFs == c.stop;
    const Point2 apex = tipAft ? a.front() : a.back();
    EXPECT_TRUE(Pt2Equal(tipAft ? b.front() : b.back(), apex)) << c.name;
    EXPECT_FALSE(Pt2Near(a[1], b[1], 1e-6)) << c.name;
    // The radius at FS x and the lower quadrant's ends (0, -r), (r, 0).
    auto radius = [&](double x) { return c.part.lines[2].segments[0].foreEnd.y +
                                         (c.part.lines[2].segments[0].aftEnd.y - c.part.lines[2].segments[0].foreEnd.y) * x / 60.0; };
    const std::vector<double> st = Stations(c.start, c.stop, c.step);
    // The flat points of the stations with width, in order.
    std::vector<double> widthStations;
    for (double x : st)
      if (x != c.tipFs) widthStations.push_back(x);
    const size_t first = tipAft ? 1 : 1;  // A[0] is the apex or the repeated corner
    for (size_t i = 0; i < widthStations.size(); ++i) {
      const double x = widthStations[i], r = radius(x);
      const double fromTip = std::hypot(x - c.tipFs, r);  // both edge points
      const std::string where = std::string(c.name) + " FS " + std::to_string(x);
      EXPECT_NEAR(Dist2(a[first + i], apex), fromTip, 1e-9) << where;
      EXPECT_NEAR(Dist2(b[first + i], apex), fromTip, 1e-9) << where;
      EXPECT_NEAR(Dist2(a[first + i], b[first + i]), r * std::sqrt(2.0), 1e-9) << where;
      // On the straight edges: collinear with the apex and the far end.
      const Point2 endA = tipAft ? a.back() : a[1], endB = tipAft ? b.back() : b[1];
      EXPECT_NEAR(Dist2(apex, a[first + i]) + Dist2(a[first + i], endA), Dist2(apex, endA), 1e-9) << where;
      EXPECT_NEAR(Dist2(apex, b[first + i]) + Dist2(b[first + i], endB), Dist2(apex, endB), 1e-9) << where;
    }
    // The fore end of edge A at the origin.
    ExpectNear(a.back(), {0.0, 0.0}, c.name);
  }
}

// The outline keeps edge B's fore corner while the strip has width at
// Start; only a strip closed to a point there shares its last point with
// edge A, and that point is written once.
TEST(PatternOutline, KeepsEdgeBForeCornerUnlessTheStripClosed) {
  std::vector<Point2> a, b;
  ASSERT_EQ(Develop(CircleBottom(5.0), Range(0.0, 20.0, 10.0), 0, a, b), 4);
  const double w = 5.0 * std::sqrt(2.0);
  const std::vector<Point2> want{{20, 0}, {20, 0}, {10, 0}, {0, 0}, {0, w}, {10, w}, {20, w}, {20, 0}};
  const std::vector<Point2> outline = PatternOutline(a, b);
  ASSERT_EQ(outline.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) ExpectNear(outline[i], want[i], "point " + std::to_string(i));

  ASSERT_EQ(Develop(Cone(0.0, 6.0, 60.0), Range(0.0, 60.0, 30.0), 0, a, b), 4);
  const std::vector<Point2> closed = PatternOutline(a, b);
  ASSERT_EQ(closed.size(), 7u);
  EXPECT_TRUE(Pt2Equal(closed[3], a.back()));
  EXPECT_FALSE(Pt2Equal(closed[4], a.back()));
  EXPECT_TRUE(Pt2Equal(closed.back(), b.front()));
}

// Start and Stop outside the part, a Step that does not advance and an
// empty range give no pattern; a strip without width anywhere neither.
TEST(PatternDevelopment, RefusesWhatItCannotDevelop) {
  const Body cylinder = CircleBottom(5.0);  // FS 0 to 100
  const struct {
    std::array<double, ConstantsSize> c;
    const char* message;
  } cases[] = {
      {Range(-10.0, 50.0, 10.0), "Invalid parameter: START and STOP must lie within FS0.0000 to FS100.0000"},
      {Range(10.0, 150.0, 10.0), "Invalid parameter: START and STOP must lie within FS0.0000 to FS100.0000"},
      {Range(10.0, 50.0, 0.0), "Invalid parameter: STEP must be greater than 0"},
      {Range(10.0, 50.0, -5.0), "Invalid parameter: STEP must be greater than 0"},
      {Range(50.0, 50.0, 5.0), "Invalid parameter: STOP must be greater than START"},
      {Range(60.0, 50.0, 5.0), "Invalid parameter: STOP must be greater than START"},
      {Range(0.0, 100.0, 1e-6), "Invalid parameter: STEP is too small for a pattern"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PatternRangeProblem(cylinder, c.c, 4), c.message);
    std::vector<Point2> a{{1, 1}}, b{{1, 1}};
    DevelopResult why = DevelopResult::Done;
    EXPECT_EQ(Develop(cylinder, c.c, 0, a, b, &why), 0) << c.message;
    EXPECT_EQ(why, DevelopResult::BadRange);
    EXPECT_TRUE(a.empty() && b.empty());
  }
  EXPECT_EQ(PatternRangeProblem(cylinder, Range(0.0, 100.0, 10.0), 4), "");

  // A strip that is a point everywhere (a zero radius).
  std::vector<Point2> a, b;
  DevelopResult why = DevelopResult::Done;
  EXPECT_EQ(Develop(Cone(0.0, 0.0, 60.0), Range(0.0, 60.0, 10.0), 0, a, b, &why), 0);
  EXPECT_EQ(why, DevelopResult::NoWidth);
  // A strip beyond the frame.
  EXPECT_EQ(Develop(cylinder, Range(0.0, 60.0, 10.0), 2, a, b, &why), 0);
  EXPECT_EQ(why, DevelopResult::NoSection);
}

TEST(PatternStrips, BottomPartsHaveTwoStripsOthersOnePerFiveLines) {
  EXPECT_EQ(PatternStripCount(CircleBottom(5.0)), 2);
  EXPECT_EQ(PatternStripCount(StripsCircle(4, 2.0)), 4);
  EXPECT_EQ(PatternStripCount(StripsCircle(1, 2.0)), 1);
}

// ---------------------------------------------------------------- files

class PatternFileTest : public test::FileTest {
 protected:
  void SetUp() override {
    test::FileTest::SetUp();
    set.parts[0] = CircleBottom(5.0);
    set.BodyCount = 1;
    SetSinglePart(set, 0);
    PrepareWorkArrays(set, 0);
    set.SymmetricSet = 1;
    records.c(ConstSlot::Start) = 0.0;
    records.c(ConstSlot::Stop) = 20.0;
    records.c(ConstSlot::Step) = 10.0;
  }
  int Save(const std::string& name, int formatSlot, bool append = false) {
    records.outputRequest.fill(0);
    records.request(RequestSlot::Save) = 1;
    for (int slot : {OptionSlot::Plain, OptionSlot::Script, OptionSlot::Dxf}) records.option(slot) = 0;
    if (formatSlot) records.option(formatSlot) = 1;
    records.option(OptionSlot::Append) = append ? 1 : 0;
    records.fileNames[FileSlot::Output] = name;
    PatternSetup setup;
    setup.target.outputDir = dir.path();
    return WritePattern(set, records, 0, setup);
  }
  DataSet set;
  Records records;
};

// The rectangle of strip 1 of a cylinder of radius 5 over FS 0 to 20 at
// Step 10: 20 long, 5 sqrt(2) = 7.0711 wide; edge A from the aft corner to
// the origin, then edge B back from its fore corner (0, 7.0711) to the aft
// corner, closing the outline.
constexpr const char* kRectanglePat =
    "   20.0000    0.0000\n"
    "   20.0000    0.0000\n"
    "   10.0000    0.0000\n"
    "    0.0000    0.0000\n"
    "    0.0000    7.0711\n"
    "   10.0000    7.0711\n"
    "   20.0000    7.0711\n"
    "   20.0000    0.0000\n"
    "\n\n";

TEST_F(PatternFileTest, WritesTheClosedOutlineInEachFormat) {
  ASSERT_EQ(Save("STRIP.TXT", OptionSlot::Plain), 1);
  EXPECT_EQ(test::ReadAll(dir / "STRIP.pat"), kRectanglePat);

  records.option(OptionSlot::Coords3D) = 0;
  ASSERT_EQ(Save("STRIP", OptionSlot::Script), 1);
  EXPECT_EQ(test::ReadAll(dir / "STRIP.scr"),
            "PLINE\n20.0000,0.0000\n20.0000,0.0000\n10.0000,0.0000\n0.0000,0.0000\n0.0000,7.0711\n"
            "10.0000,7.0711\n20.0000,7.0711\n20.0000,0.0000\n\n");
  records.option(OptionSlot::Coords3D) = 1;
  ASSERT_EQ(Save("STRIP3", OptionSlot::Script), 1);
  EXPECT_EQ(test::ReadAll(dir / "STRIP3.scr").substr(0, 22), "3DPOLY\n20.0000,0.0000\n");
  // Rows asked in script form keep the plain format's extension.
  records.objectFlags[FlagSlot::ScriptRows] = 1;
  ASSERT_EQ(Save("ROWS", OptionSlot::Plain), 1);
  EXPECT_EQ(test::ReadAll(dir / "ROWS.pat"), test::ReadAll(dir / "STRIP3.scr"));
  records.objectFlags[FlagSlot::ScriptRows] = 0;

  ASSERT_EQ(Save("STRIP", OptionSlot::Dxf), 1);
  std::string dxf = "  0\nSECTION\n  2\nENTITIES\n  0\nPOLYLINE\n  8\n0\n 66\n     1\n 10\n0.0\n 20\n0.0\n 30\n0.0\n";
  const char* xz[][2] = {{"20.0000", "0.0000"}, {"20.0000", "0.0000"}, {"10.0000", "0.0000"},
                         {"0.0000", "0.0000"},  {"0.0000", "7.0711"},  {"10.0000", "7.0711"},
                         {"20.0000", "7.0711"}, {"20.0000", "0.0000"}};
  for (const auto& p : xz)
    dxf += std::string("  0\nVERTEX\n  8\n0\n  6\nCONTINUOUS\n 10\n") + p[0] + "\n 20\n0.0000\n 30\n" + p[1] + "\n";
  dxf += "  0\nSEQEND\n  8\n0\n  0\nENDSEC\n  0\nEOF\n";
  EXPECT_EQ(test::ReadAll(dir / "STRIP.dxf"), dxf);

  // Appended: the rows follow the old ones; a DXF drawing gets a second
  // polyline before its one tail.
  ASSERT_EQ(Save("STRIP", OptionSlot::Plain, true), 1);
  EXPECT_EQ(test::ReadAll(dir / "STRIP.pat"), std::string(kRectanglePat) + kRectanglePat);
  ASSERT_EQ(Save("STRIP", OptionSlot::Dxf, true), 1);
  // The old drawing up to the "  0" before its ENDSEC, then the new
  // polyline from its POLYLINE record, then the one tail.
  const std::string head = "  0\nSECTION\n  2\nENTITIES\n  0\n";
  EXPECT_EQ(test::ReadAll(dir / "STRIP.dxf"), dxf.substr(0, dxf.find("ENDSEC")) + dxf.substr(head.size()));
}

// A pattern that cannot be made opens no file: an existing one is kept as
// it was.
TEST_F(PatternFileTest, ARefusedPatternLeavesTheFileAlone) {
  test::WriteAll(dir / "KEEP.pat", "old\n");
  records.c(ConstSlot::Stop) = 120.0;
  script.Message(MsgResult::Ok, "Invalid parameter: START and STOP must lie within FS0.0000 to FS100.0000");
  EXPECT_EQ(Save("KEEP", OptionSlot::Plain), 0);
  EXPECT_EQ(test::ReadAll(dir / "KEEP.pat"), "old\n");
  EXPECT_TRUE(script.Empty());

  records.c(ConstSlot::Stop) = 20.0;
  script.Message(MsgResult::Ok, "Unable to open file");
  EXPECT_EQ(Save("NO/SUCH/DIR/X", OptionSlot::Plain), 0);
  EXPECT_TRUE(script.Empty());
}

// Esc at a station of the development of a save stops it: the stop is
// said once, the file is left as it was, and the busy state is gone
// afterwards.
TEST_F(PatternFileTest, EscStopsTheDevelopmentBeforeAnyFile) {
  test::WriteAll(dir / "KEEP.pat", "old\n");
  records.c(ConstSlot::Step) = 1.0;  // 21 stations
  script.Message(MsgResult::Ok, "User abort");
  test::EscAtPump esc(3);
  EXPECT_EQ(Save("KEEP", OptionSlot::Plain), 0);
  EXPECT_EQ(esc.pumps, 3);
  EXPECT_TRUE(script.Empty()) << script.Pending();
  EXPECT_EQ(script.Messages().size(), 1u);
  EXPECT_EQ(test::ReadAll(dir / "KEEP.pat"), "old\n");
  EXPECT_EQ(g_busy, 0);
  EXPECT_EQ(g_abortRequest, 0);
}

// The commands ask through their dialogs: a strip the primary part does
// not have is refused, nothing is drawn or recorded; Radii cancelled in the
// line picker draws nothing. Both end by resetting the request.
TEST_F(PatternFileTest, CommandsRefuseAndCancelThroughTheirDialogs) {
  DisplayList list;
  RequestStations stations;
  DirSettings dirs;
  int resets = 0;
  CommandContext context{records, set, list, stations, dirs};
  context.resetRequest = [&resets] { ++resets; };
  // The prompt keeps a strip the part does not have open, with the range.
  DialogAnswer& strip = script.Dialog("GETINT");
  strip.ExpectTitle("Strip number").Text(100, "3").Ok();
  script.Message(MsgResult::Ok, "Strip number: \"3\" is outside 1 to 2");
  strip.Cancel();
  PatternCommand(context);
  EXPECT_EQ(list.count, 0);
  EXPECT_EQ(resets, 1);

  script.Dialog("PICKML").Cancel();
  RadiiCommand(context);
  EXPECT_EQ(list.count, 0);
  EXPECT_EQ(records.request(RequestSlot::Screen), 0);
  EXPECT_EQ(resets, 2);
}

}  // namespace
}  // namespace vx
