// The flap's break and file routines without a window: section file names
// and contents, the overwrite question for names shared by two flaps,
// adding, removing and copying breaks on a two-break wing of NACA 2412
// sections (chords 20 and 12 at BL 10 and 60), the flap's own wing record,
// and the unit section of a saved morph.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "flap/flap_breaks.h"
#include "flap/tests/flap_wings.h"
#include "formats/sd_file.h"
#include "formats/tests/naca.h"
#include "formats/tests/test_files.h"
#include "geometry/airfoil.h"
#include "platform/files.h"

namespace vx {
namespace {

const std::string kDemoDir = std::string(VX_SOURCE_DIR) + "/fixtures/pod_demo/";

// The questions and messages of one routine, answered from a list.
struct Prompts {
  std::vector<std::string> shown;
  std::vector<bool> answers;  // the OK/Cancel answers, in order (OK when run out)
  FlapPrompts get() {
    return {[this](const std::string& t) {
              shown.push_back(t);
              if (answers.empty()) return true;
              const bool a = answers.front();
              answers.erase(answers.begin());
              return a;
            },
            [this](const std::string& t) { shown.push_back(t); }};
  }
};

// The largest y[i] - y[n-1-i] of a section.
double ThicknessOf(const std::vector<Point2>& p) {
  double t = -1e300;
  for (size_t i = 0; i < p.size(); ++i) t = std::max(t, p[i].y - p[p.size() - 1 - i].y);
  return t;
}

std::string Row(const char* format, double a, double b = 0.0) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, a, b);
  return buffer;
}

class FlapBreaks : public test::FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    dirs.current = {dir.path(), dir.path(), dir.path(), dir.path()};
    dirs.permanent = dirs.current;
    dirs.permanent.sd = kDemoDir;
  }
  // A flap of `breaks` breaks whose current break 0 has the NACA 0012
  // section of chord c with its leading edge at (100, 5) both as its wing
  // section and as its flap section.
  void UnitFlap(FlapState& s, const std::string& name, double c, int breaks = 2) {
    AllocFlapBuffers(s);
    s.FlapName = name;
    s.BreakCount = breaks;
    s.Breaks.assign(static_cast<size_t>(breaks), FlapBreak{});
    s.FlapWing.breaks.assign(static_cast<size_t>(breaks), WingBreak{});
    s.CurBreak = 0;
    FlapBreak& b = s.Breaks[0];
    b.WingChord = c;
    b.HingeXC = 0.75;
    b.HingeYC = 0.0125;
    unit = test::Naca4("0012", 30);
    for (size_t i = 0; i < unit.size(); ++i) s.BreakSection[i] = {100.0 + c * unit[i].x, 5.0 + c * unit[i].y};
    s.FlapSection = s.BreakSection;
    b.UpperLip = {100.0 + 0.7 * c, 0.0};
    b.LowerLip = {100.0 + 0.65 * c, 0.0};
  }
  // The file the break's section must be: the unit points, their thickness
  // ratio, the four flap keys.
  std::string ExpectedSd() const {
    std::string t = "@crd\n1.000000\n@tcrat\n" + Row("%f", ThicknessOf(unit)) + "\n@coords\n";
    for (const Point2& p : unit) t += Row("%10.6f%10.6f", p.x, p.y) + "\n";
    t += "@hlx\n0.250000\n@hly\n0.012500\n@ulx\n0.700000\n@llx\n0.650000\n@end\n";
    return t;
  }
  DirSettings dirs;
  std::vector<Point2> unit;
};

TEST_F(FlapBreaks, SectionFilesAreNamedFromSevenLettersOfTheFlapAndTheBreakDigit) {
  struct Case {
    const char* flap;
    int index;
    const char* name;
  };
  const Case cases[] = {{"FLAPA.FG", 0, "FLAPA__1"},        {"FLAPA.FG", 1, "FLAPA__2"},
                        {"FLAPA.FG", 8, "FLAPA__9"},        {"FLAPA.FG", 9, "FLAPA__0"},
                        {"", 0, "_______1"},                {"/data/wings/FLAPWING.FG", 2, "FLAPWIN3"},
                        {"FLAPWINX", 2, "FLAPWIN3"}};
  for (const Case& c : cases) EXPECT_EQ(FlapSectionName(c.flap, c.index), c.name) << c.flap << " " << c.index;
  EXPECT_EQ(FlapSectionPath("FLAPA__1", dirs), dir / "FLAPA__1.sd");
}

// The section is written at unit chord and its thickness key is the ratio
// of the points written: the same file for the wing at twice the chord.
TEST_F(FlapBreaks, SectionFileHoldsTheUnitSectionItsThicknessRatioAndTheFlapKeys) {
  for (double c : {60.0, 120.0}) {
    SCOPED_TRACE(c);
    fs::Remove(dir / "FLAPA__1.sd");
    FlapState s;
    UnitFlap(s, "FLAPA.FG", c);
    Prompts p;
    ASSERT_EQ(SaveFlapSD(s, dirs, p.get()), 1);
    EXPECT_TRUE(p.shown.empty());
    EXPECT_EQ(s.Breaks[0].SdName, "FLAPA__1");
    EXPECT_EQ(s.FlapWing.breaks[0].sectionFile, "FLAPA__1");
    EXPECT_EQ(test::ReadAll(dir / "FLAPA__1.sd"), ExpectedSd());
    // The NACA thickness law is 12 % at its thickest.
    EXPECT_NEAR(ThicknessOf(unit), 0.12, 2e-4);
    // The lips read back as the travel and the slotted flap read them.
    std::string name = dir / "FLAPA__1.sd";
    std::vector<Point2> pts;
    int count = 100;
    Point2 hinge, upper, lower;
    double chord = 0, tc = 0;
    ASSERT_EQ(ReadSdKeyed(name, &chord, &tc, &pts, &count, &hinge, &upper, &lower), 1);
    EXPECT_EQ(count, 59);
    EXPECT_DOUBLE_EQ(upper.x, 0.7);
    EXPECT_DOUBLE_EQ(lower.x, 0.65);
    EXPECT_DOUBLE_EQ(hinge.x, 0.25);
  }
}

TEST_F(FlapBreaks, DeleteBreakRefusesEndBreaksAndKeepsTheCurrentBreakInRange) {
  FlapState s;
  UnitFlap(s, "F", 60.0, 4);
  for (int i = 0; i < 4; ++i) s.Breaks[static_cast<size_t>(i)].BL = 10.0 * i;
  Prompts p;
  for (int end : {0, 1}) EXPECT_EQ(DeleteBreak(s, end, p.get()), 0);
  EXPECT_EQ(p.shown, std::vector<std::string>(2, "End breaks must be edited, not deleted"));
  EXPECT_EQ(s.BreakCount, 4);
  // The current break is the last one: the one before takes its place.
  s.CurBreak = 3;
  EXPECT_EQ(DeleteBreak(s, 3, p.get()), 1);
  EXPECT_EQ(s.BreakCount, 3);
  EXPECT_EQ(s.CurBreak, 2);
  EXPECT_EQ(s.Breaks.size(), 3u);
  EXPECT_EQ(s.FlapWing.breaks.size(), 3u);
  // A break in the middle: those after it move down.
  s.CurBreak = 2;
  EXPECT_EQ(DeleteBreak(s, 2, p.get()), 1);
  EXPECT_EQ(s.BreakCount, 2);
  EXPECT_EQ(s.CurBreak, 1);
  EXPECT_DOUBLE_EQ(s.Breaks[1].BL, 10.0);
}

class FlapBreaksOnWing : public FlapBreaks {
 protected:
  void SetUp() override {
    FlapBreaks::SetUp();
    ASSERT_EQ(test::WriteAndRead({{100.0, 10.0, 5.0, 20.0, 0.0, 0.0, "NACA2412"},
                                  {100.0, 60.0, 5.0, 12.0, 0.0, 0.0, "NACA2412"}},
                                 dir / "W.WI", dirs, wing),
              2);
  }
  // Two accepted end breaks of the given type at BL 10 and 60.
  void EndBreaks(FlapState& s, int type) {
    AllocFlapBuffers(s);
    s.Breaks.assign(2, FlapBreak{});
    s.BreakCount = 2;
    s.FlapName = "FLAPA";
    const double chords[2] = {20.0, 12.0};
    for (int k : {0, 1}) {
      FlapBreak& b = s.Breaks[static_cast<size_t>(k)];
      b.Accepted = 1;
      b.FlapType = type;
      b.BL = k == 0 ? 10.0 : 60.0;
      b.WingChord = chords[k];
      b.Hinge = {100.0 + 0.5 * chords[k] - 1.0 * k, 4.0 + 0.5 * k};
      b.Bulge = k == 0 ? 0.3 : 0.7;
      b.UpperLip = {100.0 + 0.4 * chords[k], 0.0};
      b.LowerLip = {100.0 + 0.45 * chords[k], 0.0};
      b.SdName = k == 0 ? "FLAPA__1" : "FLAPA__2";
    }
  }
  Wing wing;
};

// FLAPWING and FLAPWINX both name their first section FLAPWIN1: accepting
// the second's break asks before it replaces the first one's section, and
// Cancel leaves the break unaccepted.
TEST_F(FlapBreaksOnWing, ASectionOfAnotherFlapIsReplacedOnlyAfterTheQuestion) {
  FlapState first;
  UnitFlap(first, "FLAPWING.FG", 60.0);
  first.Breaks[0].BL = 10.0;
  Prompts p1;
  ASSERT_EQ(AcceptBreak(first, wing, dirs, p1.get()), 1);
  EXPECT_TRUE(p1.shown.empty());
  const std::string before = test::ReadAll(dir / "FLAPWIN1.sd");

  FlapState second;
  UnitFlap(second, "FLAPWINX.FG", 120.0);
  second.Breaks[0].BL = 10.0;
  second.FlapSection[3].y += 1.0;
  Prompts cancel;
  cancel.answers = {false};
  EXPECT_EQ(AcceptBreak(second, wing, dirs, cancel.get()), -1);
  EXPECT_EQ(cancel.shown, std::vector<std::string>{dir / "FLAPWIN1.sd" + " exists. Overwrite?"});
  EXPECT_EQ(second.Breaks[0].Accepted, 0);
  EXPECT_TRUE(second.Breaks[0].SdName.empty());
  EXPECT_EQ(test::ReadAll(dir / "FLAPWIN1.sd"), before);

  Prompts ok;
  EXPECT_EQ(AcceptBreak(second, wing, dirs, ok.get()), 1);
  EXPECT_EQ(ok.shown.size(), 1u);
  EXPECT_EQ(second.Breaks[0].Accepted, 1);
  EXPECT_NE(test::ReadAll(dir / "FLAPWIN1.sd"), before);
  // Its own section is replaced without a question from now on.
  Prompts again;
  EXPECT_EQ(AcceptBreak(second, wing, dirs, again.get()), 1);
  EXPECT_TRUE(again.shown.empty());
}

// A section that cannot be written is said; the break stays accepted.
TEST_F(FlapBreaksOnWing, ASectionThatCannotBeWrittenIsSaidAndTheBreakStaysAccepted) {
  FlapState s;
  UnitFlap(s, "FLAPA.FG", 60.0);
  s.Breaks[0].BL = 10.0;
  dirs.current.sd = dir / "missing/";
  Prompts p;
  EXPECT_EQ(AcceptBreak(s, wing, dirs, p.get()), 0);
  EXPECT_EQ(p.shown, std::vector<std::string>{"Failed to save section as " + dir / "missing/FLAPA__1.sd"});
  EXPECT_EQ(s.Breaks[0].Accepted, 1);
}

TEST_F(FlapBreaksOnWing, AnAddedBreakTakesHingeAndBulgeOnTheLinesBetweenTheEndBreaks) {
  for (int type : {FlapTypeTrack, FlapCenterlineHinge}) {
    SCOPED_TRACE(type);
    FlapState s;
    EndBreaks(s, type);
    Prompts p;
    // BL 45 lies 0.7 of the way out; the nearest break is the outboard one.
    ASSERT_EQ(InsertBreak(s, 45.0, wing, dirs, p.get()), 1);
    EXPECT_TRUE(p.shown.empty());
    EXPECT_EQ(s.BreakCount, 3);
    EXPECT_EQ(s.CurBreak, 2);
    const FlapBreak& b = s.Breaks[2];
    const FlapBreak& in = s.Breaks[0];
    const FlapBreak& out = s.Breaks[1];
    EXPECT_EQ(b.Accepted, 0);
    EXPECT_DOUBLE_EQ(b.BL, 45.0);
    EXPECT_NEAR(b.Hinge.x, in.Hinge.x + 0.7 * (out.Hinge.x - in.Hinge.x), 1e-12);
    EXPECT_NEAR(b.Hinge.y, in.Hinge.y + 0.7 * (out.Hinge.y - in.Hinge.y), 1e-12);
    EXPECT_NEAR(b.Bulge, 0.3 + 0.7 * 0.4, 1e-12);
    // The chord there: 20 + 0.7 (12 - 20); the trailing edge aft of the
    // quarter-chord axis at FS 100.
    const double chord = 20.0 - 0.7 * 8.0;
    EXPECT_NEAR(b.WingChord, chord, 1e-9);
    EXPECT_NEAR(b.HingeXC, 1.0 - (s.TePoint.x - b.Hinge.x) / chord, 1e-12);
    EXPECT_NEAR(s.TePoint.x, 100.0 + 0.75 * chord, 1e-6);
    EXPECT_TRUE(b.SdName.empty());
    if (type == FlapTypeTrack) {
      EXPECT_EQ(b.GhostSd, "FLAPA__2");
      EXPECT_NEAR(b.UpperLip.x, in.UpperLip.x + 0.7 * (out.UpperLip.x - in.UpperLip.x), 1e-12);
      // On the wing's surfaces: above and below the chord line there.
      EXPECT_GT(b.UpperLip.y, s.TePoint.y);
      EXPECT_LT(b.LowerLip.y, b.UpperLip.y);
    } else {
      EXPECT_TRUE(b.GhostSd.empty());
    }
  }
}

TEST_F(FlapBreaksOnWing, BreaksAreAddedOnlyBetweenAcceptedEndBreaksAndAtMostTen) {
  FlapState s;
  EndBreaks(s, FlapCenterlineHinge);
  struct Case {
    double station;
    const char* message;
  };
  for (const Case& c : {Case{10.0, "Break station out of range"}, Case{61.0, "Break station out of range"},
                        Case{5.0, "Break station out of range"}}) {
    Prompts p;
    EXPECT_EQ(InsertBreak(s, c.station, wing, dirs, p.get()), 0);
    EXPECT_EQ(p.shown, std::vector<std::string>{c.message});
  }
  s.Breaks[1].Accepted = 0;
  Prompts ends;
  EXPECT_EQ(InsertBreak(s, 30.0, wing, dirs, ends.get()), 0);
  EXPECT_EQ(ends.shown, std::vector<std::string>{"Define end breaks first"});
  s.Breaks[1].Accepted = 1;
  // Eight breaks between the ends make ten; an eleventh would share break
  // 1's section file.
  for (int i = 0; i < 8; ++i) {
    Prompts p;
    ASSERT_EQ(InsertBreak(s, 15.0 + 5.0 * i, wing, dirs, p.get()), 1) << i;
  }
  EXPECT_EQ(s.BreakCount, MaxFlapBreaks);
  Prompts full;
  EXPECT_EQ(InsertBreak(s, 57.0, wing, dirs, full.get()), 0);
  EXPECT_EQ(full.shown, std::vector<std::string>{"A flap holds at most 10 breaks"});
  EXPECT_EQ(s.BreakCount, MaxFlapBreaks);
}

TEST_F(FlapBreaksOnWing, AnEndBreakCopiedToTheOtherEndKeepsItsHingeFractions) {
  FlapState s;
  EndBreaks(s, FlapCenterlineHinge);
  s.Breaks[1].Accepted = 0;
  s.Breaks[0].HingeXC = 0.7;
  s.Breaks[0].HingeHeightRatio = 0.5;
  s.CurBreak = 0;
  CopyBreakTo(s, 1, 0, wing, dirs, PlatformFlapPrompts());
  EXPECT_EQ(s.CurBreak, 1);
  const FlapBreak& b = s.Breaks[1];
  EXPECT_EQ(b.Accepted, 1);
  EXPECT_NEAR(b.WingChord, 12.0, 1e-9);
  // The leading edge at FS 100 - 0.25 c: the hinge 0.7 c aft of it.
  EXPECT_NEAR(b.Hinge.x, 100.0 - 3.0 + 0.7 * 12.0, 1e-6);
  // Half way between the surfaces of the 2412 section there: on its mean
  // line, 0.02 / 0.36 (1 - 0.8 + 0.56 - 0.49) = 0.015 of the chord above
  // the chord line at WL 5.
  EXPECT_NEAR(b.Hinge.y, 5.0 + 0.015 * 12.0, 12.0 * 1e-3);
  EXPECT_DOUBLE_EQ(b.HingeXC, 0.7);
}

TEST_F(FlapBreaks, TheFlapWingTakesTheThicknessRatioAndListsTheEndsOutside) {
  FlapState s;
  UnitFlap(s, "FLAPA.FG", 120.0, 3);
  for (int i = 0; i < 3; ++i) s.Breaks[static_cast<size_t>(i)].SdName = FlapSectionName("FLAPA", i);
  s.Breaks[0].WingChord = 120.0;
  WingBreak rib;
  rib.chord = 120.0;
  rib.incidence = 2.0;
  rib.axis = {100.0, 10.0, 5.0};
  for (int i = 0; i < 3; ++i) {
    rib.axis.y = 10.0 * (i + 1);
    s.Breaks[static_cast<size_t>(i)].WingChord = 120.0;
    SetFlapWingRecord(s, i, rib, 0);
  }
  // A 12 % section on a 120-inch chord: 0.12 within the sampling, never
  // 14.4 inches.
  EXPECT_NEAR(s.FlapWing.breaks[0].tc, 0.12, 2e-4);
  EXPECT_EQ(s.FlapWing.breaks[2].sectionFile, "FLAPA__3");
  EXPECT_DOUBLE_EQ(s.FlapWing.breaks[1].incidence, 2.0);
  const Wing own = FlapWingInFileOrder(s);
  ASSERT_EQ(own.breakCount(), 3);
  EXPECT_DOUBLE_EQ(own.breaks[0].axis.y, 10.0);
  EXPECT_DOUBLE_EQ(own.breaks[1].axis.y, 30.0);
  EXPECT_DOUBLE_EQ(own.breaks[2].axis.y, 20.0);

  const std::vector<std::string> files = FlapFiles(s, dirs);
  const std::vector<std::string> expected = {dir / "FLAPA.FG", dir / "FLAPA.WI", dir / "FLAPA.FT",
                                             dir / "FLAPA__1.SD", dir / "FLAPA__2.SD", dir / "FLAPA__3.SD"};
  EXPECT_EQ(files, expected);
}

TEST_F(FlapBreaks, AClearedFlapSectionIsNoBuiltFlap) {
  FlapState s;
  UnitFlap(s, "F", 60.0);
  EXPECT_TRUE(FlapSectionBuilt(s));
  std::fill(s.FlapSection.begin(), s.FlapSection.end(), Point2{});
  EXPECT_FALSE(FlapSectionBuilt(s));
}

// The leading edge of a section is its foremost point, where x stops
// decreasing; the saved morph is the unit section with that point at the
// origin.
TEST_F(FlapBreaks, TheMorphIsSavedAtUnitChordFromItsForemostPoint) {
  for (const char* digits : {"0012", "4415"}) {
    SCOPED_TRACE(digits);
    const std::vector<Point2> naca = test::Naca4(digits, 30);
    Point2 le;
    ASSERT_EQ(LEPt(naca, le), 1);
    const double foremost = std::min_element(naca.begin(), naca.end(), [](auto& a, auto& b) { return a.x < b.x; })->x;
    EXPECT_LE(le.x, foremost + 1e-12);
    EXPECT_GT(le.x, foremost - 0.002);
    const std::vector<Point2> unitSection = MorphUnitSection(naca);
    ASSERT_EQ(unitSection.size(), 59u);
    EXPECT_NEAR(unitSection[29].x, 0.0, 1e-9);
    EXPECT_NEAR(unitSection[29].y, 0.0, 1e-9);
    EXPECT_NEAR(unitSection.front().x, 1.0, 1e-9);
    EXPECT_NEAR(unitSection.back().x, 1.0, 1e-9);
    const double t = std::atoi(digits + 2) / 100.0;
    EXPECT_NEAR(ThicknessOf(unitSection), t, 3e-3);
  }
}

}  // namespace
}  // namespace vx
