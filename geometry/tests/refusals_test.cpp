// Bodies that load but give no sensible section: the section routines say
// why instead of failing without a word or cutting nonsense.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "geometry/crossing.h"
#include "geometry/csec.h"
#include "geometry/holdbuf.h"
#include "geometry/oblique.h"
#include "geometry/tests/oblique_bodies.h"
#include "platform/tests/script_fixture.h"

using namespace vx;
using namespace vx::testing;

namespace {

class Refusals : public Scripted {
 protected:
  Records r = CapsuleRecords();
  void TearDown() override {
    RemoveHolderOne();
    HoldMode = 0;
    Scripted::TearDown();
  }
  int Section(DataSet& set, double fs, CSec& sec, CSecRequest& rq) {
    return GetCSec(PartsOf(set), fs, sec, rq, false);
  }
  int Oblique(DataSet& set, std::vector<Point3>& l1, std::vector<Point3>& l2) {
    r.option(OptionSlot::CantAboutBl) = 1;
    CSecRequest rq = RequestOf(r);
    SectionBox box{};
    const int n = GetObSec(l1, l2, rq, false, box, {{20, 0, 0}, 0, 30, AngleNotGiven}, PartsOf(set));
    r.option(OptionSlot::CantAboutBl) = 0;
    return n;
  }
};

// The same body given aft to fore: every line reversed.
Body Reversed(Body b) {
  for (Moldline& line : b.lines) {
    std::reverse(line.segments.begin(), line.segments.end());
    for (Segment& s : line.segments) std::swap(s.foreEnd, s.aftEnd);
  }
  return b;
}

TEST_F(Refusals, CrossedLinesAreNamedWithTheirStation) {
  struct Case {
    double bw, ww, tw, mb;
    const char* what;
  } cases[] = {
      {0, -1, -2, 5, "TW -2.0000 lies below BW 0.0000"},
      {-8, -9, 8, 5, "WW -9.0000 lies below BW -8.0000"},
      {-8, 9, 8, 5, "WW 9.0000 lies above TW 8.0000"},
      {-8, 0, 8, -5, "MB -5.0000 is negative"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DataSet set = SetOf({BottomBody(c.bw, c.ww, c.tw, c.mb, CircleK, CircleK, 0)});
    script.Message(MsgResult::Ok, std::string("Failed in GetCSec(), FS50.0000\n") + c.what);
    CSec sec;
    CSecRequest rq = RequestOf(r);
    EXPECT_EQ(Section(set, 50, sec, rq), 0);
    EXPECT_TRUE(sec.starboard.empty() && sec.port.empty());
    script.Message(MsgResult::Ok, std::string("No oblique section: at FS 0.0000 ") + c.what);
    std::vector<Point3> l1, l2;
    EXPECT_EQ(Oblique(set, l1, l2), 0);
    EXPECT_TRUE(l1.empty() && l2.empty());
  }
  // Among several parts too.
  DataSet two = SetOf({CircleBottom(10), BottomBody(0, -1, -2, 5, CircleK, CircleK, 30)});
  script.Message(MsgResult::Ok, "Failed in GetCSec(), FS50.0000\nTW -2.0000 lies below BW 0.0000");
  CSec sec;
  CSecRequest rq = RequestOf(r);
  EXPECT_EQ(Section(two, 50, sec, rq), 0);
}

TEST_F(Refusals, ObliqueSectionOfABodyGivenAftToFore) {
  DataSet forward = SetOf({Capsule()});
  DataSet backward = SetOf({Reversed(Capsule())});
  std::vector<Point3> f1, f2, b1, b2;
  const int n = Oblique(forward, f1, f2);
  ASSERT_GT(n, 10);
  ASSERT_EQ(Oblique(backward, b1, b2), n);
  for (size_t i = 0; i < static_cast<size_t>(n); ++i) {
    for (auto [p, q] : {std::pair{f1[i], b1[i]}, std::pair{f2[i], b2[i]}}) {
      EXPECT_NEAR(p.x, q.x, 1e-6) << i;
      EXPECT_NEAR(p.y, q.y, 1e-6) << i;
      EXPECT_NEAR(p.z, q.z, 1e-6) << i;
    }
  }
}

// Whatever its source, an increment that would need millions of points is
// refused at once with what to do about it; one longer than the body is
// "INCREMENT too large".
TEST_F(Refusals, IncrementBoundsAreRefusedBeforeAllocating) {
  const auto start = std::chrono::steady_clock::now();
  r.c(ConstSlot::Increment) = 1e-7;
  for (Body body : {CircleBottom(10), StripsCircle(4, 10)}) {
    DataSet set = SetOf({body});
    script.Message(MsgResult::Ok, "Increment 1e-07 is too small for the body: a section would need");
    CSec sec;
    CSecRequest rq = RequestOf(r);
    EXPECT_EQ(Section(set, 50, sec, rq), 0);
  }
  DataSet capsule = SetOf({Capsule()});
  std::vector<Point3> l1, l2;
  script.Message(MsgResult::Ok, "Increment 1e-07 is too small for the body: a section would need");
  EXPECT_EQ(Oblique(capsule, l1, l2), 0);
  r.c(ConstSlot::Increment) = 1e6;
  script.Message(MsgResult::Ok, "INCREMENT too large");
  EXPECT_EQ(Oblique(capsule, l1, l2), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

// An inward offset as large as the section's half-size: that station has no
// section, named once per request; other stations are cut as usual.
TEST_F(Refusals, CollapsingSurfaceOffsetIsNamedOncePerRequest) {
  DataSet set = SetOf({Capsule()});
  r.c(ConstSlot::Increment) = 0.1;
  r.c(ConstSlot::SurfaceOffset) = 3;
  CSecRequest rq = RequestOf(r);
  script.Message(MsgResult::Ok, "Surface offset 3.0000 collapses the section at FS 0.4000");
  for (double fs : {0.4, 0.3}) {
    CSec sec;
    EXPECT_EQ(Section(set, fs, sec, rq), 1);
    EXPECT_TRUE(sec.starboard.empty() && sec.port.empty()) << fs;
  }
  CSec sec;
  ASSERT_EQ(Section(set, 20, sec, rq), 1);
  ASSERT_GT(sec.starboard.size(), 10u);
  for (size_t i = 1; i + 1 < sec.starboard.size(); ++i)
    EXPECT_NEAR(Radius(sec.starboard[i].y, sec.starboard[i].z), 7, 0.01) << i;
  // A new request names its first collapsed station again.
  CSecRequest next = RequestOf(r);
  script.Message(MsgResult::Ok, "Surface offset 3.0000 collapses the section at FS 0.3000");
  EXPECT_EQ(Section(set, 0.3, sec, next), 1);
}

// A line value equal to the old no-crossing marker is a crossing like any
// other.
TEST(NoHitMarker, NoFiniteValueIsTakenForIt) {
  const double marker = 0.888888888888888;
  DataSet set = SetOf({BottomBody(-5, 0, 5, marker, CircleK, CircleK, 0)});
  SectionParts parts = PartsOf(set);
  SectionBox box{};
  ExtentParts which;
  ASSERT_GT(SegmentFrame(parts, 50, box, which), 0);
  EXPECT_EQ(SectionCrossing(parts, 0, CrossAtWL, {0, 0, 0, 1}), marker);
  EXPECT_FALSE(std::isfinite(NoHit));
}

}  // namespace
