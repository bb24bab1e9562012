#include "display/draw.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/headless/headless_backend.h"
#include "platform/headless/recording_dc.h"

namespace vx {
namespace {

// The plot plane over the square 1000-pixel client of the tests below.
const std::string kMap = "mapping isotropic window 0 0 2000 -2000 viewport 0 999 1000 1000\n";

class DrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetViewState();
    // A square client and a view of 125 world units: one world unit is 16
    // plot units exactly.
    View().clientRect = {0, 0, 1000, 1000};
    View().toolbarShown = View().statusShown = 0;
    SetViewArea({125, 0, 0, 125}, 1.0, 1);
    SetupDC(dc, 1, 0);
  }
  void TearDown() override { ResetViewState(); }

  std::shared_ptr<DrawRecord> record = std::make_shared<DrawRecord>();
  RecordingDC dc{record, {1000, 1000}};
};

TEST_F(DrawTest, PolylinesKeepOnlyTheNeighboursOfEachCrossing) {
  const struct {
    const char* what;
    std::vector<Point2> points;
    const char* drawn;
  } cases[] = {
      {"inside", {{10, 10}, {20, 10}}, "polyline 160 160 320 160\n"},
      {"leaves and comes back: a run of three keeps its ends",
       {{10, 10}, {200, 10}, {300, 10}, {200, 20}, {20, 20}},
       "polyline 160 160 3200 160 3200 320 320 320\n"},
      {"a run of one outside point is kept once",
       {{10, 10}, {200, 10}, {20, 20}},
       "polyline 160 160 3200 160 320 320\n"},
      {"first two outside: starts at the point before the first inside",
       {{-50, 10}, {-20, 10}, {10, 10}, {20, 10}},
       "polyline -320 160 160 160 320 160\n"},
      {"a run at the end keeps the point next to the inside part",
       {{10, 10}, {20, 10}, {200, 10}, {300, 10}},
       "polyline 160 160 320 160 3200 160\n"},
      {"entirely outside draws nothing", {{-10, 10}, {-20, 10}, {-30, 50}}, ""},
      {"one point inside sets one pixel", {{10, 20}}, "pixel 160 320 0 127 0\n"},
      {"one point outside draws nothing", {{-10, 20}}, ""},
      {"no points", {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    record->clear();
    ShowLine(dc, c.points, 3, PenSolid, 0, 0);
    std::string expected;
    if (*c.drawn) {
      // A single pixel is drawn without selecting the line's pen.
      const bool pixel = std::string(c.drawn).starts_with("pixel");
      expected = kMap + (pixel ? "pen 0 0 0 solid 1\n" : "pen 0 127 0 solid 1\n") + "rop copy\n" + c.drawn;
    }
    EXPECT_EQ(DrawingText(*record), expected);
  }
}

TEST_F(DrawTest, Point3LinesDrawTheirXAndY) {
  const Point3 pts[] = {{10, 10, 99}, {20, 30, -99}};
  ShowLine3(dc, pts, 6, PenDashed, 0, 0);
  EXPECT_EQ(DrawingText(*record), kMap +
                               "pen 255 0 0 dash 1\n"
                               "rop copy\n"
                               "polyline 160 160 320 480\n");
}

TEST_F(DrawTest, MarksAndXorAreDrawnAndTheContextIsRestored) {
  const Point2 pts[] = {{10, 10}, {200, 10}};
  const Pen pen = dc.CurrentPen();
  ShowLine(dc, pts, 10, PenDotted, 1, 1);
  EXPECT_EQ(DrawingText(*record),
            kMap +
                "pen 0 255 255 dot 1\n"
                "rop xor\n"
                "polyline 160 160 3200 160\n"
                "pen 0 255 255 solid 1\n"
                "line 153 160 167 160\n"
                "line 160 153 160 167\n"
                "line 3193 160 3207 160\n"
                "line 3200 153 3200 167\n");
  EXPECT_EQ(dc.CurrentRop(), Rop2::CopyPen);
  EXPECT_EQ(dc.CurrentPen(), pen);
}

TEST_F(DrawTest, MarkShapes) {
  const Rgb red{255, 0, 0};
  DrawSquareMark(10, 10, 1, red, dc);
  DrawTriangleMark(50, 50, 2, red, dc);
  DrawCross(100, 200, 35, red, dc, 1);
  EXPECT_EQ(DrawingText(*record),
            kMap +
                "pen 255 0 0 solid 1\n"
                "rop copy\n"
                // (9, 11) (11, 11) (11, 9) (9, 9) back to the start, times 16.
                "polyline 144 176 176 176 176 144 144 144 144 176\n"
                // y - 0.2887 s = 49.4226 -> 790.76, y + 0.5773 s = 51.1546 -> 818.47.
                "polyline 784 790 816 790 800 818 784 790\n"
                "rop xor\n"
                "line 65 200 135 200\n"
                "line 100 165 100 235\n");
}

TEST_F(DrawTest, CentroidMarkIsFourFilledQuarters) {
  DrawCentroidMark(dc, 50, 50, 2);
  ASSERT_EQ(record->size(), 4u);
  for (const DrawOp& op : *record) {
    EXPECT_EQ(op.kind, DrawOp::Kind::Polygon);
    EXPECT_EQ(op.pen.color, (Rgb{0, 127, 127}));
    ASSERT_EQ(op.pts.size(), 6u);
    EXPECT_EQ(op.pts.front(), (IPoint{800, 800}));
  }
  // The first quarter reaches (-1, 0) and (0, 1) of the unit circle.
  EXPECT_EQ((*record)[0].pts[1], (IPoint{768, 800}));
  EXPECT_EQ((*record)[0].pts[4], (IPoint{800, 832}));
}

TEST_F(DrawTest, HairlinesCrossTheWholeView) {
  DrawHairlines(dc, {500, 250}, LineColorOf(10));
  EXPECT_EQ(DrawingText(*record),
            kMap +
                "pen 0 255 255 dot 1\n"
                "rop xor\n"
                "line 1000 0 1000 2000\n"
                "line 0 1500 2000 1500\n");
}

TEST_F(DrawTest, PlotFrameIsOutlineDiagonalsAndInnerBox) {
  DrawPlotFrame({0, 0}, {100, 50}, dc);
  EXPECT_EQ(DrawingText(*record),
            kMap +
                "pen 0 255 255 solid 1\n"
                "brush hollow\n"
                "rop xor\n"
                "rectangle 0 0 1600 800\n"
                "pen 0 255 255 dot 1\n"
                "line 0 0 1600 800\n"
                "line 0 800 1600 0\n"
                "pen 0 255 255 solid 1\n"
                "rectangle 400 200 1200 600\n");
  EXPECT_EQ(dc.CurrentRop(), Rop2::CopyPen);
  EXPECT_EQ(dc.CurrentBrush().style, BrushStyle::Solid);
}

TEST(TickStepTest, StepsAndDecimals) {
  const struct {
    double span;
    double minor, major;
    int decimals;
  } cases[] = {
      {105, 1, 10, 0},        // normalised 10.5
      {-105, 1, 10, 0},       // a reversed view has the same steps
      {0.5, 0.005, 0.05, 2},  // normalised 50: minor a tenth
      {75, 5, 10, 0},         // normalised 75: minor a half
      {2000, 20, 200, 0},
      {0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const TickSteps t = TickStep(c.span);
    EXPECT_NEAR(t.minor, c.minor, 1e-12) << c.span;
    EXPECT_NEAR(t.major, c.major, 1e-12) << c.span;
    EXPECT_EQ(t.decimals, c.decimals) << c.span;
  }
}

class GridTest : public DrawTest {
 protected:
  std::vector<std::string> Labels() const {
    std::vector<std::string> out;
    for (const DrawOp& op : *record)
      if (op.kind == DrawOp::Kind::Text) out.push_back(op.text);
    return out;
  }
};

TEST_F(GridTest, LabelsOfTheStartUpView) {
  View().clientRect = {0, 0, 1400, 1000};
  SetViewArea({75, 0, 0, 100}, 1.0, 0);  // x -2.5 .. 102.5, y 0 .. 75
  SetViewAngles(Views::Front);
  SetupDC(dc, 1, 0);
  DrawGrid(dc, 1, 15, 0);
  const std::vector<std::string> expected = {"0", "10", "20", "30", "40", "50", "60", "70", "80", "90", "100",
                                             "10", "20", "30", "40", "50", "60", "70"};
  EXPECT_EQ(Labels(), expected);
  // The x axis lies on y = 0, the bottom row of the plane, across the view.
  const DrawOp& xAxis = record->front();
  EXPECT_EQ(xAxis.kind, DrawOp::Kind::Line);
  EXPECT_EQ(xAxis.pts, (std::vector<IPoint>{{0, 0}, {2800, 0}}));
  EXPECT_EQ(xAxis.pen.color, (Rgb{127, 127, 0}));
  // "50" under the x axis: the recording's 7 x 16 pixel cell is 0.525 by 1.2
  // world units here, the tick 7 pixels (0.525); the text starts half its
  // width left of the tick, two cell heights above the tick's end.
  const DrawOp* fifty = nullptr;
  for (const DrawOp& op : *record) {
    if (op.kind == DrawOp::Kind::Text && op.text == "50" && !fifty) fifty = &op;
  }
  ASSERT_NE(fifty, nullptr);
  EXPECT_NEAR(fifty->pts[0].x, (50 - 0.525 + 2.5) / 0.0375, 1.0);
  EXPECT_NEAR(fifty->pts[0].y, (-0.525 + 2.4) / 0.0375, 1.0);
  // Labels are black.
  for (const DrawOp& op : *record) {
    if (op.kind == DrawOp::Kind::Text) {
      EXPECT_EQ(op.color, (Rgb{0, 0, 0}));
    }
  }
}

TEST_F(GridTest, AxisOutsideTheViewRunsAlongTheNearerEdge) {
  SetViewArea({125, 0, 10, 135}, 1.0, 1);
  SetViewAngles(Views::Front);
  SetupDC(dc, 1, 0);
  DrawGrid(dc, 1, 15, 0);
  // The y axis: x = 0 is clamped to x = 10, plot x 0.
  bool found = false;
  for (const DrawOp& op : *record) {
    if (op.kind == DrawOp::Kind::Line && op.pts == std::vector<IPoint>{{0, 0}, {0, 2000}}) found = true;
  }
  EXPECT_TRUE(found) << DrawingText(*record);
}

TEST_F(GridTest, NothingInTheFreeViewWithTheAxesOffOrKindZero) {
  SetViewAngles(Views::Free);
  DrawGrid(dc, 1, 15, 1);
  SetViewAngles(Views::Front);
  DrawGrid(dc, 0, 15, 1);
  View().axesShown = 0;
  DrawGrid(dc, 1, 15, 1);
  EXPECT_TRUE(record->empty()) << DrawingText(*record);
}

TEST_F(GridTest, GridLinesAreDottedPixelsAcrossTheView) {
  SetViewAngles(Views::Front);
  DrawGrid(dc, 1, 15, 1);
  int pixels = 0;
  for (const DrawOp& op : *record)
    if (op.kind == DrawOp::Kind::Pixel) {
      ++pixels;
      EXPECT_EQ(op.color, (Rgb{127, 127, 0}));
    }
  // Span 125 (normalised 12.5): major 10, minor 1, so 12 major ticks per
  // axis (10 to 120), each with a pixel every half unit from 0 to 125.
  EXPECT_EQ(pixels, 2 * 12 * 251);
  // In the line plot the grid lines are never drawn.
  record->clear();
  SetViewAngles(Views::LinePlot);
  DrawGrid(dc, 1, 15, 1);
  for (const DrawOp& op : *record) {
    EXPECT_NE(op.kind, DrawOp::Kind::Pixel);
  }
}

TEST_F(DrawTest, PlotLineLiftsThePenOutsideThePage) {
  View().plotWindow = {10, 0, 0, 20};  // yMax, yMin, xMin, xMax
  View().plotScaleX = View().plotScaleY = 100;
  const Point2 pts[] = {{1, 1}, {2, 2}, {30, 2}, {3, 3}, {4, 4}};
  dc.MoveTo(-7, -7);
  EXPECT_EQ(PlotLine(dc, pts, 1), 1);
  EXPECT_EQ(DrawingText(*record),
            kMap +
                "pen 0 0 0 solid 1\n"
                "rop copy\n"
                "line -7 -7 100 100\n"  // pen down on entry: joined
                "line 100 100 200 200\n"
                "line 300 300 400 400\n");
  const Point2 last[] = {{50, 50}};
  EXPECT_EQ(PlotLine(dc, last, 1), 0);
}

TEST_F(DrawTest, RegistrationCrossesOverThePlotPage) {
  View().plotWindow = {2, 0, 0, 3};  // yMax, yMin, xMin, xMax
  View().plotScaleX = View().plotScaleY = 1000;
  // 3 world units over a 10-unit wide plotting area: arms of 0.03.
  PlotGridCrosses({0, 0}, 1.0, 10.0, dc);
  int crosses = 0, labels = 0;
  for (const DrawOp& op : *record) {
    if (op.kind == DrawOp::Kind::Line) ++crosses;
    if (op.kind == DrawOp::Kind::Text) {
      ++labels;
      EXPECT_EQ(op.text, "1.00, 1.00");
    }
  }
  EXPECT_EQ(crosses, 2 * 3 * 2);  // x 1..3, y 1..2
  EXPECT_EQ(labels, 1);
  EXPECT_EQ((*record)[0].pts, (std::vector<IPoint>{{970, 1000}, {1030, 1000}}));
}

// A page whose rows hold no cross and whose spacing does not move x on (1
// beside 1e20) draws nothing and ends.
TEST_F(DrawTest, RegistrationCrossesEndWhereNoRowFits) {
  View().plotWindow = {0.5, 0, 1e20, 2e20};
  View().plotScaleX = View().plotScaleY = 1;
  PlotGridCrosses({1e20, 0}, 1.0, 10.0, dc);
  EXPECT_TRUE(record->empty());
}

// A 1400 x 1000 view window on the headless backend, with the view state
// reset around each test.
class DrawOnViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetViewState();
    frame.Create("test", "");
    Peer().SetClientSize({1400, 1000});
    SetViewWindow(&frame);
  }
  void TearDown() override {
    SetViewWindow(nullptr);
    ResetViewState();
  }
  HeadlessFramePeer& Peer() { return static_cast<HeadlessFramePeer&>(frame.Ui()); }
  FrameWindow frame;
};

TEST_F(DrawOnViewTest, ClearViewStartsThePictureAfresh) {
  auto& peer = Peer();
  View().toolbarShown = View().statusShown = 0;

  std::unique_ptr<DeviceContext> dc = frame.Ui().GetDC();
  dc->LineTo(5, 5);
  ClearView(0);
  EXPECT_EQ(DrawingText(*peer.record),
            // The 1400 x 1000 client: the plane is 2800 units wide.
            "mapping isotropic window 0 0 2000 -2000 viewport 0 999 1000 1000\n"
            "pen 255 255 255 solid 1\n"
            "brush solid 255 255 255\n"
            "rop copy\n"
            "rectangle 0 2000 2799 0\n");
  EXPECT_EQ(peer.record->front().brush, (Brush{BrushStyle::Solid, {255, 255, 255}}));

  // The slew glyph: its white box, then three red triangles.
  peer.record->clear();
  SetViewArea({4.5, -21.5, -3.5, 32.5}, 1.05, 0);
  DrawAxisTriad(&frame, {0.6981317007977601, -2.7925268031910404, 0});
  ASSERT_EQ(peer.record->size(), 4u);
  EXPECT_EQ((*peer.record)[0].kind, DrawOp::Kind::Rectangle);
  for (size_t i = 1; i < 4; ++i) {
    EXPECT_EQ((*peer.record)[i].kind, DrawOp::Kind::Polygon);
    EXPECT_EQ((*peer.record)[i].brush.color, (Rgb{255, 0, 0}));
    EXPECT_EQ((*peer.record)[i].pen.color, (Rgb{0, 0, 0}));
  }
  // Object displays draw on the view, or on the printer page of a print job.
  peer.record->clear();
  {
    DisplayDC screen(0);
    ASSERT_NE(screen.Get(), nullptr);
    screen.Get()->LineTo(10, 10);
  }
  EXPECT_EQ(peer.record->size(), 1u);
  EXPECT_EQ(DisplayDC(1).Get(), nullptr);
  auto page = std::make_shared<DrawRecord>();
  RecordingDC printer(page, {4800, 6800});
  SetPrinterDC(&printer);
  EXPECT_EQ(DisplayDC(1).Get(), &printer);
  SetPrinterDC(nullptr);

  SetViewWindow(nullptr);
  EXPECT_EQ(DisplayDC(0).Get(), nullptr);
}

// A 3D drawing after a plot: the plot's 2D mapping has no 3D turn, so the
// view goes back to the 3D view, to be refitted, and the plot is cleared
// from the screen; a 3D view is kept as it is, picture and all.
TEST_F(DrawOnViewTest, A3DDrawingLeavesAPlotsMappingAndClearsThePlot) {
  auto& peer = Peer();
  const struct {
    int viewCode, previousViewCode;
    bool plot;
  } cases[] = {
      {Views::Flat, Views::Flat, true},          // the area or radii plot
      {Views::LinePlot, Views::LinePlot, true},  // a K line against FS
      {Views::Free, Views::GridScale, true},     // a 2D section with its scale
      {Views::Free, 11, true},                   // a profile with its scale
      {Views::Free, Views::Free, false},
      {Views::Front, Views::Front, false},
      {Views::Top, Views::Top, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.viewCode * 100 + c.previousViewCode);
    View().viewCode = c.viewCode;
    View().previousViewCode = c.previousViewCode;
    View().refitNeeded = 0;
    peer.record->clear();
    frame.Ui().GetDC()->LineTo(5, 5);
    EXPECT_EQ(InPlotMapping(), c.plot);
    EXPECT_EQ(RefitDue(), c.plot);
    EXPECT_FALSE(InPlotMapping());
    EXPECT_EQ(View().viewCode, c.plot ? Views::Free : c.viewCode);
    // Cleared: the picture starts with the background rectangle.
    ASSERT_FALSE(peer.record->empty());
    EXPECT_EQ(peer.record->back().kind, c.plot ? DrawOp::Kind::Rectangle : DrawOp::Kind::Line);
  }
  // A refit already due stays due, with the picture kept.
  View().viewCode = View().previousViewCode = Views::Free;
  View().refitNeeded = 1;
  peer.record->clear();
  frame.Ui().GetDC()->LineTo(5, 5);
  EXPECT_TRUE(RefitDue());
  EXPECT_EQ(peer.record->back().kind, DrawOp::Kind::Line);
}

}  // namespace
}  // namespace vx
