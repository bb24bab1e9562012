#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "geometry/body_lines.h"
#include "geometry/holdbuf.h"
#include "geometry/tests/section_bodies.h"
#include "model/records.h"
#include "platform/tests/script_fixture.h"

using namespace vx;
using namespace vx::testing;

namespace {

// A straight segment from (fore, a) to (aft, b).
Segment Ramp(double fore, double a, double aft, double b) {
  Segment s = Flat(a, fore, aft);
  s.aftEnd.y = b;
  return s;
}

// A Bottom body whose BW is -FS and TW is +FS, so that a traced point tells
// its station; MB, WW and POS constant.
Body RampBottom(double mb, double fore = 0, double aft = 100) {
  Body b = BottomBody(0, 0, 0, mb, 0.5, 0.5, 0, fore, aft);
  b.lines[0].segments[0] = Ramp(fore, -fore, aft, -aft);
  b.lines[2].segments[0] = Ramp(fore, fore, aft, aft);
  return b;
}

struct Window {
  Records r;
  std::vector<double> stations;
  Window(double start, double stop, double step, double fore = 0, double aft = 100) {
    r.c(ConstSlot::Start) = start;
    r.c(ConstSlot::Stop) = stop;
    r.c(ConstSlot::Step) = step;
    r.c(ConstSlot::RangeFore) = fore;
    r.c(ConstSlot::RangeAft) = aft;
    r.c(ConstSlot::Tolerance) = 0.001;
    r.ic(IntSlot::BodyStations) = StationCount(fore, aft, r.constants);
  }
  BodyLineTraceRequest Request(int mode = SteppedStations) const {
    return {r.constants, r.intConstants, stations, mode, {}};
  }
  void List(std::vector<double> list) {
    stations = std::move(list);
    r.ic(IntSlot::BodyStations) = static_cast<int>(stations.size());
  }
};

std::vector<double> Ys(const std::vector<Point2>& pts) {
  std::vector<double> out;
  for (const Point2& p : pts) out.push_back(p.y);
  return out;
}
std::vector<double> Xs(const std::vector<Point2>& pts) {
  std::vector<double> out;
  for (const Point2& p : pts) out.push_back(p.x);
  return out;
}

TEST(StationCount, GridsOfTheWindow) {
  struct Case {
    double start, stop, step, fore, aft;
    int expected;
  } cases[] = {
      {0, 100, 30, 0, 100, 5},      // 0 30 60 90 and the end 100
      {0, 75, 30, 0, 100, 4},       // 2.5 steps: 0 30 60 and 75
      {0, 90, 30, 0, 100, 4},       // an exact multiple
      {0, 90.0005, 30, 0, 100, 4},  // misses the end by less than Tolerance
      {-50, 200, 30, 10, 40, 2},    // the body's range bounds Start and Stop: 10 and 40
      {60, 40, 10, 0, 100, 0},      // an empty window
      {0, 100, 0, 0, 100, 0},       // no step
  };
  for (const Case& c : cases) {
    Window w(c.start, c.stop, c.step, c.fore, c.aft);
    EXPECT_EQ(StationCount(c.fore, c.aft, w.r.constants), c.expected)
        << c.start << ".." << c.stop << " by " << c.step;
  }
}

class StepQuestion : public Scripted {};

TEST_F(StepQuestion, AsksOnceAboveTheLimitAndRaisesIt) {
  const int saved = MaxBodyLineStations;
  MaxBodyLineStations = 2000;
  EXPECT_TRUE(ConfirmBodyLineStations(2000));  // at the limit: no question
  script.Message(MsgResult::No, "The STEP is rather small; continue?");
  EXPECT_FALSE(ConfirmBodyLineStations(2500));
  EXPECT_EQ(MaxBodyLineStations, 2000);
  script.Message(MsgResult::Yes, "The STEP is rather small; continue?");
  EXPECT_TRUE(ConfirmBodyLineStations(2500));
  EXPECT_EQ(MaxBodyLineStations, 2500);
  EXPECT_TRUE(ConfirmBodyLineStations(2500));  // asked once only
  ASSERT_EQ(script.Messages().size(), 2u);
  MaxBodyLineStations = saved;
}

TEST(TraceBodyLine, SteppedStationsEndExactlyAtStop) {
  DataSet set = SetOf({RampBottom(10)});
  const SectionParts parts = PartsOf(set);
  for (bool direct : {true, false}) {
    Window w(0, 100, 30);
    std::vector<Point2> pts;
    ASSERT_EQ(TraceBodyLine(parts, direct, w.Request(), 0, pts), 5);
    EXPECT_EQ(Ys(pts), (std::vector<double>{0, -30, -60, -90, -100})) << direct;
    EXPECT_EQ(Xs(pts), (std::vector<double>(5, 0.0)));
    Window w2(0, 75, 30);
    pts.clear();
    ASSERT_EQ(TraceBodyLine(parts, direct, w2.Request(), 2, pts), 4);
    EXPECT_EQ(Ys(pts), (std::vector<double>{0, 30, 60, 75})) << direct;
  }
}

TEST(TraceBodyLine, ManyStationsRunInChunks) {
  // Three parts share the work block: 682 stations a chunk.
  DataSet set = SetOf({RampBottom(10), RampBottom(5), RampBottom(2)});
  const SectionParts parts = PartsOf(set);
  Window w(0, 100, 0.04);
  const int n = w.r.ic(IntSlot::BodyStations);
  ASSERT_EQ(n, 2501);
  for (bool direct : {true, false}) {
    std::vector<Point2> pts;
    ASSERT_EQ(TraceBodyLine(parts, direct, w.Request(), 2, pts), n) << direct;
    for (int i = 0; i < n; ++i) ASSERT_NEAR(pts[static_cast<size_t>(i)].y, i * 0.04, 1e-9) << i;
    EXPECT_EQ(pts.back().y, 100.0);
  }
}

// The stop is asked at every station, not once a chunk: told to stop at the
// tenth, the trace ends there (of the 2501 stations, in chunks of 682), and
// a trace that is not stopped asks once for every station of every part.
TEST(TraceBodyLine, StopIsAskedAtEveryStation) {
  DataSet set = SetOf({RampBottom(10), RampBottom(5), RampBottom(2)});
  const SectionParts parts = PartsOf(set);
  Window w(0, 100, 0.04);
  for (bool direct : {true, false}) {
    SCOPED_TRACE(direct);
    int asked = 0;
    BodyLineTraceRequest request = w.Request();
    request.stop = [&asked] { return ++asked == 10; };
    std::vector<Point2> pts;
    EXPECT_LT(TraceBodyLine(parts, direct, request, 2, pts), 10);
    EXPECT_EQ(asked, 10);
    asked = 0;
    request.stop = [&asked] { return ++asked < 0; };
    pts.clear();
    EXPECT_EQ(TraceBodyLine(parts, direct, request, 2, pts), 2501);
    // Direct sampling asks for each part's station, the frames for the
    // first part's.
    EXPECT_EQ(asked, direct ? 3 * 2501 : 2501);
  }
}

TEST(TraceBodyLine, OuterLinesTakeTheOutermostPart) {
  // Body part 0 of half-breadth 10 all along; body part 1 of 20 from FS 50 on, POS 3.
  Body wide = RampBottom(20, 50, 100);
  wide.lines[6].segments[0] = Flat(3, 50, 100);
  DataSet set = SetOf({RampBottom(10), wide});
  SectionParts parts = PartsOf(set);
  Window w(0, 100, 30);
  std::vector<Point2> pts;
  ASSERT_EQ(TraceBodyLine(parts, true, w.Request(), 3, pts), 5);  // MB
  EXPECT_EQ(Xs(pts), (std::vector<double>{10, 10, 23, 23, 23}));
  pts.clear();
  ASSERT_EQ(TraceBodyLine(parts, true, w.Request(), 7, pts), 5);  // PMB: POS - MB, the larger
  EXPECT_EQ(Xs(pts), (std::vector<double>{-10, -10, -10, -10, -10}));

  // Body part 1 gives only the port side: the starboard lines leave it out.
  set.PartUsesStarboard[1] = 0;
  parts = PartsOf(set);
  pts.clear();
  ASSERT_EQ(TraceBodyLine(parts, true, w.Request(), 1, pts), 5);  // WW
  EXPECT_EQ(Xs(pts), (std::vector<double>(5, 10.0)));

  // No part reaches the first stations: (0, 0) there.
  DataSet aft = SetOf({RampBottom(10, 50, 100)});
  pts.clear();
  ASSERT_EQ(TraceBodyLine(PartsOf(aft), true, w.Request(), 0, pts), 5);
  EXPECT_EQ(Xs(pts), (std::vector<double>{0, 0, 0, 0, 0}));
  EXPECT_EQ(Ys(pts), (std::vector<double>{0, 0, -60, -90, -100}));
}

TEST(TraceBodyLine, StationListsNeverStallBeyondTheEnd) {
  DataSet set = SetOf({RampBottom(10)});
  const SectionParts parts = PartsOf(set);
  Window w(0, 100, 30);
  w.List({10, 50, 150, 60});
  std::vector<Point2> pts;
  // Sampled: the station beyond the end is moved onto it and ends the trace.
  ASSERT_EQ(TraceBodyLine(parts, true, w.Request(7), 0, pts), 3);
  EXPECT_EQ(Ys(pts), (std::vector<double>{-10, -50, -100}));
  // From frames: a station less than a step beyond is taken at the end; one
  // a whole step beyond ends the trace.
  w.List({10, 110, 50, 250, 60});
  pts.clear();
  ASSERT_EQ(TraceBodyLine(parts, false, w.Request(7), 0, pts), 3);
  EXPECT_EQ(Ys(pts), (std::vector<double>{-10, -100, -50}));
}

TEST(TraceBodyLine, StripsPointsFromFramesAndFromLines) {
  // Two quarter circles of radius 10: M1 (0,-10), C1 (10,-10), M2 (10,0),
  // C2 (10,10), M3 (0,10).
  DataSet set = SetOf({StripsCircle(2, 10)});
  const SectionParts parts = PartsOf(set);
  Window w(0, 90, 45);
  struct Case {
    int line;
    Point2 frame, direct;
  } cases[] = {
      {0, {0, -10}, {0, -10}},   // M1B
      {6, {0, 10}, {10, 0}},     // M2W: (WL, BL) from the frame, (BL, WL) sampled
      {7, {10, 10}, {10, 10}},   // C2B
      {10, {0, 10}, {0, 10}},    // M3B: the last strip's aft end
  };
  for (const Case& c : cases) {
    for (bool direct : {false, true}) {
      std::vector<Point2> pts;
      ASSERT_EQ(TraceBodyLine(parts, direct, w.Request(), c.line, pts), 3);
      const Point2 want = direct ? c.direct : c.frame;
      for (const Point2& p : pts) {
        EXPECT_NEAR(p.x, want.x, 1e-12) << c.line << (direct ? " direct" : " frame");
        EXPECT_NEAR(p.y, want.y, 1e-12) << c.line << (direct ? " direct" : " frame");
      }
    }
  }
  std::vector<Point2> k;
  ASSERT_EQ(TraceBodyLine(parts, false, w.Request(), 9, k), 3);  // K2
  EXPECT_EQ(k[0].x, 0.0);
  EXPECT_DOUBLE_EQ(k[0].y, set.parts[0].lines[9].segments[0].foreEnd.y);
}

TEST(SampleBodyLine, PartsStartingAftAndVaryingPos) {
  Body b = RampBottom(10, 40, 100);
  b.lines[6].segments[0] = Ramp(40, 0, 100, 6);  // POS from 0 to 6
  std::vector<Point2> out(6);
  ASSERT_EQ(SampleBodyLine(b, 3, 0, 20, 100, 6, out), 6);
  EXPECT_EQ(out[0].x, NoHit);
  EXPECT_EQ(out[1].y, NoHit);
  EXPECT_DOUBLE_EQ(out[2].x, 10 + 0 + 6 * (40.0 - 40) / 60);  // FS 40
  EXPECT_DOUBLE_EQ(out[3].x, 10 + 2);                          // FS 60
  EXPECT_DOUBLE_EQ(out[5].x, 10 + 6);                          // FS 100
  // The end is the smaller of the part's end and hi; nothing after it.
  ASSERT_EQ(SampleBodyLine(b, 0, 50, 20, 85, 6, out), 6);
  EXPECT_EQ(Ys(out), (std::vector<double>{-50, -70, -85, NoHit, NoHit, NoHit}));
  // No such line.
  EXPECT_EQ(SampleBodyLine(b, 9, 50, 20, 85, 6, out), 0);
}

TEST(TraceBodyLine, HolderOneGetsSixteenByteRecords) {
  DataSet set = SetOf({RampBottom(10)});
  Window w(0, 100, 30);
  std::vector<Point2> inMemory;
  ASSERT_EQ(TraceBodyLine(PartsOf(set), true, w.Request(), 0, inMemory), 5);
  ASSERT_EQ(OpenHolderOne(), 1);
  HoldMode = 1;
  std::vector<Point2> unused;
  EXPECT_EQ(TraceBodyLine(PartsOf(set), true, w.Request(), 0, unused), 5);
  HoldMode = 0;
  EXPECT_TRUE(unused.empty());
  EXPECT_EQ(HolderOne(), nullptr);  // closed by the trace
  fs::File f = fs::Open(HolderOneName(), "rb");
  ASSERT_TRUE(f);
  std::vector<double> raw(20);
  ASSERT_EQ(std::fread(raw.data(), sizeof(double), 20, f.get()), 10u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(raw[2 * i], inMemory[i].x);
    EXPECT_EQ(raw[2 * i + 1], inMemory[i].y);
  }
  f.reset();
  RemoveHolderOne();
}

}  // namespace

namespace {

// A body line of a Strips body whose ends are flat frames, the window's
// fore and aft ends on the frames exactly, a rounding inside or a rounding
// outside (the end station is still the frame's): one point
// per station, 0 to 100 by 25, the last on the aft frame, each the frame's
// own point once, at every Tolerance up to half the Step.
TEST(TraceBodyLine, StripsFlatEndsGiveTheFramePointOnce) {
  DataSet set = SetOf({StripsCircle(2, 10)});
  const SectionParts parts = PartsOf(set);
  const auto off = [](double at, int side, bool aft) {
    if (side == 0) return at;
    return std::nextafter(at, (side > 0) == aft ? HUGE_VAL : -HUGE_VAL);
  };
  for (const int side : {0, -1, 1})
    for (const double tol : {1e-9, 1e-3, 12.5})
      for (const bool direct : {false, true}) {
        SCOPED_TRACE(::testing::Message() << "ends moved " << side << ", Tolerance " << tol
                                          << (direct ? ", direct" : ", frames"));
        const double fore = off(0, side, false), aft = off(100, side, true);
        Window w(fore, aft, 25, fore, aft);
        w.r.c(ConstSlot::Tolerance) = tol;
        w.r.ic(IntSlot::BodyStations) = StationCount(fore, aft, w.r.constants);
        std::vector<Point2> pts;
        ASSERT_EQ(TraceBodyLine(parts, direct, w.Request(), 5, pts), 5);  // M2B: (10, 0) all along
        for (const Point2& p : pts) {
          EXPECT_NEAR(p.x, 10, 1e-12);
          EXPECT_NEAR(p.y, 0, 1e-12);
        }
      }
}

}  // namespace
