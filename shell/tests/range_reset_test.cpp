// Settings > Range reset over the loaded bodies and the wing.
#include "shell/range_reset.h"

#include <gtest/gtest.h>

#include "model/dataset.h"
#include "model/records.h"
#include "wing/tests/flat_breaks.h"

using namespace vx;

namespace {

// Range reset: from the bodies when any are loaded, else from the wing
// along its span axis; with neither nothing changes.
TEST(RangeReset, FromBodiesOrTheWingSpan) {
  struct Case {
    const char* name;
    int bodies;
    int spanAxis;  // 9: no wing
    double start, stop;
  };
  const Case cases[] = {
      {"bodies, with a wing too", 1, 0, 10, 200},
      {"wing along BL", 0, 0, 5, 60},
      {"fin along +z", 0, 1, 2, 80},
      {"fin along -z", 0, -1, 80, 2},
      {"nothing loaded", 0, 9, -1, -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DataSet set;
    set.BodyCount = c.bodies;
    if (c.spanAxis != 9) {
      set.wing.spanAxis = c.spanAxis;
      // Breaks out of order: the extents are the least and greatest.
      set.wing.breaks = {test::FlatBreak(100, 140, 60, 80), test::FlatBreak(90, 150, 5, 2),
                         test::FlatBreak(120, 130, 30, 40)};
    }
    Records r;
    r.c(ConstSlot::RangeFore) = 10;
    r.c(ConstSlot::RangeAft) = 200;
    r.c(ConstSlot::ModelFsMin) = 10;
    r.c(ConstSlot::ModelFsMax) = 200;
    r.c(ConstSlot::Start) = -1;
    r.c(ConstSlot::Stop) = -2;
    r.c(ConstSlot::RangeResetStart) = -3;
    r.c(ConstSlot::RangeResetStop) = -4;
    ResetRange(set, r);
    EXPECT_EQ(r.c(ConstSlot::Start), c.start);
    EXPECT_EQ(r.c(ConstSlot::Stop), c.stop);
    EXPECT_EQ(r.c(ConstSlot::RangeResetStart), c.bodies ? 10 : -3);
    EXPECT_EQ(r.c(ConstSlot::RangeResetStop), c.bodies ? 200 : -4);
    if (c.spanAxis != 9) {
      EXPECT_EQ(r.c(ConstSlot::WingBlMin), 5);
      EXPECT_EQ(r.c(ConstSlot::WingBlMax), 60);
      EXPECT_EQ(r.c(ConstSlot::WingWlMin), 2);
      EXPECT_EQ(r.c(ConstSlot::WingWlMax), 80);
      // The FS extent is the wing's only without a body.
      EXPECT_EQ(r.c(ConstSlot::ModelFsMin), c.bodies ? 10 : 90);
      EXPECT_EQ(r.c(ConstSlot::ModelFsMax), c.bodies ? 200 : 150);
    }
  }
}

}  // namespace
