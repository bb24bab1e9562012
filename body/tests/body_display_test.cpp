// The body display on a recording page: where the sections land, the order
// of a solid display, the user-defined section, the questions before a long
// display and Esc in mid-drawing.
#include "display/body_display.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "display/draw.h"
#include "display/row_links.h"
#include "display/view.h"
#include "formats/tests/test_files.h"
#include "geometry/transform.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/recording_dc.h"
#include "platform/files.h"
#include "platform/messages.h"

namespace vx {
namespace {

constexpr double kCircleK = 0.70710678118654757;

Moldline Level(double value) {
  Moldline line;
  line.segments = {StraightSegment({0, value}, {100, value})};
  return line;
}

// A Bottom body whose every section is a circle of radius r round BL 0, WL 0.
Body Cylinder(double r) {
  Body b;
  b.kind = BodyKind::Bottom;
  b.symmetric = true;
  for (double v : {-r, 0.0, r, r, kCircleK, kCircleK, 0.0}) b.lines.push_back(Level(v));
  return b;
}

class BodyDisplay : public test::FileTest {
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

    set.parts[0] = Cylinder(10);
    set.BodyCount = 1;
    SetSinglePart(set, 0);
    PrepareWorkArrays(set, 0);
    set.SymmetricSet = 1;
    records.option(OptionSlot::PrinterPage) = 1;
    records.option(OptionSlot::ShowSolid) = 0;
    records.c(ConstSlot::Increment) = 1.0;
  }
  void TearDown() override {
    SetPrinterDC(nullptr);
    Headless().onPump = nullptr;
    ResetViewState();
    test::FileTest::TearDown();
  }

  void Show(std::vector<double> list) {
    stations = std::move(list);
    records.ic(IntSlot::BodyStations) = static_cast<int>(stations.size());
    BodyDisplayRequest rq{set, records, stations};
    rq.userSection = user;
    ShowBody(rq);
  }
  int Count(DrawOp::Kind kind) const {
    int n = 0;
    for (const DrawOp& op : *record) n += op.kind == kind ? 1 : 0;
    return n;
  }

  std::shared_ptr<DrawRecord> record = std::make_shared<DrawRecord>();
  RecordingDC page{record, {1000, 1000}};
  DataSet set;
  Records records;
  std::vector<double> stations;
  std::vector<double> user{-10, 0, 10, 10, kCircleK, kCircleK, 0};
};

// Seen from the front, the outline of a cylinder's section is its circle:
// every drawn vertex lies at the radius from the axis.
TEST_F(BodyDisplay, FrontViewDrawsTheCircleOfTheSection) {
  SetViewAngles(Views::Front);
  View().refitNeeded = 0;
  Show({50});
  ASSERT_EQ(Count(DrawOp::Kind::Polyline), 2);  // starboard and port
  const double plotUnit = View().area.worldPerPlotY;
  int vertices = 0;
  for (const DrawOp& op : *record) {
    if (op.kind != DrawOp::Kind::Polyline) continue;
    for (const IPoint& p : op.pts) {
      const double r = std::hypot(PlotToWorldX(p.x), PlotToWorldY(p.y));
      EXPECT_NEAR(r, 10.0, 0.05 + 2 * plotUnit);
      ++vertices;
    }
  }
  EXPECT_GT(vertices, 40);  // a girth of 63 at Increment 1
  EXPECT_EQ(records.c(ConstSlot::Increment), 1.0);
}

// A solid display paints far to near: the stations are put in order of
// increasing turned depth (toward the eye), and the list stays so. Seen
// from the front the ascending list is reversed; seen from aft, or drawn as
// outlines, it is kept.
TEST_F(BodyDisplay, SolidDisplayPaintsFarToNear) {
  const struct {
    const char* what;
    int view;
    int solid;
    std::vector<double> want;
    int polygons;
  } cases[] = {
      {"solid from the front", Views::Front, 1, {80, 50, 20}, 3},
      {"solid from aft", Views::Rear, 1, {20, 50, 80}, 3},
      {"outlines from the front", Views::Front, 0, {20, 50, 80}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    record->clear();
    SetViewAngles(c.view);
    View().refitNeeded = 0;
    records.option(OptionSlot::ShowSolid) = c.solid;
    Show({20, 50, 80});
    EXPECT_EQ(stations, c.want);
    EXPECT_EQ(Count(DrawOp::Kind::Polygon), c.polygons);
    if (c.solid) {
      // The eye looks along -z of the turned points: depth grows toward it.
      std::vector<Point3> axis;
      for (double fs : stations) axis.push_back({fs, 0, 0});
      TransformPts(axis, View().viewMatrix);
      for (size_t i = 1; i < axis.size(); ++i) EXPECT_GT(axis[i].z, axis[i - 1].z);
    }
  }
}

// The user-defined section is one section, seen from aft, built from the
// typed values whatever the station list holds.
TEST_F(BodyDisplay, UserDefinedSectionIsOneSectionSeenFromAft) {
  records.option(OptionSlot::UserSection) = 1;
  user = {-5, 0, 5, 5, kCircleK, kCircleK, 0};
  View().refitNeeded = 1;
  Show({10, 20, 30});
  EXPECT_EQ(View().viewCode, Views::Rear);
  ASSERT_EQ(Count(DrawOp::Kind::Polyline), 2);
  // Seen from aft the section is its circle of radius 5 round the centre.
  for (const DrawOp& op : *record)
    for (const IPoint& p : op.pts)
      EXPECT_NEAR(std::hypot(PlotToWorldX(p.x), PlotToWorldY(p.y)), 5.0, 0.05 + 2 * View().area.worldPerPlotY);
  // The view was fitted to the section's own box (radius 5).
  EXPECT_NEAR(View().area.yMax - View().area.yMin, 10 * 1.1, 0.5);
}

// Esc while the display runs stops it before the next station: the
// sections drawn so far stay, no message is shown, and the busy state is
// gone afterwards.
TEST_F(BodyDisplay, EscStopsTheDisplayBeforeTheNextStation) {
  SetViewAngles(Views::Front);
  View().refitNeeded = 0;
  int pumps = 0;
  Headless().onPump = [&pumps] {
    // The main window's Esc: the abort request, only while busy.
    if (++pumps == 3 && g_busy) g_abortRequest = 1;
  };
  std::vector<double> fifty;
  for (int i = 0; i < 50; ++i) fifty.push_back(1.0 + i);
  Show(fifty);
  EXPECT_EQ(pumps, 3);
  EXPECT_EQ(Count(DrawOp::Kind::Polyline), 3 * 2);
  EXPECT_EQ(g_busy, 0);
  EXPECT_EQ(g_abortRequest, 0);
}

// The lengthwise links of the mesh display join the sections' points where
// they are drawn: seen from the side, each link runs level from a drawn
// point of the section at FS 20 to the drawn point of the same height of
// the section at FS 50, 30 long.
TEST_F(BodyDisplay, MeshLinksJoinTheDrawnPointsInATurnedView) {
  SetViewArea({60, -60, -60, 60}, 1.0, 1);
  SetViewAngles(Views::Starboard);
  View().refitNeeded = 0;
  records.option(OptionSlot::MeshDisplay) = 1;
  records.option(OptionSlot::PanelNodes) = 1;
  Show({20, 50});
  std::vector<std::vector<IPoint>> sections;
  std::vector<DrawOp> links;
  for (const DrawOp& op : *record) {
    if (op.kind == DrawOp::Kind::Polyline) sections.push_back(op.pts);
    if (op.kind == DrawOp::Kind::Line) links.push_back(op);
  }
  ASSERT_EQ(sections.size(), 2u);  // one side of each section
  ASSERT_EQ(links.size(), sections[0].size());
  auto drawnIn = [](const std::vector<IPoint>& pts, const IPoint& p) {
    for (const IPoint& q : pts)
      if (std::abs(q.x - p.x) <= 1 && std::abs(q.y - p.y) <= 1) return true;
    return false;
  };
  const double unitX = View().area.worldPerPlotX, unitY = View().area.worldPerPlotY;
  for (const DrawOp& link : links) {
    ASSERT_EQ(link.pts.size(), 2u);
    EXPECT_TRUE(drawnIn(sections[0], link.pts[0]));
    EXPECT_TRUE(drawnIn(sections[1], link.pts[1]));
    EXPECT_NEAR(std::fabs(PlotToWorldX(link.pts[1].x) - PlotToWorldX(link.pts[0].x)), 30.0, 2 * unitX);
    EXPECT_NEAR(PlotToWorldY(link.pts[1].y), PlotToWorldY(link.pts[0].y), 2 * unitY);
  }
  EXPECT_FALSE(RowLinksPending());
}

// The questions before a long display: Cancel draws nothing.
TEST_F(BodyDisplay, LongDisplaysAskFirst) {
  SetViewAngles(Views::Front);
  View().refitNeeded = 0;
  std::vector<double> many(1001, 50.0);
  script.Message(MsgResult::Cancel, "STEP is very small. Continue?");
  Show(many);
  EXPECT_TRUE(record->empty());

  records.c(ConstSlot::Increment) = 0.001;  // 40 across the section: 40000 increments
  script.Message(MsgResult::Cancel, "INCREMENT is very small. Continue?");
  Show({50});
  EXPECT_TRUE(record->empty());
  EXPECT_EQ(records.c(ConstSlot::Increment), 0.001);
}

// Janus draws through a working script in the process's private directory
// and leaves no file behind, there or beside it.
TEST_F(BodyDisplay, JanusLeavesNoTemporaryFile) {
  // Temporary files go to a directory of this test's own: tests running
  // beside it make and remove Janus files in the shared one.
  const test::TestDir tmp;
  struct TmpDirFor {
    std::string old;
    bool had;
    explicit TmpDirFor(const std::string& dir) : had(std::getenv("TMPDIR") != nullptr) {
      if (had) old = std::getenv("TMPDIR");
      ::setenv("TMPDIR", dir.c_str(), 1);
    }
    ~TmpDirFor() { had ? ::setenv("TMPDIR", old.c_str(), 1) : ::unsetenv("TMPDIR"); }
  } scoped(tmp.path());
  ASSERT_EQ(fs::TempDir(), tmp.path());
  SetViewAngles(Views::Front);
  View().refitNeeded = 0;
  records.option(OptionSlot::Janus) = 1;
  records.option(OptionSlot::Projection) = 1;
  records.option(OptionSlot::FrontView) = 1;
  Show({20, 40, 60});
  EXPECT_GE(Count(DrawOp::Kind::Polyline), 3);
  // Nothing but the private directory, made at the first working file of
  // the process in the temporary directory of its time.
  for (const auto& e : std::filesystem::directory_iterator(tmp.path()))
    EXPECT_EQ(fs::WithDirSeparator(e.path().string()), fs::PrivateDir());
  for (const auto& e : std::filesystem::directory_iterator(fs::PrivateDir()))
    EXPECT_FALSE(e.path().filename().string().starts_with("j")) << e.path();
  EXPECT_TRUE(records.fileNames[FileSlot::Output].empty());
}

// Esc while the Janus sections are written stops the display: the sections
// written before it are not drawn, and the busy state is gone afterwards.
TEST_F(BodyDisplay, EscWhileJanusSectionsAreWrittenDrawsNothing) {
  SetViewAngles(Views::Front);
  View().refitNeeded = 0;
  records.option(OptionSlot::Janus) = 1;
  records.option(OptionSlot::Projection) = 1;
  records.option(OptionSlot::FrontView) = 1;
  int pumps = 0;
  Headless().onPump = [&pumps] {
    if (++pumps == 2 && g_busy) g_abortRequest = 1;
  };
  Show({10, 20, 30, 40, 50, 60});
  Headless().onPump = nullptr;
  EXPECT_EQ(pumps, 2);
  EXPECT_EQ(Count(DrawOp::Kind::Polyline), 0);
  EXPECT_EQ(g_busy, 0);
  EXPECT_EQ(g_abortRequest, 0);
}

// The strip frames of a Strips body seen from the front, labelled with the
// names of their lines: M1 at the first fore end, C1 at its corner, ... and
// the closing M3 at the last aft end.
TEST_F(BodyDisplay, StripFramesCarryTheirLineNames) {
  Body b;
  b.kind = BodyKind::Strips;
  b.symmetric = true;
  // M1 (0, -10), C1 (10, -10), K1, M2 (10, 0), C2 (10, 10), K2, M3 (0, 10):
  // each value as (BL, WL) pairs of the B and W lines.
  for (double v : {0.0, -10.0, 10.0, -10.0, kCircleK, 10.0, 0.0, 10.0, 10.0, kCircleK, 0.0, 10.0})
    b.lines.push_back(Level(v));
  set.parts[0] = b;
  PrepareWorkArrays(set, 0);
  SetViewAngles(Views::Front);
  View().refitNeeded = 0;
  ShowFrames(set.parts[0], 50, set.values[0], set.frames[0], set.perLine, 0, records);
  std::vector<std::string> labels;
  for (const DrawOp& op : *record)
    if (op.kind == DrawOp::Kind::Text) labels.push_back(op.text);
  EXPECT_EQ(labels, (std::vector<std::string>{"M1", "C1", "M2", "C2", "M3"}));
  // Each strip: fore end to corner, corner to aft end; a tick at each fore end.
  EXPECT_EQ(Count(DrawOp::Kind::Line), 2 * 2 + 2);
}

// The lengthwise links of a partner pair join the port side's last point
// too: where the sides end apart (a top open between (1, 5) and (-1, 5))
// it is a point of its own, where they meet it is the shared point once
// more; either way a row holds every point of both sides, so that the rows
// of two stations keep one count whichever way their sides end.
TEST(LinkRow, APartnerRowHoldsBothSidesWhole) {
  CSec apart, meet;
  apart.starboard = {{0, 0, -3}, {0, 3, -3}, {0, 3, 3}, {0, 1, 5}};
  apart.port = {{0, 0, -3}, {0, -3, -3}, {0, -3, 3}, {0, -1, 5}};
  meet.starboard = {{0, 0, -3}, {0, 3, 0}, {0, 0, 3}};
  meet.port = {{0, 0, -3}, {0, -3, 0}, {0, 0, 3}};
  const std::vector<Point3> apartRow{{0, 0, -3}, {0, 3, -3}, {0, 3, 3},  {0, 1, 5},
                                     {0, -1, 5}, {0, -3, 3}, {0, -3, -3}, {0, 0, -3}};
  const std::vector<Point3> meetRow{{0, 0, -3}, {0, 3, 0}, {0, 0, 3}, {0, 0, 3}, {0, -3, 0}, {0, 0, -3}};
  const struct {
    const char* what;
    const CSec& sec;
    bool symmetric, partner, portOnly;
    std::vector<Point3> want;
  } cases[] = {
      {"pair, top open", apart, false, true, false, apartRow},
      {"pair, sides meet", meet, false, true, false, meetRow},
      {"symmetric, starboard", apart, true, false, false, apart.starboard},
      {"symmetric, port", apart, true, false, true, apart.port},
      {"asymmetric without a partner", apart, false, false, false, apart.starboard},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<Point3> row = LinkRow(c.sec, c.symmetric, c.partner, c.portOnly);
    ASSERT_EQ(row.size(), c.want.size());
    for (size_t i = 0; i < row.size(); ++i) {
      EXPECT_EQ(row[i].y, c.want[i].y) << i;
      EXPECT_EQ(row[i].z, c.want[i].z) << i;
    }
  }
}

TEST_F(BodyDisplay, ShowCSecRefusesWhatItCannotDraw) {
  std::vector<Point3> none, one{{0, 1, 1}};
  std::vector<Point3> huge(65536, Point3{0, 1, 1});
  EXPECT_EQ(ShowCSec(page, none, one, records.outputOptions, 1, 1), 0);
  EXPECT_EQ(ShowCSec(page, huge, none, records.outputOptions, 1, 1), 0);
  EXPECT_TRUE(record->empty());
  // Marks: a cross on every point of both sides.
  records.option(OptionSlot::MarkPoints) = 1;
  std::vector<Point3> s{{0, 0, -1}, {0, 1, 0}, {0, 0, 1}}, p{{0, 0, -1}, {0, -1, 0}, {0, 0, 1}};
  EXPECT_EQ(ShowCSec(page, s, p, records.outputOptions, 1, 1), 1);
  EXPECT_EQ(Count(DrawOp::Kind::Polyline), 2);
  EXPECT_GE(Count(DrawOp::Kind::Line), 6 * 2);
}

}  // namespace
}  // namespace vx
