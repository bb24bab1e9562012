/*
 * Checks ReadWi and WriteWi by comparing the Wing they fill and the text they save with expected
 * values. Many tests take the wing_in.wi text, change a piece of it and pass it through Read,
 * which returns 3 breaks on success and 0 on refusal. The expected numbers come from break 1 at
 * axis 100,0,0 with chord 40 and break 3 at 120,100,10 with chord 20; break 2 leaves values to be
 * worked out between them. Messages the reader is to show are scripted before the call that raises
 * them.
 */
#include "formats/wi_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "geometry/plane.h"
#include "geometry/plane_spec.h"
#include "formats/tests/replacing_check.h"
#include "formats/tests/test_files.h"
#include "geometry/airfoil.h"
#include "platform/files.h"

namespace vx {
namespace {

using test::DataFile;
using test::ReadAll;
using test::WriteAll;

const std::string kDemoDir = std::string(VX_SOURCE_DIR) + "/fixtures/pod_demo/";
// A fixed date lets a saved file be compared byte for byte with a stored one, date line included.
const FileDate kDate{1, 2, 3};

// The test framework builds a new object for each test, so the directories and the missing-section
// list start fresh there, but are shared by the reads within one test.
class WiFile : public test::FileTest {
 protected:
  void SetUp() override {
    test::FileTest::SetUp();
    // Sections only in the permanent directory: the current one lacks them.
    dirs.current = {dir.path(), dir.path(), dir.path(), dir.path()};
    // Copied before sd is changed, so that the two sets differ in the section directory alone.
    dirs.permanent = dirs.current;
    dirs.permanent.sd = kDemoDir;
  }
  // Saves the text as w.wi and reads it by the bare name w, which ReadWi completes with the
  // extension and finds through the current directories; this is why expected messages name w.wi.
  // The same missing list goes into each call, so a section reported by one read is known to the
  // next.
  int Read(const std::string& text, Wing& wing) {
    WriteAll(dir / "w.wi", text);
    return ReadWi("w", wing, dirs, SectionStations(), missing);
  }
  // The three-break wing with a curved panel at its first break.
  int ReadWithPanel(Wing& wing) {
    // The panel file must be in place before Read, or the panel would be reported as not found and
    // ignored.
    WriteAll(dir / "panel.cwp", ReadAll(DataFile("axis.cwp")));
    std::string text = ReadAll(DataFile("wing_in.wi"));
    text.replace(text.find("Break 1"), 7, "Break 1 [panel]");
    return Read(text, wing);
  }
  DirSettings dirs;
  MissingSections missing;
};

TEST_F(WiFile, CompletesUndefinedValues) {
  Wing wing;
  ASSERT_EQ(ReadWi(DataFile("wing_in"), wing, dirs, SectionStations(), missing), 3);
  EXPECT_EQ(wing.date.month, 1);
  EXPECT_EQ(wing.spanAxis, 0);
  const WingBreak& root = wing.breaks[0];
  const WingBreak& mid = wing.breaks[1];
  const WingBreak& tip = wing.breaks[2];
  // The axis rises 5 over the 50 between neighbouring breaks, which is about 5.71 degrees.
  const double slope = std::atan(5.0 / 50.0) * DegPerRad;
  // Break 2 gives only y = 50, halfway between 0 and 100, so x becomes (100 + 120) / 2 = 110 and z
  // becomes (0 + 10) / 2 = 5.
  EXPECT_DOUBLE_EQ(mid.axis.x, 110.0);
  EXPECT_DOUBLE_EQ(mid.axis.z, 5.0);
  EXPECT_DOUBLE_EQ(mid.axisChord, 0.25);
  EXPECT_DOUBLE_EQ(root.cant, slope);
  EXPECT_DOUBLE_EQ(mid.cant, slope);
  EXPECT_EQ(tip.cant, 0.0);
  for (int c = 0; c < 3; ++c) {  // edges on the line between the neighbours' edges
    auto coord = [c](const Point3& p) { return c == 0 ? p.x : c == 1 ? p.y : p.z; };
    EXPECT_NEAR(coord(mid.leadingEdge), (coord(root.leadingEdge) + coord(tip.leadingEdge)) / 2, 1e-12);
    EXPECT_NEAR(coord(mid.trailingEdge), (coord(root.trailingEdge) + coord(tip.trailingEdge)) / 2,
                1e-12);
  }
  EXPECT_DOUBLE_EQ(mid.chord, Dist3(mid.leadingEdge, mid.trailingEdge));
  // Thickness is interpolated as a length, not as a ratio. Break 1 has 0.12 * 40 = 4.8, and 3.3 is
  // the mean at break 2 before it is divided by the chord there.
  EXPECT_NEAR(mid.tc, 3.3 / mid.chord, 1e-12);
  // Spar positions are handled the same way: 0.2 * 40 = 8 at break 1 and 0.3 * 20 = 6 at break 3
  // give a mean of 7.
  EXPECT_NEAR(mid.spars[0], 7.0 / mid.chord, 1e-12);
  EXPECT_EQ(mid.sectionFile, "naca2412");
  EXPECT_DOUBLE_EQ(root.ribAngles[0], slope);
  EXPECT_EQ(root.ribAngles[1], 999.0);
  // The third angle follows the sweep of the axis: x grows by 10 while y grows by 50, about 11.31
  // degrees, taken as negative.
  EXPECT_DOUBLE_EQ(root.ribAngles[2], -std::atan(10.0 / 50.0) * DegPerRad);
  EXPECT_EQ(tip.ribAngles, mid.ribAngles);
  // Incidence 0 and cant 0: the edges lie a chord fraction ahead of and
  // behind the axis point.
  EXPECT_DOUBLE_EQ(tip.leadingEdge.x, 120.0 - 5.0);
  // The chord of 20 is split at a quarter by the axis point, 5 ahead and 15 behind.
  EXPECT_DOUBLE_EQ(tip.trailingEdge.x, 120.0 + 15.0);
  EXPECT_EQ(tip.leadingEdge.z, 10.0);
  // The placed sections: leading edge at index 29, trailing edge at both ends.
  EXPECT_NEAR(tip.points[29].x, tip.leadingEdge.x, 1e-9);
  // The outline runs from point 0 to point 58, and its two ends are averaged because the upper and
  // lower surfaces need not meet in one point at the trailing edge.
  EXPECT_NEAR((tip.points[0].x + tip.points[58].x) / 2, tip.trailingEdge.x, 1e-3);
  EXPECT_TRUE(script.Messages().empty());
}

TEST_F(WiFile, WritesWholeFileAndReadsItBack) {
  Wing wing;
  ASSERT_EQ(ReadWi(DataFile("wing_in"), wing, dirs, SectionStations(), missing), 3);
  ASSERT_EQ(WriteWi(wing, dir / "wing.wi", dirs, &kDate), 1);
  // Setting the variable stores the fresh output as the expected file, so the comparison below
  // then passes whatever was written. The changed fixture has to be read through by hand before it
  // is kept.
  if (std::getenv("VX_UPDATE_FIXTURES")) WriteAll(DataFile("wing.wi"), ReadAll(dir / "wing.wi"));
  EXPECT_EQ(ReadAll(dir / "wing.wi"), ReadAll(DataFile("wing.wi")));
  // WriteWi changes the wing it saves: the section name was read as naca2412 and is in capitals
  // after the call.
  EXPECT_EQ(wing.breaks[1].sectionFile, "NACA2412");
  Wing again;
  ASSERT_EQ(ReadWi(dir / "wing", again, dirs, SectionStations(), missing), 3);
  // This write goes over an existing wing.wi, whose old text must end up in wing.BAK. Both files
  // match the fixture because the wing read back gives the same text and the date is the same.
  ASSERT_EQ(WriteWi(again, dir / "wing.wi", dirs, &kDate), 1);
  EXPECT_EQ(ReadAll(dir / "wing.wi"), ReadAll(DataFile("wing.wi")));
  EXPECT_EQ(ReadAll(dir / "wing.BAK"), ReadAll(DataFile("wing.wi")));
  // A value left undefined is written as '*', to be completed when read.
  again.breaks[1].tc = NoVal;
  ASSERT_EQ(WriteWi(again, dir / "star.wi", dirs, &kDate), 1);
  EXPECT_NE(ReadAll(dir / "star.wi").find("T/C ratio: *\n"), std::string::npos);
  ASSERT_EQ(ReadWi(dir / "star", again, dirs, SectionStations(), missing), 3);
  // The value is worked out again as 3.3 over a chord of about 30. The tolerance is wider than in
  // the first test because the neighbours' values were rounded when written to the file.
  EXPECT_NEAR(again.breaks[1].tc, 0.11, 1e-4);
}

TEST_F(WiFile, RibAngles) {
  const std::string base = ReadAll(DataFile("wing_in.wi"));
  struct Case {
    const char* angles;
    bool ok;
  };
  // The first angle may be 90 but not 100, and three zeros are refused although 999,999,0 and
  // 45,999,0 pass. A refused file has to return 0 and leave no breaks in the wing.
  for (const Case& c : {Case{"0,0,0", false}, Case{"999,999,0", true}, Case{"45,999,0", true},
                        Case{"100,999,0", false}, Case{"-90,999,90", false}, Case{"90,999,0", true}}) {
    SCOPED_TRACE(c.angles);
    std::string text = base;
    // Only the first match is replaced, so the angles of break 1 change and the message must name
    // that break. The 9 is the length of the searched text.
    text.replace(text.find("angles: *"), 9, std::string("angles: ") + c.angles);
    if (!c.ok) script.Message(MsgResult::Ok, "Invalid panel rib angles at Break 1 in w.wi");
    Wing wing;
    EXPECT_EQ(Read(text, wing), c.ok ? 3 : 0);
    EXPECT_EQ(wing.breakCount(), c.ok ? 3 : 0);
  }
}

// A '*' leaves a value to be completed from the neighbours, in every value
// of a row that holds several: all three rib angles written as '*' read as
// the one '*' does, and a '*' after a given first angle leaves that angle
// not given.
TEST_F(WiFile, StarsInEveryValueOfARow) {
  const std::string base = ReadAll(DataFile("wing_in.wi"));
  Wing expected;
  ASSERT_EQ(Read(base, expected), 3);
  for (const char* stars : {"*,*,*", "*, *, *", "* ; * ; *"}) {
    SCOPED_TRACE(stars);
    std::string text = base;
    // The search goes on from at + 1 because the new text begins with the same "angles: *";
    // searching from at again would find it forever.
    for (size_t at = text.find("angles: *"); at != std::string::npos; at = text.find("angles: *", at + 1))
      text.replace(at, 9, std::string("angles: ") + stars);
    Wing wing;
    ASSERT_EQ(Read(text, wing), 3);
    for (int i = 0; i < 3; ++i) {
      const WingBreak& b = wing.breaks[static_cast<size_t>(i)];
      const WingBreak& e = expected.breaks[static_cast<size_t>(i)];
      // Exact equality is meant here: the two texts describe the same wing, so the same arithmetic
      // must run on the same numbers.
      EXPECT_EQ(b.ribAngles, e.ribAngles);
      EXPECT_EQ(b.leadingEdge.x, e.leadingEdge.x);
      EXPECT_EQ(b.trailingEdge.z, e.trailingEdge.z);
      EXPECT_EQ(b.tc, e.tc);
      EXPECT_EQ(b.spars, e.spars);
    }
  }
  std::string text = base;
  // Only break 1 gets these angles. The star in the middle must not make the reader work out the
  // whole row, so 45 and 0 stay as given.
  text.replace(text.find("angles: *"), 9, "angles: 45,*,0");
  Wing wing;
  ASSERT_EQ(Read(text, wing), 3);
  EXPECT_EQ(wing.breaks[0].ribAngles, (std::array<double, 3>{45.0, AngleNotGiven, 0.0}));
  EXPECT_TRUE(script.Messages().empty());
}

// The hand-made forms of a value the layout allows: a leading '+', ';' or
// blanks between a row's values.
TEST_F(WiFile, ReadsALeadingPlusAndEachSeparatorOfARow) {
  const std::string base = ReadAll(DataFile("wing_in.wi"));
  Wing expected;
  ASSERT_EQ(Read(base, expected), 3);
  std::string text = base;
  // Each pair changes the first match only, so the axis, chord and spar count of break 1 and the
  // number in the heading of break 2 take the new form. The other breaks keep the plain form.
  for (const auto& [from, to] : {std::pair<std::string, std::string>{"Axis: 100,0,0", "Axis: +100 ; 0;+0"},
                                 {"Chord: 40", "Chord: +40.0000"}, {"Spars: 1", "Spars: +1"},
                                 {"Break 2", "Break +2"}})
    text.replace(text.find(from), from.size(), to);
  Wing wing;
  ASSERT_EQ(Read(text, wing), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(wing.breaks[i].axis.x, expected.breaks[i].axis.x);
    EXPECT_EQ(wing.breaks[i].axis.y, expected.breaks[i].axis.y);
    EXPECT_EQ(wing.breaks[i].axis.z, expected.breaks[i].axis.z);
    EXPECT_EQ(wing.breaks[i].chord, expected.breaks[i].chord);
    EXPECT_EQ(wing.breaks[i].spars, expected.breaks[i].spars);
  }
  EXPECT_TRUE(script.Messages().empty());
}

TEST_F(WiFile, RefusesBadFiles) {
  const std::string base = ReadAll(DataFile("wing_in.wi"));
  // Changes the first match only, which decides the break a message must name. If the searched
  // text is no longer in the fixture, replace throws std::out_of_range, so a case cannot go on
  // with an unchanged file.
  auto with = [&](const std::string& from, const std::string& to) {
    std::string text = base;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> messages;
  };
  // Each case spoils one thing and lists the messages expected for it. The limits are tried one
  // step outside: 1 break where 2 are needed, 1001 where 1000 are allowed, and 101 spars where 100
  // are. "no section name" cuts the text just before the section of break 3, so the file ends
  // where the name belongs. In "value past the row" the fourth number counts as part of the third
  // field, hence "0,7" under Axis WL. The words "substitute" and "unreadable" in a case name also
  // steer the loop below, so renaming such a case changes its setup.
  const Case cases[] = {
      {"one break", with("Breaks: 3", "Breaks: 1"),
       {"Insufficient number of break definitions in .WI file w.wi"}},
      {"no date", "nothing\n", {"Invalid .WI file w.wi"}},
      {"second break first", with("Break 1", "Break 2"), {"w.wi, break 1"}},
      {"end break without chord", with("Chord: 20", "Chord: *"),
       {"Location, chord, and incidence of end breaks must be fully defined in w.wi, break 3"}},
      {"span station undefined", with("Axis: *,50,*", "Axis: *,*,*"),
       {"Spanwise location of axis point undefined in w.wi, break 2"}},
      {"end break without t/c", with("T/C ratio: 0.12", "T/C ratio: *"),
       {"T/C ratio of end breaks must be defined in w.wi, break 1"}},
      {"end break spar undefined", with("Spar 1: 0.3", "Spar 1: *"), {"Insufficient spar data in w.wi, break 3, spar 1"}},
      {"fewer spars outboard", with("Spars: 1\nSpar 1: 0.3", "Spars: 0"),
       {"Insufficient spar data in w.wi, break 2, spar 1"}},
      {"negative spar count", with("Spars: 1\nSpar 1: 0.2", "Spars: -2"),
       {"Insufficient spar data in w.wi, break 1"}},
      {"too many spars", with("Spars: 1\nSpar 1: 0.2", "Spars: 101"),
       {"w.wi: too many spars at break 1 (101; at most 100)"}},
      {"too many breaks", with("Breaks: 3", "Breaks: 1001"),
       {"w.wi: too many breaks (1001; at most 1000)"}},
      {"no section name", base.substr(0, base.find("NACA0009")), {"SD file name at break 3 in w.wi invalid"}},
      {"section missing, no substitute", with("NACA0009", "NOSUCH"), {"Can't open NOSUCH.SD"}},
      {"curved panel file unreadable", with("Break 2", "Break 2 [BADAXIS]"),
       {"BADAXIS.CWP not found"}},
      // A field of one value holds one number: a decimal comma, a second
      // number written against the first and a value past its range are
      // refused where they stand, naming the field.
      {"decimal comma", with("Chord: 40", "Chord: 40,5"), {"Chord of break 1 in w.wi: \"40,5\" stands where"}},
      {"comma in a count", with("Spars: 1", "Spars: 1,5"), {"Spars of break 1 in w.wi: \"1,5\" stands where"}},
      {"touching count", with("Spars: 1", "Spars: 2-1"), {"Spars of break 1 in w.wi: \"2-1\" stands where"}},
      {"touching value", with("T/C ratio: 0.12", "T/C ratio: 0.1200-7"),
       {"T/C ratio of break 1 in w.wi: \"0.1200-7\" stands where"}},
      {"touching axis", with("Axis: 100,0,0", "Axis: 100,0,0-1"), {"Axis WL of break 1 in w.wi: \"0-1\" stands where"}},
      {"value past the row", with("Axis: 100,0,0", "Axis: 100,0,0,7"), {"Axis WL of break 1 in w.wi: \"0,7\" stands where"}},
      {"value past 1e9", with("Chord: 40", "Chord: 2e9"), {"Chord of break 1 in w.wi: \"2e9\" is outside -1e+09 to 1e+09"}},
      {"count past the int range", with("Spars: 1", "Spars: 99999999999"),
       {"Spars of break 1 in w.wi: \"99999999999\" is outside -2147483648 to 2147483647"}},
      {"exponent in a count", with("Breaks: 3", "Breaks: 3e0"), {"Breaks in w.wi: \"3e0\" is not a whole number"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts with an empty script, so that messages left by a failed case do not count
    // against the next one.
    script.Clear();
    for (const std::string& m : c.messages) script.Message(MsgResult::Ok, m);
    // The substitute exists only where the case does not test its absence.
    const bool noSubstitute = std::string(c.name).find("substitute") != std::string::npos;
    // For the case without a substitute the two section directories trade places. The other
    // sections are then found in the current directory, while N0012, which is looked for in the
    // permanent one, is not, and the read has to fail.
    dirs.current.sd = noSubstitute ? kDemoDir : dir.path();
    dirs.permanent.sd = noSubstitute ? dir.path() : kDemoDir;
    // Here the panel file exists, but its text breaks off at a line that does not belong to the
    // format. The messages from the table are therefore replaced by the two that a failed read
    // gives, the second naming the full path.
    if (std::string(c.name).find("unreadable") != std::string::npos) {
      WriteAll(dir / "badaxis.cwp", "LOFT DATA SUMMARY\n\nFile name: B\nLast revision: 1/1/1\nWhat\n");
      script.Clear();
      script.Message(MsgResult::Ok, "File format error");
      script.Message(MsgResult::Ok, "Failed reading " + dir.path() + "BADAXIS.cwp");
    }
    Wing wing;
    wing.breaks.resize(2);  // a loaded wing is released first
    EXPECT_EQ(Read(c.text, wing), 0);
    EXPECT_TRUE(wing.breaks.empty());
    EXPECT_TRUE(wing.curvedPanelBodies.empty());
    // An empty script shows that each expected message was really given, not only that the read
    // failed.
    EXPECT_TRUE(script.Empty()) << script.Pending();
  }
}

TEST_F(WiFile, MissingSectionsAndPanels) {
  std::string text = ReadAll(DataFile("wing_in.wi"));
  text.replace(text.find("naca2412"), 8, "NOSUCH");
  // The name differs from the one above in letter case alone, and the two must count as one
  // missing section.
  text.replace(text.find("NACA0009"), 8, "nosuch");
  text.replace(text.find("Break 2"), 7, "Break 2 [NOPANEL]");
  script.Message(MsgResult::Ok, "NOPANEL.cwp not found: curved panel ignored");
  script.Message(MsgResult::Ok, "NOSUCH.SD not found.\nN0012 substituted for display purposes only.");
  Wing wing;
  ASSERT_EQ(Read(text, wing), 3);  // two breaks, one message
  EXPECT_EQ(wing.breaks[1].curved, 0);
  script.Message(MsgResult::Ok, "NOPANEL.cwp not found: curved panel ignored");
  ASSERT_EQ(Read(text, wing), 3);  // the section is reported once per run
  // Two messages came from the first read and one from the second, which repeats the panel message
  // but not the section message, because missing already holds the name.
  EXPECT_EQ(script.Messages().size(), 3u);
  EXPECT_EQ(missing.names.size(), 1u);
  script.Message(MsgResult::Ok, "where.WI not found");
  EXPECT_EQ(ReadWi("where", wing, dirs, SectionStations(), missing), 0);
  // This is meant for the failing write below; the read in between has its sections and no panel,
  // and gives no message.
  script.Message(MsgResult::Ok, "Can't open");
  ASSERT_EQ(Read(ReadAll(DataFile("wing_in.wi")), wing), 3);
  EXPECT_EQ(WriteWi(wing, dir / "no/dir/w.wi", dirs), 0);
}

TEST_F(WiFile, PanelsAndFins) {
  WriteAll(dir / "panel.cwp", ReadAll(DataFile("axis.cwp")));
  std::string text = ReadAll(DataFile("wing_in.wi"));
  text.replace(text.find("Break 1"), 7, "Break 1 [NOPANEL]");
  text.replace(text.find("Break 2"), 7, "Break 2 [panel]");
  script.Message(MsgResult::Ok, "NOPANEL.cwp not found: curved panel ignored");
  Wing wing;
  ASSERT_EQ(Read(text, wing), 3);
  EXPECT_EQ(wing.breaks[0].curved, 0);
  EXPECT_EQ(wing.breaks[1].curved, 1);
  // The index counts the panel bodies that were loaded, not the breaks. Break 1 has no body
  // because its file is missing, so the body of break 2 is number 0.
  EXPECT_EQ(wing.breaks[1].curvedIndex, 0);
  EXPECT_EQ(wing.curvedPanelBodies.size(), 1u);

  // A fin: breaks one above the other, the inner cant left to the reader.
  text = ReadAll(DataFile("wing_in.wi"));
  // The axis now runs through 100,0,0, then 110,0,10 and 120,0,20: y stays at 0 and only z tells
  // the breaks apart, which makes the reader take z as the span direction.
  text.replace(text.find("Axis: *,50,*"), 12, "Axis: 110,0,10");
  text.replace(text.find("Axis: 120,100,10"), 16, "Axis: 120,0,20");
  ASSERT_EQ(Read(text, wing), 3);
  EXPECT_EQ(wing.spanAxis, 1);
  EXPECT_EQ(wing.breaks[0].cant, 90.0);
  EXPECT_EQ(wing.breaks[1].cant, 90.0);
  EXPECT_EQ(wing.breaks[0].panelVertical, 1);
  EXPECT_EQ(wing.breaks[1].ribAngles[0], 90.0);
  // Between breaks x and z both grow by 10, so the angle is atan(10 / 10) = 45 degrees.
  EXPECT_NEAR(wing.breaks[1].ribAngles[1], 45.0, 1e-9);
  EXPECT_EQ(wing.breaks[1].ribAngles[2], 999.0);
  // With the same fin pointing down, at z -10 and -20, the span axis keeps its direction but
  // changes sign.
  text.replace(text.find("Axis: 120,0,20"), 14, "Axis: 120,0,-20");
  text.replace(text.find("Axis: 110,0,10"), 14, "Axis: 110,0,-10");
  ASSERT_EQ(Read(text, wing), 3);
  EXPECT_EQ(wing.spanAxis, -1);
}

TEST_F(WiFile, CurvedPanelAlongZ) {
  // A fin whose panel axis reads "Axis BL" keeps that form when saved.
  std::string axis = ReadAll(DataFile("axis.cwp"));
  WriteAll(dir / "panel.cwp", axis);
  std::string text = ReadAll(DataFile("wing_in.wi"));
  text.replace(text.find("Break 1"), 7, "Break 1 [panel]");
  Wing wing;
  ASSERT_EQ(Read(text, wing), 3);
  ASSERT_EQ(wing.breaks[0].curved, 1);
  EXPECT_EQ(wing.breaks[0].curvedForm, CurvedFormZ);
  ASSERT_EQ(WriteWi(wing, dir / "fin.wi", dirs, &kDate), 1);
  // Saving names the axis file after the wing file: FIN in capitals, filled up with '_' to seven
  // characters, then 0. The wing in memory takes the new name too.
  EXPECT_EQ(wing.breaks[0].curvedName, "FIN____0");
  EXPECT_NE(ReadAll(dir / "fin.wi").find("Break 1    [FIN____0]\n"), std::string::npos);
  // The saved axis file must equal the one read except for the name inside it, so AXIS is
  // exchanged in the expected text.
  EXPECT_EQ(ReadAll(dir / "FIN____0.CWP"), axis.replace(axis.find("AXIS"), 4, "FIN____0"));
}

// A wing and its curved panel's axis file are replaced together: a step
// that fails on either leaves both as they were.
TEST_F(WiFile, CurvedPanelAxisIsReplacedWithItsWing) {
  Wing wing;
  ASSERT_EQ(ReadWithPanel(wing), 3);
  const std::string faults = dir / "faults/";
  // A copy is changed so that the wing directory is the one under test, while the fixture's own
  // settings stay as they were.
  DirSettings into = dirs;
  into.current.wi = faults;
  const auto said = [](const char* what) {
    return [what](const std::string& p) { return what + p; };
  };
  // The callback saves the same wing for each path it is given, and holds wing and into by
  // reference, so both must outlive the check below. The two texts are the starts of the messages
  // for a failed write and a failed replacement, each followed by the path.
  test::ReplacingWriter writer{"WING.WI", [&](const std::string& p) { return WriteWi(wing, p, into, &kDate) == 1; },
                               said("Unable to write "), said("Unable to replace ")};
  // The axis file is entered as the second file of the same save, with a backup name of its own,
  // so that the check covers both files together.
  writer.second = "WING___0.CWP";
  writer.firstRenames = 2;
  writer.backup = "WING.BAK";
  writer.secondBackup = "WING___0.BAK";
  test::CheckReplacingWriters(faults, {writer});
}

TEST_F(WiFile, WideNumbersKeepTheirSeparatorsAndReadBack) {
  // Wing values stand after ": " or ','; a curved panel's axis body is
  // written in 20-column entries, where a wide one touches its label.
  Wing wing;
  ASSERT_EQ(ReadWithPanel(wing), 3);
  // Both values lie just inside the range of -1e9 to 1e9 that the reader accepts, and have four
  // decimals, as many as the writer puts out.
  const double wide[] = {-123456789.1234, 999999999.9999};
  for (WingBreak& b : wing.breaks) b.axis.x = wide[0];
  wing.breaks[2].axis.y = wide[1];
  Body& panel = wing.curvedPanelBodies[static_cast<size_t>(wing.breaks[0].curvedIndex)];
  panel.lines[0].segments[0].corner.y = wide[0];
  ASSERT_EQ(WriteWi(wing, dir / "wide.wi", dirs, &kDate), 1);
  const std::string written = ReadAll(dir / "wide.wi");
  EXPECT_NE(written.find("Axis: -123456789.1234,50.0000,5.0000\n"), std::string::npos) << written;
  EXPECT_NE(written.find("Axis: -123456789.1234,999999999.9999,10.0000\n"), std::string::npos);
  // The entry "70.0000,-123456789.1234" has 23 characters and overflows its 20 columns, so no
  // blank is left after Corner. The reader must still part the label from the number.
  EXPECT_NE(ReadAll(dir / "WIDE___0.CWP").find("\n    Corner70.0000,-123456789.1234\n"),
            std::string::npos);

  Wing again;
  ASSERT_EQ(ReadWi(dir / "wide", again, dirs, SectionStations(), missing), 3);
  // Exact comparison works because four decimals hold these values in full, so reading the text
  // gives the same double again.
  for (const WingBreak& b : again.breaks) EXPECT_EQ(b.axis.x, wide[0]);
  EXPECT_EQ(again.breaks[2].axis.y, wide[1]);
  ASSERT_EQ(again.breaks[0].curved, 1);
  const Body& back = again.curvedPanelBodies[static_cast<size_t>(again.breaks[0].curvedIndex)];
  EXPECT_EQ(back.lines[0].segments[0].corner.y, wide[0]);
  EXPECT_EQ(back.lines[0].segments[0].corner.x, 70.0);
  EXPECT_TRUE(script.Messages().empty());
}

TEST_F(WiFile, BreaksNamingOneAxisFileEachHoldTheirOwnBody) {
  // The file is read once, but a command that changes one panel's axis in
  // place must leave the other panel alone.
  WriteAll(dir / "panel.cwp", ReadAll(DataFile("axis.cwp")));
  std::string text = ReadAll(DataFile("wing_in.wi"));
  text.replace(text.find("Break 1"), 7, "Break 1 [panel]");
  text.replace(text.find("Break 2"), 7, "Break 2 [panel]");
  Wing wing;
  ASSERT_EQ(Read(text, wing), 3);
  // Two bodies are expected although both breaks name one file; a shared body would give a size of
  // 1 and equal indices.
  ASSERT_EQ(wing.curvedPanelBodies.size(), 2u);
  const WingBreak& a = wing.breaks[0];
  const WingBreak& b = wing.breaks[1];
  ASSERT_EQ(a.curved + b.curved, 2);
  EXPECT_EQ(a.curvedForm, CurvedFormZ);
  EXPECT_EQ(b.curvedForm, CurvedFormZ);
  ASSERT_NE(a.curvedIndex, b.curvedIndex);
  // These references stay valid only while curvedPanelBodies does not grow, so nothing may be read
  // into the wing before the last check.
  Body& first = wing.curvedPanelBodies[static_cast<size_t>(a.curvedIndex)];
  const Body& second = wing.curvedPanelBodies[static_cast<size_t>(b.curvedIndex)];
  ASSERT_EQ(first.lineCount(), second.lineCount());
  const double before = second.lines[3].segments[0].foreEnd.y;
  // The point is changed in place through the body of break 1. If the bodies shared their lines,
  // the value noted from break 2 would move by 1 as well.
  first.lines[3].segments[0].foreEnd.y += 1.0;
  EXPECT_EQ(second.lines[3].segments[0].foreEnd.y, before);
}

}  // namespace
}  // namespace vx
