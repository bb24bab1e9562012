#include <gtest/gtest.h>

#include <vector>

#include "geometry/holdbuf.h"
#include "platform/files.h"
#include "platform/tests/script_fixture.h"

using namespace vx;

namespace {

Point3 A(int i) { return {1.0 * i, 10.0 + i, 0.5}; }
Point3 B(int i) { return {1.0 * i, -10.0 - i, -0.5}; }

bool Same(const Point3& p, const Point3& q) { return p.x == q.x && p.y == q.y && p.z == q.z; }

class HoldTest : public Scripted {
 protected:
  void TearDown() override {
    const std::string name = HolderOneName();
    RemoveHolderOne();
    if (!name.empty()) {
      EXPECT_FALSE(fs::Exists(name));
    }
    HoldMode = 0;
    Scripted::TearDown();
  }
  // m pairs through a buffer of `block` records; holder 1's records after EndHold.
  std::vector<Point3> RunPairs(int m, int block, int* flushedBeforeEnd = nullptr) {
    EXPECT_EQ(OpenHolderOne(), 1);
    HoldMode = 1;
    HoldBuffer hb;
    EXPECT_EQ(BeginHold(hb, block), 1);
    const std::string holder2 = hb.holder2Name;
    EXPECT_TRUE(fs::Exists(holder2));
    for (int i = 0; i < m; ++i) HoldPair(hb, nullptr, nullptr, A(i), B(i));
    std::fflush(HolderOne());
    if (flushedBeforeEnd) *flushedBeforeEnd = static_cast<int>(ReadHolderFile(HolderOneName()).size());
    EXPECT_EQ(hb.count, m % hb.capacity);
    EXPECT_EQ(EndHold(hb), m > 0 ? m - 1 : 0);
    EXPECT_FALSE(fs::Exists(holder2)) << "holder 2 is deleted after use";
    CloseHolderOne();
    return ReadHolderFile(HolderOneName());
  }
};

TEST_F(HoldTest, PairsComeBackOutAlongOneSideAndBackAlongTheOther) {
  struct {
    int pairs, block, flushed;
  } cases[] = {
      {5, 2048, 0},    // below the capacity: nothing written before EndHold
      {8, 8, 8},       // twice the capacity of 4: both halves flushed in HoldPair
      {7, 8, 4},       // one flush, three pairs left for EndHold
      {1, 2048, 0},    // one pair: only its first point
      {0, 2048, 0},    // nothing held: nothing added
  };
  for (const auto& c : cases) {
    int flushed = -1;
    const std::vector<Point3> got = RunPairs(c.pairs, c.block, &flushed);
    EXPECT_EQ(flushed, c.flushed) << c.pairs;
    const int m = c.pairs;
    ASSERT_EQ(static_cast<int>(got.size()), m > 0 ? 2 * m - 1 : 0) << m;
    for (int i = 0; i < m; ++i) EXPECT_TRUE(Same(got[static_cast<size_t>(i)], A(i))) << i;
    for (int i = 0; i + 1 < m; ++i) EXPECT_TRUE(Same(got[static_cast<size_t>(m + i)], B(m - 2 - i))) << i;
    RemoveHolderOne();
  }
}

// A cut whose sides may end apart (an oblique cut in a flat face ends on
// both of the face's edges): holder 2's last record is kept when it is not
// the last first point, left out when it is, and nothing is appended when
// every pair was one point (the sides are one line).
TEST_F(HoldTest, SidesThatMayEndApart) {
  struct {
    const char* name;
    std::vector<std::pair<Point3, Point3>> pairs;
    std::vector<Point3> outline;
  } cases[] = {
      {"ends apart: both edges", {{A(0), B(0)}, {A(1), B(1)}}, {A(0), A(1), B(1), B(0)}},
      {"sides meet at the end", {{A(0), B(0)}, {A(1), A(1)}}, {A(0), A(1), B(0)}},
      {"a rounding apart is met", {{A(0), B(0)}, {A(1), {1, 11 + 1e-14, 0.5}}}, {A(0), A(1), B(0)}},
      {"one line", {{A(0), A(0)}, {A(1), A(1)}, {A(2), A(2)}}, {A(0), A(1), A(2)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(OpenHolderOne(), 1);
    HoldMode = 1;
    HoldBuffer hb;
    ASSERT_EQ(BeginHold(hb, 4), 1);
    hb.sidesMayEndApart = true;
    for (const auto& [a, b] : c.pairs) HoldPair(hb, nullptr, nullptr, a, b);
    EXPECT_EQ(EndHold(hb), static_cast<int>(c.outline.size() - c.pairs.size()));
    CloseHolderOne();
    HoldMode = 0;
    const std::vector<Point3> got = ReadHolderFile(HolderOneName());
    ASSERT_EQ(got.size(), c.outline.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_TRUE(Same(got[i], c.outline[i])) << i;
    RemoveHolderOne();
  }
}

TEST_F(HoldTest, HoldModeZeroWritesOnlyTheCallersSlots) {
  HoldMode = 0;
  HoldBuffer hb;
  Point3 a, b;
  HoldPair(hb, &a, &b, A(3), B(3));
  EXPECT_TRUE(Same(a, A(3)));
  EXPECT_TRUE(Same(b, B(3)));
  EXPECT_EQ(hb.count, 0);
  EXPECT_TRUE(hb.block.empty());
  EXPECT_EQ(HolderOne(), nullptr);
}

TEST_F(HoldTest, NoHolderTwoWithoutAnOpenHolderOne) {
  HoldMode = 1;
  HoldBuffer hb;
  script.Message(MsgResult::Ok, "Unable to open holder2");
  EXPECT_EQ(BeginHold(hb), 0);
  // Nothing is stored and nothing is written anywhere.
  HoldPair(hb, nullptr, nullptr, A(0), B(0));
  EXPECT_EQ(hb.count, 0);
}

TEST_F(HoldTest, HolderNamesAreUniqueTemporaryFiles) {
  ASSERT_EQ(OpenHolderOne(), 1);
  const std::string first = HolderOneName();
  EXPECT_EQ(first.rfind(fs::TempDir(), 0), 0u);
  ASSERT_EQ(OpenHolderOne(), 1);
  EXPECT_NE(HolderOneName(), first);
  fs::Remove(first);
}

TEST_F(HoldTest, ReverseHoldFileReadsBackwardsInChunks) {
  for (int records : {1024, 1025, 3000, 1, 0}) {
    const std::string inName = fs::UniqueTempFile("revin");
    const std::string outName = fs::UniqueTempFile("revout");
    {
      fs::File in = fs::Open(inName, "wb");
      for (int i = 0; i < records; ++i) {
        const Point3 p = A(i);
        ASSERT_TRUE(WriteHoldRecords(in.get(), &p, 1));
      }
    }
    {
      fs::File in = fs::Open(inName, "rb");
      fs::File out = fs::Open(outName, "wb");
      EXPECT_EQ(ReverseHoldFile(in.get(), out.get(), 2048), records > 0 ? records - 1 : 0) << records;
    }
    const std::vector<Point3> got = ReadHolderFile(outName);
    ASSERT_EQ(static_cast<int>(got.size()), records > 0 ? records - 1 : 0);
    for (int i = 0; i + 1 < records; ++i) EXPECT_TRUE(Same(got[static_cast<size_t>(i)], A(records - 2 - i))) << i;
    fs::Remove(inName);
    fs::Remove(outName);
  }
}

}  // namespace
