// Edit > Body dimensions on bodies of known shape: the changed segment
// points and line values are compared with values worked out by hand.
#include "body/body_dimensions.h"

#include <gtest/gtest.h>

#include <cmath>

#include "formats/lft_file.h"
#include "formats/new_data.h"
#include "formats/tests/test_files.h"
#include "geometry/csec.h"
#include "geometry/frames.h"
#include "geometry/moldline.h"
#include "platform/tests/script_fixture.h"

namespace vx {
namespace {

enum : int { BW = 0, WW = 1, TW = 2, MB = 3, BK = 4, TK = 5, POS = 6 };

Moldline Line(std::vector<Segment> segments) {
  Moldline l;
  l.segments = std::move(segments);
  return l;
}
Moldline Flat(double fore, double aft) { return Line({StraightSegment({0, fore}, {100, aft})}); }

// A B-type hull over FS 0..100: straight BW, WW, TW and K lines, a
// parabolic half-breadth (K 0.75: 10 at FS 50) and POS on the centre line.
Body Hull() {
  Body b;
  b.kind = BodyKind::Bottom;
  b.symmetric = true;
  b.lines = {Flat(-8, -12), Flat(1, 1), Flat(6, 10),
             Line({ConicSegment({0, 0}, {50, 20}, {100, 0}, 0.75)}),
             Flat(0.7, 0.7), Flat(0.6, 0.6), Flat(0, 0)};
  return b;
}

// A symmetric A-type body of two strips over FS 0..100: the keel M1W a conic
// dropping to -10 at FS 50 (corner -20, K 0.75, a parabola), the half-breadth M2B a conic
// reaching 10 at FS 50, the top M3W straight at 8, the plane of symmetry at
// BL 0 and the waist M2W straight at WL 0.
Body TwoStrips() {
  Body b;
  b.kind = BodyKind::Strips;
  b.symmetric = true;
  b.lines = {
      Flat(0, 0),                                                     // M1B
      Line({ConicSegment({0, 0}, {50, -20}, {100, 0}, 0.75)}),         // M1W
      Flat(5, 5), Flat(-5, -5), Flat(0.7, 0.7),                       // C1B C1W K1
      Line({ConicSegment({0, 0}, {50, 20}, {100, 0}, 0.75)}),          // M2B
      Flat(0, 0),                                                     // M2W
      Flat(5, 5), Flat(8, 8), Flat(0.7, 0.7),                         // C2B C2W K2
      Flat(0, 0), Flat(8, 8),                                         // M3B M3W
  };
  return b;
}

double At(const Body& b, int k, double x) {
  double v = NoVal;
  EXPECT_EQ(BodyLineAt(b, k, x, v), 1) << "line " << k << " at " << x;
  return v;
}

struct Pt {
  int line;
  int which;  // 0 corner, 1 fore end, 2 aft end
  double x, y;
};

const Point2& PointOf(const Body& b, int line, int which) {
  const Segment& s = b.lines[static_cast<size_t>(line)].segments[0];
  return which == 0 ? s.corner : which == 1 ? s.foreEnd : s.aftEnd;
}

TEST(BodyDimensions, ScaleDatumShearAndMirrorMoveThePointsAsWorkedOut) {
  const auto dims = [](auto set) {
    BodyDimensions d;
    set(d);
    return d;
  };
  const struct {
    const char* what;
    BodyDimensions d;
    std::vector<Pt> want;
  } cases[] = {
      {"datum (10, 0, 5): FS and WL drop, MB stays",
       dims([](BodyDimensions& d) { d.datum = {10, 0, 5}; }),
       {{BW, 1, -10, -13}, {BW, 2, 90, -17}, {TW, 2, 90, 5}, {MB, 0, 40, 20}, {MB, 2, 90, 0},
        {POS, 1, -10, 0}, {BK, 1, -10, 0.7}}},
      {"datum BL 2 moves POS, not the half-breadth",
       dims([](BodyDimensions& d) { d.datum = {0, 2, 0}; }),
       {{POS, 1, 0, -2}, {POS, 2, 100, -2}, {MB, 0, 50, 20}}},
      {"scale (2, 3, 0.5): MB tripled, POS kept, WLs halved",
       dims([](BodyDimensions& d) { d.scale = {2, 3, 0.5}; }),
       {{BW, 1, 0, -4}, {BW, 2, 200, -6}, {MB, 0, 100, 60}, {POS, 2, 200, 0}, {TK, 1, 0, 0.6}}},
      {"pitch 45 lowers each WL by its (new) FS",
       dims([](BodyDimensions& d) { d.pitch = 45; d.datum = {10, 0, 0}; }),
       {{BW, 1, -10, 2}, {BW, 2, 90, -102}, {WW, 2, 90, -89}, {MB, 0, 40, 20}}},
      {"yaw 45 shears POS only",
       dims([](BodyDimensions& d) { d.yaw = 45; }),
       {{POS, 2, 100, -100}, {MB, 0, 50, 20}, {TW, 2, 100, 10}}},
      {"mirror about BL 3: POS to 6, the half-breadth kept",
       dims([](BodyDimensions& d) { d.mirror = true; d.mirrorKind = MirrorBlPlane; d.mirrorPlane = 3; }),
       {{POS, 1, 0, 6}, {POS, 2, 100, 6}, {MB, 0, 50, 20}, {BW, 1, 0, -8}}},
      {"mirror about WL 0: the bottom line is the mirrored top and the reverse",
       dims([](BodyDimensions& d) { d.mirror = true; d.mirrorKind = MirrorWlPlane; }),
       {{BW, 1, 0, -6}, {BW, 2, 100, -10}, {TW, 1, 0, 8}, {TW, 2, 100, 12}, {WW, 1, 0, -1},
        {BK, 1, 0, 0.6}, {TK, 1, 0, 0.7}}},
      {"a remembered plane without the Mirror box mirrors nothing",
       dims([](BodyDimensions& d) { d.mirrorKind = MirrorWlPlane; d.mirrorPlane = 50; d.datum = {0, 0, 1}; }),
       {{BW, 1, 0, -9}, {TW, 1, 0, 5}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Body b = Hull();
    ChangePartDimensions(b, c.d);
    for (const Pt& p : c.want) {
      SCOPED_TRACE(testing::Message() << "line " << p.line << " point " << p.which);
      EXPECT_NEAR(PointOf(b, p.line, p.which).x, p.x, 1e-9);
      EXPECT_NEAR(PointOf(b, p.line, p.which).y, p.y, 1e-9);
    }
  }
}

TEST(BodyDimensions, AMirroredHullStillHasASectionEverywhere) {
  for (int kind : {MirrorBlPlane, MirrorWlPlane}) {
    SCOPED_TRACE(kind);
    Body b = Hull();
    BodyDimensions d;
    d.mirror = true;
    d.mirrorKind = kind;
    d.mirrorPlane = 4;
    ChangePartDimensions(b, d);
    for (double x : {0.0, 25.0, 50.0, 100.0}) {
      EXPECT_LT(At(b, BW, x), At(b, WW, x));
      EXPECT_LT(At(b, WW, x), At(b, TW, x));
      EXPECT_GE(At(b, MB, x), 0.0);
    }
    // The half-breadth of the parabola at mid-length, K x corner height.
    EXPECT_NEAR(At(b, MB, 50), 10.0, 1e-9);
  }
}

TEST(BodyDimensions, AMirroredStripsBodyRunsFromBottomToTopAgain) {
  Body b = TwoStrips();
  BodyDimensions d;
  d.mirror = true;
  d.mirrorKind = MirrorWlPlane;
  d.mirrorPlane = 1;  // WL v becomes 2 - v
  ChangePartDimensions(b, d);
  ASSERT_EQ(b.lineCount(), 12);
  // M1 is the mirrored top (2 - 8), M3 the mirrored keel (2 + 10 at FS 50).
  EXPECT_NEAR(At(b, 1, 50), -6, 1e-9);
  EXPECT_NEAR(At(b, 11, 50), 12, 1e-9);
  EXPECT_NEAR(At(b, 6, 50), 2, 1e-9);    // the waist
  EXPECT_NEAR(At(b, 5, 50), 10, 1e-9);   // its half-breadth
  EXPECT_NEAR(At(b, 3, 50), -6, 1e-9);   // C1W: mirrored C2W
  EXPECT_NEAR(At(b, 8, 50), 7, 1e-9);    // C2W: mirrored C1W
  for (int k = 0; k + 5 < b.lineCount(); k += 5) EXPECT_LT(At(b, k + 1, 30), At(b, k + 6, 30));

  Body c = TwoStrips();
  d.mirrorKind = MirrorBlPlane;
  d.mirrorPlane = 0;
  ChangePartDimensions(c, d);
  EXPECT_NEAR(At(c, 1, 50), 8, 1e-9);     // the top now comes first
  EXPECT_NEAR(At(c, 5, 50), -10, 1e-9);   // the half-breadth on the other side
}

// Signed area (BL, WL) of the closed section at FS 50: the first list
// forward, the second backward.
double SectionArea(const Body& part) {
  DataSet set;
  set.BodyCount = 1;
  set.parts[0] = part;
  set.SymmetricSet = part.symmetric ? 1 : 0;
  PrepareWorkArrays(set, 0);
  Records r;
  CSecRequest rq = RequestOf(r);
  CSec sec;
  EXPECT_EQ(GetCSec(PartsOf(set), 50, sec, rq, false), 1);
  std::vector<Point3> ring = sec.starboard;
  ring.insert(ring.end(), sec.port.rbegin(), sec.port.rend());
  double a = 0;
  for (size_t i = 0; i < ring.size(); ++i) {
    const Point3& p = ring[i];
    const Point3& q = ring[(i + 1) % ring.size()];
    a += p.y * q.z - q.y * p.z;
  }
  return a / 2;
}

// A mirror does not turn the section inside out: its area keeps its sign
// and size.
TEST(BodyDimensions, AMirroredStripsSectionKeepsItsArea) {
  Body full = TwoStrips();
  full.lines.resize(22);
  MirrorStrips(full);
  for (const Body& body : {TwoStrips(), full}) {
    const double before = SectionArea(body);
    ASSERT_GT(std::abs(before), 50.0);
    for (int kind : {MirrorBlPlane, MirrorWlPlane}) {
      SCOPED_TRACE(testing::Message() << "symmetric " << body.symmetric << " kind " << kind);
      Body b = body;
      BodyDimensions d;
      d.mirror = true;
      d.mirrorKind = kind;
      d.mirrorPlane = 0;
      ChangePartDimensions(b, d);
      EXPECT_NEAR(SectionArea(b), before, 1e-6 * std::abs(before));
    }
  }
}

TEST(BodyDimensions, RangeConstantsFollowTheDatumAndScale) {
  Records r;
  r.c(ConstSlot::Start) = 0, r.c(ConstSlot::Stop) = 100;
  r.c(ConstSlot::RangeFore) = 5, r.c(ConstSlot::RangeAft) = 95;
  BodyDimensions d;
  d.datum = {10, 0, 0};
  d.scale = {2, 1, 1};
  ChangeRangeConstants(r, d);
  EXPECT_EQ(r.c(ConstSlot::Start), -20);
  EXPECT_EQ(r.c(ConstSlot::Stop), 180);
  EXPECT_EQ(r.c(ConstSlot::RangeFore), -10);
  EXPECT_EQ(r.c(ConstSlot::RangeAft), 170);
}

TEST(BodyDimensions, NeutralValuesChangeNothing) {
  DataSet set;
  set.BodyCount = 1;
  set.parts[0] = Hull();
  Records r;
  r.c(ConstSlot::Start) = 7;
  BodyDimensions d;
  d.mirrorKind = MirrorBlPlane;  // remembered, but the box is off
  EXPECT_EQ(ChangeBodyDimensions(set, r, d), DimsResult::Unchanged);
  d.mirror = true;
  d.mirrorKind = MirrorNone;
  EXPECT_EQ(ChangeBodyDimensions(set, r, d), DimsResult::Unchanged);
  EXPECT_EQ(r.c(ConstSlot::Start), 7);
}

// Filed points move with their segment, so that a filed piece keeps ending
// at its aft end.
TEST(BodyDimensions, FiledPointsMoveWithTheirSegment) {
  Body b = Hull();
  Segment& s = b.lines[TW].segments[0];
  s.filedPoints = {{0, 6}, {40, 9}, {70, 9.5}, {100, 10}};
  s.filedPath = "/data/TOP.SEG";
  BodyDimensions d;
  d.datum = {0, 0, 2};
  d.pitch = 45;
  d.mirror = true;
  d.mirrorKind = MirrorWlPlane;
  ChangePartDimensions(b, d);
  const Segment& t = b.lines[BW].segments[0];  // the mirrored top is the bottom now
  ASSERT_EQ(t.filedCount(), 4);
  EXPECT_NEAR(t.filedPoints[1].y, -(9 - 2 - 40), 1e-9);
  EXPECT_NEAR(t.filedPoints[3].y, t.aftEnd.y, 1e-12);
  EXPECT_NEAR(t.filedPoints[3].x, t.aftEnd.x, 1e-12);
}

// The hull with BW filed from a point file over FS 0..100, from -8 to -12
// (the file's offsets taken as they are: its FS run is the segment's), and
// TW mirroring it. A body file names the point file and the reader fits its
// points to BW's ends, scaled alike in FS and value: a change that scales
// value and FS alike, or moves the datum, reads back as changed; any other
// is refused whole with a message, and the parts stay as they were.
class FiledDimensions : public test::FileTest {
 protected:
  void SetUp() override {
    test::FileTest::SetUp();
    dirs.current.lft = dir.path();
    test::WriteAll(dir / "TUBE.DAT", "0 0\n25 -3\n75 -3\n100 5\n");
    Body b = Hull();
    b.lines[BW] = Flat(-8, -12);
    ASSERT_EQ(ReadFiledPoints(dir / "TUBE.DAT", b, BW, 0, true, false), 4);
    b.lines[BW].segments[0].filedPoints.back() = b.lines[BW].segments[0].aftEnd;
    ASSERT_EQ(MakeLineCopy(b, TW, BW, true), 1);
    set.BodyCount = 2;
    set.parts = {b, Hull()};
    set.bodyNames[0] = dir / "TUBE.LFT";
  }
  DataSet set;
  Records r;
  DirSettings dirs;
};

TEST_F(FiledDimensions, ScalesAlikeAndTheDatumReadBackAsChanged) {
  BodyDimensions d;
  d.datum = {10, 0, 5};
  d.scale = {2, 2, 2};
  ASSERT_EQ(ChangeBodyDimensions(set, r, d), DimsResult::Changed);
  // The points (25, -11) and (75, -11) go to ((x - 10) 2, (y - 5) 2); TW's
  // (75, 11) to (130, 12).
  EXPECT_NEAR(At(set.parts[0], BW, 30), -32, 1e-9);
  EXPECT_NEAR(At(set.parts[0], BW, 130), -32, 1e-9);
  EXPECT_NEAR(At(set.parts[0], TW, 130), 12, 1e-9);
  ASSERT_EQ(WriteLft(set.parts[0], dir / "TUBE.LFT"), 1);
  Body back;
  ASSERT_EQ(ReadLft(dir / "TUBE.LFT", back, dirs), 1);
  for (const double fs : {-20.0, 30.0, 80.0, 130.0, 175.0})
    for (const int k : {BW, TW}) EXPECT_NEAR(At(back, k, fs), At(set.parts[0], k, fs), 1e-4) << k << " at " << fs;
}

TEST_F(FiledDimensions, AChangeTheFileCannotHoldIsRefused) {
  const Body before = set.parts[0];
  BodyDimensions wl2, pitch, mirror, fs2;
  wl2.scale = {1, 1, 2};
  pitch.pitch = 10;
  mirror.mirror = true;
  mirror.mirrorKind = MirrorWlPlane;
  fs2.scale = {2, 1, 1};
  for (const BodyDimensions& d : {wl2, pitch, mirror, fs2}) {
    script.Message(MsgResult::Ok,
                   "Filed points of BW in TUBE cannot be saved so changed:\n"
                   "a body file scales them alike in FS and value\n"
                   "and does not mirror, shear or rotate them");
    r.c(ConstSlot::Stop) = 100;
    EXPECT_EQ(ChangeBodyDimensions(set, r, d), DimsResult::Unchanged);
    EXPECT_EQ(r.c(ConstSlot::Stop), 100);
    for (const double fs : {25.0, 75.0}) {
      EXPECT_EQ(At(set.parts[0], BW, fs), At(before, BW, fs));
      EXPECT_EQ(At(set.parts[1], WW, fs), 1);  // the other part unchanged too
    }
  }
  // A roll: the B-type part converted, then refused.
  BodyDimensions roll;
  roll.roll = 30;
  script.Message(MsgResult::Ok, "converting TUBE");
  script.Message(MsgResult::Ok, "Filed points of M1W in TUBE");
  EXPECT_EQ(ChangeBodyDimensions(set, r, roll), DimsResult::Unchanged);
  EXPECT_EQ(set.parts[0].kind, BodyKind::Bottom);
  EXPECT_TRUE(script.Empty());
}

// A line that referred to another keeps the reference only while it still
// equals that line.
TEST(BodyDimensions, BrokenLineReferencesAreDropped) {
  Body b = TwoStrips();
  b.lines[7].copyOf = 2;  // C2B a copy of C1B
  MirrorSegments(b.lines[3].segments);
  b.lines[3].copyOf = CopyCode(8, true, b.lineCount());  // invalid: a later line
  b.lines[8] = Flat(-5, -5);
  b.lines[8].copyOf = CopyCode(3, true, b.lineCount());  // C2W mirrors C1W
  BodyDimensions d;
  d.scale = {1, 2, 2};
  ChangePartDimensions(b, d);
  EXPECT_EQ(b.lines[7].copyOf, 2);
  EXPECT_EQ(b.lines[8].copyOf, CopyCode(3, true, b.lineCount()));
  EXPECT_EQ(b.lines[3].copyOf, OwnSegments);
  d = BodyDimensions{};
  d.datum = {0, 0, 1};
  ChangePartDimensions(b, d);
  EXPECT_EQ(b.lines[7].copyOf, 2);
  EXPECT_EQ(b.lines[8].copyOf, OwnSegments);  // -v - 1 is not -(v - 1)
}

TEST(MatchPartnerSegments, AStraightLineTakesItsPartnersBreaks) {
  Body b = TwoStrips();
  b.lines[0] = Flat(2, 4);
  b.lines[1] = Line({ConicSegment({0, 0}, {30, -20}, {60, -5}, 0.6), StraightSegment({60, -5}, {100, 0})});
  ASSERT_EQ(MatchPartnerSegments(b, 0, MirrorBlPlane), 1);
  const Moldline& m = b.lines[0];
  ASSERT_EQ(m.count(), 2);
  EXPECT_NEAR(m.segments[0].corner.x, 30, 0);
  EXPECT_NEAR(m.segments[0].corner.y, 2.6, 1e-12);
  EXPECT_NEAR(m.segments[0].aftEnd.y, 3.2, 1e-12);
  EXPECT_EQ(m.segments[0].k, 0.6);
  EXPECT_NEAR(m.segments[1].aftEnd.y, 4, 1e-12);
  EXPECT_EQ(m.segments[1].corner.x, NoVal);
  // The line is the same straight line as before (a conic whose corner lies
  // on its chord is evaluated to about 1e-8).
  for (double x : {10.0, 45.0, 80.0}) EXPECT_NEAR(At(b, 0, x), 2 + x / 50, 1e-6);
  // A conic line, or one of several segments, is not matched.
  EXPECT_EQ(MatchPartnerSegments(b, 5, MirrorBlPlane), 0);
  EXPECT_EQ(MatchPartnerSegments(b, 0, MirrorBlPlane), 0);
}

class BodyRoll : public Scripted {};

TEST_F(BodyRoll, NinetyDegreesTurnsEveryPairOfASymmetricStripsBody) {
  DataSet set;
  set.BodyCount = 1;
  set.SymmetricSet = 1;
  set.parts[0] = TwoStrips();
  const Body before = set.parts[0];
  ASSERT_TRUE(RollPart(set, 0, 90, "TWO"));
  const Body& b = set.parts[0];
  ASSERT_EQ(b.lineCount(), 22);
  EXPECT_FALSE(b.symmetric);
  EXPECT_EQ(set.SymmetricSet, 0);
  EXPECT_EQ(set.values[0].size(), 22u);
  EXPECT_EQ(set.frames[0].stripCount, 4);
  EXPECT_EQ(set.perLine.size(), 24u);
  // (BL, WL) becomes (-WL, BL) at every FS: the keel (0, M1W) goes to
  // (-M1W, 0), the side (M2B, 0) to (0, M2B), the top (0, 8) to (-8, 0).
  for (double x : {0.0, 20.0, 50.0, 85.0}) {
    SCOPED_TRACE(x);
    EXPECT_NEAR(At(b, 0, x), -At(before, 1, x), 1e-9);
    EXPECT_NEAR(At(b, 1, x), 0, 1e-9);
    EXPECT_NEAR(At(b, 5, x), 0, 1e-9);
    EXPECT_NEAR(At(b, 6, x), At(before, 5, x), 1e-9);
    EXPECT_NEAR(At(b, 10, x), -8, 1e-9);
    EXPECT_NEAR(At(b, 11, x), 0, 1e-9);
    EXPECT_NEAR(At(b, 15, x), 0, 1e-9);  // the port side: (-M2B, 0) turned
    EXPECT_NEAR(At(b, 16, x), -At(before, 5, x), 1e-9);
    EXPECT_NEAR(At(b, 4, x), 0.7, 1e-12);  // K lines keep their values
  }
  // Hand values at mid-length: keel -10 and half-breadth 10.
  EXPECT_NEAR(At(b, 0, 50), 10, 1e-9);
  EXPECT_NEAR(At(b, 6, 50), 10, 1e-9);
  // 30 degrees: the half-breadth point (10, 0) at FS 50 goes to (10 cos 30, 10 sin 30).
  DataSet again;
  again.BodyCount = 1;
  again.parts[0] = TwoStrips();
  ASSERT_TRUE(RollPart(again, 0, 30, "TWO"));
  EXPECT_NEAR(At(again.parts[0], 5, 50), 10 * std::sqrt(3.0) / 2, 1e-9);
  EXPECT_NEAR(At(again.parts[0], 6, 50), 5, 1e-9);
}

TEST_F(BodyRoll, ABTypeBodyIsConvertedAfterTheQuestion) {
  DataSet set;
  set.BodyCount = 2;
  set.bodyNames[0] = "/data/dir/hull.lft";
  set.parts[0] = Hull();
  set.parts[1] = Hull();
  set.SymmetricSet = 1;
  Records r;
  BodyDimensions d;
  d.roll = 90;
  d.datum = {10, 0, 0};  // not applied with a roll

  script.Message(MsgResult::Cancel, "X rotation will require converting HULL\ninto an A-type definition. Continue?");
  EXPECT_EQ(ChangeBodyDimensions(set, r, d), DimsResult::Unchanged);
  EXPECT_EQ(set.parts[0].kind, BodyKind::Bottom);
  EXPECT_EQ(set.SymmetricSet, 1);

  script.Message(MsgResult::Ok, "converting HULL");
  ASSERT_EQ(ChangeBodyDimensions(set, r, d), DimsResult::Rolled);
  const Body& b = set.parts[0];
  EXPECT_EQ(b.kind, BodyKind::Strips);
  ASSERT_EQ(b.lineCount(), 22);
  EXPECT_EQ(set.SymmetricSet, 0);
  // Keel (POS, BW) = (0, -10) at FS 50 goes to (10, 0); the waist point
  // (MB, WW) = (10, 1) to (-1, 10).
  EXPECT_NEAR(At(b, 0, 50), 10, 1e-9);
  EXPECT_NEAR(At(b, 1, 50), 0, 1e-9);
  EXPECT_NEAR(At(b, 5, 50), -1, 1e-9);
  EXPECT_NEAR(At(b, 6, 50), 10, 1e-9);
  // The second part and the FS values are untouched.
  EXPECT_EQ(set.parts[1].kind, BodyKind::Bottom);
  EXPECT_EQ(b.lines[1].segments.back().aftEnd.x, 100);
}

TEST_F(BodyRoll, ASeveralSegmentBLLineWithAStraightPieceIsRefused) {
  DataSet set;
  set.BodyCount = 1;
  set.parts[0] = TwoStrips();
  set.parts[0].lines[7] = Line({StraightSegment({0, 5}, {50, 6}), StraightSegment({50, 6}, {100, 5})});
  const Body before = set.parts[0];
  script.Message(MsgResult::Ok, "Multiple-segment BL moldlines with straight segments\ncannot be rotated about the X axis");
  script.Message(MsgResult::Ok, "Multiple-segment BL moldlines");
  EXPECT_FALSE(RollPart(set, 0, 45, "TWO"));
  EXPECT_EQ(set.parts[0].lineCount(), 12);
  EXPECT_NEAR(At(set.parts[0], 7, 50), 6, 1e-12);
  EXPECT_TRUE(set.parts[0].symmetric);
}

}  // namespace
}  // namespace vx
