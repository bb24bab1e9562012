/*
 * Follows a body from its lines to the box of a section. GetStationValues reads the lines at one
 * station into a flat list of values, Restring strings that list into corner-controlled segments,
 * and SegmentFrame and SectionExtents box the parts of a set at one station or over a range. A
 * count of 0 means there is no usable section. The bodies have simple round or quarter-curve
 * outlines, so the expected extents follow from radii and centres.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "geometry/frames.h"
#include "geometry/tests/section_bodies.h"
#include "platform/tests/script_fixture.h"

using namespace vx;
using namespace vx::testing;

namespace {

// EXPECT_DOUBLE_EQ lets rounding differ by a few units in the last place, unlike the EXPECT_EQ
// checks on the boxes.
void ExpectPoint(const Point2& p, double x, double y) {
  EXPECT_DOUBLE_EQ(p.x, x);
  EXPECT_DOUBLE_EQ(p.y, y);
}

TEST(Restring, BottomPartGivesTwoQuarterCircles) {
  // Bottom values run: lowest WL -10, WL 0 of the widest point, top WL 10, greatest BL 10, then
  // the two K values. Both corners therefore sit at BL 10, at WL -10 and WL 10.
  StationValues v{-10, 0, 10, 10, CircleK, CircleK, 0};
  CSecFrame frame;
  ASSERT_EQ(Restring(v, 7, BodyKind::Bottom, frame), 2);
  ASSERT_EQ(frame.segments.size(), 2u);
  const Segment& bottom = frame.segments[0];
  ExpectPoint(bottom.foreEnd, 0, -10);
  ExpectPoint(bottom.corner, 10, -10);
  ExpectPoint(bottom.aftEnd, 10, 0);
  EXPECT_EQ(bottom.k, CircleK);
  const Segment& top = frame.segments[1];
  ExpectPoint(top.foreEnd, 10, 0);
  ExpectPoint(top.corner, 10, 10);
  ExpectPoint(top.aftEnd, 0, 10);
  EXPECT_EQ(top.k, CircleK);
  EXPECT_FALSE(bottom.straight);

  // A flat bottom (BW = WW) is straight whatever BK says; BK 0.5 marks it straight.
  StationValues flat{0, 0, 10, 10, 0.9, 0.5, 0};
  ASSERT_EQ(Restring(flat, 7, BodyKind::Bottom, frame), 2);
  EXPECT_EQ(frame.segments[0].k, 0.0);
  EXPECT_TRUE(frame.segments[1].straight);
}

TEST(Restring, StripsFrameIsCompletedAndWrittenBack) {
  // One strip whose corner BL is undefined and has no neighbour to come from.
  StationValues v{0, -10, NoVal, -10, 0.7, 10, 0};
  CSecFrame frame;
  Script::Get().Clear();
  // The reply has to be queued before Restring runs; an empty script afterwards shows that the
  // message was raised.
  Script::Get().Message(MsgResult::Ok, "Insufficient data: Circumferential moldline, segment 1, Corner point, Y");
  EXPECT_EQ(Restring(v, 7, BodyKind::Strips, frame), 0);
  EXPECT_TRUE(Script::Get().Empty());

  // Each strip takes five values (joint BL and WL, corner BL and WL, K) and a last joint closes
  // the row, so two strips need 5 * 2 + 2 = 12.
  StationValues w{0, -10, 10, -10, 0.7, 10, 0, 10, 10, 0.7, 0, 10};
  ASSERT_EQ(Restring(w, 12, BodyKind::Strips, frame), 2);
  ExpectPoint(frame.segments[0].foreEnd, 0, -10);  // x = BL, y = WL
  ExpectPoint(frame.segments[0].corner, 10, -10);
  ExpectPoint(frame.segments[1].aftEnd, 0, 10);
  EXPECT_EQ(w[5], 10);
  EXPECT_EQ(w[6], 0);
}

TEST(GetStationValues, ClampsKLinesAndMarksStationsOutsideThePart) {
  Body b = BottomBody(-10, 0, 10, 10, 1.3, -0.2, 0, 0, 50);
  StationValues v;
  EXPECT_EQ(GetStationValues(b, 20, v), 7);
  EXPECT_EQ(v[4], 1.0);
  EXPECT_EQ(v[5], 1e-6);
  EXPECT_EQ(GetStationValues(b, 60, v), 0);
  // Past the aft end at 50 the count is 0 and the values hold NoHit, which Restring passes on into
  // the frame instead of building segments from it.
  EXPECT_EQ(v[0], NoHit);
  CSecFrame frame;
  EXPECT_EQ(Restring(v, 7, BodyKind::Bottom, frame), 0);
  EXPECT_EQ(frame.segments[0].foreEnd.x, NoHit);
}

// Read through its ready lines a part gives the same count and values, K
// lines clamped as well; ready lines of another part are not used.
TEST(GetStationValues, ReadyLinesGiveTheSameValues) {
  const Body bottom = BottomBody(-10, 0, 10, 10, 1.3, -0.2, 0, 0, 50);
  const Body strips = StripsCircle(3, 5, 0);
  const Body smaller = BottomBody(-5, 0, 5, 5, 0.5, 0.5, 0, 0, 50);
  // This part spans the same stations with other dimensions, so using its lines by mistake would
  // change the values.
  const ReadyBody other = ReadyLinesOf(smaller);
  for (const Body* b : {&bottom, &strips}) {
    const ReadyBody ready = ReadyLinesOf(*b);
    for (double fs : {-1.0, 0.0, 20.0, 33.3, 50.0, 60.0}) {
      StationValues plain, read, wrong;
      ASSERT_EQ(GetStationValues(*b, fs, plain), GetStationValues(*b, fs, read, &ready)) << fs;
      ASSERT_EQ(GetStationValues(*b, fs, plain), GetStationValues(*b, fs, wrong, &other));
      ASSERT_EQ(plain.size(), read.size());
      // Comparing bytes demands bit-identical values, with no rounding allowance.
      EXPECT_EQ(std::memcmp(plain.data(), read.data(), plain.size() * sizeof(double)), 0) << fs;
      EXPECT_EQ(std::memcmp(plain.data(), wrong.data(), plain.size() * sizeof(double)), 0) << fs;
    }
  }
}

TEST(SegmentFrame, BoxesSidesAndPairs) {
  DataSet set = SetOf({CircleBottom(10), CircleBottom(6, 0, 8)});
  SectionBox box;
  ExtentParts which;
  ASSERT_EQ(SegmentFrame(PartsOf(set), 10, box, which), 2);
  // The upper circle is centred at WL 8 with radius 6, so it sets the top at 14; the larger one
  // sets the other three extents.
  EXPECT_EQ(box[BoxTopWL], 14);
  EXPECT_EQ(box[BoxBottomWL], -10);
  EXPECT_EQ(box[BoxMinBL], -10);
  EXPECT_EQ(box[BoxMaxBL], 10);
  EXPECT_EQ(which.top, 1);
  EXPECT_EQ(which.bottom, 0);
  EXPECT_EQ(which.port, 0);
  EXPECT_EQ(which.starboard, 0);

  // A pair where only the second (port) part reaches the station has no
  // starboard side: no section.
  DataSet pair = SetOf({CircleBottom(10), CircleBottom(8)}, 0);
  pair.parts[0] = BottomBody(-10, 0, 10, 10, CircleK, CircleK, 0, 0, 5);
  // Part 0 now ends at 5, so both calls come after the replacement to work from the short part.
  PrepareWorkArrays(pair, 0);
  SetPartPair(pair, 0);
  EXPECT_EQ(SegmentFrame(PartsOf(pair), 10, box, which), 0);
  EXPECT_EQ(SegmentFrame(PartsOf(pair), 2, box, which), 2);
  EXPECT_EQ(box[BoxMaxBL], 10);
  EXPECT_EQ(box[BoxMinBL], -8);
  EXPECT_EQ(which.port, 1);
}

TEST(SegmentFrame, SymmetricStripsBoxIsMirroredAboutItsCentreline) {
  DataSet set = SetOf({StripsCircle(12, 10)});
  SectionBox box;
  ExtentParts which;
  ASSERT_EQ(SegmentFrame(PartsOf(set), 50, box, which), 1);
  EXPECT_NEAR(box[BoxMinBL], -box[BoxMaxBL], 1e-12);
  // Only a lower bound is set on the half-breadth; the check above ties the two sides together.
  EXPECT_GE(box[BoxMaxBL], 10);
  EXPECT_NEAR(box[BoxBottomWL], -10, 1e-12);
  EXPECT_NEAR(box[BoxTopWL], 10, 1e-12);
}

TEST(SectionExtents, WidensOverTheRangeAndScales) {
  Body small = BottomBody(-5, 0, 5, 5, CircleK, CircleK, 0, 0, 40);
  Body big = BottomBody(-10, 0, 12, 8, CircleK, CircleK, 0, 40, 100);
  DataSet set = SetOf({small, big});
  SectionBox box{};
  SectionExtents(PartsOf(set), 0, 100, box, 1);
  EXPECT_EQ(box[BoxTopWL], 12);
  EXPECT_EQ(box[BoxBottomWL], -10);
  EXPECT_EQ(box[BoxMaxBL], 8);
  SectionExtents(PartsOf(set), 0, 100, box, 2);
  EXPECT_EQ(box[BoxMaxBL], 16);
  // Scaling is about the middle of the box: WL -10 to 12 has its centre at 1 and half-height 11,
  // giving 1 + 2 * 11 = 23, not 24.
  EXPECT_EQ(box[BoxTopWL], 23);
}

}  // namespace
