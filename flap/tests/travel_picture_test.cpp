#include "flap/travel_picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "display/view.h"
#include "flap/tests/travel_fixtures.h"
#include "flap/travel_kinematics.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/recording_dc.h"

namespace vx {
namespace {

using test::Seg;

class TravelPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetViewState();
    // 125 world units over the 1000-pixel client: 16 plot units each.
    View().clientRect = {0, 0, 1000, 1000};
    View().toolbarShown = View().statusShown = 0;
    SetViewArea({125, 0, 0, 125}, 1.0, 1);
    SetupDC(dc, 1, 0);
  }
  void TearDown() override { ResetViewState(); }
  std::vector<const DrawOp*> Ops(DrawOp::Kind kind) const {
    std::vector<const DrawOp*> out;
    for (const DrawOp& op : *record)
      if (op.kind == kind) out.push_back(&op);
    return out;
  }
  std::shared_ptr<DrawRecord> record = std::make_shared<DrawRecord>();
  RecordingDC dc{record, {1000, 1000}};
};

// A straight move of 8 units along x, then a quarter turn: the roller at
// its three centres, the band's two sides along the move, and the arcs of
// radius |centre - pivot| +/- r about the pivot, everything in XOR.
TEST_F(TravelPictureTest, RollerPathSweepsItsBand) {
  FlapTrack t;
  t.MainChord = 100;
  t.Segments = {Seg(0, 0, {50, 60}, {58, 60}), Seg(0, 90, {58, 60}, {60, 58})};
  UpdateTrack(t);
  DrawRollerPath(dc, t, {40, 50}, 2, 12);
  const auto circles = Ops(DrawOp::Kind::Ellipse);
  const auto lines = Ops(DrawOp::Kind::Line);
  const auto arcs = Ops(DrawOp::Kind::Arc);
  ASSERT_EQ(circles.size(), 3u);
  ASSERT_EQ(lines.size(), 2u);
  ASSERT_EQ(arcs.size(), 2u);
  for (const DrawOp* op : circles) EXPECT_EQ(op->rop, Rop2::XorPen);
  EXPECT_EQ(circles[0]->rect.right - circles[0]->rect.left, 64);  // 2 r x 16
  // The sides run at WL 50 +/- 2 from FS 40 to 48.
  EXPECT_EQ(lines[0]->pts[0].x, WorldToPlotX(40));
  EXPECT_EQ(lines[0]->pts[1].x, WorldToPlotX(48));
  EXPECT_EQ(std::abs(lines[0]->pts[0].y - lines[1]->pts[0].y), 64);
  // The turn's pivot carries (58, 60) to (60, 58) by 90 degrees: the
  // roller centre (48, 50) turns about it at its own radius, +/- r.
  const Point2 pivot = t.Segments[1].Pivot;
  const double radius = std::hypot(48 - pivot.x, 50 - pivot.y);
  for (size_t i = 0; i < 2; ++i) {
    const IRect& box = arcs[i]->rect;
    EXPECT_NEAR((box.left + box.right) / 2.0, WorldToPlotX(pivot.x), 1);
    EXPECT_NEAR((box.right - box.left) / 2.0, 16 * (radius + (i == 0 ? 2 : -2)), 1);
  }
}

// The flap at the nested setting and at each segment's end, and a cross
// only at the pivot of a turning segment after the first.
TEST_F(TravelPictureTest, TravelPathShowsEverySetting) {
  FlapTrack t;
  t.MainChord = 100;
  t.Segments = {Seg(0, 10, {50, 60}, {52, 58}), Seg(10, 10, {52, 58}, {56, 58}), Seg(10, 30, {56, 58}, {58, 55})};
  UpdateTrack(t);
  const std::vector<Point2> section = {{20, 0}, {5, 2}, {0, 0}, {5, -2}, {20, 0}};
  DrawTravelPath(dc, section, t);
  EXPECT_EQ(Ops(DrawOp::Kind::Polyline).size(), 4u);
  // A cross is two lines.
  EXPECT_EQ(Ops(DrawOp::Kind::Line).size(), 2u);
}

}  // namespace
}  // namespace vx
