// Data that reads without a format error but makes no sense as geometry:
// each reader refuses it with a message that names the file, the place and
// the fault, and still loads every unusual but valid shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cctype>
#include <cstdio>
#include <filesystem>

#include "formats/bld_file.h"
#include "formats/break_sections.h"
#include "formats/lft_file.h"
#include "formats/sense.h"
#include "formats/settings.h"
#include "formats/tests/naca.h"
#include "formats/tests/test_files.h"
#include "formats/wi_file.h"
#include "geometry/tests/section_bodies.h"
#include "geometry/moldline.h"
#include "platform/files.h"

namespace vx {
namespace {

using test::ReadAll;
using test::WriteAll;

// One case of a reader table: the text (or the change to a base text), and
// the messages it must give in order; no message means the file loads.
struct Case {
  const char* name;
  std::string text;
  std::vector<std::string> messages;
};

// ---- Body files ---------------------------------------------------------

std::string Line(const std::string& title, const std::string& fore, const std::string& aft,
                 const std::string& corner = "S", const std::string& k = "S") {
  return "\n" + title + "\nSegments: " + std::to_string(1 + std::count(aft.begin(), aft.end(), ' ')) +
         "\n Fore end " + fore + "\n Aft end " + aft + "\n Corner " + corner + "\n Curvature " + k + "\n";
}

// A Bottom body from its seven lines, each given as (title, rows).
std::string Bottom(const std::vector<std::string>& lines) {
  std::string text = "LOFT DATA SUMMARY\n\nFile name: BAD\nLast revision: 7/8/09\n";
  for (const std::string& l : lines) text += l;
  return text;
}

// A sound body over FS 0..100; `line0` and `ww` replace the bottom and the
// waist waterlines.
std::string BodyWith(const std::string& line0, const std::string& ww = Line("WW", "0,0", "100,0")) {
  return Bottom({line0, ww, Line("TW", "0,8", "100,8"), Line("MB", "0,5", "100,5"),
                 Line("BK", "0,0.7", "100,0.7"), Line("TK", "0,0.7", "100,0.7"),
                 Line("POS", "0,0", "100,0")});
}

const std::string kBw = Line("Bottom waterline", "0,-8", "100,-8");

class BodySense : public test::FileTest {
 protected:
  void SetUp() override {
    test::FileTest::SetUp();
    dirs.current.lft = dir.path();
    dirs.current.output = dir.path();
  }
  DirSettings dirs;
};

TEST_F(BodySense, RefusesNonsenseAndKeepsUnusualShapes) {
  const char* seeEcho = "See LFT.ERR for input as read";
  const Case cases[] = {
      {"number too large for a double", BodyWith(Line("Bottom waterline", "0,-8", "100,1e999")),
       {"Aft end (1e999) is outside -1e+09 to 1e+09 in bad.lft, moldline 1, segment 1", seeEcho}},
      {"geometry no longer finite", BodyWith(Line("Bottom waterline", "0,-1e308", "100,-8")),
       {"Fore end (-1e308) is outside -1e+09 to 1e+09 in bad.lft, moldline 1, segment 1", seeEcho}},
      {"K factor above 1", BodyWith(Line("Bottom waterline", "0,0", "100,-8", "0,-8", "1.5")),
       {"K factor 1.5 outside 0 to 1 in bad.lft, moldline 1, segment 1", seeEcho}},
      {"K factor below 0", BodyWith(kBw, Line("WW", "0,0", "50,1 100,0", "S 50,2", "S -0.2")),
       {"K factor -0.2 outside 0 to 1 in bad.lft, moldline 2, segment 2", seeEcho}},
      {"segment against its line", BodyWith(Line("Bottom waterline", "0,-8", "70,-8 50,-8 100,-8", "S S S", "S S S")),
       {"Segment 2 of moldline 1 in bad.lft runs against its line (70.0000 to 50.0000)", seeEcho}},
      {"line against line 0", BodyWith(kBw, Line("WW", "100,0", "50,0 0,0", "S S", "S S")),
       {"Moldline 2 of bad.lft runs from 100.0000 to 0.0000, against moldline 1", seeEcho}},
      // Valid: K 0 is a straight chord, K 1 the corner; a body given aft to
      // fore; a value that equals the old no-crossing marker.
      {"K 0 and K 1", BodyWith(Line("Bottom waterline", "0,0", "50,-8 100,-8", "0,-8 70,-8", "0 1")), {}},
      {"aft to fore",
       Bottom({Line("Bottom waterline", "100,-8", "0,-8"), Line("WW", "100,0", "0,0"), Line("TW", "100,8", "0,8"),
               Line("MB", "100,5", "0,5"), Line("BK", "100,0.7", "0,0.7"), Line("TK", "100,0.7", "0,0.7"),
               Line("POS", "100,0", "0,0")}),
       {}},
      {"marker value", BodyWith(kBw, Line("WW", "0,0.888888888888888", "100,0.888888888888888")), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    script.Clear();
    for (const std::string& m : c.messages) script.Message(MsgResult::Ok, m);
    WriteAll(dir / "bad.lft", c.text);
    Body body;
    const auto start = std::chrono::steady_clock::now();
    const int r = ReadLft(dir / "bad.lft", body, dirs);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(r, c.messages.empty() ? 1 : 0);
    EXPECT_EQ(body.lines.empty(), !c.messages.empty());
    EXPECT_TRUE(script.Empty()) << script.Pending();
    EXPECT_EQ(script.Messages().size(), c.messages.size());
  }
}

TEST_F(BodySense, MarkerValueIsReadAsTheNumberItIs) {
  WriteAll(dir / "m.lft", BodyWith(kBw, Line("WW", "0,0.888888888888888", "100,0.888888888888888")));
  Body body;
  ASSERT_EQ(ReadLft(dir / "m.lft", body, dirs), 1);
  double ww = 0;
  EXPECT_EQ(LineAt(body.lines[1], 40, ww), 0);
  EXPECT_EQ(ww, 0.888888888888888);
  EXPECT_NE(ww, NoHit);
}

TEST_F(BodySense, DemoBodiesGiveNoOutlineWarning) {
  dirs.current.lft = std::string(VX_SOURCE_DIR) + "/fixtures/pod_demo/";
  for (const char* name : {"NACELLE.LFT", "FUSELAGE.LFT"}) {
    Body body;
    ASSERT_EQ(ReadLft(name, body, dirs), 1) << name;
    EXPECT_EQ(StripsOutlineWarning(body, name), "");
  }
}

// Every body the tests and scenarios load from a file is sound, and so are
// the exact circles the section tests build: none draws a warning. The two
// reader fixtures with filed lines are no shapes: their mirrored filed WL
// line takes the second strip down through the first.
TEST_F(BodySense, FixtureBodiesGiveNoOutlineWarning) {
  namespace fs = std::filesystem;
  const fs::path root = VX_SOURCE_DIR;
  std::vector<fs::path> files;
  for (const fs::directory_entry& top : fs::directory_iterator(root)) {
    // The fuzz corpus holds broken files on purpose; build trees hold copies.
    const std::string name = top.path().filename().string();
    if (!top.is_directory() || name == "fuzz" || name == "build" || name.starts_with(".")) continue;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(top.path())) {
      std::string ext = e.path().extension().string();
      for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      const std::string path = e.path().string();
      // A scenario's "refused" folder holds bodies it shows refused.
      if (path.find("/refused/") != std::string::npos) continue;
      if (ext == ".lft" && (path.find("/tests/") != std::string::npos || path.find("/demo/") != std::string::npos ||
                            path.find("/fixtures/") != std::string::npos))
        files.push_back(e.path());
    }
  }
  ASSERT_GE(files.size(), 15u);
  for (const fs::path& f : files) {
    SCOPED_TRACE(f.string());
    dirs.current.lft = f.parent_path().string() + "/";
    Body body;
    ASSERT_GE(ReadLft(f.string(), body, dirs), 1);
    const std::string name = f.filename().string();
    EXPECT_EQ(StripsOutlineWarning(body, name),
              name == "strips.lft" || name == "strips_in.lft"
                  ? "Strips 1 and 2 of " + name + " cross at FS 5.0000: its sections will cross themselves"
                  : "");
  }
  for (int n = 1; n <= 8; ++n) EXPECT_EQ(StripsOutlineWarning(testing::StripsCircle(n, 10, 3), "C.LFT"), "") << n;
}

// Two strips from the bottom centre (0,-10) round the side (10,0) to the top
// centre (0,10), each a circular arc but for the lines given.
std::string TwoStrips(const std::string& c2b, const std::string& k2 = "0.7071") {
  auto flat = [](const std::string& title, const std::string& v) { return Line(title, "0," + v, "100," + v); };
  return "LOFT DATA SUMMARY\n\nFile name: TWO\nLast revision: 6/1/25\n\nStrips: 2\nSym: Y\n" +
         flat("M1B", "0") + flat("M1W", "-10") + flat("C1B", "10") + flat("C1W", "-10") + flat("K1", "0.7071") +
         flat("M2B", "10") + flat("M2W", "0") + c2b + flat("C2W", "10") + flat("K2", k2) + flat("M3B", "0") +
         flat("M3W", "10");
}

// A strip whose curve crosses the plane of symmetry while its joints do not
// loads (the user may be editing it) but is named with its corner line and
// the first station where it crosses. A strip that only touches the plane is
// sound.
TEST_F(BodySense, StripAcrossThePlaneOfSymmetryIsNamed) {
  const auto across = [](const char* fs) {
    return "Strip 2 (corner line C2B) of TWO.LFT lies on the wrong side of the plane of symmetry at FS " +
           std::string(fs) + ": its sections will cross themselves";
  };
  const struct {
    const char* name;
    std::string text;
    std::string warning;
  } cases[] = {
      {"the circle", TwoStrips(Line("C2B", "0,10", "100,10")), ""},
      {"a flat top on the plane", TwoStrips(Line("C2B", "0,0", "100,0")), ""},
      {"corner at BL -5", TwoStrips(Line("C2B", "0,-5", "100,-5")), across("0.0000")},
      // The corner's BL falls from 5 to -5: at FS 50 it is on the plane and
      // the arc ends tangent to it; from there on the arc's end turns in
      // from the port side.
      {"corner crossing after FS 50", TwoStrips(Line("C2B", "0,5", "100,-5")), across("55.0000")},
      // K below 0.5 bulges about the corner mirrored across the chord, here
      // (-5,0).
      {"mirrored bulge", TwoStrips(Line("C2B", "0,15", "100,15"), "0.3"), across("0.0000")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteAll(dir / "two.lft", c.text);
    Body body;
    ASSERT_EQ(ReadLft(dir / "two.lft", body, dirs), 1);
    EXPECT_EQ(StripsOutlineWarning(body, "TWO.LFT"), c.warning);
  }
}

// The Strips outline check that the loading commands use to warn: strips
// that cross, and joints on the wrong side of the plane of symmetry, named
// with the first FS where they happen; a sound body gives nothing.
TEST(StripsOutline, NamesTheStripsAndTheFirstStation) {
  // Two strips: bottom centre (0,-5) to the side (5,0), then up to (0,5).
  auto body = [](double sideBL, double topBL, double crossAfter) {
    Body b;
    b.kind = BodyKind::Strips;
    b.symmetric = true;
    b.lines.resize(12);
    auto flat = [](double v) { return Moldline{{StraightSegment({0, v}, {100, v})}, OwnSegments}; };
    auto ramp = [&](double v0, double v1) {
      return Moldline{{StraightSegment({0, v0}, {crossAfter, v0}), StraightSegment({crossAfter, v0}, {100, v1})},
                      OwnSegments};
    };
    b.lines[0] = flat(0);        // M1B
    b.lines[1] = flat(-5);       // M1W
    b.lines[5] = flat(sideBL);   // M2B
    b.lines[6] = flat(0);        // M2W
    b.lines[10] = ramp(topBL, -3);  // M3B: from the centre to the wrong side after crossAfter
    b.lines[11] = ramp(5, -8);      // M3W: down below the bottom after crossAfter
    return b;
  };
  EXPECT_EQ(StripsOutlineWarning(body(5, 0, 100), "S.LFT"), "");
  EXPECT_EQ(StripsOutlineWarning(body(-2, 0, 100), "S.LFT"),
            "Joint M2B of S.LFT lies on the wrong side of the plane of symmetry at FS 0.0000: "
            "its sections will cross themselves");
  EXPECT_EQ(StripsOutlineWarning(body(5, 0, 40), "S.LFT"),
            "Joint M3B of S.LFT lies on the wrong side of the plane of symmetry at FS 45.0000: "
            "its sections will cross themselves");
  // Strip 1 turns its corner at (5,-5); strip 2 runs from (5,0) down to
  // (2,-8), through strip 1's bottom.
  Body crossing = body(5, 0, 100);
  crossing.symmetric = false;  // no plane of symmetry: only the crossing counts
  auto flat = [](double v) { return Moldline{{StraightSegment({0, v}, {100, v})}, OwnSegments}; };
  crossing.lines[2] = flat(5);
  crossing.lines[3] = flat(-5);
  crossing.lines[4] = flat(1);
  crossing.lines[10] = flat(2);
  crossing.lines[11] = flat(-8);
  EXPECT_EQ(StripsOutlineWarning(crossing, "S.LFT"),
            "Strips 1 and 2 of S.LFT cross at FS 0.0000: its sections will cross themselves");
}

// ---- Wing files -----------------------------------------------------------

const std::string kWing =
    "Date: 1/2/03\n\nBreaks: 3\n\n"
    "Break 1\n\nAxis: 100,0,0\nAxis/chord: 0.25\nChord: 40\nIncidence: 2\nCant: 0\n"
    "Section file: naca2412\nT/C ratio: 0.12\nSpars: 1\nSpar 1: 0.2\nPanel rib angles: *\n\n"
    "Break 2\n\nAxis: 110,50,0\nAxis/chord: 0.25\nChord: 30\nIncidence: 1\nCant: 0\n"
    "Section file: naca2412\nT/C ratio: 0.1\nSpars: 1\nSpar 1: 0.25\nPanel rib angles: *\n\n"
    "Break 3\n\nAxis: 120,100,0\nAxis/chord: 0.25\nChord: 20\nIncidence: 0\nCant: 0\n"
    "Section file: NACA0009\nT/C ratio: 0.09\nSpars: 1\nSpar 1: 0.3\n";

// The base wing with each (from, to) replaced once.
std::string WingWith(std::initializer_list<std::pair<const char*, const char*>> changes) {
  std::string text = kWing;
  for (const auto& [from, to] : changes) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, std::string(from).size(), to);
  }
  return text;
}

// An axis file whose chord and thickness lines hold the given values.
std::string AxisFile(double chord, double thickness) {
  std::string text = "LOFT DATA SUMMARY\n\nFile name: PANEL\nLast revision: 1/2/03\n";
  const double values[] = {0, 100, 0.25, chord, 0, 0, thickness};
  const char* titles[] = {"Axis WL", "Axis FS", "Axis/chord", "Chord", "Incidence", "Airfoil", "Thickness"};
  for (int k = 0; k < 7; ++k) {
    char fore[64], aft[64];
    std::snprintf(fore, sizeof fore, "0,%g", values[k]);
    std::snprintf(aft, sizeof aft, "50,%g", values[k]);
    text += Line(titles[k], fore, aft);
  }
  return text;
}

class WingSense : public test::FileTest {
 protected:
  void SetUp() override {
    test::FileTest::SetUp();
    dirs.current = {dir.path(), dir.path(), dir.path(), dir.path()};
    dirs.permanent = dirs.current;
    dirs.permanent.sd = std::string(VX_SOURCE_DIR) + "/fixtures/pod_demo/";
  }
  int Read(const std::string& text, Wing& wing) {
    WriteAll(dir / "w.wi", text);
    return ReadWi("w", wing, dirs, SectionStations(), missing);
  }
  DirSettings dirs;
  MissingSections missing;
};

TEST_F(WingSense, RefusesNonsenseAndKeepsUnusualShapes) {
  const char* ribs = "Invalid panel rib angles at Break 1 in w.wi";
  const Case cases[] = {
      {"negative chord", WingWith({{"Chord: 40", "Chord: -40"}}), {"Negative chord -40 at break 1 in w.wi"}},
      {"chord of 0", WingWith({{"Chord: 30", "Chord: 0"}}), {"Chord of 0 at break 2 in w.wi"}},
      {"panel of zero length", WingWith({{"Axis: 110,50,0", "Axis: 110,0,0"}}),
       {"Panel of zero length between breaks 1 and 2 in w.wi"}},
      {"span turns back", WingWith({{"Axis: 120,100,0", "Axis: 120,20,0"}}),
       {"Break 3 in w.wi turns back along the span (BL 20.0000 after 50.0000)"}},
      {"incidence of 90", WingWith({{"Incidence: 2", "Incidence: 90"}}),
       {"Incidence 90 at break 1 in w.wi is not between -90 and 90"}},
      {"word for a chord", WingWith({{"Chord: 30", "Chord: nan"}}),
       {"Chord of break 2 in w.wi: \"nan\" stands where a number belongs"}},
      {"word inside the axis", WingWith({{"Axis: 110,50,0", "Axis: 110,fifty,0"}}),
       {"Axis BL of break 2 in w.wi: \"fifty\" stands where a number belongs"}},
      {"word for a spar", WingWith({{"Spar 1: 0.25", "Spar 1: x"}}),
       {"Spar 1 of break 2 in w.wi: \"x\" stands where a number belongs"}},
      {"number too large", WingWith({{"Chord: 40", "Chord: 1e999"}}),
       {"Chord of break 1 in w.wi: \"1e999\" is outside -1e+09 to 1e+09"}},
      {"rib angles without a plane", WingWith({{"angles: *", "angles: 999,0,0"}}), {ribs}},
      {"rib angles all not given", WingWith({{"angles: *", "angles: 999,999,999"}}), {ribs}},
      {"t/c of 0", WingWith({{"T/C ratio: 0.1\n", "T/C ratio: 0\n"}}),
       {"T/C ratio 0 at break 2 in w.wi must be greater than 0"}},
      {"spar beyond the chord", WingWith({{"Spar 1: 0.25", "Spar 1: 1.5"}}),
       {"Spar 1 at 1.5 of the chord at break 2 in w.wi is not between 0 and 1"}},
      // Valid: span in descending order, a vertical panel (two breaks at
      // one BL), a fin with cant 90, rib angles that the range test keeps.
      {"descending span", WingWith({{"Axis: 100,0,0", "Axis: 100,100,0"}, {"Axis: 120,100,0", "Axis: 120,0,0"}}), {}},
      {"vertical panel", WingWith({{"Axis: 120,100,0", "Axis: 120,50,40"}, {"Cant: 0\nSection file: NACA0009", "Cant: 90\nSection file: NACA0009"}}), {}},
      {"fin", WingWith({{"Axis: 110,50,0", "Axis: 110,0,50"}, {"Axis: 120,100,0", "Axis: 120,0,100"},
                        {"Cant: 0", "Cant: 90"}, {"Cant: 0", "Cant: 90"}, {"Cant: 0", "Cant: 90"}}),
       {}},
      {"rib angles 999,999,0", WingWith({{"angles: *", "angles: 999,999,0"}}), {}},
      {"label with commas", WingWith({{"Axis: 110,50,0", "Axis (FS,BL,WL): 110,50,0"}}), {}},
      {"rib angles 45,999,0", WingWith({{"angles: *", "angles: 45,999,0"}}), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    script.Clear();
    for (const std::string& m : c.messages) script.Message(MsgResult::Ok, m);
    Wing wing;
    EXPECT_EQ(Read(c.text, wing), c.messages.empty() ? 3 : 0);
    EXPECT_EQ(wing.breakCount(), c.messages.empty() ? 3 : 0);
    EXPECT_TRUE(script.Empty()) << script.Pending();
    EXPECT_EQ(script.Messages().size(), c.messages.size());
  }
}

TEST_F(WingSense, CurvedPanelAxisIsCheckedWhenRead) {
  const std::string curved = WingWith({{"Break 1\n", "Break 1    [PANEL]\n"}});
  const Case cases[] = {
      {"chord of 0", AxisFile(0, 1), {"Chord 0 of curved panel PANEL.cwp at station 0.0000: a chord must be greater than 0"}},
      {"negative chord", AxisFile(-3, 1), {"Chord -3 of curved panel PANEL.cwp at station 0.0000"}},
      {"negative thickness", AxisFile(30, -0.5), {"Thickness -0.5 of curved panel PANEL.cwp at station 0.0000 is negative"}},
      {"sound panel", AxisFile(30, 1), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    script.Clear();
    for (const std::string& m : c.messages) script.Message(MsgResult::Ok, m);
    WriteAll(dir / "PANEL.cwp", c.text);
    Wing wing;
    EXPECT_EQ(Read(curved, wing), c.messages.empty() ? 3 : 0);
    EXPECT_EQ(wing.curvedPanelBodies.size(), c.messages.empty() ? 1u : 0u);
    EXPECT_TRUE(script.Empty()) << script.Pending();
  }
}

// ---- Section files ----------------------------------------------------------

std::string Keyed(const std::vector<Point2>& points, int replace = -1, const char* with = "") {
  std::string text = "@crd\n1.0\n@tcrat\n0.12\n@coords\n";
  for (size_t i = 0; i < points.size(); ++i) {
    char row[64];
    std::snprintf(row, sizeof row, "%10.6f%10.6f\n", points[i].x, points[i].y);
    text += static_cast<int>(i) == replace ? std::string(with) + "\n" : std::string(row);
  }
  return text + "@end\n";
}

TEST_F(WingSense, SectionsAreCheckedWhateverTheirCount) {
  const std::vector<Point2> naca59 = test::Naca4("0012", 30);
  const std::vector<Point2> naca41 = test::Naca4("2412", 21);
  std::vector<Point2> rising(59);
  for (int i = 0; i < 59; ++i) rising[static_cast<size_t>(i)] = {i / 58.0, 0.01 * (i % 2)};
  const std::string defective = "BADSEC.SD is defective";
  const Case cases[] = {
      {"nan", Keyed(naca41, 2, "0.9 nan"), {defective + ": point 3 (0.9, nan)"}},
      {"inf", Keyed(naca41, 40, "inf 0"), {defective + ": point 41 (inf, 0)"}},
      {"too large", Keyed(naca59, 10, "0.5 1e308"), {defective + ": point 11 (0.5, 1e+308)"}},
      {"59 points whose x only rises", Keyed(rising),
       {defective + ": its x does not fall to a leading edge and rise again"}},
      {"59 points", Keyed(naca59), {}},
      {"41 points", Keyed(naca41), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    script.Clear();
    for (const std::string& m : c.messages) script.Message(MsgResult::Ok, m);
    WriteAll(dir / "BADSEC.SD", c.text);
    Wing wing;
    EXPECT_EQ(Read(WingWith({{"naca2412", "badsec"}}), wing), c.messages.empty() ? 3 : 0);
    EXPECT_TRUE(script.Empty()) << script.Pending();
    for (const WingBreak& b : wing.breaks)
      for (const Point3& p : b.points) ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.z));
  }
}

// ---- Build and settings files ---------------------------------------------------

TEST_F(WingSense, CentreOfGravityLines) {
  struct CgCase {
    const char* line;
    bool ok;
    Point3 cg;
  };
  const CgCase cases[] = {
      {"100 0", true, {100, 0, 0}},        {"12", true, {12, 0, 0}},
      {"1,-2.5 .5", true, {1, -2.5, 0.5}}, {"1.2.3 --4 -", false, {}},
      {"1 2 3 4", false, {}},              {"abc", false, {}},
      {"1e3 +2", true, {1000, 2, 0}},      {"1,5;", false, {}},
      {"2e9", false, {}},                  {"1 2-1", false, {}},
  };
  for (const CgCase& c : cases) {
    SCOPED_TRACE(c.line);
    script.Clear();
    WriteAll(dir / "set.bld", std::string("@body\nfus.lft\n@cg\n") + c.line + "\n@end\n");
    if (!c.ok)
      script.Message(MsgResult::Ok, std::string("Centre of gravity \"") + c.line + "\" in set.bld is not one to three numbers");
    DataSet set;
    UnitSystem units = UnitSystem::English;
    DirSettings before = dirs;
    Point3 cg{7, 8, 9};
    BldFlapFiles flaps;
    std::string name = dir / "set";
    EXPECT_EQ(ReadBld(name, set, units, dirs, cg, flaps), c.ok ? 1 : 0);
    const Point3 expect = c.ok ? c.cg : Point3{7, 8, 9};  // a refused file changes nothing
    EXPECT_EQ(cg.x, expect.x);
    EXPECT_EQ(cg.y, expect.y);
    EXPECT_EQ(cg.z, expect.z);
    EXPECT_EQ(set.BodyCount, c.ok ? 1 : 0);
    EXPECT_TRUE(script.Empty()) << script.Pending();
  }
}

TEST_F(WingSense, SettingsThatBreakTheEngineKeepTheirDefaults) {
  struct SetCase {
    const char* tolerance;
    const char* bunch;
    std::vector<std::string> messages;
    double expectTolerance, expectBunch;
  };
  const SetCase cases[] = {
      {"0.000200", "2.0000", {}, 0.0002, 0.6},
      {"0.000000", "1.0000", {"Tolerance 0 in vx.ini must be greater than 0: the default 0.000100 is used"}, 0.0001, 0.3},
      {"-0.5", "-1.0000", {"Tolerance -0.5 in vx.ini", "Bunch -1 in vx.ini must not be below 0: the default 1.0000 is used"},
       0.0001, 0.3},
  };
  for (const SetCase& c : cases) {
    SCOPED_TRACE(c.tolerance);
    script.Clear();
    for (const std::string& m : c.messages) script.Message(MsgResult::Ok, m);
    std::string text = "Units of measure: English\n";
    for (int i = 0; i < 8; ++i) text += "Dir: nil\n";
    for (int i = 0; i < 6; ++i) text += "Flag: On\n";
    text += "Body name(s): \nWing name(s): \nIncrement: 0.1000\nStep: 1.0000\nBunch: ";
    text += std::string(c.bunch) + "\nCCC: 1.0000\nRow spacing: 0.0000\nChordwise stations: 30\nField: 10\n";
    text += "Precision: 4\nSurface offset: 0.0000\nTolerance: " + std::string(c.tolerance) + "\n";
    WriteAll(dir / "vx.ini", text);
    Records records;
    SetStartDefaults(records, UnitSystem::English);
    SystemSettings settings;
    DataSet set;
    ReadSettings(dir / "vx.ini", records, settings, set);
    EXPECT_DOUBLE_EQ(records.c(ConstSlot::Tolerance), c.expectTolerance);
    EXPECT_DOUBLE_EQ(records.c(ConstSlot::Bunch), c.expectBunch);
    EXPECT_TRUE(script.Empty()) << script.Pending();
    EXPECT_EQ(script.Messages().size(), c.messages.size());
  }
}

}  // namespace
}  // namespace vx
