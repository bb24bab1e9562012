#include "display/line_displays.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "display/draw.h"
#include "display/view.h"
#include "geometry/body_lines.h"
#include "geometry/moldline.h"
#include "geometry/tests/section_bodies.h"
#include "platform/headless/recording_dc.h"
#include "platform/tests/esc_at_pump.h"
#include "platform/script.h"

namespace vx {
namespace {

using testing::BodyOf;
using testing::BottomBody;
using testing::CircleK;
using testing::SetOf;
using testing::StripsCircle;

// An unturned view over a square 1000-pixel client showing 125 world units,
// so that one world unit is 16 plot units exactly; no axes or grid.
class LineDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetViewState();
    View().clientRect = {0, 0, 1000, 1000};
    View().toolbarShown = View().statusShown = 0;
    View().axesShown = 0;
    SetViewArea({125, 0, 0, 125}, 1.0, 1);
    MatIdentity(View().viewMatrix);
    View().refitNeeded = 0;
    SetupDC(dc, 1, 0);
    record->clear();
  }
  void TearDown() override { ResetViewState(); }
  std::string Drawing() const { return DrawingText(*record); }
  std::shared_ptr<DrawRecord> record = std::make_shared<DrawRecord>();
  RecordingDC dc{record, {1000, 1000}};
};

// The drawn ops of one kind.
std::vector<DrawOp> OpsOf(const DrawRecord& record, DrawOp::Kind kind) {
  std::vector<DrawOp> out;
  for (const DrawOp& op : record)
    if (op.kind == kind) out.push_back(op);
  return out;
}

TEST_F(LineDisplayTest, OutlineIsClosedFilledOnRequestAndMarkedAtEveryPoint) {
  const Rgb red{255, 0, 0};
  std::vector<Point3> square{{1, 1, 0}, {3, 1, 0}, {3, 2, 0}};
  ASSERT_EQ(ShowOutline3(dc, square, 0, 0, red), 1);
  std::vector<Point3> again{{1, 1, 0}, {3, 1, 0}, {3, 2, 0}};
  ASSERT_EQ(ShowOutline3(dc, again, 1, 1, red), 1);
  // The crosses are DrawCross's (half-size 7): three points and the closing
  // copy of the first.
  const std::string cross16 = "line 9 16 23 16\nline 16 9 16 23\n";
  EXPECT_EQ(Drawing(),
            "mapping isotropic window 0 0 2000 -2000 viewport 0 999 1000 1000\n"
            "pen 255 0 0 solid 1\n"
            "rop copy\n"
            "polyline 16 16 48 16 48 32 16 16\n"
            "brush solid 255 255 255\n"
            "polygon 16 16 48 16 48 32 16 16\n" +
                cross16 + "line 41 16 55 16\nline 48 9 48 23\nline 41 32 55 32\nline 48 25 48 39\n" + cross16);
  EXPECT_EQ(dc.CurrentPen(), Pen{});
}

TEST_F(LineDisplayTest, OutlineIsTurnedInPlaceByTheViewMatrix) {
  // A quarter turn about z: (x, y) -> (-y, x) with row vectors.
  View().viewMatrix = RotAxis({0, 0, 1}, std::acos(-1.0) / 2);
  std::vector<Point3> pts{{0, 2, 0}, {0, 4, 0}};
  ASSERT_EQ(ShowOutline3(dc, pts, 0, 0, Rgb{}), 1);
  EXPECT_NEAR(pts[0].x, -2.0, 1e-12);
  EXPECT_NEAR(pts[1].x, -4.0, 1e-12);
  EXPECT_NEAR(pts[1].y, 0.0, 1e-12);
}

TEST_F(LineDisplayTest, MeshLinksNeighbouringRowsPointByPointThenDrawsEachRow) {
  std::vector<std::vector<Point3>> rows{{{1, 1, 0}, {2, 1, 0}, {3, 1, 0}}, {{1, 2, 0}, {2, 2, 0}, {3, 2, 0}}};
  ShowMesh(dc, rows);
  EXPECT_EQ(Drawing(),
            "mapping isotropic window 0 0 2000 -2000 viewport 0 999 1000 1000\n"
            "pen 0 0 0 solid 1\n"
            "rop copy\n"
            "line 16 16 16 32\n"
            "line 32 16 32 32\n"
            "line 48 16 48 32\n"
            "polyline 16 16 32 16 48 16\n"
            "polyline 16 32 32 32 48 32\n");
}

TEST_F(LineDisplayTest, MeshOfUnequalRowsLinksOnlyThePointsBothHave) {
  std::vector<std::vector<Point3>> rows{{{1, 1, 0}, {2, 1, 0}, {3, 1, 0}}, {{1, 2, 0}}};
  ShowMesh(dc, rows);
  EXPECT_EQ(OpsOf(*record, DrawOp::Kind::Line).size(), 1u);
  EXPECT_EQ(OpsOf(*record, DrawOp::Kind::Polyline).size(), 1u);
}

TEST_F(LineDisplayTest, SectionFitsItsBoxOnceThenKeepsTheViewForTheNextProfile) {
  View().axesShown = 1;
  const std::vector<Point2> profile{{0, 0}, {10, 1}, {20, 0}, {10, -1}};
  ASSERT_EQ(ShowSection(dc, profile, 1, 1, 3), 1);
  EXPECT_EQ(View().previousViewCode, 11);
  // Fitted: the box of the points widened by 5% about its centre.
  const ViewArea fitted = View().area;
  EXPECT_LE(fitted.xMin, -0.5 + 1e-9);
  EXPECT_GE(fitted.xMax, 20.5 - 1e-9);
  EXPECT_NEAR((fitted.xMin + fitted.xMax) / 2, 10.0, 1e-9);
  EXPECT_NEAR((fitted.yMin + fitted.yMax) / 2, 0.0, 1e-9);

  // The polyline with a cross on every point, then the closing line without
  // marks, then the grid (with the view code back as it was).
  const std::vector<DrawOp> polylines = OpsOf(*record, DrawOp::Kind::Polyline);
  ASSERT_GE(polylines.size(), 2u);
  std::vector<IPoint> want;
  for (const Point2& p : profile) want.push_back({WorldToPlotX(p.x), WorldToPlotY(p.y)});
  EXPECT_EQ(polylines[0].pts, want);
  EXPECT_EQ(polylines[0].pen.color, LineColorOf(3));
  EXPECT_EQ(polylines[1].pts, (std::vector<IPoint>{want.back(), want.front()}));
  // Two lines per cross, one cross per point, before the closing line.
  size_t crossLines = 0;
  for (const DrawOp& op : *record) {
    if (&op == &*std::find_if(record->begin(), record->end(), [](const DrawOp& o) {
          return o.kind == DrawOp::Kind::Polyline && o.pts.size() == 2;
        }))
      break;
    if (op.kind == DrawOp::Kind::Line) ++crossLines;
  }
  EXPECT_EQ(crossLines, 2 * profile.size());
  EXPECT_EQ(View().viewCode, 0);

  // The next profile, and a plain section after it, keep the view.
  const std::vector<Point2> wide{{0, 0}, {100, 50}, {200, 0}};
  ShowSection(dc, wide, 1, 0, 3);
  ShowSection(dc, wide, 0, 0, 3);
  EXPECT_EQ(View().area.xMax, fitted.xMax);
  // After another display (a 3D view) the section is fitted again.
  View().previousViewCode = Views::Free;
  ShowSection(dc, wide, 0, 0, 3);
  EXPECT_GT(View().area.xMax, 200.0);
  EXPECT_EQ(View().previousViewCode, Views::GridScale);
}

// ---------------------------------------------------------------- radii

class RadiiTest : public LineDisplayTest {
 protected:
  void SetUp() override {
    LineDisplayTest::SetUp();
    r.c(ConstSlot::Start) = 0;
    r.c(ConstSlot::Stop) = 2500;  // R = 100
    r.c(ConstSlot::Step) = 10;
    r.c(ConstSlot::RangeFore) = 0;
    r.c(ConstSlot::RangeAft) = 100;
  }
  // The y of every point of the curve polylines (solid pens).
  std::vector<int> CurveYs() const {
    std::vector<int> ys;
    for (const DrawOp& op : *record)
      if (op.kind == DrawOp::Kind::Polyline && op.pen.style == PenStyle::Solid)
        for (const IPoint& p : op.pts) ys.push_back(p.y);
    return ys;
  }
  Records r;
};

TEST_F(RadiiTest, StraightLinesPlotAtZero) {
  const Body part = BottomBody(-10, 0, 10, 5, 0.5, 0.5, 0);
  ASSERT_EQ(ShowRadii(part, r, "BW", dc), 1);
  const std::vector<int> ys = CurveYs();
  ASSERT_EQ(ys.size(), 10u);  // x = 0.1, 10.1, ..., 90.1
  for (int y : ys) EXPECT_EQ(y, WorldToPlotY(0.0));
  EXPECT_EQ(View().previousViewCode, Views::Flat);
}

// Esc at a station of the curves stops them: the line under way is not
// drawn, and the busy state is gone afterwards.
TEST_F(RadiiTest, EscStopsTheCurvesBeforeTheNextStation) {
  const Body part = BottomBody(-10, 0, 10, 5, 0.5, 0.5, 0);
  r.c(ConstSlot::Step) = 0.01;  // 250001 stations over Start to Stop
  test::EscAtPump esc(3);
  ASSERT_EQ(ShowRadii(part, r, "BW", dc), 1);
  EXPECT_EQ(esc.pumps, 3);
  EXPECT_TRUE(CurveYs().empty());
  EXPECT_EQ(g_busy, 0);
  EXPECT_EQ(g_abortRequest, 0);
}

TEST_F(RadiiTest, AQuarterCircleOfTheReferenceRadiusPlotsAtOne) {
  // BW: a quarter circle of radius 100 from FS 0 (WL 0, level) down to
  // FS 100 (WL -100, vertical): an exact circular conic.
  Body part = BottomBody(-10, 0, 10, 5, 0.5, 0.5, 0);
  part.lines[0].segments[0] = ConicSegment({0, 0}, {100, 0}, {100, -100}, CircleK);
  ASSERT_EQ(ShowRadii(part, r, "bw", dc), 1);
  const std::vector<int> ys = CurveYs();
  ASSERT_FALSE(ys.empty());
  for (int y : ys) EXPECT_NEAR(y, WorldToPlotY(1.0), 2);
  EXPECT_DOUBLE_EQ(RadiusOrdinate(100, 100), 1.0);
  EXPECT_DOUBLE_EQ(RadiusOrdinate(100, 10000), 0.1);
  EXPECT_EQ(RadiusOrdinate(100, 0), 0.0);
}

TEST_F(RadiiTest, LabelsLevelsAndNamesEveryLineButTheWaistInPaletteOrder) {
  const Body part = BottomBody(-10, 0, 10, 5, 0.5, 0.5, 0);
  ASSERT_EQ(ShowRadii(part, r, "ALL", dc), 1);
  std::vector<std::string> texts;
  std::vector<Rgb> colours;
  for (const DrawOp& op : *record)
    if (op.kind == DrawOp::Kind::Text) texts.push_back(op.text), colours.push_back(op.color);
  // R = 100: radii of 1 and 10 units lie at 10 and 3.16, above the plot
  // (0 .. 1.05); those of 100 and 1000 units at 1 and 0.316 are labelled.
  const std::vector<std::string> want{"(100)",           "(1000)",          "Bottom waterline",
                                      "Top waterline",   "Maximum buttline", "Bottom K factor",
                                      "Top K factor",    "Plane of Symmetry"};
  EXPECT_EQ(texts, want);
  for (const DrawOp& op : *record)
    if (op.kind == DrawOp::Kind::Text && op.text == "(100)") {
      EXPECT_EQ(op.pts.at(0).y, WorldToPlotY(1.0));
    }
  ASSERT_EQ(texts.size(), colours.size());
  for (size_t i = 0; i < texts.size(); ++i)
    if (texts[i] == "Top waterline") {
      EXPECT_EQ(colours[i], LineColorOf(2));
    }
}

TEST_F(RadiiTest, LevelLabelsWithinEightPixelsOfAnEdgeAreLeftOut) {
  // The plot spans 0 .. 1.05 over 1000 pixels: 8 pixels are 0.0084. The
  // level of a radius of u units is sqrt(R / u), R = length / 25.
  const struct {
    double length;
    std::vector<std::string> labels;
  } cases[] = {
      {2500, {"(100)", "(1000)"}},          // levels 10, 3.16, 1, 0.316
      {1, {"(1)", "(10)", "(100)"}},        // 0.2, 0.063, 0.02 and 0.0063 (too low)
      {27.3, {"(10)", "(100)", "(1000)"}},  // 1.045 (too high), 0.33, 0.10, 0.033
  };
  const Body part = BottomBody(-10, 0, 10, 5, 0.5, 0.5, 0);
  for (const auto& c : cases) {
    SetUp();
    r.c(ConstSlot::Stop) = c.length;
    ASSERT_EQ(ShowRadii(part, r, "BW", dc), 1);
    std::vector<std::string> labels;
    for (const DrawOp& op : *record)
      if (op.kind == DrawOp::Kind::Text && op.text[0] == '(') labels.push_back(op.text);
    EXPECT_EQ(labels, c.labels) << "length " << c.length;
  }
}

TEST_F(RadiiTest, ALineBeyondThePartDrawsNothing) {
  const Body part = BottomBody(-10, 0, 10, 5, 0.5, 0.5, 0);
  EXPECT_EQ(ShowRadii(part, r, "M3B", dc), 0);
  EXPECT_TRUE(record->empty());
}

TEST_F(RadiiTest, AnEmptyStationRangeIsRefusedWithAMessage) {
  const Body part = BottomBody(-10, 0, 10, 5, 0.5, 0.5, 0);
  r.c(ConstSlot::Stop) = r.c(ConstSlot::Start);
  Script& script = Script::Get();
  script.Clear();
  script.Message(MsgResult::Ok, "Invalid parameter: STOP must be greater than START");
  EXPECT_EQ(ShowRadii(part, r, "ALL", dc), 0);
  EXPECT_TRUE(record->empty());
  EXPECT_TRUE(script.Empty());
  script.Clear();
}

// ----------------------------------------------------------- body lines

class BodyLinesTest : public LineDisplayTest {
 protected:
  void SetUp() override {
    LineDisplayTest::SetUp();
    r.c(ConstSlot::Start) = 0;
    r.c(ConstSlot::Stop) = 100;
    r.c(ConstSlot::Step) = 30;
    r.c(ConstSlot::Tolerance) = 0.0001;
    r.c(ConstSlot::RangeFore) = -5;
    r.c(ConstSlot::RangeAft) = 500;
    View().previousViewCode = Views::Free;
    View().viewCode = Views::Free;
    // 10 plot units a world unit, from FS -10 and BL -100.
    SetViewArea({100, -100, -10, 190}, 1.0, 1);
  }
  Records r;
  BodyLinesView view{{}, SteppedStations, 1};
};

TEST_F(BodyLinesTest, StepsToTheRangeEndAndRestoresTheRange) {
  DataSet set = SetOf({BottomBody(-10, 0, 10, 5, 0.5, 0.5, 0)});
  EXPECT_EQ(ShowBodyLines(set, r, view, 3, -1, 0, dc), 3);
  // MB, unturned: (FS, POS + MB) at 0, 30, 60, 90 and 100.
  const std::vector<DrawOp> lines = OpsOf(*record, DrawOp::Kind::Polyline);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].pts, (std::vector<IPoint>{{100, 1050}, {400, 1050}, {700, 1050}, {1000, 1050}, {1100, 1050}}));
  EXPECT_EQ(r.c(ConstSlot::RangeFore), -5);
  EXPECT_EQ(r.c(ConstSlot::RangeAft), 500);
  EXPECT_EQ(r.ic(IntSlot::BodyStations), 5);
}

TEST_F(BodyLinesTest, AKLinePlotsAgainstFsAndTheNextLineGoesBackToTheFreeView) {
  DataSet set = SetOf({BottomBody(-10, 0, 10, 5, 0.25, 0.5, 0)});
  View().axesShown = 0;
  ASSERT_EQ(ShowBodyLines(set, r, view, 4, -1, 0, dc), 4);
  EXPECT_EQ(View().viewCode, Views::LinePlot);
  EXPECT_EQ(View().previousViewCode, Views::LinePlot);
  // The fitted line plot spans K 1.2 .. -0.2 and FS 0 .. 100.
  const std::vector<DrawOp> k = OpsOf(*record, DrawOp::Kind::Polyline);
  ASSERT_EQ(k.size(), 1u);
  for (const IPoint& p : k[0].pts) EXPECT_EQ(p.y, WorldToPlotY(0.25));
  EXPECT_EQ(k[0].pts.front().x, WorldToPlotX(0.0));
  EXPECT_EQ(k[0].pts.back().x, WorldToPlotX(100.0));

  // BW afterwards: back to view 4 with a refit (the body's view box).
  ASSERT_EQ(ShowBodyLines(set, r, view, 0, -1, 0, dc), 0);
  EXPECT_EQ(View().viewCode, Views::Free);
  EXPECT_EQ(View().refitNeeded, 0);
}

TEST_F(BodyLinesTest, AllLinesOfABottomPartAndMagentaForLaterParts) {
  DataSet set = SetOf({BottomBody(-10, 0, 10, 5, 0.5, 0.5, 0), BottomBody(-1, 0, 1, 1, 0.5, 0.5, 20, 0, 60)});
  ASSERT_EQ(ShowBodyLines(set, r, view, AllLines, 2, 0, dc), AllLines);
  const std::vector<DrawOp> lines = OpsOf(*record, DrawOp::Kind::Polyline);
  ASSERT_EQ(lines.size(), 8u);  // BW, TW, MB, PMB of each part
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(lines[i].pen.color, LineColorOf(2));
  for (size_t i = 4; i < 8; ++i) EXPECT_EQ(lines[i].pen.color, LineColorOf(LaterPartColor));
  // The second part's range 0..60: 0, 30, 60.
  EXPECT_EQ(lines[4].pts.size(), 3u);
  // PMB of the first part: POS - MB = -5.
  EXPECT_EQ(lines[3].pts.front().y, WorldToPlotY(-5.0));
}

TEST_F(BodyLinesTest, StripsBoundariesAndCurvedCorners) {
  DataSet set = SetOf({StripsCircle(2, 10)});
  ASSERT_EQ(ShowBodyLines(set, r, view, AllLines, 1, 0, dc), AllLines);
  const std::vector<DrawOp> lines = OpsOf(*record, DrawOp::Kind::Polyline);
  // M1, M2, M3 in the colour, C1 and C2 in colour + 2: five stations each.
  ASSERT_EQ(lines.size(), 5u);
  int boundary = 0, corner = 0;
  for (const DrawOp& op : lines) {
    EXPECT_EQ(op.pts.size(), 5u);
    if (op.pen.color == LineColorOf(1)) ++boundary;
    if (op.pen.color == LineColorOf(3)) ++corner;
  }
  EXPECT_EQ(boundary, 3);
  EXPECT_EQ(corner, 2);
}

// Esc at a station of a Strips part draws nothing more: the lines collected
// so far are dropped, not drawn after it. A traced part pumps at every
// station too: Esc at the second station stops the first line, and no line
// is drawn. The busy state is gone afterwards.
TEST_F(BodyLinesTest, EscDrawsNothingMore) {
  {
    DataSet set = SetOf({StripsCircle(2, 10)});
    test::EscAtPump esc(2);
    ShowBodyLines(set, r, view, AllLines, 1, 0, dc);
    EXPECT_EQ(esc.pumps, 2);
    EXPECT_TRUE(OpsOf(*record, DrawOp::Kind::Polyline).empty());
  }
  {
    DataSet set = SetOf({BottomBody(-10, 0, 10, 5, 0.5, 0.5, 0)});
    test::EscAtPump esc(2);
    ShowBodyLines(set, r, view, AllLines, 1, 0, dc);
    EXPECT_EQ(esc.pumps, 2);
    EXPECT_TRUE(OpsOf(*record, DrawOp::Kind::Polyline).empty());
  }
  EXPECT_EQ(g_busy, 0);
  EXPECT_EQ(g_abortRequest, 0);
}

TEST_F(BodyLinesTest, OneLineOfAStripsPartIsReadFromItsFrame) {
  // The half circle of radius 10 in two strips, unturned: y is the BL.
  // M1 on the centreline at the bottom, M2 at BL 10, M3 the last strip's
  // aft end back on the centreline; a W line draws its B line's point.
  // C1 where the tangents at M1 (level) and M2 (vertical) cross: BL 10.
  const double cornerBl = 10 / std::cos(std::acos(-1.0) / 4) * std::cos(-std::acos(-1.0) / 4);
  const struct {
    int line;
    double bl;
    int colour;
  } cases[] = {{0, 0, 1}, {5, 10, 1}, {6, 10, 1}, {10, 0, 1}, {2, cornerBl, 3}, {3, cornerBl, 3}};
  for (const auto& c : cases) {
    SetUp();
    DataSet set = SetOf({StripsCircle(2, 10)});
    ASSERT_EQ(ShowBodyLines(set, r, view, c.line, 1, 0, dc), c.line);
    const std::vector<DrawOp> lines = OpsOf(*record, DrawOp::Kind::Polyline);
    ASSERT_EQ(lines.size(), 1u) << "line " << c.line;
    EXPECT_EQ(lines[0].pen.color, LineColorOf(c.colour)) << "line " << c.line;
    ASSERT_EQ(lines[0].pts.size(), 5u);
    for (const IPoint& p : lines[0].pts) EXPECT_EQ(p.y, WorldToPlotY(c.bl)) << "line " << c.line;
  }
}

TEST_F(BodyLinesTest, AStripsKLineIsPlottedInPurpleAgainstFs) {
  DataSet set = SetOf({StripsCircle(2, 10)});
  const double c = std::cos(std::acos(-1.0) / 4);
  const double k = (1 + 2 * c) / (2 * (1 + c));
  ASSERT_EQ(ShowBodyLines(set, r, view, 9, 1, 0, dc), 9);  // K2
  EXPECT_EQ(View().viewCode, Views::LinePlot);
  const std::vector<DrawOp> lines = OpsOf(*record, DrawOp::Kind::Polyline);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].pen.color, LineColorOf(KLineColor));
  ASSERT_EQ(lines[0].pts.size(), 5u);
  for (const IPoint& p : lines[0].pts) EXPECT_EQ(p.y, WorldToPlotY(k));
  EXPECT_EQ(lines[0].pts.back().x, WorldToPlotX(100.0));
}

}  // namespace
}  // namespace vx
