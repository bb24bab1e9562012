#include "display/view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "geometry/transform.h"
#include "platform/headless/recording_dc.h"

namespace vx {
namespace {

class ViewTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetViewState(); }
  void TearDown() override { ResetViewState(); }
  static void Client(int w, int h) { View().clientRect = {0, 0, w, h}; }
  static const ViewArea& Area() { return View().area; }
};

struct AreaCase {
  const char* what;
  ViewBox box;
  double factor;
  int asGiven;
  int zoomOut;
  double xMin, xMax, yMin, yMax;
};

// The expected windows are worked by hand from the box, the 1400 x 1000
// client (aspect 1.4) and the rule that the narrower span follows the window.
TEST_F(ViewTest, SetViewAreaFollowsTheWindowShape) {
  const AreaCase cases[] = {
      {"start-up box: y span rules, x widened", {75, 0, 0, 100}, 1.0, 0, 1, -2.5, 102.5, 0, 75},
      {"zoomed out twice about the same centre", {75, 0, 0, 100}, 1.0, 0, 2, -55, 155, -37.5, 112.5},
      {"flat box: x span rules", {10, 0, 0, 140}, 1.0, 0, 1, 0, 140, -45, 55},
      {"as given keeps both spans", {75, 0, 0, 100}, 1.0, 1, 1, 0, 100, 0, 75},
      {"margin factor about the centre", {75, 0, 0, 100}, 1.1, 1, 1, -5, 105, -3.75, 78.75},
      {"mirrored box stays mirrored", {0, 75, 0, 100}, 1.0, 0, 1, -2.5, 102.5, 75, 0},
      {"zero height: x span rules", {5, 5, 0, 140}, 1.0, 0, 1, 0, 140, -45, 55},
  };
  for (const AreaCase& c : cases) {
    SCOPED_TRACE(c.what);
    Client(1400, 1000);
    View().zoomOutFactor = c.zoomOut;
    View().refitNeeded = 1;
    SetViewArea(c.box, c.factor, c.asGiven);
    EXPECT_DOUBLE_EQ(Area().aspect, 1.4);
    EXPECT_NEAR(Area().xMin, c.xMin, 1e-9);
    EXPECT_NEAR(Area().xMax, c.xMax, 1e-9);
    EXPECT_NEAR(Area().yMin, c.yMin, 1e-9);
    EXPECT_NEAR(Area().yMax, c.yMax, 1e-9);
    EXPECT_EQ(View().refitNeeded, 0);
  }
}

TEST_F(ViewTest, ScalesOfTheStartUpArea) {
  Client(1400, 1000);
  SetViewArea({75, 0, 0, 100}, 1.0, 0);
  EXPECT_DOUBLE_EQ(Area().worldPerPlotX, 105.0 / 2800.0);
  EXPECT_DOUBLE_EQ(Area().worldPerPlotY, 75.0 / 2000.0);
  EXPECT_DOUBLE_EQ(Area().plotPerPixelX, 2.0);
  EXPECT_DOUBLE_EQ(Area().plotPerPixelY, 2.0);
  EXPECT_DOUBLE_EQ(Area().worldPerPixelX, 0.075);
  EXPECT_DOUBLE_EQ(Area().worldPerPixelY, 0.075);

  // A mirrored window has a negative height per plot unit.
  SetViewArea({0, 75, 0, 100}, 1.0, 0);
  EXPECT_LT(Area().worldPerPlotY, 0.0);
}

TEST_F(ViewTest, EmptyClientAreaGivesTheDefaultAspect) {
  for (IRect r : {IRect{0, 0, 0, 1000}, IRect{0, 0, 1400, 0}, IRect{0, 0, 0, 0}}) {
    View().clientRect = r;
    SetViewArea({75, 0, 0, 100}, 1.0, 0);
    EXPECT_DOUBLE_EQ(Area().aspect, 1.4);
    EXPECT_TRUE(std::isfinite(Area().plotPerPixelX));
    EXPECT_TRUE(std::isfinite(Area().plotPerPixelY));
  }
}

TEST_F(ViewTest, ConversionsTruncateTowardZero) {
  Client(1400, 1000);
  SetViewArea({75, 0, 0, 100}, 1.0, 0);  // 0.0375 world units per plot unit both ways
  const double u = 0.0375;
  EXPECT_EQ(WorldToPlotX(-2.5 - 0.7 * u), 0);
  EXPECT_EQ(WorldToPlotX(-2.5 + 0.7 * u), 0);
  EXPECT_EQ(WorldToPlotX(-2.5 - 1.5 * u), -1);
  EXPECT_EQ(WorldToPlotX(50.0), 1400);
  EXPECT_EQ(WorldToPlotY(1999.9 * u), 1999);
  EXPECT_EQ(WorldToPlotY(75.0), 2000);
  EXPECT_NEAR(PlotToWorldX(1400), 50.0, 1e-9);
  EXPECT_NEAR(PlotToWorldY(1000), 37.5, 1e-9);

  // A pixel 250 rows below the top of a 1000-pixel client lies at plot y 1500.
  const struct {
    IPoint pixel, plot;
  } pixels[] = {{{0, 1000}, {0, 0}}, {{0, 0}, {0, 2000}}, {{700, 250}, {1400, 1500}}, {{1399, 999}, {2798, 2}}};
  for (const auto& p : pixels) EXPECT_EQ(PixelToPlot(p.pixel), p.plot) << p.pixel.x << "," << p.pixel.y;

  const Point2 topLeft = PixelToWorld({0, 0});
  EXPECT_NEAR(topLeft.x, -2.5, 1e-12);
  EXPECT_NEAR(topLeft.y, 75.0, 1e-12);
  const Point2 mid = PixelToWorld({700, 500});
  EXPECT_NEAR(mid.x, 50.0, 1e-12);
  EXPECT_NEAR(mid.y, 37.5, 1e-12);
}

TEST_F(ViewTest, DegenerateAreaSaturatesInsteadOfOverflowing) {
  Client(1400, 1000);
  SetViewArea({5, 5, 3, 3}, 1.0, 1);  // a click without a drag: no span at all
  EXPECT_GT(WorldToPlotX(4.0), 1000000);
  EXPECT_LT(WorldToPlotY(4.0), -1000000);
  EXPECT_EQ(WorldToPlotY(5.0), 0);  // 0 / 0
  EXPECT_EQ(TruncToInt(std::nan("")), 0);
  EXPECT_EQ(TruncToInt(-1e300), -TruncToInt(1e300));
}

// A point meant to lie on a whole plot unit (a tick end 7 pixels from its
// axis, a corner on the plot's edge) takes that unit whichever way the last
// bits of its world value were rounded, on the screen and on the page; a
// point a visible fraction short of it still truncates.
TEST_F(ViewTest, APositionWithinARoundingOfAWholeUnitIsThatUnit) {
  Client(1400, 1000);
  SetViewArea({7.3, -1.1, -3.7, 11.9}, 1.0, 0);
  View().plotRect = {0, 2000, 2800, 0};
  const ViewArea& a = Area();
  const auto ulps = [](double v, int n) {
    for (; n > 0; --n) v = std::nextafter(v, 1e300);
    for (; n < 0; ++n) v = std::nextafter(v, -1e300);
    return v;
  };
  for (int k : {-20, -10, 10, 20, 1000, 2000}) {
    const double x = a.xMin + k * a.worldPerPlotX, y = a.yMin + k * a.worldPerPlotY;
    for (int n : {-4, -1, 0, 1, 4}) {
      EXPECT_EQ(WorldToPlotX(ulps(x, n)), k) << k << " " << n;
      EXPECT_EQ(WorldToPlotY(ulps(y, n)), k) << k << " " << n;
    }
    EXPECT_EQ(WorldToPlotX(a.xMin + (k - 1e-6) * a.worldPerPlotX), k > 0 ? k - 1 : k);
    EXPECT_EQ(WorldToPlotY(a.yMin + (k + 1e-6) * a.worldPerPlotY), k > 0 ? k : k + 1);
  }
  View().plotMode = 1;
  View().plotWindow = {10, -2, -3, 60};
  View().plotScaleX = 0.7, View().plotScaleY = -0.3;
  for (int k : {-7, 7, 2600}) {
    const double x = -3 + k / 0.7, y = -2 + k / -0.3;
    for (int n : {-4, 0, 4}) {
      EXPECT_EQ(WorldToPlotX(ulps(x, n)), k) << k << " " << n;
      EXPECT_EQ(WorldToPlotY(ulps(y, n)), k) << k << " " << n;
    }
  }
}

// A side projected at once lands where each point does alone, on the
// screen (a normal and a degenerate area) and on the plot page, and is
// appended after what the list held.
TEST_F(ViewTest, ProjectingManyPointsMatchesProjectingEach) {
  Client(1400, 1000);
  const double u = 0.0375, inf = std::numeric_limits<double>::infinity();
  const std::vector<Point3> points = {{-2.5 - 0.7 * u, 1999.9 * u, 1},
                                      {-2.5 - 1.5 * u, -1.5 * u, 0},
                                      {50.0, 75.0, 2},
                                      {std::nan(""), 3, 0},
                                      {1e300, -1e300, 0},
                                      {-inf, inf, 0},
                                      {4.0, 5.0, 0}};
  auto expectEach = [&](const char* where) {
    std::vector<IPoint> got = {{7, 7}};
    WorldToPlot(points, got);
    ASSERT_EQ(got.size(), points.size() + 1) << where;
    EXPECT_EQ(got[0], (IPoint{7, 7})) << where;
    for (size_t i = 0; i < points.size(); ++i)
      EXPECT_EQ(got[i + 1], (IPoint{WorldToPlotX(points[i].x), WorldToPlotY(points[i].y)})) << where << " " << i;
  };
  SetViewArea({75, 0, 0, 100}, 1.0, 0);
  View().plotRect = {3, 2000, 2800, -5};
  expectEach("screen");
  std::vector<IPoint> first;
  WorldToPlot(std::span<const Point3>(points.data(), 2), first);
  EXPECT_EQ(first, (std::vector<IPoint>{{3 + 0, 1999 - 5}, {3 - 1, -5 - 1}}));
  SetViewArea({5, 5, 3, 3}, 1.0, 1);
  expectEach("degenerate");
  View().plotMode = 1;
  View().plotWindow = {10, -2, -3, 60};
  View().plotScaleX = 250, View().plotScaleY = -0.5;
  expectEach("page");
}

// Points whose plot positions lie on or next to a whole plot unit (where a
// quotient taken another way would truncate to the neighbour), far outside
// the area and not numbers land where each point does alone, also when
// they are turned by a view matrix on the way.
TEST_F(ViewTest, ProjectingOnWholePlotUnitsMatchesProjectingEach) {
  Client(1400, 1000);
  SetViewArea({7.3, -1.1, -3.7, 11.9}, 1.0, 0);
  View().plotRect = {0, 2000, 2800, 0};
  const ViewArea& a = Area();
  std::vector<Point3> points;
  for (int k = -40; k < 3000; k += 7) {
    const double x = a.xMin + k * a.worldPerPlotX, y = a.yMin + k * a.worldPerPlotY;
    for (double dx : {-1.0, 0.0, 1.0})
      points.push_back({std::nextafter(x, x + dx), std::nextafter(y, y - dx), 0.5 * k});
  }
  for (double far : {1e9, -1e9, 1e300, std::numeric_limits<double>::infinity(), std::nan("")})
    points.push_back({far, -far, 1});
  // Around 2^26 plot units and the
  // saturation at 2^27 - 1, either side of the area.
  for (double k : {67108863.0, 67108864.0, 67108865.0, 134217727.0, 134217728.0})
    for (double side : {-1.0, 1.0})
      points.push_back({a.xMin + side * k * a.worldPerPlotX, a.yMin - side * k * a.worldPerPlotY, 2});
  for (int i = 0; i < 500; ++i) points.push_back({std::sin(i) * 9, std::cos(i * 0.7) * 8, i * 0.01});

  std::vector<IPoint> got;
  WorldToPlot(points, got);
  ASSERT_EQ(got.size(), points.size());
  for (size_t i = 0; i < points.size(); ++i)
    ASSERT_EQ(got[i], (IPoint{WorldToPlotX(points[i].x), WorldToPlotY(points[i].y)})) << i;

  for (int view : {Views::Free, Views::Rear, Views::Top}) {
    SetViewAngles(view);
    std::vector<Point3> turned = points;
    ASSERT_EQ(TransformPts(turned, View().viewMatrix), 1);
    got.assign(1, IPoint{7, 7});
    WorldToPlot(points, View().viewMatrix, got);
    ASSERT_EQ(got.size(), points.size() + 1);
    for (size_t i = 0; i < points.size(); ++i)
      ASSERT_EQ(got[i + 1], (IPoint{WorldToPlotX(turned[i].x), WorldToPlotY(turned[i].y)})) << view << " " << i;
  }
}

TEST_F(ViewTest, ZoomOutWidensByTheGrowingFactorAndPanKeepsTheSize) {
  Client(1400, 1000);
  SetViewArea({75, 0, 0, 100}, 1.0, 1);
  ASSERT_DOUBLE_EQ(Area().xMax - Area().xMin, 100.0);
  const double widths[] = {200, 800, 6400};
  for (double w : widths) {
    ZoomOutView();
    EXPECT_DOUBLE_EQ(Area().xMax - Area().xMin, w);
    EXPECT_DOUBLE_EQ((Area().xMax + Area().xMin) / 2, 50.0);
  }
  EXPECT_EQ(View().zoomOutFactor, 8);
  // A pan after the zoom outs moves the view without widening it again.
  PanView(10.0, -5.0);
  EXPECT_DOUBLE_EQ(Area().xMax - Area().xMin, 6400.0);
  EXPECT_DOUBLE_EQ(Area().yMax - Area().yMin, 4800.0);
  EXPECT_DOUBLE_EQ((Area().xMax + Area().xMin) / 2, 60.0);
  EXPECT_DOUBLE_EQ((Area().yMax + Area().yMin) / 2, 32.5);
  EXPECT_EQ(View().zoomOutFactor, 8);
}

TEST_F(ViewTest, StandardViewsSetTheirAngles) {
  const double h = 1.5707963267949603, p = 3.1415926535899206;
  const struct {
    ViewCode code;
    std::array<double, 3> angles;
  } cases[] = {
      {2, {-h, -h, 0}}, {3, {0, -p, 0}}, {8, {-h, h, 0}}, {12, {h, -p, 0}}, {13, {-h, p, 0}}, {14, {p, p, 0}},
  };
  for (const auto& c : cases) {
    SetViewAngles(c.code);
    EXPECT_EQ(View().viewAngles, c.angles) << c.code;
    EXPECT_EQ(View().viewCode, c.code);
    EXPECT_EQ(View().previousViewCode, c.code);
  }
  // Code 4 takes the saved free angles.
  View().savedViewAngles = {0.1, 0.2, 0.3};
  SetViewAngles(4);
  EXPECT_EQ(View().viewAngles, (std::array<double, 3>{0.1, 0.2, 0.3}));
  const Mat4 expected = BuildViewMatrix({0.1, 0.2, 0.3});
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(View().viewMatrix[i][j], expected[i][j], 1e-15);
}

TEST_F(ViewTest, RefitIsRaisedOnlyByAChangeOfView) {
  SetViewAngles(2);
  View().refitNeeded = 0;
  SetViewAngles(2);
  EXPECT_EQ(View().refitNeeded, 0);
  SetViewAngles(3);
  EXPECT_EQ(View().refitNeeded, 1);

  // Another code keeps the angles and still records the code.
  View().refitNeeded = 0;
  const auto before = View().viewAngles;
  SetViewAngles(6);
  EXPECT_EQ(View().viewAngles, before);
  EXPECT_EQ(View().viewCode, 6);
  EXPECT_EQ(View().refitNeeded, 1);
}

TEST_F(ViewTest, FitKindHasExactlyOneFlag) {
  SetFitKind(0);
  EXPECT_EQ(RefitPending(), 1);
  SetFitKind(5);
  EXPECT_EQ(RefitPending(), 0);
  int set = 0;
  for (int f : View().fitKind) set += f;
  EXPECT_EQ(set, 1);
  EXPECT_EQ(View().fitKind[5], 1);
}

TEST_F(ViewTest, ScreenMappingIsTheIsotropicPlotPlane) {
  Client(1000, 500);
  View().toolbarBand = 120;
  View().statusBand = 76;
  RecordingDC dc(std::make_shared<DrawRecord>(), {1000, 500});
  SetupDC(dc, 1, 0);
  EXPECT_EQ(dc.GetMapMode(), MapMode::Isotropic);
  EXPECT_EQ(dc.LPtoDP({0, 0}), (IPoint{0, 499}));
  EXPECT_EQ(dc.LPtoDP({2000, 1000}), (IPoint{500, 249}));
  EXPECT_EQ(View().plotRect, (IRect{0, 2000, 3999, 0}));
  // Nothing is drawn under the toolbar and the status line.
  const std::vector<IRect> bands = {{0, 2000, 3999, 1880}, {0, 76, 3999, 0}};
  EXPECT_EQ(dc.ExcludedRects(), bands);

  View().toolbarShown = 0;
  View().statusShown = 0;
  SetupDC(dc, 1, 0);
  EXPECT_TRUE(dc.ExcludedRects().empty());
}

// The page shows the view's whole plot rectangle (aspect x 2000 by 2000),
// centred, whichever way the page stands. By hand: a 2:1 view is 4000
// units wide; on a 4800 x 6800 portrait page 1.2 pixels a unit (4800 x
// 2400, 2200 above and below); on a 6800 x 4800 landscape page 1.7 (6800
// x 3400, 700 above and below). A 1:2 view, 1000 wide, on the landscape
// page: 2.4 (2400 x 4800, 2200 left and right).
TEST_F(ViewTest, PageAndPrinterMappings) {
  const struct {
    int w, h;
    ISize page;
    IPoint origin, topRight;  // device points of plot (0, 0) and (aspect x 2000, 2000)
  } cases[] = {
      {1400, 700, {4800, 6800}, {0, 4599}, {4800, 2199}},
      {1400, 700, {6800, 4800}, {0, 4099}, {6800, 699}},
      {700, 1400, {6800, 4800}, {2200, 4799}, {4600, -1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " on " + std::to_string(c.page.cx));
    Client(c.w, c.h);
    SetViewArea({10, -10, -10, 10}, 1.0, 0);
    RecordingDC page(std::make_shared<DrawRecord>(), c.page, 600);
    SetupPageDC(page);
    EXPECT_EQ(page.GetMapMode(), MapMode::Isotropic);
    const IPoint o = page.LPtoDP({0, 0});
    const IPoint t = page.LPtoDP({TruncToInt(Area().aspect * 2000.0), 2000});
    EXPECT_NEAR(o.x, c.origin.x, 1);
    EXPECT_NEAR(o.y, c.origin.y, 1);
    EXPECT_NEAR(t.x, c.topRight.x, 1);
    EXPECT_NEAR(t.y, c.topRight.y, 1);
  }
  Client(1400, 1000);
  RecordingDC page(std::make_shared<DrawRecord>(), {4800, 6800}, 600);

  View().units = UnitSystem::English;
  SetupDC(page, 0, 1);
  EXPECT_EQ(page.GetMapMode(), MapMode::HiEnglish);
  View().units = UnitSystem::Metric;
  SetupDC(page, 0, 1);
  EXPECT_EQ(page.GetMapMode(), MapMode::HiMetric);
}

TEST_F(ViewTest, LinePlotFitTakesTheStationRangeAsGiven) {
  Client(1400, 1000);
  View().axesShown = 0;
  SetViewAngles(Views::LinePlot);
  Records records;
  records.c(ConstSlot::RangeFore) = 0.0;
  records.c(ConstSlot::RangeAft) = 100.0;
  records.c(ConstSlot::Start) = 10.0;
  records.c(ConstSlot::Stop) = 90.0;
  DataSet set;
  ASSERT_EQ(FitView(set, records, {}, 35, 1, 0), 1);
  // Box (1.2, -0.2, 10, 90) widened by 1.1 about its centre, both spans kept.
  EXPECT_NEAR(Area().xMin, 6.0, 1e-9);
  EXPECT_NEAR(Area().xMax, 94.0, 1e-9);
  EXPECT_NEAR(Area().yMin, -0.27, 1e-9);
  EXPECT_NEAR(Area().yMax, 1.27, 1e-9);
  EXPECT_EQ(View().fitKind[4], 1);
  EXPECT_EQ(View().refitNeeded, 0);

  // Kinds that need the body's view box fail without a builder.
  const ViewArea before = Area();
  SetViewAngles(Views::Free);
  EXPECT_EQ(FitView(set, records, {}, 0, 1, 0), 0);
  EXPECT_EQ(Area().xMin, before.xMin);
}

TEST_F(ViewTest, TopViewFitOfKind62ShowsTheUpperHalfOfTheButtlines) {
  Client(1400, 1000);
  View().axesShown = 0;
  SetViewAngles(Views::Top);
  Records records;
  DataSet set;
  // Given extents WL 10..-10, BL -20..20; a given box also gives the x
  // range, from its third and fourth values.
  const ViewBox given{10, -10, -20, 20};
  const struct {
    int kind;
    double yLo, yHi;
  } cases[] = {{62, 0, 20}, {63, -20, 0}, {22, -20, 20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    ASSERT_EQ(FitView(set, records, given, c.kind, 1, 1), 1);
    // x -20..20 against the y range: the wider of the two rules, times 1.1.
    const double cy = (c.yLo + c.yHi) / 2, hy = (c.yHi - c.yLo) / 2;
    const double halfY = std::max(hy, 20 / 1.4) * 1.1;
    EXPECT_NEAR((Area().yMax + Area().yMin) / 2, cy, 1e-9);
    EXPECT_NEAR((Area().yMax - Area().yMin) / 2, halfY, 1e-9);
    EXPECT_EQ(View().fitKind[2], 1);
  }
}

// Without a given box the side views take the FS range as the view turns
// it: both ends of the range lie inside the window in every side view.
TEST_F(ViewTest, SideViewFitShowsBothEndsOfTheRange) {
  Client(1400, 1000);
  View().axesShown = 0;
  Records records;
  records.c(ConstSlot::RangeFore) = 0.0;
  records.c(ConstSlot::RangeAft) = 300.0;
  DataSet set;
  for (ViewCode view : {Views::Starboard, Views::Port, Views::Top, Views::Bottom}) {
    SCOPED_TRACE(view);
    SetViewAngles(view);
    ASSERT_EQ(FitView(set, records, {}, 22, 1, 0), 1);
    for (double fs : {0.0, 300.0}) {
      Point3 p{fs, 0.0, 0.0};
      ASSERT_EQ(TransformPts({&p, 1}, View().viewMatrix), 1);
      EXPECT_GE(p.x, Area().xMin) << fs;
      EXPECT_LE(p.x, Area().xMax) << fs;
    }
    EXPECT_NEAR(Area().xMax - Area().xMin, 330.0, 1e-6);
  }
}

TEST_F(ViewTest, BarBandsInPlotUnits) {
  Client(1400, 1000);
  SetViewArea({75, 0, 0, 100}, 1.0, 0);  // 2 plot units per pixel in y
  SetBarBands();
  EXPECT_EQ(View().toolbarBand, 60);
  EXPECT_EQ(View().statusBand, 38);
}

TEST_F(ViewTest, FitToPointsUsesTheirExtents) {
  Client(1400, 1000);
  View().axesShown = 0;
  SetViewAngles(Views::Top);
  const Point3 pts[] = {{0, 0, 5}, {140, 50, -5}, {70, 100, 0}};
  FitViewToPoints(pts);
  // x 0..140, y 0..100: the y span rules (140 / 100 <= 1.4), times 1.1.
  EXPECT_NEAR(Area().yMin, 50 - 55, 1e-9);
  EXPECT_NEAR(Area().yMax, 50 + 55, 1e-9);
  EXPECT_NEAR(Area().xMin, 70 - 77, 1e-9);
  EXPECT_EQ(View().fitKind[Views::Top], 1);
  EXPECT_EQ(View().previousViewCode, Views::Top);
}

}  // namespace
}  // namespace vx
