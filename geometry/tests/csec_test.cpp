/*
 * Cuts cross-sections through bodies built in memory and checks the outline that comes back: where
 * it starts and ends, its exact nodes, its mirror half and the count of points. GetCSec() fills a
 * CSec with a starboard and a port list, each running from the lowest point to the highest, or
 * moves an oversized outline to holder file 1. Xsec3() and SectionGirth() are also called directly
 * on one record of seven numbers. The expected dialogs are queued in the script before the call
 * that raises them. HoldMode and holder 1 are global state, so a test that spills must have both
 * reset before the next one runs.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "geometry/csec.h"
#include "geometry/holdbuf.h"
#include "geometry/plane.h"
#include "geometry/tests/section_bodies.h"
#include "platform/files.h"
#include "platform/tests/script_fixture.h"

using namespace vx;
using namespace vx::testing;

namespace {

// Tests change the three tables after SetUp() and count on the request seeing the new values, so
// rq has to keep referring to these members rather than to a snapshot of them.
class CSecTest : public Scripted {
 protected:
  // The empty braces zero each slot, so an option, offset or bay angle that a test does not set is
  // 0.
  std::array<double, 70> constants{};
  std::array<int, 40> ints{};
  std::array<int, 200> options{};
  CSecRequest rq;
  void SetUp() override {
    Scripted::SetUp();
    constants[ConstSlot::Increment] = 0.1;
    constants[ConstSlot::Bunch] = 0.3;
    constants[ConstSlot::Tolerance] = 0.0001;
    ints[IntSlot::Panels] = 10;
    rq.constants = constants;
    rq.intConstants = ints;
    rq.options = options;
  }
  void TearDown() override {
    // A spilled section outlives the CSec that reported it, so the holder and the mode are cleared
    // here even when a test stopped early on a failed assertion.
    RemoveHolderOne();
    HoldMode = 0;
    Scripted::TearDown();
  }
};

// The station is compared exactly because it is carried along, while the radius gets a tolerance
// because y and z are computed.
void ExpectOnCircle(const std::vector<Point3>& pts, double r, double fs, double tol = 1e-4) {
  for (const Point3& p : pts) {
    EXPECT_EQ(p.x, fs);
    EXPECT_NEAR(Radius(p.y, p.z), r, tol) << p.y << ", " << p.z;
  }
}

// Exact comparison: it finds corners and extreme points that are stored as given, and would miss a
// node that is off by a rounding.
bool Has(const std::vector<Point3>& pts, double bl, double wl) {
  for (const Point3& p : pts)
    if (p.y == bl && p.z == wl) return true;
  return false;
}

TEST_F(CSecTest, UserDefinedCircle) {
  // The values run BW, WW, TW, MB, the two K values, then POS: bottom at -10, waist at 0, top at
  // 10, half breadth 10, centred on BL 0.
  StationValues record{-10, 0, 10, 10, CircleK, CircleK, 0};
  CSecFrame frame;
  options[OptionSlot::UserSection] = 1;
  for (int symmetric : {1, 0}) {
    CSec sec;
    // The station asked for is 37, yet the points are expected at x 0: a user-defined section does
    // not take its x from the station argument.
    ASSERT_EQ(GetCSec(UserSectionParts(record, frame, symmetric), 37, sec, rq, false), 1);
    ExpectOnCircle(sec.starboard, 10, 0);
    ASSERT_GT(sec.starboard.size(), 100u);
    EXPECT_EQ(sec.starboard.front().y, 0);
    EXPECT_EQ(sec.starboard.front().z, -10);
    EXPECT_EQ(sec.starboard.back().y, 0);
    EXPECT_EQ(sec.starboard.back().z, 10);
    EXPECT_TRUE(Has(sec.starboard, 10, 0));
    // The half circle is about 31.4 long, so gaps below 0.25 need at least some 125 points and
    // rule out a jump across the outline.
    for (size_t i = 1; i < sec.starboard.size(); ++i)
      EXPECT_LT(Dist3(sec.starboard[i - 1], sec.starboard[i]), 0.25) << i;
    if (symmetric) {
      ASSERT_EQ(sec.port.size(), sec.starboard.size());
      for (size_t i = 0; i < sec.port.size(); ++i) {
        EXPECT_EQ(sec.port[i].y, -sec.starboard[i].y);
        EXPECT_EQ(sec.port[i].z, sec.starboard[i].z);
      }
    } else {
      EXPECT_TRUE(sec.port.empty()) << "no port half of zeroed points";
    }
    EXPECT_EQ(sec.box[BoxTopWL], 10);
    // Holds in both passes: the box reaches BL -10 even when the port list is empty.
    EXPECT_EQ(sec.box[BoxMinBL], -10);
  }
}

TEST_F(CSecTest, BottomPartWithCornersKeepsThem) {
  // With POS 2 and MB 5 the starboard side lies at BL 2 + 5 = 7 and the port side at 2 - 5 = -3;
  // with both K values 1 the corners are sharp and must appear as nodes.
  DataSet set = SetOf({BottomBody(-4, 1, 6, 5, 1, 1, 2)});
  CSec sec;
  ASSERT_EQ(GetCSec(PartsOf(set), 12, sec, rq, false), 1);
  EXPECT_TRUE(Has(sec.starboard, 7, -4));  // (POS + MB, BW)
  EXPECT_TRUE(Has(sec.starboard, 7, 6));   // (POS + MB, TW)
  EXPECT_TRUE(Has(sec.starboard, 7, 1));
  // Both halves start on the body's own centreline, BL 2, and not on BL 0.
  EXPECT_EQ(sec.starboard.front().y, 2);
  EXPECT_EQ(sec.port.front().y, 2);
  EXPECT_TRUE(Has(sec.port, -3, -4));  // mirrored about POS
}

TEST_F(CSecTest, StationOutsideEveryPartAsks) {
  DataSet set = SetOf({CircleBottom(10)});
  // The answer decides only the return value: Ok goes on with 1, Cancel gives 0. Both lists are
  // empty either way, so a result of 1 does not promise any points.
  for (MsgResult answer : {MsgResult::Ok, MsgResult::Cancel}) {
    script.Message(answer, "Out of range in GetCSec(), #1, fs = 150.000000");
    CSec sec;
    EXPECT_EQ(GetCSec(PartsOf(set), 150, sec, rq, false), answer == MsgResult::Ok ? 1 : 0);
    EXPECT_TRUE(sec.starboard.empty());
    EXPECT_TRUE(sec.port.empty());
  }
}

TEST_F(CSecTest, StripsCircleBody) {
  DataSet set = SetOf({StripsCircle(12, 10)});
  CSec sec;
  ASSERT_EQ(GetCSec(PartsOf(set), 50, sec, rq, false), 1);
  ExpectOnCircle(sec.starboard, 10, 50, 1e-6);
  EXPECT_NEAR(sec.starboard.front().z, -10, 1e-12);
  EXPECT_NEAR(sec.starboard.back().z, 10, 1e-12);
  ASSERT_EQ(sec.port.size(), sec.starboard.size());
  EXPECT_NEAR(sec.port[5].y, -sec.starboard[5].y, 1e-12);
}

TEST_F(CSecTest, PanelNodesAndPointSections) {
  DataSet set = SetOf({CircleBottom(10)});
  options[OptionSlot::PanelNodes] = 1;
  CSec sec;
  ASSERT_EQ(GetCSec(PartsOf(set), 50, sec, rq, false), 1);
  // Ten panels are bounded by eleven nodes, counting both ends.
  ASSERT_EQ(sec.starboard.size(), 11u);
  ExpectOnCircle(sec.starboard, 10, 50, 1e-6);
  EXPECT_EQ(sec.port.size(), 11u);

  // A point section (MB 0, TW - BW below the increment) of a symmetric set.
  DataSet point = SetOf({BottomBody(3, 3, 3.05, 0, CircleK, CircleK, 0)});
  // The height 3.05 - 3 = 0.05 is below the increment 0.1, so the section collapses to its middle,
  // (3 + 3.05) / 2 = 3.025, repeated for each panel node. The same CSec is used again, so the new
  // points must replace the earlier ones, not follow them.
  ASSERT_EQ(GetCSec(PartsOf(point), 50, sec, rq, false), 1);
  ASSERT_EQ(sec.starboard.size(), 11u);
  for (const Point3& p : sec.starboard) EXPECT_EQ(p.z, 3.025);
}

TEST_F(CSecTest, PanelNodesRetryAtAFinerIncrement) {
  DataSet set = SetOf({CircleBottom(1)});
  constants[ConstSlot::Increment] = 0.5;
  ints[IntSlot::Panels] = 40;  // more panels than the coarse section has points
  options[OptionSlot::PanelNodes] = 1;
  CSec sec;
  ASSERT_EQ(GetCSec(PartsOf(set), 50, sec, rq, false), 1);
  EXPECT_EQ(sec.starboard.size(), 41u);
  ExpectOnCircle(sec.starboard, 1, 50, 1e-6);
  // The finer increment of the retry must not leak into the caller's table, or later cuts with the
  // same request would use it.
  EXPECT_EQ(constants[ConstSlot::Increment], 0.5) << "the increment is restored";
}

TEST_F(CSecTest, SurfaceOffsetMovesTheOutlineInwards) {
  DataSet set = SetOf({CircleBottom(10)});
  constants[ConstSlot::SurfaceOffset] = 1;
  CSec plain, offset;
  constants[ConstSlot::SurfaceOffset] = 0;
  ASSERT_EQ(GetCSec(PartsOf(set), 50, plain, rq, false), 1);
  constants[ConstSlot::SurfaceOffset] = 1;
  ASSERT_EQ(GetCSec(PartsOf(set), 50, offset, rq, false), 1);
  // The offset outline has one point more on each side than the plain one, so points of the two
  // lists cannot be paired by index.
  ASSERT_EQ(offset.starboard.size(), plain.starboard.size() + 1);
  ASSERT_EQ(offset.port.size(), plain.port.size() + 1);
  // The lowest point moves from -10 up by the offset of 1.
  EXPECT_EQ(offset.starboard.front().z, -9);
  EXPECT_EQ(offset.port.front().z, -9);
  // The first and last points are left out; the ones between must lie on radius 10 - 1 = 9.
  for (size_t i = 1; i + 1 < offset.starboard.size(); ++i)
    EXPECT_NEAR(Radius(offset.starboard[i].y, offset.starboard[i].z), 9, 0.01) << i;
}

TEST_F(CSecTest, LargeSectionSpillsToAHolderFileInOutlineOrder) {
  DataSet set = SetOf({CircleBottom(10)});
  // At increment 0.1 a quarter of this circle has about 142 nodes, so at 0.001 it has about 14,200
  // and the whole outline well over 50,000.
  constants[ConstSlot::Increment] = 0.001;  // more than 32767 points
  script.Message(MsgResult::Ok, "Too many points for \"solid\" display at FS 50.0000");
  CSec sec;
  ASSERT_EQ(GetCSec(PartsOf(set), 50, sec, rq, true), 1);
  EXPECT_TRUE(sec.spilled);
  EXPECT_EQ(HoldMode, 1);
  const std::vector<Point3> all = ReadHolderFile(HolderOneName());
  ASSERT_GT(all.size(), 50000u);
  // Both halves share the top point, which is held once: m points up and m - 1 down make 2m - 1,
  // an odd number.
  ASSERT_EQ(all.size() % 2, 1u);
  const size_t m = (all.size() + 1) / 2;
  // Up the starboard side, then back down its mirror.
  EXPECT_EQ(all[0].z, -10);
  EXPECT_EQ(all[m - 1].z, 10);
  // The top is at m - 1, so m + i and m - 2 - i lie equally far on either side of it. The bound
  // keeps m - 2 - i from going below 0, and the stride of 997 samples the list instead of checking
  // each pair.
  for (size_t i = 0; i + 1 < m; i += 997) {
    EXPECT_EQ(all[m + i].y, -all[m - 2 - i].y);
    EXPECT_EQ(all[m + i].z, all[m - 2 - i].z);
  }
  ExpectOnCircle(all, 10, 50, 1e-4);
  // Copied before the removal, so that the check below names the file that was just removed
  // whatever HolderOneName() gives afterwards.
  const std::string name = HolderOneName();
  RemoveHolderOne();
  EXPECT_FALSE(fs::Exists(name));
}

TEST_F(CSecTest, LargeSectionStaysInMemoryWhenItMayNotSpill) {
  DataSet set = SetOf({CircleBottom(10)});
  constants[ConstSlot::Increment] = 0.001;
  // The dialog comes up even though spilling is not allowed; after Ok the full lists stay in
  // memory.
  script.Message(MsgResult::Ok, "Too many points");
  CSec sec;
  ASSERT_EQ(GetCSec(PartsOf(set), 50, sec, rq, false), 1);
  EXPECT_FALSE(sec.spilled);
  EXPECT_EQ(HoldMode, 0);
  EXPECT_EQ(HolderOne(), nullptr);
  EXPECT_GT(sec.starboard.size(), 25000u);
}

// Spilling sections, in a temporary directory of their own so that every
// holder file left behind shows.
class SpillTest : public CSecTest {
 protected:
  std::string dir, oldTmp;
  bool hadTmp = false;
  void SetUp() override {
    CSecTest::SetUp();
    // The value is copied because the setenv() below may invalidate the pointer. hadTmp tells an
    // unset variable from an empty one, so that TearDown() can restore either.
    if (const char* t = std::getenv("TMPDIR")) {
      hadTmp = true;
      oldTmp = t;
    }
    std::string pattern = std::filesystem::temp_directory_path().string() + "/spillXXXXXX";
    // mkdtemp() replaces the X's in the buffer it is given, so pattern holds the real directory
    // name afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    ::setenv("TMPDIR", dir.c_str(), 1);
  }
  void TearDown() override {
    // Runs first, so that holder 1 is removed while its directory still exists and TMPDIR still
    // points there.
    CSecTest::TearDown();
    if (hadTmp)
      ::setenv("TMPDIR", oldTmp.c_str(), 1);
    else
      ::unsetenv("TMPDIR");
    // With an error code remove_all() reports a failure instead of throwing, so a leftover
    // directory cannot break the teardown.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  // The holder files, which lie in the process's private directory.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(fs::PrivateDir()))
      if (e.path().filename().string().starts_with("hold")) names.push_back(e.path().filename().string());
    return names;
  }
};

// The outline as holder 1 holds it: the starboard list, then the port list
// back down without its last point.
std::vector<Point3> AsHeld(const CSec& sec) {
  std::vector<Point3> all = sec.starboard;
  // With three port points this adds port[1] and then port[0]; port[2] is the top, already there
  // as the last starboard point. An empty or one-point list adds nothing.
  for (size_t i = sec.port.size(); i-- > 1;) all.push_back(sec.port[i - 1]);
  return all;
}

// One set of parts, cut once in memory and once to the holder file. symmetricSet is the flag of
// the whole set, separate from the symmetric flag of each Body.
struct SpillCase {
  const char* name;
  std::vector<Body> parts;
  int symmetricSet;
  bool pair;
  double increment;
  double bayAngle;
};

TEST_F(SpillTest, SpilledSectionIsTheInMemorySectionInTheSameOrder) {
  Body lopsided = StripsCircle(12, 10, 2);
  lopsided.symmetric = false;
  const std::vector<SpillCase> cases = {
      {"symmetric strips", {StripsCircle(12, 10, 2)}, 1, false, 0.0008, 0},
      {"strips of a non-symmetric set", {lopsided}, 0, false, 0.0008, 0},
      {"pair", {CircleBottom(10), BottomBody(-10, 0, 10, 6, CircleK, CircleK, 0)}, 0, true, 0.003, 0},
      {"overlapping", {CircleBottom(10), BottomBody(-5, 5, 15, 4, CircleK, CircleK, 0)}, 1, false, 0.003, 0},
      {"overlapping, not symmetric",
       {CircleBottom(10), BottomBody(-5, 5, 15, 4, CircleK, CircleK, 1)}, 0, false, 0.003, 0},
      // A small angle: the search for the lowest point starts at the lowest
      // turned frame corner and gives up after 100 increments.
      {"bay angle", {CircleBottom(10, 0, 3), CircleBottom(10, 0, 3)}, 1, false, 0.003, 0.5},
  };
  for (const SpillCase& c : cases) {
    SCOPED_TRACE(c.name);
    DataSet set = SetOf(c.parts, c.symmetricSet);
    if (c.pair) SetPartPair(set, 0);
    constants[ConstSlot::Increment] = c.increment;
    constants[ConstSlot::ObliqueBayAxis] = c.bayAngle;
    // One message for each of the two cuts below: both find too many points, whether or not they
    // may spill.
    script.Message(MsgResult::Ok, "Too many points for \"solid\" display at FS 50.0000");
    script.Message(MsgResult::Ok, "Too many points for \"solid\" display at FS 50.0000");
    CSec kept, spilled;
    ASSERT_EQ(GetCSec(PartsOf(set), 50, kept, rq, false), 1);
    ASSERT_FALSE(kept.spilled);
    // Guards against a comparison that passes only because both outlines are nearly empty.
    ASSERT_GT(kept.starboard.size(), 1000u);
    ASSERT_EQ(GetCSec(PartsOf(set), 50, spilled, rq, true), 1);
    ASSERT_TRUE(spilled.spilled);
    EXPECT_TRUE(spilled.starboard.empty());
    // The file is one run of points, so this count is what tells where the starboard side ends and
    // the port side begins.
    EXPECT_EQ(spilled.heldStarboard, static_cast<long>(kept.starboard.size()));
    EXPECT_EQ(Files().size(), 1u) << "holder 1 only";
    const std::vector<Point3> expected = AsHeld(kept);
    const std::vector<Point3> held = ReadHolderFile(HolderOneName());
    ASSERT_EQ(held.size(), expected.size());
    // Coordinates must match exactly, not within a tolerance. Differences are counted and only the
    // first is printed, since one shift in the order would otherwise report thousands of points.
    size_t differ = 0;
    for (size_t i = 0; i < held.size(); ++i) {
      const Point3 &h = held[i], &e = expected[i];
      if (h.x != e.x || h.y != e.y || h.z != e.z) {
        if (differ++ == 0)
          ADD_FAILURE() << "first difference at " << i << ": " << h.y << "," << h.z << " for " << e.y << ","
                        << e.z;
      }
    }
    EXPECT_EQ(differ, 0u);
    // TearDown() runs only after the last case, so the holder and the mode are reset here;
    // otherwise the next case would start with this one's file and mode.
    RemoveHolderOne();
    EXPECT_TRUE(Files().empty());
    HoldMode = 0;
  }
}

TEST_F(SpillTest, FailedOutlineIsAFailureAndLeavesNoHolderFile) {
  // The turned frame's corners lie far below the section: 100 increments do
  // not reach it.
  DataSet set = SetOf({CircleBottom(10, 0, 3), CircleBottom(10, 0, 3)});
  constants[ConstSlot::Increment] = 0.003;
  constants[ConstSlot::ObliqueBayAxis] = 30;
  // Failure must look the same on both paths: result 0, not marked as spilled, and no file, even
  // where spilling was allowed.
  for (bool spillAllowed : {false, true}) {
    SCOPED_TRACE(spillAllowed);
    script.Message(MsgResult::Ok, "Too many points for \"solid\" display at FS 50.0000");
    script.Message(MsgResult::Ok, "Increment too large or point section");
    // Ok does not turn this failure into a success, unlike the out-of-range message, where Ok
    // returns 1.
    script.Message(MsgResult::Ok, "Failed in GetCSec(), FS50.0000");
    CSec sec;
    EXPECT_EQ(GetCSec(PartsOf(set), 50, sec, rq, spillAllowed), 0);
    EXPECT_FALSE(sec.spilled);
    EXPECT_TRUE(Files().empty());
    // Shows that all three messages were really raised; one left in the queue would mean that the
    // cut stopped early.
    EXPECT_TRUE(script.Empty());
  }
}

TEST_F(CSecTest, PartsWithoutACrossSectionAreRefused) {
  // A fillet body takes the same path as a station out of range: after Ok the result is 1 with no
  // points.
  DataSet set = SetOf({BodyOf(BodyKind::Fillet, {1, 2, 0.7, 1, 2, 0.7}, false)});
  script.Message(MsgResult::Ok, "Out of range in GetCSec(), #1");
  CSec sec;
  EXPECT_EQ(GetCSec(PartsOf(set), 50, sec, rq, false), 1);
  EXPECT_TRUE(sec.starboard.empty());
}

TEST(GetCSecRecords, TheEnglishDefaultsCutTheCircle) {
  Records records;
  CSecRequest rq = RequestOf(records);
  DataSet set = SetOf({CircleBottom(10)});
  CSec sec;
  ASSERT_EQ(GetCSec(PartsOf(set), 50, sec, rq, false), 1);
  EXPECT_GT(sec.starboard.size(), 150u);  // Increment 0.1
  ExpectOnCircle(sec.starboard, 10, 50);
}

TEST(Xsec3, BufferTooSmallIsAskedAndFails) {
  // This test has no fixture, and the script is shared by the whole program, so messages left by
  // an earlier test are dropped first.
  Script::Get().Clear();
  Script::Get().Message(MsgResult::Ok, "Buffer too small in Xsec3() at point 9");
  std::vector<Point3> list;
  const double v[] = {-10, 0, 10, 10, CircleK, CircleK, 0};
  // The circle needs a few hundred nodes at increment 0.1, so a limit of 10 is reached early in
  // the walk.
  EXPECT_EQ(Xsec3(v, 0.1, 0.001, list, 10, 0), 0);
  EXPECT_TRUE(Script::Get().Empty());
}

// A step of the walk up the side that lands within the tolerance of the
// waist, below or above it, is the waist node itself: the section has one
// node there, (MB, WW), and no other within the tolerance of any neighbour.
TEST(Xsec3, AStepWithinToleranceOfTheWaistIsTheWaistNode) {
  const double tol = 0.001;
  // Each waist is off a whole step of 0.1 by at most 3e-4, below the tolerance of 0.001, on either
  // side or not at all.
  for (const double ww : {-1e-5, 1e-5, 3e-4, -3e-4, 0.0}) {
    SCOPED_TRACE(ww);
    const double v[] = {-10, ww, 10, 10, CircleK, CircleK, 0};
    std::vector<Point3> list;
    ASSERT_GT(Xsec3(v, 0.1, tol, list, 1000, 0), 0);
    int atWaist = 0;
    for (size_t i = 0; i < list.size(); ++i) {
      if (std::fabs(list[i].z - ww) <= tol) {
        ++atWaist;
        // Exact values show that the waist node replaced the step; a step merely kept near it
        // would have a slightly different z or y.
        EXPECT_EQ(list[i].y, 10);
        EXPECT_EQ(list[i].z, ww);
      }
      if (i > 0) {
        EXPECT_GT(std::hypot(list[i].y - list[i - 1].y, list[i].z - list[i - 1].z), tol) << "point " << i;
      }
    }
    EXPECT_EQ(atWaist, 1);
  }
}

// The same at the corners of a square section (K 1): a step within the
// tolerance short of MB across the bottom, or of TW up the side, is the
// corner, not a node beside it.
TEST(Xsec3, AStepWithinToleranceOfACornerIsTheCorner) {
  const double tol = 0.001;
  struct Case {
    double mb, tw;
  };
  // For MB 0.3005 the third step, 0.3, falls 5e-4 short and must become the corner. At 2.0 - 1e-5
  // the twentieth step would pass it by 1e-5. A side of 0.05 is shorter than one step, so the walk
  // goes straight to the corner.
  for (const Case c : {Case{0.3 + 5e-4, 1}, Case{2.0 + 1e-5, 1}, Case{2.0 - 1e-5, 1}, Case{0.05, 1}, Case{1, 0.3 + 5e-4},
                       Case{1, 2.0 + 1e-5}, Case{1, 2.0 - 1e-5}}) {
    SCOPED_TRACE(::testing::Message() << "MB " << c.mb << ", TW " << c.tw);
    const double v[] = {-1, 0, c.tw, c.mb, 1, 1, 0};
    std::vector<Point3> list;
    ASSERT_GT(Xsec3(v, 0.1, tol, list, 1000, 0), 0);
    EXPECT_EQ(list.front().y, 0);
    EXPECT_EQ(list.front().z, -1);
    EXPECT_EQ(list.back().y, 0);
    EXPECT_EQ(list.back().z, c.tw);
    for (const Point2 corner : {Point2{c.mb, -1}, Point2{c.mb, c.tw}}) {
      // Counting matters as much as position: 0 would be a lost corner, 2 a corner with a step
      // left beside it.
      int near = 0;
      for (const Point3& p : list)
        if (std::hypot(p.y - corner.x, p.z - corner.y) <= tol) {
          ++near;
          EXPECT_EQ(p.y, corner.x);
          EXPECT_EQ(p.z, corner.y);
        }
      EXPECT_EQ(near, 1) << corner.x << ", " << corner.y;
    }
    for (size_t i = 1; i < list.size(); ++i)
      EXPECT_GT(std::hypot(list[i].y - list[i - 1].y, list[i].z - list[i - 1].z), tol) << "point " << i;
  }
}

// The walk's merges decide within one step: at Tolerance 0, the default,
// half the increment and the increment a radius-10 circle at increment
// 0.1 gives the same nodes, its upper half 142 of them (an unbounded band
// skipped every step within Tolerance of the last point: 116 at 0.1), and
// no node lies within a rounding of the one before.
TEST(Xsec3, EveryToleranceUpToTheIncrementGivesTheSameNodes) {
  const double v[] = {-10, 0, 10, 10, CircleK, CircleK, 0};
  std::vector<Point3> base;
  ASSERT_GT(Xsec3(v, 0.1, 1e-4, base, 1000, 0), 0);
  for (const double tol : {0.0, 1e-4, 0.05, 0.1}) {
    SCOPED_TRACE(tol);
    std::vector<Point3> list;
    ASSERT_GT(Xsec3(v, 0.1, tol, list, 1000, 0), 0);
    ASSERT_EQ(list.size(), base.size());
    int upper = 0;
    for (size_t i = 0; i < list.size(); ++i) {
      EXPECT_EQ(list[i].y, base[i].y) << i;
      EXPECT_EQ(list[i].z, base[i].z) << i;
      // The strict comparison leaves out the waist node at z 0.
      if (list[i].z > 0) ++upper;
      if (i > 0) {
        // Half the increment is the least gap, which also holds at tolerance 0, where no merging
        // distance is given.
        EXPECT_GT(std::hypot(list[i].y - list[i - 1].y, list[i].z - list[i - 1].z), 0.05) << i;
      }
    }
    EXPECT_EQ(upper, 142);
  }
}

TEST(SectionGirth, QuarterRules) {
  const double circle[] = {-10, 0, 10, 10, CircleK, CircleK, 0};
  EXPECT_NEAR(SectionGirth(circle), 2 * std::acos(-1.0) * 10, 0.5);
  // Each quarter is 10 wide and 10 high. K 1 counts as the two straight legs, 20, and so does a K
  // as small as 0.0005, which makes 4 * 20 = 80.
  const double box[] = {-10, 0, 10, 10, 1, 0.0005, 0};
  EXPECT_EQ(SectionGirth(box), 80);
  // Without height each quarter is just its half breadth, so the girth is 4 * 10 = 40, the flat
  // line counted on both faces.
  const double flat[] = {0, 0, 0, 10, CircleK, CircleK, 0};
  EXPECT_EQ(SectionGirth(flat), 40);
}

}  // namespace
