#include "flap/flap_travel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "flap/flap.h"
#include "flap/tests/travel_fixtures.h"
#include "flap/travel_kinematics.h"
#include "formats/tests/test_files.h"
#include "platform/file_faults.h"
#include "platform/files.h"

namespace vx {

// Points compare exactly: every value here is written and read to four
// decimals that hold it whole.
static bool operator==(const Point2& a, const Point2& b) { return a.x == b.x && a.y == b.y; }

namespace {

using test::ReadAll;
using test::WriteAll;

TravelSegment Segment(double i0, double i1, Point2 le0, Point2 le1, Point2 pivot, double fraction) {
  TravelSegment s;
  s.StartIncidence = i0;
  s.EndIncidence = i1;
  s.StartLE = le0;
  s.EndLE = le1;
  s.Straight = i1 - i0 < 0.001 ? 1 : 0;
  s.Pivot = s.Straight ? Point2{} : pivot;
  s.TravelFraction = fraction;
  return s;
}

// Master: main leading edge (10, 2), chord 100; a straight segment of equal
// incidences, then a 30-degree turn. Slave: leading edge (20, 4), chord 50;
// a segment whose incidence falls (straight), then a turn. One roller:
// a straight step, then a 30-degree turn about a pivot 10.5 below its
// centre.
FlapTravel SampleTravel() {
  FlapTravel t;
  FlapTrack& m = t[0];
  m.WingName = "WINGNAME";
  m.FlapName = "FLAPNAME";
  m.TrackBL = 50;
  m.MainLE = {10, 2};
  m.MainChord = 100;
  m.ActuatorPivot = {60, -5};
  m.RodEnd = {85, -3};
  m.LipSetback = 1.5;
  m.Segments = {Segment(0, 0, {88, 1}, {90, 0}, {}, 0.25), Segment(0, 30, {90, 0}, {92, -4}, {90, -10}, 1)};
  FlapTrack& s = t[1];
  s.WingName = m.WingName;
  s.FlapName = m.FlapName;
  s.TrackBL = 150;
  s.MainLE = {20, 4};
  s.MainChord = 50;
  s.ActuatorPivot = {45, -1};
  s.RodEnd = {57, 0};
  s.LipSetback = 1;
  s.Segments = {Segment(1, 0.5, {56, 3}, {57, 2}, {}, 0.25), Segment(0.5, 30.5, {57, 2}, {58, 0}, {57, -4}, 1)};
  FlapRoller r;
  r.RollerBL = 100;
  r.WingChord = 80;
  r.WingLE = {15, 3};
  r.Radius = 0.25;
  r.Steps.resize(2);
  r.Steps[0].Straight = 1;
  r.Steps[0].Center = {75, -2};
  r.Steps[0].Move = {0, -0.5};
  r.Steps[1].Center = {75, -2.5};
  r.Steps[1].Pivot = {75, -13};
  r.Steps[1].ArcAngle = 30;
  m.Rollers = {r};
  m.DeriveRelative();
  s.DeriveRelative();
  return t;
}

// Relative values are (p - MainLE) / MainChord, offsets p - MainLE; the
// roller's last centre is (75, -13) + 10.5 (cos 60, sin 60) =
// (80.25, -3.9067), the centre turned clockwise by 30 degrees.
const char* const kSampleText =
    "Wing: WING1\n"
    "Flap: FLAPA\n"
    "Filed: 12/13/26\n"
    "\n"
    "\n"
    "Travel segments: 2\n"
    "\n"
    "INBOARD (MASTER) TRAVEL\n"
    "BL 50.0000\n"
    "  Main element l.e.: 10.0000,2.0000\n"
    "  Main element chord: 100.0000\n"
    "  Actuator pivot: 60.0000,-5.0000  [0.5000,-0.0700]  <50.0000,-7.0000>\n"
    "  Actuator rod end: 85.0000,-3.0000  [0.7500,-0.0500]  <75.0000,-5.0000>\n"
    "  Lip setback: 1.5000\n"
    "\n"
    "Segment 1\n"
    "\n"
    "  Starting incidence: 0.0000\n"
    "  Starting L.E.: 88.0000,1.0000  [0.7800,-0.0100]  <78.0000,-1.0000>\n"
    "  Ending incidence: 0.0000\n"
    "  Ending L.E.: 90.0000,0.0000  [0.8000,-0.0200]  <80.0000,-2.0000>\n"
    "  Pivot: Straight\n"
    "  Fraction of travel: 0.2500\n"
    "\n"
    "Segment 2\n"
    "\n"
    "  Starting incidence: 0.0000\n"
    "  Starting L.E.: 90.0000,0.0000  [0.8000,-0.0200]  <80.0000,-2.0000>\n"
    "  Ending incidence: 30.0000\n"
    "  Ending L.E.: 92.0000,-4.0000  [0.8200,-0.0600]  <82.0000,-6.0000>\n"
    "  Pivot: 90.0000,-10.0000  [0.8000,-0.1200]  <80.0000,-12.0000>\n"
    "  Fraction of travel: 1.0000\n"
    "\n"
    "OUTBOARD (SLAVE) TRAVEL\n"
    "BL 150.0000\n"
    "  Main element l.e.: 20.0000,4.0000\n"
    "  Main element chord: 50.0000\n"
    "  Actuator pivot: 45.0000,-1.0000  [0.5000,-0.1000]  <25.0000,-5.0000>\n"
    "  Actuator rod end: 57.0000,0.0000  [0.7400,-0.0800]  <37.0000,-4.0000>\n"
    "  Lip setback: 1.0000\n"
    "\n"
    "Segment 1\n"
    "\n"
    "  Starting incidence: 1.0000\n"
    "  Starting L.E.: 56.0000,3.0000  [0.7200,-0.0200]  <36.0000,-1.0000>\n"
    "  Ending incidence: 0.5000\n"
    "  Ending L.E.: 57.0000,2.0000  [0.7400,-0.0400]  <37.0000,-2.0000>\n"
    "  Pivot: Straight\n"
    "  Fraction of travel: 0.2500\n"
    "\n"
    "Segment 2\n"
    "\n"
    "  Starting incidence: 0.5000\n"
    "  Starting L.E.: 57.0000,2.0000  [0.7400,-0.0400]  <37.0000,-2.0000>\n"
    "  Ending incidence: 30.5000\n"
    "  Ending L.E.: 58.0000,0.0000  [0.7600,-0.0800]  <38.0000,-4.0000>\n"
    "  Pivot: 57.0000,-4.0000  [0.7400,-0.1600]  <37.0000,-8.0000>\n"
    "  Fraction of travel: 1.0000\n"
    "\n"
    "\n"
    "Rollers: 1\n"
    "\n"
    "ROLLER 1\n"
    "BL: 100.0000\n"
    "  Wing chord: 80.0000\n"
    "  Wing leading edge: 15.0000,3.0000\n"
    "  Nested center: 75.0000,-2.0000  [0.7500,-0.0625]  <60.0000,-5.0000>\n"
    "  Roller radius: 0.2500\n"
    "\n"
    "  Roller center at beginning of segment 1: 75.0000,-2.0000  {0.0000,0.0000}\n"
    "    Straight: X = 0.0000, Y = -0.5000\n"
    "\n"
    "  Roller center at beginning of segment 2: 75.0000,-2.5000  {0.0000,-0.5000}\n"
    "    Pivot: 75.0000,-13.0000  [0.7500,-0.2000]  <60.0000,-16.0000> {0.0000,-11.0000}\n"
    "    Arc: Angle = 30.0000, Start = 90.0000, End = 60.0000, Radius = 10.5000\n"
    "\n"
    "  Roller center at end of last segment: 80.2500,-3.9067  {5.2500,-1.9067}\n"
    "\n"
    "\n"
    "\n";

class FlapTravelTest : public test::FileTest {
 protected:
  int Read(const std::string& path, FlapTravel& travel) {
    fs::File f = fs::Open(path, "r");
    EXPECT_TRUE(f);
    return f ? ReadFT(f.get(), path, travel, state) : -1;
  }
  FlapState state;
  const FtHeader header{"/wings/WING1.WI", "flaps/flapa.fg", 4, {12, 13, 26}};
};

TEST_F(FlapTravelTest, WritesTheWholeFileAndKeepsTheOldOneAsBak) {
  const std::string path = dir / "TRAVEL.FT";
  WriteAll(path, "old travel\n");
  ASSERT_TRUE(SaveFT(path, SampleTravel(), header));
  EXPECT_EQ(ReadAll(path), kSampleText);
  EXPECT_EQ(ReadAll(dir / "TRAVEL.BAK"), "old travel\n");
  EXPECT_EQ(header.flapPath, "flaps/flapa.fg");

  script.Message(MsgResult::Ok, "Unable to open " + dir / "none/X.FT");
  EXPECT_FALSE(SaveFT(dir / "none/X.FT", SampleTravel(), header));
}

// The .BAK copy is the only version of the file kept: when it cannot be
// made the file is replaced only once the user goes on.
TEST_F(FlapTravelTest, AFailedBackupKeepsTheOldFileUnlessTheUserGoesOn) {
  const std::string path = dir / "TRAVEL.FT";
  for (const MsgResult answer : {MsgResult::Cancel, MsgResult::Ok}) {
    WriteAll(path, "old travel\n");
    script.Message(answer, path + ": the previous version could not be kept as " +
                               dir / "TRAVEL.BAK" + "\nReplace it anyway?");
    fs::faults::FailRename(1);  // the copy's rename into its place
    EXPECT_EQ(SaveFT(path, SampleTravel(), header), answer == MsgResult::Ok);
    fs::faults::Disarm();
    EXPECT_TRUE(script.Empty()) << script.Pending();
    EXPECT_EQ(ReadAll(path), answer == MsgResult::Ok ? kSampleText : "old travel\n");
    EXPECT_FALSE(fs::Exists(dir / "TRAVEL.BAK"));
  }
}

TEST_F(FlapTravelTest, ReadsBackWhatWasWritten) {
  state.Breaks.resize(2);
  state.Breaks[0].UpperLip = {80, 5};
  state.Breaks[0].LowerLip = {82, -3};
  state.Breaks[1].UpperLip = {55, 4.5};
  const std::string path = dir / "TRAVEL.FT";
  const FlapTravel written = SampleTravel();
  ASSERT_TRUE(SaveFT(path, written, {"WINGNAME.WI", "dir/flapname.fg", 4, {}}));
  FlapTravel read;
  ASSERT_EQ(Read(path, read), 2);
  for (size_t t = 0; t < 2; ++t) {
    const FlapTrack& a = written[t];
    const FlapTrack& b = read[t];
    EXPECT_EQ(b.WingName, "WINGNAME");
    EXPECT_EQ(b.FlapName, "FLAPNAME");
    EXPECT_EQ(b.TrackBL, a.TrackBL);
    EXPECT_EQ(b.MainChord, a.MainChord);
    EXPECT_EQ(b.MainLE, a.MainLE);
    EXPECT_EQ(b.ActuatorPivot, a.ActuatorPivot);
    EXPECT_EQ(b.RodEnd, a.RodEnd);
    EXPECT_EQ(b.LipSetback, a.LipSetback);
    EXPECT_EQ(state.LipSetbacks[t], a.LipSetback);
    EXPECT_EQ(b.UpperLip, state.Breaks[t].UpperLip);
    EXPECT_EQ(b.LowerLip, state.Breaks[t].LowerLip);
    EXPECT_NEAR(b.RodEndRel.x, a.RodEndRel.x, 1e-12);
    ASSERT_EQ(b.SegmentCount(), 2);
    for (size_t k = 0; k < 2; ++k) {
      const TravelSegment& x = a.Segments[k];
      const TravelSegment& y = b.Segments[k];
      EXPECT_EQ(y.Straight, x.Straight) << t << k;
      EXPECT_EQ(y.StartIncidence, x.StartIncidence);
      EXPECT_EQ(y.EndIncidence, x.EndIncidence);
      EXPECT_EQ(y.StartLE, x.StartLE);
      EXPECT_EQ(y.EndLE, x.EndLE);
      EXPECT_EQ(y.Pivot, x.Pivot);
      EXPECT_EQ(y.TravelFraction, x.TravelFraction);
      EXPECT_NEAR(y.EndLERel.y, x.EndLERel.y, 1e-12);
    }
  }
  // The falling incidence of the slave's first segment reads straight.
  EXPECT_EQ(read[1].Segments[0].Straight, 1);
  ASSERT_EQ(read[0].RollerCount(), 1);
  EXPECT_EQ(read[1].RollerCount(), 0);
  const FlapRoller& r = read[0].Rollers[0];
  EXPECT_EQ(r.RollerBL, 100);
  EXPECT_EQ(r.WingChord, 80);
  EXPECT_EQ(r.WingLE, (Point2{15, 3}));
  EXPECT_EQ(r.Radius, 0.25);
  ASSERT_EQ(r.StepCount(), 2);
  EXPECT_EQ(r.Steps[0].Straight, 1);
  EXPECT_EQ(r.Steps[0].Move, (Point2{0, -0.5}));
  EXPECT_EQ(r.Steps[1].Straight, 0);
  EXPECT_EQ(r.Steps[1].Center, (Point2{75, -2.5}));
  EXPECT_EQ(r.Steps[1].Pivot, (Point2{75, -13}));
  EXPECT_EQ(r.Steps[1].ArcAngle, 30);
}

// A travel read from its file, with the nested flap it was filed with
// given again, writes the same file; its pivot is the turn's centre to the
// decimals written. A nested flap moved by 0.01 derives the track again:
// the pivot is then the centre of the turn that carries the moved leading
// edge onto the filed end, solved here from the turn itself.
TEST_F(FlapTravelTest, AFileOpenedAndSavedUnchangedIsTheSame) {
  const double turn = 11.8;
  const Point2 centre{138.776812345, -9.369912345}, nested{131.435712345, -6.430287654};
  FlapTravel t;
  for (FlapTrack& k : t) {
    k.MainLE = {85.123456789, -6.0000321};
    k.MainChord = 60.0123456;
    k.ActuatorPivot = k.MainLE;
    k.RodEnd = nested;
    const Point2 end = test::Clockwise(nested, centre, turn);
    k.Segments = {test::Seg(-1.817012345, -1.817012345 + turn, nested, end),
                  test::Seg(-1.817012345 + turn, 30, end, {end.x + 0.6067891, end.y + 0.2892345})};
    ASSERT_TRUE(UpdateTrack(k));
    ASSERT_NEAR(k.Segments[0].Pivot.x, centre.x, 1e-7);
    ASSERT_NEAR(k.Segments[0].Pivot.y, centre.y, 1e-7);
  }
  t[0].Rollers.resize(1);
  FlapRoller& r = t[0].Rollers[0];
  r = FlapRoller{20.0, 52.4981234, {91.8812345, -5.0001234}, 0.25, {}};
  r.Steps.resize(2);
  r.Steps[0] = RollerStep{0, {133.0000123, -5.5000432}, {138.1756234, -7.2254321}, turn, {}};
  r.Steps[1] = RollerStep{0, {133.4630123, -4.4767432}, {134.0566432, -5.4629123}, 20.0, {}};
  const std::string path = dir / "TRAVEL.FT";
  ASSERT_TRUE(SaveFT(path, t, header));
  const std::string filed = ReadAll(path);

  for (const double moved : {0.0, 0.01}) {
    SCOPED_TRACE(moved);
    FlapTravel read;
    ASSERT_EQ(Read(path, read), 2);
    const Point2 le{nested.x + moved, nested.y};
    for (size_t k = 0; k < 2; ++k) {
      // The main element comes from the wing, as the open command takes it.
      read[k].MainLE = t[k].MainLE;
      read[k].MainChord = t[k].MainChord;
      read[k].DeriveRelative();
      SetNestedFlap(read[k], le, t[k].Segments[0].StartIncidence, 4);
    }
    const Point2 pivot = read[0].Segments[0].Pivot;
    if (moved == 0.0) {
      EXPECT_EQ(FtText(read, header), filed);
      EXPECT_NEAR(pivot.x, centre.x, 5e-5);
      EXPECT_NEAR(pivot.y, centre.y, 5e-5);
    } else {
      // c + R (le - c) = e, R the clockwise turn from the nested incidence
      // to the filed end's: (I - R) c = e - R le.
      const TravelSegment& g = read[0].Segments[0];
      const double a = (g.EndIncidence - g.StartIncidence) * 3.14159265358979323846 / 180;
      const double cs = std::cos(a), sn = std::sin(a);
      const Point2 e = g.EndLE;
      const double bx = e.x - (cs * le.x + sn * le.y), by = e.y - (-sn * le.x + cs * le.y);
      const double m00 = 1 - cs, m01 = -sn, m10 = sn, m11 = 1 - cs, det = m00 * m11 - m01 * m10;
      EXPECT_NEAR(pivot.x, (bx * m11 - m01 * by) / det, 1e-7);
      EXPECT_NEAR(pivot.y, (m00 * by - m10 * bx) / det, 1e-7);
      EXPECT_NE(FtText(read, header), filed);
    }
  }
}

// The bracketed, angled and braced values are never read; a file cut
// before its rollers, or with none, reads whole; one cut inside its rollers
// does not, nor does a travel of no segments,
// a missing value, a count the file could not hold, a segment that does not
// move the flap and a last segment at no fraction of the stroke do not. A
// turn about the leading edge and a fraction of 0 before the last stand.
TEST_F(FlapTravelTest, ReadsByPosition) {
  const std::string path = dir / "T.FT";
  std::string text = kSampleText;
  auto replace = [&](const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
  };
  replace("[0.5000,-0.0700]  <50.0000,-7.0000>", "[9.0,9.0]  <9.0,9.0>");
  replace("{0.0000,-11.0000}", "{9.0,9.0}");
  WriteAll(path, text);
  FlapTravel travel;
  ASSERT_EQ(Read(path, travel), 2);
  EXPECT_EQ(travel[0].ActuatorPivot, (Point2{60, -5}));
  EXPECT_NEAR(travel[0].ActuatorPivotRel.y, -0.07, 1e-12);
  EXPECT_EQ(travel[0].Rollers.size(), 1u);

  const std::string full = kSampleText;
  // The sample with its n-th `from` (0 the first) made `to`.
  auto with = [&](const std::string& from, const std::string& to, int n = 0) {
    std::string t = full;
    size_t at = t.find(from);
    while (n-- > 0 && at != std::string::npos) at = t.find(from, at + 1);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? t : t.replace(at, from.size(), to);
  };
  const std::string file = path + ": ";
  struct Case {
    std::string text;
    int result;
    size_t rollers;
    std::string message;
  };
  const Case cases[] = {
      {full.substr(0, full.find("Rollers:")), 2, 0, ""},
      {full.substr(0, full.find("Rollers:")) + "Rollers: 0\n", 2, 0, ""},
      {"Wing: W\nFlap: F\nFiled: 1/1/26\n\n\nTravel segments: 0\n", 0, 0,
       path + " is defective: Travel segments (0) must be at least 1"},
      // A file cut short names the field it ends before.
      {full.substr(0, full.find("  Fraction of travel: 1.0000")), 0, 0,
       path + " is defective: the file ends before Fraction of travel of segment"},
      {"Wing: W\nFlap: F\nFiled: 1/1/26\n\n\nTravel segments: 2\n\nINBOARD (MASTER) TRAVEL\n", 0, 0,
       path + " is defective: the file ends before BL of the inboard track"},
      {"Wing: W\nFlap: F\nFiled: 1/1/26\n\n\nTravel segments: 5000\n", 0, 0, "too many travel segments"},
      {"Wing: W\nFlap: F\nFiled: 1/1/26\n\n\nTravel segments: 99999999999999999999\n", 0, 0,
       "Travel segments (99999999999999999999) is outside -2147483648 to 2147483647"},
      {with("Main element chord: 50.0000", "Main element chord: abc"), 0, 0,
       fs::UpperName(path) + " is defective: Main element chord of the outboard track (abc) is not a number"},
      {with("Arc: Angle = 30.0000", "Arc: Angle = abc"), 0, 1,
       fs::UpperName(path) + " is defective: Arc of roller 1 (abc) is not a number"},
      {full.substr(0, full.find("Rollers:")) + "Rollers: 900\n", 2, 0, "too many roller steps"},
      {full.substr(0, full.find("  Roller radius")), 0, 1,
       path + " is defective: the file ends before Roller radius of roller 1"},
      {full.substr(0, full.find("Rollers:")) + "Rollers: -1\n", 0, 0, path + " is defective: Rollers (-1) must not be below 0"},
      {with("Ending L.E.: 90.0000,0.0000", "Ending L.E.: 88.0000,1.0000"), 0, 0,
       file + "segment 1 of the inboard track moves the flap by 0 (L.E. 88,1 at incidence 0 at both ends): "
              "a segment must move or turn the flap"},
      {with("Ending L.E.: 92.0000,-4.0000", "Ending L.E.: 90.0000,0.0000"), 2, 1, ""},
      {with("Fraction of travel: 1.0000", "Fraction of travel: 0.0000", 1), 0, 0,
       file + "fraction of travel 0 of segment 2, the last of the outboard track: it must be 1"},
      {with("Fraction of travel: 0.2500", "Fraction of travel: 0.0000"), 2, 1, ""},
      // A word that is no number stands where it is, not the next number.
      {with("Pivot: 90.0000,-10.0000", "Pivot: nan,-10.0000"), 0, 0,
       "(nan) is not a number"},
      {with("Main element chord: 50.0000", "Main element chord: 1e999"), 0, 0,
       path + " is defective: Main element chord of the outboard track (1e999) is outside -1e+09 to 1e+09"},
      // A field of one value holds one number: a decimal comma or a second
      // number against the first is none. A leading '+' is taken.
      {with("Main element chord: 50.0000", "Main element chord: 50,0000"), 0, 0,
       path + " is defective: Main element chord of the outboard track (50,0000) is not a number"},
      {with("Lip setback: ", "Lip setback: 0.0000-1 "), 0, 0, "Lip setback of the inboard track (0.0000-1"},
      {with("Main element chord: 50.0000", "Main element chord: +50.0000"), 2, 1, ""},
      {with("Roller radius: 0.2500", "Roller radius: -inf"), 0, 1,
       path + " is defective: Roller radius of roller 1 (-inf) is not a number"},
  };
  for (const Case& c : cases) {
    WriteAll(path, c.text);
    if (!c.message.empty()) script.Message(MsgResult::Ok, c.message);
    FlapTravel t = SampleTravel();
    EXPECT_EQ(Read(path, t), c.result) << c.text;
    if (c.result == 2) {
      EXPECT_EQ(t[0].Rollers.size(), c.rollers) << c.text;
    }
    EXPECT_TRUE(script.Empty()) << c.text;
  }
}

}  // namespace
}  // namespace vx
