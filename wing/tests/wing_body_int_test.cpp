// The wing/body intersection: the .INT forms of the curve writer, the
// re-spacing at a step, the curve of the rectangular wing RECT through the
// circular cylinder CYL against the circle, the single-FS pair, the
// refusals, and the constant-fraction line on the same pair.
#include "wing/wing_body_int.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "display/draw.h"
#include "display/export/intersections.h"
#include "display/view.h"
#include "formats/break_sections.h"
#include "formats/lft_file.h"
#include "formats/sd_file.h"
#include "formats/tests/cyl.h"
#include "formats/tests/naca.h"
#include "formats/tests/test_files.h"
#include "formats/wi_file.h"
#include "platform/files.h"
#include "platform/script.h"
#include "platform/headless/recording_dc.h"
#include "display/display_list.h"
#include "display/object_command.h"
#include "wing/commands.h"
#include "wing/const_fraction.h"
#include "wingshape/wingsec.h"
#include "wing/tests/info_wings.h"
#include "wing/tests/rect.h"

using namespace vx;

namespace {

constexpr double R = 10, Chord = 100, Semispan = 30;

class WingBodyTest : public test::FileTest {
 protected:
  void SetUp() override {
    test::FileTest::SetUp();
    dirs.current.sd = dirs.current.wi = dirs.current.output = dirs.current.lft = dir.path();
    dirs.permanent = dirs.current;
    ASSERT_GT(WriteSd(dir / "N0012.SD", test::Naca4("0012", 30), 1.0, 0.0, 0.12), 0);
    test::WriteAll(dir / "CYL.LFT", test::CylLft(R, -20, 120));
    ASSERT_EQ(ReadLft(dir / "CYL.LFT", set.parts[0], dirs), 1);
    set.BodyCount = 1;
    SetSinglePart(set, 0);
    PrepareWorkArrays(set, 0);
    set.SymmetricSet = 1;
    records.c(ConstSlot::RangeFore) = -20;
    records.c(ConstSlot::RangeAft) = 120;
    records.c(ConstSlot::Increment) = 1;
    test::WriteAll(dir / "RECT.WI", test::RectWiText(Chord, Semispan));
    MissingSections missing;
    ASSERT_EQ(ReadWi(dir / "RECT.WI", wing, dirs, SectionStations(), missing), 2);
    ResetViewState();
    View().clientRect = {0, 0, 1000, 1000};
    SetupDC(dc, 1, 0);
    record->clear();
    SetPrinterDC(&dc);
    records.option(OptionSlot::PrinterPage) = 1;
  }
  void TearDown() override {
    SetPrinterDC(nullptr);
    ResetViewState();
    test::FileTest::TearDown();
  }

  int Curve(std::vector<Point3>& out, int perSurface = 30) {
    WingBodyRequest request;
    request.perSurface = perSurface;
    return WingBodyInt(PartsOf(set), wing, records, dirs, PlatformWingPrompts(), request, &out, {});
  }
  // Runs into a file and gives its text.
  std::string Written(const WingBodyRequest& request, int* result = nullptr) {
    const std::string path = dir / "OUT.INT";
    std::FILE* f = std::fopen(path.c_str(), "w");
    IntersectionTarget target;
    target.file = f;
    const int got = WingBodyInt(PartsOf(set), wing, records, dirs, PlatformWingPrompts(), request, nullptr, target);
    if (result) *result = got;
    std::fclose(f);
    return test::ReadAll(path);
  }
  int Polylines() const {
    int n = 0;
    for (const DrawOp& op : *record)
      if (op.kind == DrawOp::Kind::Polyline && op.pen.color == LineColorOf(12)) ++n;
    return n;
  }

  DirSettings dirs;
  Records records;
  DataSet set;
  Wing wing;
  std::shared_ptr<DrawRecord> record = std::make_shared<DrawRecord>();
  RecordingDC dc{record, {1000, 1000}};
};

std::string WriteCurves(const std::vector<std::vector<Point3>>& curves, bool script, const Records& r,
                        const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "w");
  IntersectionTarget target;
  target.file = f;
  target.script = script;
  WriteIntersections(curves, target, r);
  std::fclose(f);
  return test::ReadAll(path);
}

// The plain and script forms byte for byte; a marker ends a piece and is
// never written; a curve of markers writes nothing.
TEST_F(WingBodyTest, IntFormsSplitAtMarkers) {
  const std::vector<Point3> three = {{1, 2, 3}, {-10.5, 0.25, 12345.6789}, {100, 200, 300}};
  const std::string plain = WriteCurves({three}, false, records, dir / "a.int");
  EXPECT_EQ(plain,
            "    1.0000    2.0000    3.0000\n"
            "  -10.5000    0.250012345.6789\n"
            "  100.0000  200.0000  300.0000\n\n");
  EXPECT_EQ(WriteCurves({three}, true, records, dir / "a.scr"),
            "3DPOLY\n1.0000,2.0000,3.0000\n-10.5000,0.2500,12345.6789\n100.0000,200.0000,300.0000\n\n");
  const std::vector<Point3> split = {{1, 2, 3}, BreakMarker(), {4, 5, 6}, {7, 8, 9}, BreakMarker()};
  EXPECT_EQ(WriteCurves({split, {BreakMarker(), BreakMarker()}}, false, records, dir / "b.int"),
            "    1.0000    2.0000    3.0000\n\n"
            "    4.0000    5.0000    6.0000\n    7.0000    8.0000    9.0000\n\n");
  EXPECT_EQ(WriteCurves({split}, true, records, dir / "b.scr"),
            "3DPOLY\n1.0000,2.0000,3.0000\n\n3DPOLY\n4.0000,5.0000,6.0000\n7.0000,8.0000,9.0000\n\n");
}

// Drawn: one polyline a piece, none for a curve of markers. Listed: one
// window a curve titled by its number, markers included; with toScreen the
// list destination draws instead.
TEST_F(WingBodyTest, IntCurvesDrawnOrListed) {
  const std::vector<std::vector<Point3>> curves = {{{1, 2, 3}, {2, 3, 4}, BreakMarker(), {4, 5, 6}, {7, 8, 9}},
                                                   {BreakMarker()}};
  std::vector<std::string> captions;
  std::vector<size_t> lines;
  const ListWindow window = [&](const std::vector<std::string>& l, const std::string& caption) {
    captions.push_back(caption);
    lines.push_back(l.size());
    return true;
  };
  IntersectionTarget target;
  target.listWindow = &window;
  WriteIntersections(curves, target, records);
  EXPECT_EQ(captions, (std::vector<std::string>{"Intersection 1", "Intersection 2"}));
  EXPECT_EQ(lines, (std::vector<size_t>{5, 1}));
  EXPECT_EQ(Polylines(), 0);
  target.toScreen = true;
  WriteIntersections(curves, target, records);
  EXPECT_EQ(captions.size(), 2u);
  EXPECT_EQ(Polylines(), 2);
}

// Re-spaced at step 10: a first point on a multiple is not repeated; each
// surface takes the multiples inside its own FS range, so trailing edges
// 0.005 apart on both sides of FS 100 give no unplaced point.
TEST_F(WingBodyTest, ResampleAtStepKeepsEachSurfaceInItsRange) {
  std::vector<Point3> curve;
  const auto surface = [&](double te, double wl, bool first) {
    for (int i = 0; i <= 10; ++i) {
      const double x = first ? te * (10 - i) / 10.0 : te * i / 10.0;
      if (!first && i == 0) continue;
      curve.push_back({x, 5, wl * x / te});
    }
  };
  surface(100, 2, true);
  surface(100, -2, false);
  auto res = ResampleAtStep(curve, 10, records);
  ASSERT_EQ(res.size(), 21u);
  EXPECT_EQ(res[0].x, 100);
  EXPECT_EQ(res[10].x, 0);
  curve.clear();
  surface(100.003, 2, true);
  surface(99.998, -2, false);
  res = ResampleAtStep(curve, 10, records);
  ASSERT_EQ(res.size(), 22u);  // the first point, FS 100 .. 10, LE, 10 .. 90, the last point
  for (const Point3& p : res) EXPECT_FALSE(IsBreakMarker(p));
  EXPECT_NEAR(res[1].x, 100, 1e-12);
  EXPECT_NEAR(res[1].z, 2 * 100 / 100.003, 1e-9);
  EXPECT_EQ(res.back().x, 99.998);
  EXPECT_NEAR(res[res.size() - 2].x, 90, 1e-12);

  // Ends a rounding's width beside a multiple (the trailing edges just aft
  // of FS 100, the leading edge just before FS 0) are those multiples: each
  // end once, no station beside it.
  curve.clear();
  for (int i = 0; i <= 10; ++i) curve.push_back({i == 0 ? 100 + 1e-12 : 10.0 * (10 - i) - (i == 10 ? 1e-13 : 0), 5, 2});
  for (int i = 1; i <= 10; ++i) curve.push_back({i == 10 ? 100 + 1e-12 : 10.0 * i, 5, -2});
  // So at Tolerance 0, the default, half the step and the step: the band
  // is at most a quarter step, so no station a step inside is dropped.
  for (const double tol : {0.0, 1e-4, 5.0, 10.0}) {
    SCOPED_TRACE(tol);
    records.c(ConstSlot::Tolerance) = tol;
    res = ResampleAtStep(curve, 10, records);
    ASSERT_EQ(res.size(), 21u);
    EXPECT_EQ(res.front().x, 100 + 1e-12);
    EXPECT_EQ(res[10].x, -1e-13);
    EXPECT_EQ(res.back().x, 100 + 1e-12);
    for (size_t i = 1; i < res.size(); ++i) EXPECT_GT(std::abs(res[i].x - res[i - 1].x), 9.9) << i;
  }
}

// The ruled curve of RECT through CYL: every point lies on the circle at its
// section point's FS and WL.
TEST_F(WingBodyTest, RuledCurveLiesOnTheCylinder) {
  std::vector<Point3> curve;
  ASSERT_EQ(Curve(curve), 59);
  ASSERT_EQ(curve.size(), 59u);
  const double tol = records.c(ConstSlot::Tolerance);
  const std::vector<Point2> naca = test::Naca4("0012", 30);
  for (size_t i = 0; i < 59; ++i) {
    const Point3& s = wing.breaks[0].points[i];
    EXPECT_NEAR(s.x, Chord * naca[i].x, 1e-3) << i;
    EXPECT_NEAR(s.z, Chord * naca[i].y, 1e-3) << i;
    EXPECT_NEAR(curve[i].x, s.x, tol) << i;
    EXPECT_NEAR(curve[i].z, s.z, tol) << i;
    EXPECT_NEAR(curve[i].y, std::sqrt(R * R - s.z * s.z), tol) << i;
  }
  ASSERT_EQ(Curve(curve, 20), 39);
  for (const Point3& p : curve) EXPECT_NEAR(p.y * p.y + p.z * p.z, R * R, 2 * R * tol);
  EXPECT_NEAR(curve[19].x, 0, tol);
}

// The far side of the body, and a wing of two breaks lying wholly outboard
// of the body (its one panel 0 is extended to the body): every point on
// the circle, at the positive root for the near side and the negative one
// for the far side.
TEST_F(WingBodyTest, RuledCurveOnEitherSideAndFromOutboard) {
  const double tol = records.c(ConstSlot::Tolerance);
  const Wing plain = wing;
  struct {
    bool far;
    double shift;  // BL of the root break
  } cases[] = {{true, 0}, {false, 12}, {true, 12}};
  for (const auto& c : cases) {
    wing = plain;
    for (WingBreak& b : wing.breaks) {
      b.axis.y += c.shift;
      for (Point3& p : b.points) p.y += c.shift;
    }
    records.option(WingBodyOption::FarSide) = c.far;
    std::vector<Point3> curve;
    ASSERT_EQ(Curve(curve), 59) << c.far << " " << c.shift;
    for (size_t i = 0; i < 59; ++i) {
      const Point3& s = plain.breaks[0].points[i];
      EXPECT_NEAR(curve[i].x, s.x, tol) << i;
      EXPECT_NEAR(curve[i].z, s.z, tol) << i;
      EXPECT_NEAR(curve[i].y, (c.far ? -1 : 1) * std::sqrt(R * R - s.z * s.z), tol) << c.far << " " << i;
    }
  }
}

// A wing of three breaks whose middle break stands at the cylinder's side
// (BL R), exactly or a rounding either side: the wing enters the body in
// the panel inboard of that break, whichever side of it the body's extent
// lies, so every point lies on the circle at its section point's FS and WL
// as with the plain wing, at every Tolerance.
TEST_F(WingBodyTest, BodySideAtABreakTakesTheInboardPanel) {
  const Wing plain = wing;
  for (const int side : {0, 1, -1})
    for (const double tol : {1e-9, 1e-4, 0.5}) {
      const double at = side == 0 ? R : std::nextafter(R, side > 0 ? HUGE_VAL : 0.0);
      SCOPED_TRACE(::testing::Message() << "break at " << side << " rounding, Tolerance " << tol);
      wing = plain;
      WingBreak middle = plain.breaks[0];
      middle.axis.y = at;
      for (Point3& p : middle.points) p.y = at;
      middle.leadingEdge.y = middle.trailingEdge.y = at;
      wing.breaks.insert(wing.breaks.begin() + 1, middle);
      records.c(ConstSlot::Tolerance) = tol;
      std::vector<Point3> curve;
      ASSERT_EQ(Curve(curve), 59);
      const double within = 2 * std::max(tol, 1e-6);
      for (size_t i = 0; i < 59; ++i) {
        const Point3& s = plain.breaks[0].points[i];
        EXPECT_NEAR(curve[i].x, s.x, within) << i;
        EXPECT_NEAR(curve[i].z, s.z, within) << i;
        EXPECT_NEAR(curve[i].y, std::sqrt(R * R - s.z * s.z), within) << i;
      }
    }
}

// A match line: the stations of the file (any order) on each surface; a
// station aft of the trailing edge takes the trailing-edge point, one ahead
// of the leading edge the leading-edge point, and one on either edge (within
// Tolerance of the computed point) that point once.
TEST_F(WingBodyTest, MatchLineTakesTheFileStations) {
  for (const char* stations : {"-5\n50\n110\n", "0\n50\n100\n", "1e-5\n50\n99.99999\n"}) {
    SCOPED_TRACE(stations);
    test::WriteAll(dir / "match.txt", stations);
    WingBodyRequest request;
    request.stationFile = "match.txt";
    std::vector<Point3> curve;
    ASSERT_EQ(WingBodyInt(PartsOf(set), wing, records, dirs, PlatformWingPrompts(), request, &curve, {}), 5);
    ASSERT_EQ(curve.size(), 5u);
    const double tol = records.c(ConstSlot::Tolerance);
    const double t50 =
        0.6 * (0.2969 * std::sqrt(0.5) - 0.1260 * 0.5 - 0.3516 * 0.25 + 0.2843 * 0.125 - 0.1015 * 0.0625);
    const double fs[] = {Chord, 50, 0, 50, Chord};
    const double wl[] = {0.00126 * Chord, t50 * Chord, 0, -t50 * Chord, -0.00126 * Chord};
    for (size_t i = 0; i < 5; ++i) {
      EXPECT_NEAR(curve[i].x, fs[i], 1e-3) << i;
      // Linear between the curve's own points: off the formula and the circle
      // by the sag of those pieces.
      EXPECT_NEAR(curve[i].z, wl[i], 1e-2) << i;
      EXPECT_NEAR(std::hypot(curve[i].y, curve[i].z), R, i % 2 ? 1e-3 : 2 * tol) << i;
    }
    // The edges are the curve's own edge points.
    for (size_t i : {0, 2, 4}) EXPECT_NEAR(curve[i].x, fs[i], 1e-9) << i;
  }
}

// Single FS: the pair of surface points at the station whatever surface is
// selected, never re-spaced; a station ahead of the root refuses.
TEST_F(WingBodyTest, SingleFsGivesThePair) {
  WingBodyRequest request;
  request.perSurface = 1;
  records.c(ConstSlot::Fs) = 30;
  std::vector<Point3> pair;
  ASSERT_EQ(WingBodyInt(PartsOf(set), wing, records, dirs, PlatformWingPrompts(), request, &pair, {}), 2);
  ASSERT_EQ(pair.size(), 2u);
  EXPECT_EQ(pair[0].x, 30);
  EXPECT_EQ(pair[1].x, 30);
  EXPECT_GT(pair[0].z, 5);
  EXPECT_NEAR(pair[1].z, -pair[0].z, 1e-9);
  for (const Point3& p : pair) EXPECT_NEAR(p.y * p.y + p.z * p.z, R * R, 1e-2);
  for (int surface : {OptionSlot::FirstSurface, OptionSlot::SecondSurface}) {
    records.option(WingBodyOption::OneSurface) = records.option(surface) = 1;
    records.option(WingBodyOption::FixedStep) = 1;
    records.c(ConstSlot::Step) = 7;
    std::vector<Point3> again;
    ASSERT_EQ(WingBodyInt(PartsOf(set), wing, records, dirs, PlatformWingPrompts(), request, &again, {}), 2);
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[0].z, pair[0].z);
    EXPECT_EQ(again[1].z, pair[1].z);
    EXPECT_EQ(Written(request).size(), 2 * 31u + 1);
    records.option(surface) = 0;
  }
  records.c(ConstSlot::Fs) = -5;
  script.Message(MsgResult::Ok, "Single FS -5.0000 is outside the wing root");
  int got = -1;
  EXPECT_EQ(Written(request, &got), "");
  EXPECT_EQ(got, 0);
}

// A port-side wing whose first break lies at or above the reference
// buttline, and a station file without a number, refuse.
TEST_F(WingBodyTest, RefusalsWriteNothing) {
  WingBodyRequest request;
  records.option(WingBodyOption::TowardPort) = 1;
  script.Message(MsgResult::Ok, "Use oblique mode");
  int got = -1;
  EXPECT_EQ(Written(request, &got), "");
  EXPECT_EQ(got, 0);
  records.option(WingBodyOption::TowardPort) = 0;
  test::WriteAll(dir / "match.txt", "none\n");
  request.stationFile = dir / "match.txt";
  script.Message(MsgResult::Ok, "No points read from " + dir / "match.txt");
  EXPECT_EQ(Written(request, &got), "");
  EXPECT_EQ(got, 0);
}

// A fin hanging below the body (span axis pointing down, its far station
// below the body's bottom): the line is sampled from there up to the root
// and meets the cylinder's lower half at the fraction's FS.
TEST_F(WingBodyTest, ConstFractionLineOfADownwardFin) {
  test::WriteAll(dir / "FIN.WI", test::WiText({{{0, 0, 0}, Chord, {}, 0, 90}, {{0, 0, -Semispan}, Chord, {}, 0, 90}},
                                              "N0012", true));
  Wing fin;
  MissingSections missing;
  ASSERT_EQ(ReadWi(dir / "FIN.WI", fin, dirs, SectionStations(), missing), 2);
  ASSERT_EQ(fin.spanAxis, -1);
  const double tol = records.c(ConstSlot::Tolerance);
  const double half = Chord * test::Naca0012Half(0.5);
  int found = 0;
  for (double t : {0.5, 1.5}) {
    Point3 p;
    if (ConstFractionLine(fin, t, 0, -R - Semispan / 20, PartsOf(set), records, dirs, PlatformWingPrompts(), p) !=
        FractionOutcome::Found)
      continue;  // the surface on the port side does not meet the starboard half
    ++found;
    EXPECT_NEAR(p.x, Chord / 2, tol) << t;
    EXPECT_NEAR(std::fabs(p.y), half, 1e-2) << t;
    // The body's cross-section is a polygon through points of the circle.
    EXPECT_NEAR(p.z, -std::sqrt(R * R - p.y * p.y), 1e-2) << t;
  }
  EXPECT_EQ(found, 1);
}

// Constant-fraction lines on RECT: the trailing-edge and leading-edge
// fractions take the own points of the rib where they meet the circle; a
// range of four increments is accepted, also one whose quotient by the
// Increment comes out a rounding short of 4 (16.8 / 4.2 as 3.999999999999999),
// a shorter one is too coarse.
TEST_F(WingBodyTest, ConstFractionLineMeetsTheCylinder) {
  const double tol = records.c(ConstSlot::Tolerance);
  struct {
    double t;
    size_t index;
  } cases[] = {{1.0, 0}, {2.0, 58}, {0.0, 29}};
  for (const auto& c : cases) {
    Point3 p;
    ASSERT_EQ(ConstFractionLine(wing, c.t, 0, Semispan, PartsOf(set), records, dirs, PlatformWingPrompts(), p),
              FractionOutcome::Found)
        << c.t;
    WingBreak rib;
    ASSERT_GT(RibWithSection(wing, p.y, rib, dirs, PlatformWingPrompts()), 0);
    const Point3& s = rib.points[c.index];
    EXPECT_NEAR(p.x, s.x, tol) << c.t;
    EXPECT_NEAR(p.z, s.z, tol) << c.t;
    EXPECT_NEAR(p.y, std::sqrt(R * R - s.z * s.z), 10 * tol) << c.t;
  }
  Point3 p;
  struct {
    double s0, s1, increment;
  } accepted[] = {{0, Semispan, 7.5}, {0.1, 16.9, 4.2}};
  for (const auto& c : accepted) {
    records.c(ConstSlot::Increment) = c.increment;
    EXPECT_NE(ConstFractionLine(wing, 0.5, c.s0, c.s1, PartsOf(set), records, dirs, PlatformWingPrompts(), p),
              FractionOutcome::TooCoarse)
        << c.s1 << " by " << c.increment;
  }
  records.c(ConstSlot::Increment) = 7.5001;
  script.Message(MsgResult::Ok, "Increment too large for this procedure");
  EXPECT_EQ(ConstFractionLine(wing, 0.5, 0, Semispan, PartsOf(set), records, dirs, PlatformWingPrompts(), p),
            FractionOutcome::TooCoarse);
}

// The command: a Save output replay whose file cannot be opened says so
// and computes nothing; a DXF replay is a whole drawing named .dxf.
TEST_F(WingBodyTest, CommandReportsAnOutputItCannotOpen) {
  DisplayList list;
  RequestStations stations;
  set.WingFileName = dir / "RECT.WI";
  set.wing = wing;
  CommandContext context{records, set, list, stations, dirs};
  context.resetRequest = [&] { ResetRequest(records, true); };
  script.Dialog("WINGINT").Ok();
  WingBodyIntCommand(context);
  ASSERT_EQ(list.count, 1);
  const auto replay = [&](const std::string& name, int format) {
    list.replaying = 1;
    RestoreObject(list.objects[0], records, stations);
    records.request(RequestSlot::Screen) = 0;
    records.request(RequestSlot::Save) = 1;
    records.option(format) = 1;
    records.SetFileName(FileSlot::Output, name);
    WingBodyIntCommand(context);
    list.replaying = 0;
  };
  script.Message(MsgResult::Ok, "Unable to open " + dir / "none/CURVE.INT");
  replay(dir / "none/CURVE", OptionSlot::Plain);
  replay("CURVE", OptionSlot::Dxf);
  const std::string dxf = test::ReadAll(dir / "CURVE.dxf");
  EXPECT_EQ(dxf.rfind("  0\nSECTION\n  2\nENTITIES\n", 0), 0u);
  EXPECT_NE(dxf.find("ENDSEC\n  0\nEOF"), std::string::npos);
}

// "Per SD file" disables "Number of points" and the cosine spacing enables
// it again; a port-side wing whose root lies on the body's centreline asks
// for the oblique mode and draws nothing.
TEST_F(WingBodyTest, CommandDialogAndObliqueMode) {
  DisplayList list;
  RequestStations stations;
  test::WriteAll(dir / "PORT.WI", test::RectWiText(Chord, -Semispan));
  MissingSections missing;
  ASSERT_EQ(ReadWi(dir / "PORT.WI", set.wing, dirs, SectionStations(), missing), 2);
  set.WingFileName = dir / "PORT.WI";
  CommandContext context{records, set, list, stations, dirs};
  context.resetRequest = [&] { ResetRequest(records, true); };
  script.Dialog("WINGINT").Radio(130).Text(103, "20").Ok();
  try {
    WingBodyIntCommand(context);
    ADD_FAILURE() << "typed into a disabled Number of points";
  } catch (const ScriptError& e) {
    EXPECT_NE(std::string(e.what()).find("control 103 of WINGINT: the control is disabled"), std::string::npos)
        << e.what();
  }
  script.ClearFailure();
  script.Clear();
  records.option(OptionSlot::PrinterPage) = 1;
  script.Dialog("WINGINT").Text(101, "PORT.WI").Radio(130).Radio(105).Text(103, "30").Radio(116).Radio(121).Ok();
  script.Message(MsgResult::Ok, "Use oblique mode");
  WingBodyIntCommand(context);
  EXPECT_EQ(Polylines(), 0);
  // The same run on the starboard wing draws.
  set.wing = wing;
  set.WingFileName = dir / "RECT.WI";
  records.option(OptionSlot::PrinterPage) = 1;
  script.Dialog("WINGINT").Text(101, "RECT.WI").Ok();
  WingBodyIntCommand(context);
  EXPECT_EQ(Polylines(), 1);
}

}  // namespace
