#include "display/row_links.h"

#include <gtest/gtest.h>

#include "display/view.h"
#include "platform/headless/recording_dc.h"

namespace vx {
namespace {

int Lines(const DrawRecord& r) {
  int n = 0;
  for (const DrawOp& op : r)
    if (op.kind == DrawOp::Kind::Line) ++n;
  return n;
}

TEST(RowLinks, JoinsRowsOfEqualCountsAndForgetsOnAChange) {
  ResetViewState();
  auto record = std::make_shared<DrawRecord>();
  RecordingDC recording{record, {1000, 1000}};
  DeviceContext* dc = &recording;
  const std::vector<Point3> a{{0, 0, 0}, {0, 1, 0}, {0, 2, 0}};
  const std::vector<Point3> b{{1, 0, 0}, {1, 1, 0}, {1, 2, 0}};
  const std::vector<Point3> shorter{{2, 0, 0}, {2, 1, 0}};

  // Three rows of three: two sets of links, nothing left after the last.
  EXPECT_EQ(ShowRowLinks(*dc, a, 0, 3), 1);
  EXPECT_EQ(Lines(*record), 0);
  EXPECT_EQ(ShowRowLinks(*dc, b, 1, 3), 1);
  EXPECT_EQ(ShowRowLinks(*dc, a, 2, 3), 1);
  EXPECT_EQ(Lines(*record), 6);
  EXPECT_FALSE(RowLinksPending());
  ASSERT_FALSE(record->empty());
  EXPECT_EQ(record->back().pen.color, View().lineColors[5]);

  // A row of another count before the last: the common points are joined,
  // -1, and the row is forgotten.
  record->clear();
  ShowRowLinks(*dc, a, 0, 4);
  EXPECT_EQ(ShowRowLinks(*dc, shorter, 1, 4), -1);
  EXPECT_EQ(Lines(*record), 2);
  EXPECT_FALSE(RowLinksPending());
  // The next row starts a new chain instead of joining to nothing.
  EXPECT_EQ(ShowRowLinks(*dc, b, 2, 4), 1);
  EXPECT_EQ(Lines(*record), 2);
  EXPECT_EQ(ShowRowLinks(*dc, a, 3, 4), 1);
  EXPECT_EQ(Lines(*record), 5);
}

}  // namespace
}  // namespace vx
