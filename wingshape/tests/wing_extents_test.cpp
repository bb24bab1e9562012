#include "wingshape/wing_extents.h"

#include <gtest/gtest.h>

namespace vx {
namespace {

// Two breaks: root at BL 10, WL 2 (edges FS 90 and 130), tip at BL 60,
// WL 8 (edges FS 110 and 125); the tip's leading edge is not the foremost.
Wing TwoBreaks(int spanAxis) {
  Wing w;
  w.spanAxis = spanAxis;
  WingBreak root, tip;
  root.axis = {100, 10, 2};
  root.leadingEdge = {90, 10, 2};
  root.trailingEdge = {130, 10, 2};
  tip.axis = {115, 60, 8};
  tip.leadingEdge = {110, 60, 8};
  tip.trailingEdge = {125, 60, 8};
  w.breaks = {root, tip};
  return w;
}

TEST(WingExtents, BoxStartAndStop) {
  struct Case {
    const char* name;
    int spanAxis;
    bool body;
    std::array<double, 6> out;  // FS min, FS max, BL min, BL max, WL min, WL max
    double start, stop;
  };
  const Case cases[] = {
      {"horizontal, alone", 0, false, {90, 130, 10, 60, 2, 8}, 10, 60},
      {"fin along +z, alone", 1, false, {90, 130, 10, 60, 2, 8}, 2, 8},
      {"fin along -z, alone", -1, false, {90, 130, 10, 60, 2, 8}, 2, 8},
      // With a body the FS extent, Start and Stop stay the body's.
      {"with a body", 0, true, {-5, 300, 10, 60, 2, 8}, -1, -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Records r;
    r.c(ConstSlot::ModelFsMin) = -5;
    r.c(ConstSlot::ModelFsMax) = 300;
    r.c(ConstSlot::Start) = -1;
    r.c(ConstSlot::Stop) = -2;
    std::array<double, 6> out{};
    EXPECT_EQ(WingExtents(TwoBreaks(c.spanAxis), r, c.body, &out), 1);
    EXPECT_EQ(out, c.out);
    EXPECT_EQ(r.c(ConstSlot::ModelFsMin), c.out[0]);
    EXPECT_EQ(r.c(ConstSlot::ModelFsMax), c.out[1]);
    EXPECT_EQ(r.c(ConstSlot::WingBlMin), c.out[2]);
    EXPECT_EQ(r.c(ConstSlot::WingBlMax), c.out[3]);
    EXPECT_EQ(r.c(ConstSlot::WingWlMin), c.out[4]);
    EXPECT_EQ(r.c(ConstSlot::WingWlMax), c.out[5]);
    EXPECT_EQ(r.c(ConstSlot::Start), c.start);
    EXPECT_EQ(r.c(ConstSlot::Stop), c.stop);
  }
  // No breaks: 0, and nothing changes.
  Records r;
  const auto before = r.constants;
  std::array<double, 6> out{1, 2, 3, 4, 5, 6};
  EXPECT_EQ(WingExtents(Wing{}, r, false, &out), 0);
  EXPECT_EQ(r.constants, before);
  EXPECT_EQ(out, (std::array<double, 6>{1, 2, 3, 4, 5, 6}));
}

}  // namespace
}  // namespace vx
