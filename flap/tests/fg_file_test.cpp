#include "flap/fg_file.h"

#include <gtest/gtest.h>

#include <cmath>

#include "flap/tests/flap_wings.h"
#include "formats/tests/test_files.h"
#include "platform/files.h"
#include "platform/strformat.h"

namespace vx {
namespace {

using test::BreakSpec;
using test::ReadAll;
using test::WriteAll;

const std::string kDemoDir = std::string(VX_SOURCE_DIR) + "/fixtures/pod_demo/";
const std::string kFixtures = std::string(VX_SOURCE_DIR) + "/flap/tests/data/";
const FileDate kDate{12, 13, 26};

// A flap wing of `n` breaks at the buttlines 10, 20, 30, ... (inboard to
// outboard), sections from the demo directory.
std::vector<BreakSpec> FlapWingSpecs(int n) {
  std::vector<BreakSpec> specs;
  for (int i = 0; i < n; ++i) specs.push_back({100.0, 10.0 + 10.0 * i, 0.0, 5.0, 0.0, 0.0, "N0012"});
  return specs;
}

// Break i of the three-break flap of three_breaks.fg: every real of break 0
// plus i, the end breaks first.
FlapBreak SampleBreak(int i) {
  const double d = i;
  FlapBreak b;
  b.FlapType = FlapTypeTrack;
  b.BL = std::vector<double>{10.0, 30.0, 20.0}[static_cast<size_t>(i)];
  b.Hinge = {101.23456 + d, -0.5 - d};
  b.UpperArc = 35.5 + d;
  b.LowerArc = 20.25 + d;
  b.Bulge = 0.3 + d;
  b.Surface = 1 + i;
  b.Offset = 0.125 + d;
  b.HingeXC = 0.8 + d / 20;
  b.HingeYC = 0.01 + d;
  b.HingeHeightRatio = 0.45 + d;
  b.UpperLip = {98.1 + d, 1.2 + d};
  b.LowerLip = {97.5 + d, -0.9 - d};
  b.WingChord = 20.0 + d;
  b.SdName = StrFormat("flapa%d", i + 1);
  b.MorphCamber = 0.2 + d;
  b.CamberXC = 0.4 + d;
  b.Thickness = 0.15 + d;
  b.Distortion = {0.6 + d, 0.8 + d};
  b.NacaDigits = 4 + i % 2;
  b.MorphAngle = 0.08727 + d;
  b.GhostAngle = -0.05 - d;
  b.TrailingEdge = {105.0 + d, 0.2 + d};
  b.GhostSd = i == 1 ? "" : StrFormat("ghost%d", i + 1);
  b.Basis = 5 + i % 2;
  return b;
}

class FgFile : public test::FileTest {
 protected:
  void SetUp() override {
    test::FileTest::SetUp();
    dirs.current = {dir.path(), dir.path(), dir.path(), dir.path()};
    dirs.permanent = dirs.current;
    dirs.permanent.sd = kDemoDir;
  }
  FgContext Context(const std::string& wingFile = "wings/DEMO.WI") {
    return FgContext{dirs, wingFile, stations, &missing, &kDate};
  }
  // The flap's own wing file of `n` breaks for the flap `name`.
  void WriteFlapWing(const std::string& name, int n) {
    Wing wing;
    ASSERT_EQ(test::WriteAndRead(FlapWingSpecs(n), FlapWingPath(name, dirs), dirs, wing), n);
  }
  FlapState ThreeBreakFlap() {
    FlapState s;
    s.FlapName = "FLAPA";
    s.TravelNamed = 1;
    s.BreakCount = 3;
    for (int i = 0; i < 3; ++i) s.Breaks.push_back(SampleBreak(i));
    return s;
  }
  // A fresh designer's state on the demo wing.
  FlapState Fresh() {
    FlapState s;
    InitFlapState(s, test::MakeWing(FlapWingSpecs(2)), "");
    return s;
  }
  // A .FG text with the given header names and break count, and `blocks`
  // break blocks of three_breaks.fg.
  std::string FgText(const std::string& wing, const std::string& flap, const std::string& travel,
                     int count, int blocks) {
    const std::string whole = ReadAll(kFixtures + "three_breaks.fg");
    const size_t first = whole.find("Break 1");
    std::string body = whole.substr(first);
    const size_t end = blocks >= 3 ? std::string::npos : body.find(StrFormat("Break %d", blocks + 1));
    body = body.substr(0, end);
    return StrFormat("Date: 12/13/26\n\nFlap type: 2\nWing: %s\nFlap: %s\nTravel: %s\nBreaks: %d\n\n",
                     wing.c_str(), flap.c_str(), travel.c_str(), count) +
           body;
  }
  DirSettings dirs;
  MissingSections missing;
  const std::vector<double> stations = SectionStations();
};

TEST_F(FgFile, WritesTheWholeLayoutAndUpperCasesSectionNames) {
  FlapState s = ThreeBreakFlap();
  ASSERT_EQ(SaveFG(s, "FLAPA", "travels/TRAV.FT", Context()), 1);
  EXPECT_EQ(ReadAll(dir / "FLAPA.FG"), ReadAll(kFixtures + "three_breaks.fg"));
  // The record's own section names are upper-cased; the ghost's is only
  // written so.
  EXPECT_EQ(s.Breaks[0].SdName, "FLAPA1");
  EXPECT_EQ(s.Breaks[2].SdName, "FLAPA3");
  EXPECT_EQ(s.Breaks[0].GhostSd, "ghost1");
  // Saving again asks first; Cancel keeps the file.
  script.Message(MsgResult::Cancel, "FLAPA.FG exists. Overwrite?");
  s.Breaks[0].BL = 11.0;
  EXPECT_EQ(SaveFG(s, "FLAPA", "TRAV.FT", Context()), 0);
  EXPECT_EQ(ReadAll(dir / "FLAPA.FG"), ReadAll(kFixtures + "three_breaks.fg"));
}

TEST_F(FgFile, ReadsBackWhatItWroteToFourDecimals) {
  FlapState saved = ThreeBreakFlap();
  saved.Breaks[0].FlapType = saved.Breaks[1].FlapType = saved.Breaks[2].FlapType = FlapLowerHinge;
  WriteFlapWing("FLAPA", 3);
  ASSERT_EQ(SaveFG(saved, "FLAPA", "TRAV.FT", Context()), 1);

  FlapState s = Fresh();
  ASSERT_EQ(s.Breaks.size(), 2u);
  std::string travel = "old";
  ASSERT_EQ(ReadFG(s, "FLAPA", travel, Context()), 3);
  EXPECT_TRUE(script.Messages().empty());
  EXPECT_EQ(s.BreakCount, 3);
  ASSERT_EQ(s.Breaks.size(), 3u);
  EXPECT_EQ(s.FlapWingCount(), 3);
  EXPECT_EQ(s.FlapName, dir / "FLAPA.wi");
  EXPECT_EQ(travel, "TRAV");
  EXPECT_EQ(s.TravelNamed, 1);
  EXPECT_EQ(s.UpperBlendSet, 1);
  EXPECT_EQ(s.LowerBlendSet, 1);
  // The travel stations come from the flap's own wing: its first and last break.
  EXPECT_DOUBLE_EQ(s.TrackBLs[0], 10.0);
  EXPECT_DOUBLE_EQ(s.TrackBLs[1], 30.0);
  const double tol = 0.5e-4 + 1e-12;
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const FlapBreak& a = s.Breaks[static_cast<size_t>(i)];
    const FlapBreak& b = SampleBreak(i);
    EXPECT_EQ(a.Accepted, 1);
    EXPECT_EQ(a.FlapType, FlapLowerHinge);
    const std::vector<std::pair<double, double>> reals = {
        {a.BL, b.BL}, {a.Hinge.x, b.Hinge.x}, {a.Hinge.y, b.Hinge.y}, {a.UpperArc, b.UpperArc},
        {a.LowerArc, b.LowerArc}, {a.Bulge, b.Bulge}, {a.Offset, b.Offset}, {a.HingeXC, b.HingeXC},
        {a.HingeYC, b.HingeYC}, {a.HingeHeightRatio, b.HingeHeightRatio}, {a.UpperLip.x, b.UpperLip.x},
        {a.UpperLip.y, b.UpperLip.y}, {a.LowerLip.x, b.LowerLip.x}, {a.LowerLip.y, b.LowerLip.y},
        {a.WingChord, b.WingChord}, {a.MorphCamber, b.MorphCamber}, {a.CamberXC, b.CamberXC},
        {a.Distortion.x, b.Distortion.x}, {a.Distortion.y, b.Distortion.y},
        {a.MorphAngle, b.MorphAngle}, {a.GhostAngle, b.GhostAngle},
        {a.TrailingEdge.x, b.TrailingEdge.x}, {a.TrailingEdge.y, b.TrailingEdge.y}};
    for (size_t k = 0; k < reals.size(); ++k) EXPECT_NEAR(reals[k].first, reals[k].second, tol) << "real " << k;
    EXPECT_EQ(a.Surface, b.Surface);
    EXPECT_EQ(a.NacaDigits, b.NacaDigits);
    EXPECT_EQ(a.Basis, b.Basis);
    EXPECT_EQ(a.SdName, StrFormat("FLAPA%d", i + 1));
    EXPECT_EQ(a.GhostSd, i == 1 ? "" : StrFormat("GHOST%d", i + 1));
    EXPECT_EQ(a.Thickness, 0.0);  // not filed
  }
}

TEST_F(FgFile, AsksWhenTheFlapWasMadeForAnotherWing) {
  WriteFlapWing("FLAPA", 3);
  WriteAll(dir / "FLAPA.FG", FgText("OTHER.WI", "FLAPA", "", 3, 3));
  FlapState s = Fresh();
  std::string travel;
  script.Message(MsgResult::Cancel, "This flap was not designed\nfor the current wing. Continue?");
  EXPECT_EQ(ReadFG(s, "FLAPA", travel, Context()), 0);
  EXPECT_EQ(s.BreakCount, 0);
  EXPECT_EQ(s.Breaks.size(), 2u);
  EXPECT_EQ(s.FlapWingCount(), 0);
  EXPECT_TRUE(s.FlapName.empty());
  script.Message(MsgResult::Ok, "This flap was not designed\nfor the current wing. Continue?");
  EXPECT_EQ(ReadFG(s, "FLAPA", travel, Context()), 3);
  EXPECT_EQ(s.Breaks[0].FlapType, FlapLowerHinge);
}

// Names are used whole: the flap's wing file is found by the whole flap
// name (8-character base names, as every data file), and the wing is
// compared by its whole base name.
TEST_F(FgFile, UsesFlapAndWingNamesWhole) {
  WriteFlapWing("FLAPWING", 3);
  WriteFlapWing("FLAPWIN", 2);
  WriteFlapWing("FLAP", 4);
  struct Case {
    std::string flap, wingInFile, currentWing;
    int breaks;
  };
  const std::vector<Case> cases = {
      {"FLAPWING", "DEMO.WI", "DEMO.WI", 3},             // 8 letters, beside FLAPWIN
      {"FLAPWIN", "DEMO.WI", "DEMO.WI", 2},              // 7 letters, as before
      {"FLAP", "DEMO.WI", "DEMO.WI", 4},
      {"FLAPWING", "WINGNAME.WI", "dir/WINGNAME.WI", 3},   // an 8-character wing name
      {"FLAPWING", "WINGNAME9.WI", "dir/WINGNAME9.WI", 3},  // a 9-character one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flap + " " + c.wingInFile);
    std::string text = FgText(c.wingInFile, c.flap + ".FG", "", c.breaks, std::min(c.breaks, 3));
    // A fourth break: the first one's block again.
    if (c.breaks == 4) text += text.substr(text.find("Break 1"), text.find("Break 2") - text.find("Break 1"));
    WriteAll(dir / "F.FG", text);
    FlapState s = Fresh();
    std::string travel;
    EXPECT_EQ(ReadFG(s, "F", travel, Context(c.currentWing)), c.breaks);
    EXPECT_EQ(s.FlapName, dir / (c.flap + ".wi"));
    EXPECT_EQ(s.FlapWingCount(), c.breaks);
    EXPECT_TRUE(script.Messages().empty()) << script.LastMessage();
  }
}

TEST_F(FgFile, AnEmptyTravelLineKeepsTheFlagAndEmptiesTheName) {
  WriteFlapWing("FLAPA", 3);
  WriteAll(dir / "FLAPA.FG", FgText("DEMO.WI", "FLAPA", "", 3, 3));
  for (int named : {0, 1}) {
    FlapState s = Fresh();
    s.TravelNamed = named;
    std::string travel = "OLD";
    ASSERT_EQ(ReadFG(s, "FLAPA", travel, Context()), 3);
    EXPECT_EQ(s.TravelNamed, named);
    EXPECT_EQ(travel, "");
  }
  // A travel name of more than 7 letters is read whole.
  WriteAll(dir / "FLAPA.FG", FgText("DEMO.WI", "FLAPA", "LONGTRAVEL.FT", 3, 3));
  FlapState s = Fresh();
  std::string travel;
  ASSERT_EQ(ReadFG(s, "FLAPA", travel, Context()), 3);
  EXPECT_EQ(travel, "LONGTRAVEL");
  EXPECT_EQ(s.TravelNamed, 1);
}

TEST_F(FgFile, ReadsSectionNamesInUpperCaseAndAnEmptyGhostAsEmpty) {
  WriteFlapWing("FLAPA", 3);
  std::string text = FgText("DEMO.WI", "FLAPA", "", 3, 3);
  text.replace(text.find("SD name: FLAPA1"), 15, "SD name: flapa1");
  WriteAll(dir / "FLAPA.FG", text);
  FlapState s = Fresh();
  std::string travel;
  ASSERT_EQ(ReadFG(s, "FLAPA", travel, Context()), 3);
  EXPECT_EQ(s.Breaks[0].SdName, "FLAPA1");
  EXPECT_EQ(s.Breaks[1].GhostSd, "");  // "Ghost SD: " with no name
  EXPECT_EQ(s.Breaks[2].GhostSd, "GHOST3");
  EXPECT_EQ(s.Breaks[2].Basis, 5);  // the line after an empty name is read in place
  EXPECT_EQ(s.Breaks[1].Basis, 6);
}

// The break count is checked before any break is read, so that no break
// without its wing break reaches the section routines.
TEST_F(FgFile, RefusesBreakCountsTheFileOrTheFlapWingCannotHold) {
  WriteFlapWing("FLAPA", 3);
  const std::string path = dir / "FLAPA.FG";
  const std::string upper = path;
  struct Case {
    int count, blocks;
    std::string message;
  };
  const std::vector<Case> cases = {
      {1, 1, upper + ": too few breaks (1; at least 2)"},
      {0, 1, upper + ": too few breaks (0; at least 2)"},
      {-4, 1, upper + ": too few breaks (-4; at least 2)"},
      {1001, 3, upper + ": too many breaks (1001; at most 1000)"},
      {2147483647, 3, upper + ": too many breaks (2147483647; at most 1000)"},  // quoted whole
      {900, 3, ""},  // the message names the file's size
      {2, 2, upper + ": 2 breaks, but its wing " + dir / "FLAPA.wi" + " has 3"},
      {4, 3, upper + ": 4 breaks, but its wing " + dir / "FLAPA.wi" + " has 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    const std::string text = FgText("DEMO.WI", "FLAPA", "", c.count, c.blocks);
    WriteAll(path, text);
    std::string want = c.message;
    if (c.count == 900) want = StrFormat("%s: too many breaks (900 in a file of %zu bytes)", upper.c_str(), text.size());
    FlapState s = Fresh();
    std::string travel;
    script.Message(MsgResult::Ok, want);
    EXPECT_EQ(ReadFG(s, "FLAPA", travel, Context()), 0);
    EXPECT_EQ(script.LastMessage(), want);
    EXPECT_EQ(s.BreakCount, 0);
    EXPECT_EQ(s.Breaks.size(), 2u);
  }
}

// A break value the designer cannot use refuses the file, naming the
// break and the value; the flap keeps its breaks.
TEST_F(FgFile, RefusesBreakValuesTheDesignerCannotUse) {
  WriteFlapWing("FLAPA", 3);
  const std::string path = dir / "FLAPA.FG";
  const std::string upper = path;
  struct Case {
    std::string from, to, message;
  };
  const std::vector<Case> cases = {
      {"Hinge x/c, y/c: 0.8500", "Hinge x/c, y/c: 1.5000", ": break 2: hinge x/c 1.5: must lie between 0 and 1"},
      {"Hinge x/c, y/c: 0.8000", "Hinge x/c, y/c: 0.0000", ": break 1: hinge x/c 0: must lie between 0 and 1"},
      {"Hinge x/c, y/c: 0.9000", "Hinge x/c, y/c: -0.2000", ": break 3: hinge x/c -0.2: must lie between 0 and 1"},
      {"Flap type: 2", "Flap type: 7", ": flap type 7: must be 0 to 4"},
      {"Flap type: 2", "Flap type: 99999999999999999999",
       ": Flap type (99999999999999999999) is outside -2147483648 to 2147483647"},
      {"Flap type: 2", "Flap type: 2.9", ": Flap type (2.9) is not a whole number"},
      {"Flap type: 2", "Flap type: 2e0", ": Flap type (2e0) is not a whole number"},
      {"Flap type: 2", "Flap type: 2-1", ": Flap type (2-1) is not a number"},
      // A word that is no number stands where it is, not the next number.
      {"Wingchord: 20.0000", "Wingchord: nan", ": break 1: Wingchord (nan) is not a number"},
      {"Upper lip: 99.1000, 2.2000", "Upper lip: 99.1000, -inf", ": break 2: Upper lip (-inf) is not a number"},
      {"Bulge: 2.3000", "Bulge: 1e999", ": break 3: Bulge (1e999) is outside -1e+09 to 1e+09"},
      {"Bulge: 2.3000", "Bulge: 2e9", ": break 3: Bulge (2e9) is outside -1e+09 to 1e+09"},
      {"Trailing edge x,z: 105.0000, 0.2000", "Trailing edge x,z: NaN, 0.2000",
       ": break 1: Trailing edge x,z (NaN) is not a number"},
      // A field of one value holds one number: a decimal comma or a second
      // number written against the first is none.
      {"Wingchord: 20.0000", "Wingchord: 20,0000", ": break 1: Wingchord (20,0000) is not a number"},
      {"Bulge: 2.3000", "Bulge: 2.3000-1", ": break 3: Bulge (2.3000-1) is not a number"},
      // So does one in an integer field, and a fraction, an exponent or a
      // number past the int range is no count.
      {"Surface: 2", "Surface: nan", ": break 2: Surface (nan) is not a number"},
      {"Basis: 6", "Basis: 1.5", ": break 2: Basis (1.5) is not a whole number"},
      {"Surface: 2", "Surface: 3e1", ": break 2: Surface (3e1) is not a whole number"},
      {"NACA digits: ", "NACA digits: 99999999999 ", ": break 1: NACA digits (99999999999) is outside -2147483648 to 2147483647"},
  };
  const std::string good = FgText("DEMO.WI", "FLAPA", "", 3, 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    std::string text = good;
    const size_t at = text.find(c.from);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, c.from.size(), c.to);
    WriteAll(path, text);
    FlapState s = Fresh();
    std::string travel;
    script.Message(MsgResult::Ok, upper + c.message);
    EXPECT_EQ(ReadFG(s, "FLAPA", travel, Context()), 0);
    EXPECT_TRUE(script.Empty()) << script.Pending();
    EXPECT_EQ(s.BreakCount, 0);
    EXPECT_EQ(s.Breaks.size(), 2u);
  }
  WriteAll(path, good);
  FlapState s = Fresh();
  std::string travel;
  EXPECT_EQ(ReadFG(s, "FLAPA", travel, Context()), 3);
}

TEST_F(FgFile, SaysWhatIsMissing) {
  FlapState s = Fresh();
  std::string travel;
  script.Message(MsgResult::Ok, "NONE.FG not found");
  EXPECT_EQ(ReadFG(s, "NONE", travel, Context()), 0);
  for (const char* empty : {"", " \r\n\n"}) {
    WriteAll(dir / "EMPTY.FG", empty);
    script.Message(MsgResult::Ok, dir / "EMPTY.FG" + " is empty");
    EXPECT_EQ(ReadFG(s, "EMPTY", travel, Context()), 0);
    EXPECT_TRUE(script.Empty()) << script.Pending();
  }
  // The .FG file is there, its flap's wing file is not.
  WriteAll(dir / "FLAPA.FG", FgText("DEMO.WI", "NOWING", "", 3, 3));
  script.Message(MsgResult::Ok);  // the wing reader's own message
  script.Message(MsgResult::Ok, "NOWING.wi not found or content not valid");
  EXPECT_EQ(ReadFG(s, "FLAPA", travel, Context()), 0);
  EXPECT_EQ(s.FlapName, dir / "NOWING.wi");
  // A file that cannot be written.
  FlapState t = Fresh();
  t.FlapName = "X";
  script.Message(MsgResult::Ok, "Failed to open");
  EXPECT_EQ(SaveFG(t, dir / "missing/X", "", Context()), 0);
}

}  // namespace
}  // namespace vx
