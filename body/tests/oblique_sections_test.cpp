// Oblique and panelled sections: the plane each type builds, the panelled
// settings, and the section itself on a cylinder, whose plane cuts are
// ellipses: every listed point lies on the cylinder and in the plane, and
// the true view shows the ellipse's axes r and r / sin(angle).
#include "body/oblique_sections.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>

#include "body/commands.h"
#include "body/oblique_sections_command.h"
#include "display/draw.h"
#include "display/oblique_display.h"
#include "display/view.h"
#include "formats/tests/test_files.h"
#include "geometry/frames.h"
#include "geometry/nodes.h"
#include "platform/headless/recording_dc.h"
#include "platform/tests/esc_at_pump.h"
#include "platform/messages.h"

namespace vx {
namespace {

constexpr double kCircleK = 0.70710678118654757;
constexpr double kRadius = 10.0;
constexpr double kDeg = 57.29577951308;

Moldline Level(double value) {
  Moldline line;
  line.segments = {StraightSegment({0, value}, {100, value})};
  return line;
}

// A Bottom body from FS 0 to 100 whose every section is a circle of radius
// r round BL 0, WL 0.
Body Cylinder(double r) {
  Body b;
  b.kind = BodyKind::Bottom;
  b.symmetric = true;
  for (double v : {-r, 0.0, r, r, kCircleK, kCircleK, 0.0}) b.lines.push_back(Level(v));
  return b;
}

TEST(ObliquePlane, EachTypeBuildsItsPlane) {
  const struct {
    const char* what;
    int type;
    double angle;
    int trueView;
    double aboutY, aboutZ;
    int option;
  } cases[] = {
      {"Y cant", ObliqueType::YCant, 30, 0, 30, 90, 79},
      {"Z cant", ObliqueType::ZCant, 30, 0, 90, 30, 80},
      {"curved", ObliqueType::Curved, 20, 1, 20, 90, 51},
      {"the initial 0 is a Y cant", 0, 45, 0, 45, 90, 79},
      {"999 is taken as 0", ObliqueType::ZCant, 999, 0, 90, 0, 80},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Records r;
    // A kind left from a recorded object of another type is cleared.
    r.option(OptionSlot::CantAboutBl) = r.option(OptionSlot::CantAboutWl) = r.option(OptionSlot::CurvedOblique) = 1;
    PlaneSpec plane{{12.5, 1, 2}, 0, 0, 0};
    SetObliquePlane({c.type, c.angle, c.trueView, 0}, plane, r);
    EXPECT_EQ(plane.aboutX, 999.0);
    EXPECT_EQ(plane.aboutY, c.aboutY);
    EXPECT_EQ(plane.aboutZ, c.aboutZ);
    for (int slot : {51, 79, 80}) EXPECT_EQ(r.option(slot), slot == c.option ? 1 : 0) << slot;
    EXPECT_EQ(r.option(OptionSlot::Projection), c.trueView);
    EXPECT_EQ(r.option(OptionSlot::TrueCoords), c.trueView);
    EXPECT_EQ(r.c(ConstSlot::Fs), 12.5);
  }
}

// The two commands share the plane: after a Z cant of 30 the Y cant opens
// with the angle about y that the Z cant left, 90.
TEST(ObliquePlane, TheAngleShownComesFromTheSharedPlane) {
  Records r;
  PlaneSpec plane;
  SetObliquePlane({ObliqueType::ZCant, 30, 0, 0}, plane, r);
  EXPECT_EQ(ObliqueAngleShown(plane, ObliqueType::ZCant), 30.0);
  EXPECT_EQ(ObliqueAngleShown(plane, ObliqueType::YCant), 90.0);
  EXPECT_EQ(ObliqueAngleShown(plane, 0), 90.0);
}

TEST(PanelledNormal, StylesSetTheirOptions) {
  const struct {
    const char* what;
    int style;
    std::string per;
    std::vector<int> panels;
    std::vector<int> options;
  } cases[] = {
      {"strips: counts below 1 raised to 1", PanelStyle::Strips, "4 0 -2", {4, 1, 1}, {7, 43, 44}},
      {"strips: commas and semicolons part the entries", PanelStyle::Strips, "4,2;3", {4, 2, 3}, {7, 43, 44}},
      // Not the digits before a point or an exponent: no count at all,
      // which the section engine refuses as a strip count error.
      {"strips: a list that does not read whole", PanelStyle::Strips, "4 2.5 1e1", {}, {7, 43, 44}},
      {"forced nodes", PanelStyle::ForcedNodes, "", {}, {7, 33}},
      {"automatic", PanelStyle::Automatic, "3", {}, {7}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Records r;
    r.c(ConstSlot::Start) = 0;
    r.c(ConstSlot::Stop) = 10;
    r.c(ConstSlot::Step) = 5;
    PanelledNormalChoices choices;
    choices.style = c.style;
    choices.panelsPer = c.per;
    std::vector<double> stations;
    SetPanelledNormal(choices, r, stations, 0);
    EXPECT_EQ(choices.stripPanels, c.panels);
    if (c.style == PanelStyle::Strips) {
      EXPECT_EQ(r.ic(IntSlot::StripPanelling), static_cast<int>(c.panels.size()));
    }
    for (int slot : {7, 33, 43, 44}) {
      const bool want = std::find(c.options.begin(), c.options.end(), slot) != c.options.end();
      EXPECT_EQ(r.option(slot), want ? 1 : 0) << slot;
    }
    // Slices: 0, 5, 10.
    ASSERT_EQ(r.ic(IntSlot::BodyStations), 3);
    EXPECT_EQ(stations[2], 10.0);
  }
}

TEST(PanelledNormal, SpecifiedStationsKeepTheirOrder) {
  Records r;
  PanelledNormalChoices choices;
  choices.mode = 1;
  choices.stationText = "120 100 140";
  std::vector<double> stations;
  SetPanelledNormal(choices, r, stations, 0);
  ASSERT_EQ(r.ic(IntSlot::BodyStations), 3);
  EXPECT_EQ(stations[0], 120.0);
  EXPECT_EQ(stations[1], 100.0);
  EXPECT_EQ(stations[2], 140.0);
  EXPECT_EQ(r.c(ConstSlot::Fs), 120.0);
}

class ObliqueCut : public test::FileTest {
 protected:
  void SetUp() override {
    test::FileTest::SetUp();
    ResetViewState();
    View().clientRect = {0, 0, 1000, 1000};
    View().toolbarShown = View().statusShown = 0;
    View().axesShown = 0;
    SetViewArea({20, -20, -20, 20}, 1.0, 1);
    SetupDC(page, 1, 0);
    SetPrinterDC(&page);
    set.parts[0] = Cylinder(kRadius);
    set.BodyCount = 1;
    SetSinglePart(set, 0);
    PrepareWorkArrays(set, 0);
    set.SymmetricSet = 1;
    records.option(OptionSlot::PrinterPage) = 1;
    Walk();
    saved = ObliquePlaneRecord();
  }
  void TearDown() override {
    ObliquePlaneRecord() = saved;
    SetPrinterDC(nullptr);
    ResetViewState();
    test::FileTest::TearDown();
  }

  // The walk over the whole body at Increment 0.5.
  void Walk() {
    records.c(ConstSlot::Increment) = 0.5;
    records.c(ConstSlot::Start) = -1000;
    records.c(ConstSlot::Stop) = 1000;
    records.c(ConstSlot::Tolerance) = 1e-5;
  }

  // The plane of `type` at `angle` through (50, 0, 0).
  void Plane(int type, double angle, int trueView = 0) {
    ObliquePlaneRecord().origin = {50, 0, 0};
    SetObliquePlane({type, angle, trueView, 0}, ObliquePlaneRecord(), records);
  }

  // The listed rows, parsed back.
  std::vector<std::vector<double>> Listed() {
    std::vector<std::vector<double>> rows;
    DirSettings dirs;
    CommandContext c{records, set, list, stations, dirs};
    const int got = ListObliqueSection(c, RequestSlot::List, [&rows](const std::vector<std::string>& lines,
                                                                      const std::string& caption) {
      EXPECT_EQ(caption, "Oblique section");
      for (const std::string& line : lines) {
        std::istringstream in(line);
        std::vector<double> row;
        double v;
        while (in >> v) row.push_back(v);
        rows.push_back(row);
      }
      return true;
    });
    EXPECT_EQ(got, 1);
    return rows;
  }

  std::shared_ptr<DrawRecord> record = std::make_shared<DrawRecord>();
  RecordingDC page{record, {1000, 1000}};
  DataSet set;
  Records records;
  DisplayList list;
  RequestStations stations;
  PlaneSpec saved;
};

// Every listed point lies on the cylinder and in the plane; the cut closes
// (its first and last rows are the two ends, met from both sides).
TEST_F(ObliqueCut, ListedPointsLieOnTheBodyAndInThePlane) {
  const struct {
    const char* what;
    int type;
    double angle;
  } cases[] = {
      {"Y cant 30", ObliqueType::YCant, 30},
      {"Y cant 60", ObliqueType::YCant, 60},
      {"Y cant -45", ObliqueType::YCant, -45},
      {"Z cant 45", ObliqueType::ZCant, 45},
      {"Z cant 70", ObliqueType::ZCant, 70},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    records = Records();
    Walk();
    Plane(c.type, c.angle);
    const std::vector<std::vector<double>> rows = Listed();
    ASSERT_GT(rows.size(), 20u);
    const double t = std::tan(c.angle / kDeg);
    for (const std::vector<double>& row : rows) {
      ASSERT_EQ(row.size(), 4u);  // number, FS, BL, WL
      const double x = row[1], y = row[2], z = row[3];
      EXPECT_NEAR(std::hypot(y, z), kRadius, 2e-3);  // 4 decimals, and the conic's own accuracy
      if (c.type == ObliqueType::YCant)
        EXPECT_NEAR(z, -t * (x - 50), 2e-3);
      else
        EXPECT_NEAR(y, t * (x - 50), 2e-3);
    }
    // Numbered from 0, the rows of the two sides joined: 2n - 1 rows.
    EXPECT_EQ(rows.front()[0], 0.0);
    EXPECT_EQ(rows.back()[0], static_cast<double>(rows.size() - 1));
    EXPECT_EQ(rows.size() % 2, 1u);
  }
}

// Esc at a pump of the walk abandons the cut: nothing is drawn, and the
// busy state is gone afterwards.
TEST_F(ObliqueCut, EscAbandonsTheWalkWithNothingDrawn) {
  SetupDC(page, 1, 0);
  records.option(OptionSlot::PrinterPage) = 1;
  Plane(ObliqueType::YCant, 30);
  test::EscAtPump esc(1);
  EXPECT_EQ(ShowOblique(set, records, ObliquePlaneRecord(), 3), 0);
  EXPECT_EQ(esc.pumps, 1);
  EXPECT_TRUE(record->empty());
  EXPECT_EQ(g_busy, 0);
  EXPECT_EQ(g_abortRequest, 0);
}

// The curved section at 90 degrees cuts with the upright elliptic cylinder
// whose trace in the top view is FS = 50 - rx + rx sqrt(1 - BL^2 / ry^2):
// every point lies on the body and on that surface.
TEST_F(ObliqueCut, CurvedSectionFollowsItsCylinder) {
  const double rx = 20, ry = 15;
  records.c(ConstSlot::ObliqueXRadius) = rx;
  records.c(ConstSlot::ObliqueYRadius) = ry;
  Plane(ObliqueType::Curved, 90);
  const std::vector<std::vector<double>> rows = Listed();
  ASSERT_GT(rows.size(), 20u);
  for (const std::vector<double>& row : rows) {
    ASSERT_EQ(row.size(), 4u);
    const double x = row[1], y = row[2], z = row[3];
    EXPECT_NEAR(std::hypot(y, z), kRadius, 2e-3);
    EXPECT_NEAR(x, 50 - rx + rx * std::sqrt(1 - y * y / (ry * ry)), 2e-3);
  }
}

// The true view of a Y cant of 60 degrees is the ellipse of axes 2r across
// and 2r / sin 60 along the plane; of a Z cant of 30, 2r / sin 30 along the
// plane (horizontal) and 2r up. The view becomes the flat plot fitted to it.
TEST_F(ObliqueCut, TrueViewDrawsTheEllipseOfTheCut) {
  const struct {
    const char* what;
    int type;
    double angle;
    double width, height;
  } cases[] = {
      {"Y cant 60", ObliqueType::YCant, 60, 2 * kRadius, 2 * kRadius / std::sin(60 / kDeg)},
      {"Z cant 70", ObliqueType::ZCant, 70, 2 * kRadius / std::sin(70 / kDeg), 2 * kRadius},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    record->clear();
    ResetViewState();
    View().clientRect = {0, 0, 1000, 1000};
    View().axesShown = 0;
    SetupDC(page, 1, 0);
    records = Records();
    records.option(OptionSlot::PrinterPage) = 1;
    Walk();
    Plane(c.type, c.angle, 1);
    const int n = ShowOblique(set, records, ObliquePlaneRecord(), 3);
    ASSERT_GT(n, 10);
    EXPECT_EQ(View().viewCode, Views::Flat);
    EXPECT_EQ(View().previousViewCode, Views::Flat);
    EXPECT_EQ(View().fitKind[3], 1);
    double xMin = 1e9, xMax = -1e9, yMin = 1e9, yMax = -1e9;
    int polylines = 0;
    for (const DrawOp& op : *record) {
      if (op.kind != DrawOp::Kind::Polyline) continue;
      ++polylines;
      for (const IPoint& p : op.pts) {
        xMin = std::min(xMin, PlotToWorldX(p.x)), xMax = std::max(xMax, PlotToWorldX(p.x));
        yMin = std::min(yMin, PlotToWorldY(p.y)), yMax = std::max(yMax, PlotToWorldY(p.y));
      }
    }
    EXPECT_EQ(polylines, 2);  // starboard, then port
    const double plot = 2 * std::max(View().area.worldPerPlotX, View().area.worldPerPlotY);
    EXPECT_NEAR(xMax - xMin, c.width, 0.02 + plot);
    EXPECT_NEAR(yMax - yMin, c.height, 0.02 + plot);
  }
}

// Drawn in the front view, a Y cant shows the cylinder's circle; the view
// is fitted to both turned sides.
TEST_F(ObliqueCut, FrontViewShowsTheCircle) {
  SetViewAngles(Views::Front);
  View().refitNeeded = 1;
  Plane(ObliqueType::YCant, 40);
  ASSERT_GT(ShowOblique(set, records, ObliquePlaneRecord(), 2), 10);
  EXPECT_EQ(View().fitKind[1], 1);
  const double plot = 2 * View().area.worldPerPlotY;
  int vertices = 0;
  for (const DrawOp& op : *record) {
    if (op.kind != DrawOp::Kind::Polyline) continue;
    for (const IPoint& p : op.pts) {
      EXPECT_NEAR(std::hypot(PlotToWorldX(p.x), PlotToWorldY(p.y)), kRadius, 0.01 + plot);
      ++vertices;
    }
  }
  EXPECT_GT(vertices, 40);
  // Fitted: the circle's 20 across fills the view's height with 10 % around.
  EXPECT_NEAR(View().area.yMax - View().area.yMin, 2 * kRadius * 1.1, 0.1);
}

// Through the object-command frame: the dialog's choices give the plane,
// and the object records them. A replay of the object cuts with the plane
// it was drawn with, whatever the choices and the shared plane are now, and
// leaves those as they stand.
TEST_F(ObliqueCut, ReplayCutsWithTheRecordedChoices) {
  ObliqueChoices choices;
  DirSettings dirs;
  CommandContext c{records, set, list, stations, dirs};
  const auto dialog = [&] { return AskObliqueSection(c, choices); };
  script.Dialog("OBLIQUE").Radio(100).Text(106, "50").Text(107, "0").Text(108, "0").Text(112, "40").Ok();
  SetViewAngles(Views::Front);
  EXPECT_EQ(ObliqueSection(c, choices, dialog), ObjectOutcome::Drawn);
  EXPECT_EQ(list.count, 1);
  EXPECT_EQ(ObliquePlaneRecord().aboutY, 40.0);
  EXPECT_EQ(records.option(OptionSlot::CantAboutBl), 1);
  const std::string drawn = DrawingText(*record);
  EXPECT_FALSE(drawn.empty());

  choices = {ObliqueType::ZCant, 45, 0, 0};
  ObliquePlaneRecord().origin = {60, 0, 0};
  ObliquePlaneRecord().aboutZ = 45;
  record->clear();
  ResetRequest(records, true);
  RestoreObject(list.objects[0], records, stations);
  list.replaying = 1;
  list.replayed = &list.objects[0];
  records.request(RequestSlot::Screen) = 1;
  EXPECT_EQ(ObliqueSection(c, choices, dialog), ObjectOutcome::Drawn);
  list.replaying = 0;
  list.replayed = nullptr;
  EXPECT_EQ(list.count, 1);  // a replay records nothing
  EXPECT_EQ(records.option(OptionSlot::CantAboutBl), 1);
  EXPECT_EQ(records.option(OptionSlot::CantAboutWl), 0);
  EXPECT_EQ(records.c(ConstSlot::Fs), 50.0);
  EXPECT_EQ(DrawingText(*record), drawn);
  // The choices and the plane the next dialog opens on are the user's.
  EXPECT_EQ(choices.type, ObliqueType::ZCant);
  EXPECT_EQ(ObliquePlaneRecord().origin.x, 60.0);
  EXPECT_EQ(ObliquePlaneRecord().aboutZ, 45.0);
}

// Panelled normal with forced nodes asks for them while drawing, through
// the Forced nodes dialog: the side is split at the endpoint, snapped onto
// the section.
TEST_F(ObliqueCut, PanelledNormalAsksForTheForcedNodes) {
  KeptForcedNodeRows() = ForcedNodeRows{};
  DirSettings dirs;
  CommandContext c{records, set, list, stations, dirs};
  script.Dialog("POLYGON").Radio(209).Text(206, "50").Radio(203).Text(205, "10").Check(210, false).Ok();
  script.Dialog("FORCENOD").Text(200, "4").Text(300, "8.1,5.9").Text(201, "6").Ok();
  PanelledNormalCommand(c);
  EXPECT_EQ(list.count, 1);
  EXPECT_FALSE(record->empty());
  EXPECT_EQ(KeptForcedNodeRows().rowCount, 2);
  const ForcedNodes& f = StarboardForcedNodes();
  ASSERT_EQ(f.count, 2);
  EXPECT_EQ(f.panels[0], 4);
  EXPECT_EQ(f.panels[1], 6);
  EXPECT_NEAR(std::hypot(f.points[1].x, f.points[1].y), kRadius, 1e-3);
  KeptForcedNodeRows() = ForcedNodeRows{};
}

// A plane that misses the body draws nothing and says why.
TEST_F(ObliqueCut, PlaneThatCutsNothingDrawsNothing) {
  Plane(ObliqueType::YCant, 90);
  script.Message(MsgResult::Ok, "Use 'Normal section' for vertical sections");
  EXPECT_EQ(ShowOblique(set, records, ObliquePlaneRecord(), 2), 0);
  EXPECT_TRUE(record->empty());
}

TEST(BoundBoxPair, EnclosesBothLists) {
  const std::vector<Point3> a{{0, 1, 9}, {2, -3, 9}}, b{{-1, 4, 9}, {1, 0, 9}, {50, 50, 9}};
  std::array<double, 4> box{};
  BoundBoxPair(box, a, b, 2);  // the third point of b is past the count
  EXPECT_EQ(box, (std::array<double, 4>{4, -3, -1, 2}));
}

TEST(ObliqueDisplay, ReferencePointSide) {
  EXPECT_TRUE(ObliqueDisplayFromPort({{}, 999, 0, 90}));
  EXPECT_TRUE(ObliqueDisplayFromPort({{}, 999, 999, 30}));
  EXPECT_FALSE(ObliqueDisplayFromPort({{}, 999, 0, 999}));
  EXPECT_FALSE(ObliqueDisplayFromPort({{}, 999, 30, 90}));
  EXPECT_FALSE(ObliqueDisplayFromPort({{}, 999, 90, 30}));
}

}  // namespace
}  // namespace vx
