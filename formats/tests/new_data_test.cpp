#include "formats/new_data.h"

#include <gtest/gtest.h>

#include <cmath>

#include "formats/tests/test_files.h"
#include "formats/lft_file.h"
#include "formats/wi_file.h"
#include "geometry/moldline.h"

namespace vx {
namespace {

using test::FileTest;

constexpr double kEps = 1e-9;

struct LineWant {
  int line;
  bool straight;
  double fore, corner, aft;  // values; corner unused for a straight line
};

void ExpectLines(const Body& body, double foreFs, double aftFs, const std::vector<LineWant>& want) {
  for (const LineWant& w : want) {
    SCOPED_TRACE("line " + std::to_string(w.line));
    ASSERT_LT(w.line, body.lineCount());
    const Moldline& line = body.lines[static_cast<size_t>(w.line)];
    ASSERT_EQ(line.count(), 1);
    EXPECT_EQ(line.copyOf, OwnSegments);
    const Segment& s = line.segments[0];
    EXPECT_EQ(s.straight, w.straight);
    EXPECT_NEAR(s.foreEnd.x, foreFs, kEps);
    EXPECT_NEAR(s.aftEnd.x, aftFs, kEps);
    EXPECT_NEAR(s.foreEnd.y, w.fore, kEps);
    EXPECT_NEAR(s.aftEnd.y, w.aft, kEps);
    if (w.straight) {
      EXPECT_EQ(s.k, 0.0);
    } else {
      EXPECT_EQ(s.k, 0.75);
      EXPECT_NEAR(s.corner.x, (foreFs + aftFs) / 2, kEps);
      EXPECT_NEAR(s.corner.y, w.corner, 1e-6);
    }
  }
}

TEST(NewBody, DefaultBTypeOverHundredInches) {
  NewBodyShape shape;
  shape.aft.x = 100.0;
  const Body b = BuildNewBody(shape, 0.0001);
  EXPECT_EQ(b.kind, BodyKind::Bottom);
  EXPECT_TRUE(b.symmetric);
  ASSERT_EQ(b.lineCount(), 7);
  // R = 100 / 5 = 20 around the level ends at WL 0.
  ExpectLines(b, 0.0, 100.0,
              {{0, false, 0, -20, 0}, {1, false, 0, 20, 0}, {2, false, 0, 20, 0},
               {3, false, 0, 20, 0}, {4, true, 0.7071, 0, 0.7071}, {5, true, 0.7071, 0, 0.7071},
               {6, true, 0, 0, 0}});
  // The body is usable: BW's shoulder at mid-length lies halfway to its corner.
  double v = 0.0;
  ASSERT_GE(BodyLineAt(b, 0, 50.0, v), 0);
  EXPECT_NEAR(v, -10.0, 1e-9);
}

TEST(NewBody, BTypeEndsOffLevelAndElsewhere) {
  NewBodyShape shape;
  shape.fore = {200.0, 7.0, 10.0};  // the BLs of a B type are not used
  shape.aft = {450.0, 9.0, 30.0};
  const Body b = BuildNewBody(shape, 0.0001);
  // R = 50, mean WL 20.
  ExpectLines(b, 200.0, 450.0,
              {{0, false, 10, -30, 30}, {1, false, 10, 70, 30}, {3, false, 0, 50, 0}});
}

TEST(NewBody, ThreeStripSymmetricAType) {
  NewBodyShape shape;
  shape.bType = false;
  shape.strips = 3;
  shape.aft.x = 100.0;
  const Body b = BuildNewBody(shape, 0.0001);
  EXPECT_EQ(b.kind, BodyKind::Strips);
  EXPECT_TRUE(b.symmetric);
  ASSERT_EQ(b.lineCount(), 17);
  // R = 20 on a half circle of three 60-degree strips; the control points lie
  // on R / cos 30 = 40 / sqrt 3 at the strips' middles (30, 90, 150 degrees
  // from the bottom).
  const double s60 = 20.0 * std::sqrt(3.0) / 2.0;  // 20 sin 60
  const double rc = 40.0 / std::sqrt(3.0);
  ExpectLines(b, 0.0, 100.0,
              {{0, true, 0, 0, 0},
               {1, false, 0, -20, 0},
               {2, false, 0, rc * 0.5, 0},
               {3, false, 0, -rc * std::sqrt(3.0) / 2.0, 0},
               {4, true, 0.75, 0, 0.75},
               {5, false, 0, s60, 0},  // 20 sin 60
               {6, false, 0, -10, 0},
               {7, false, 0, rc, 0},
               {8, true, 0, 0, 0},  // at the waist: level with the ends
               {9, true, 0.75, 0, 0.75},
               {10, false, 0, s60, 0},  // 20 sin 120
               {11, false, 0, 10, 0},
               {12, false, 0, rc * 0.5, 0},
               {13, false, 0, rc * std::sqrt(3.0) / 2.0, 0},
               {14, true, 0.75, 0, 0.75},
               {15, true, 0, 0, 0},
               {16, false, 0, 20, 0}});
}

TEST(NewBody, ATypeStripCountsAndSymmetry) {
  struct Case {
    int strips;
    bool symmetric;
    int lines;
  };
  for (const Case c : {Case{1, true, 12}, Case{2, false, 12}, Case{4, true, 22}, Case{5000, true, 4997}}) {
    SCOPED_TRACE(c.strips);
    NewBodyShape shape;
    shape.bType = false;
    shape.strips = c.strips;
    shape.symmetric = c.symmetric;
    shape.aft.x = 10.0;
    const Body b = BuildNewBody(shape, 0.0000025);
    EXPECT_EQ(b.lineCount(), c.lines);
    EXPECT_EQ(b.symmetric, c.symmetric);
    for (const Moldline& line : b.lines)
      for (const Segment& s : line.segments) {
        if (s.straight) continue;
        EXPECT_LT(std::abs(s.corner.y), 10.0);  // finite, within Rc of the ends
      }
  }
}

TEST(NewBody, ATypeEndsOffTheAxis) {
  // Two strips from BL 5, WL 3 to BL 5, WL 3: R = 10 around the fore end.
  NewBodyShape shape;
  shape.bType = false;
  shape.strips = 2;
  shape.fore = {0.0, 5.0, 3.0};
  shape.aft = {50.0, 5.0, 3.0};
  const Body b = BuildNewBody(shape, 0.0001);
  ASSERT_EQ(b.lineCount(), 12);
  const double rc = 10.0 * std::sqrt(2.0);  // R / cos 45
  // M2 at the waist: BL 5 + 10, WL level with the ends (straight); the C
  // lines at 45 degrees below and above.
  ExpectLines(b, 0.0, 50.0,
              {{0, true, 5, 0, 5},
               {1, false, 3, -7, 3},
               {2, false, 5, 5 + rc * std::sqrt(0.5), 5},
               {3, false, 3, 3 - rc * std::sqrt(0.5), 3},
               {5, false, 5, 15, 5},
               {6, true, 3, 0, 3},
               {7, false, 5, 5 + rc * std::sqrt(0.5), 5},
               {8, false, 3, 3 + rc * std::sqrt(0.5), 3},
               {10, true, 5, 0, 5},
               {11, false, 3, 13, 3}});
}

TEST_F(FileTest, NewBodiesAsWritten) {
  // The body files the line editor would save: every line one segment from
  // FS 0 to 100, corners as computed by hand above.
  NewBodyShape shape;
  shape.aft.x = 100.0;
  const FileDate date{1, 2, 26};
  ASSERT_EQ(WriteLft(BuildNewBody(shape, 0.0001), dir / "NEW.LFT", &date), 1);
  EXPECT_EQ(test::ReadAll(dir / "NEW.LFT"), test::ReadAll(test::DataFile("new_body_b.lft")));
  shape.bType = false;
  shape.strips = 3;
  ASSERT_EQ(WriteLft(BuildNewBody(shape, 0.0001), dir / "A3.LFT", &date), 1);
  std::string want = test::ReadAll(test::DataFile("new_body_a3.lft"));
  ASSERT_NE(want.find("File name: NEW"), std::string::npos);
  want.replace(want.find("File name: NEW"), 14, "File name: A3");
  EXPECT_EQ(test::ReadAll(dir / "A3.LFT"), want);
}

TEST(NewBody, DefaultLengthByUnits) {
  EXPECT_EQ(DefaultNewBodyLength(UnitSystem::English), 100.0);
  EXPECT_EQ(DefaultNewBodyLength(UnitSystem::Metric), 10.0);
  EXPECT_EQ(DefaultNewBodyLength(UnitSystem::Millimetric), 10000.0);
}

TEST(NewWing, TwoBreaksTaperHalf) {
  NewWingShape shape;
  shape.taper = 0.5;
  EXPECT_EQ(NewWingText(shape, {1, 2, 26}),
            "Date: 1/2/26\n\n"
            "Breaks: 2\n\n"
            "Break 1\n\n"
            "Axis: 0.0000,0.0000,0.0000\n"
            "Axis/chord: 0.0000\n"
            "Chord: 30.0000\n"
            "Incidence: 0.0\n"
            "Cant: *\n"
            "Section file: N0012\n"
            "T/C ratio: 0.12\n"
            "Spars: 0\n"
            "Panel rib angles: *\n\n"
            "Break 2\n\n"
            "Axis: 0.0000,100.0000,0.0000\n"
            "Axis/chord: 0.0000\n"
            "Chord: 15.0000\n"
            "Incidence: 0.0\n"
            "Cant: *\n"
            "Section file: N0012\n"
            "T/C ratio: 0.12\n"
            "Spars: 0\n");
}

TEST(NewWing, BreaksEvenlyAlongTheDihedral) {
  NewWingShape shape;
  shape.axis = {100.0, 10.0, 5.0};
  shape.length = 60.0;
  shape.rootChord = 40.0;
  shape.axisChord = 0.25;
  shape.dihedral = 30.0;
  shape.taper = 0.25;
  shape.breaks = 4;
  const std::string text = NewWingText(shape, {12, 31, 5});
  EXPECT_EQ(text.substr(0, 26), "Date: 12/31/05\n\nBreaks: 4\n");
  // Tip: y = 10 + 60 cos 30 = 61.9615, z = 5 + 60 sin 30 = 35, chord 10;
  // the middle breaks at thirds: y 27.3205 / 44.6410, z 15 / 25, chords 30 / 20.
  for (const char* want :
       {"Axis: 100.0000,10.0000,5.0000\nAxis/chord: 0.2500\nChord: 40.0000\n",
        "Axis: 100.0000,27.3205,15.0000\nAxis/chord: 0.2500\nChord: 30.0000\n",
        "Axis: 100.0000,44.6410,25.0000\nAxis/chord: 0.2500\nChord: 20.0000\n",
        "Axis: 100.0000,61.9615,35.0000\nAxis/chord: 0.2500\nChord: 10.0000\n"})
    EXPECT_NE(text.find(want), std::string::npos) << want;
  // Every break but the last ends with its rib angles.
  size_t count = 0;
  for (size_t p = text.find("Panel rib angles"); p != std::string::npos;
       p = text.find("Panel rib angles", p + 1))
    ++count;
  EXPECT_EQ(count, 3u);
  EXPECT_EQ(text.substr(text.size() - 9), "Spars: 0\n");

  shape.breaks = 1;  // at least two
  EXPECT_NE(NewWingText(shape, {1, 1, 1}).find("Breaks: 2\n"), std::string::npos);
}

// A Bottom body as the file reader leaves it: two-segment BW, MB bulging
// to BL 10, POS as given.
Body SampleBottom(const Moldline& pos) {
  NewBodyShape shape;
  shape.aft.x = 100.0;
  Body b = BuildNewBody(shape, 0.0001);
  b.lines[0].segments = {ConicSegment({0, 0}, {0, -8}, {40, -10}, 0.75),
                         ConicSegment({40, -10}, {100, -10}, {100, -2}, 0.6)};
  b.lines[3].segments = {ConicSegment({0, 0}, {20, 10}, {100, 4}, 0.7)};
  b.lines[6] = pos;
  return b;
}

Moldline LinePos(std::vector<Segment> segments) {
  Moldline m;
  m.segments = std::move(segments);
  return m;
}

TEST_F(FileTest, ToATypeKeepsAFlatBodyHalf) {
  const Body src = SampleBottom(LinePos({StraightSegment({0, 0}, {100, 0})}));
  Body a;
  ASSERT_EQ(ToAType(src, a), 12);
  EXPECT_EQ(a.kind, BodyKind::Strips);
  EXPECT_TRUE(a.symmetric);
  // Strip 1 from the bottom (POS, BW) to the waist (MB, WW) with its control
  // at (MB, BW); strip 2 on to the top (POS, TW) with its control at (MB, TW).
  const int from[12] = {6, 0, 3, 0, 4, 3, 1, 3, 2, 5, 6, 2};
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    const auto& got = a.lines[static_cast<size_t>(i)].segments;
    const auto& want = src.lines[static_cast<size_t>(from[i])].segments;
    ASSERT_EQ(got.size(), want.size());
    for (size_t s = 0; s < got.size(); ++s) {
      EXPECT_EQ(got[s].foreEnd.y, want[s].foreEnd.y);
      EXPECT_EQ(got[s].aftEnd.y, want[s].aftEnd.y);
      EXPECT_EQ(got[s].k, want[s].k);
      if (!want[s].straight) {
        EXPECT_EQ(got[s].corner.y, want[s].corner.y);
      }
    }
    EXPECT_EQ(a.lines[static_cast<size_t>(i)].copyOf, OwnSegments);
  }
  // Deep copies: changing the result leaves the source.
  a.lines[2].segments[0].corner.y = 99.0;
  EXPECT_EQ(src.lines[3].segments[0].corner.y, 10.0);
  EXPECT_EQ(a.lines[5].segments[0].corner.y, 10.0);
}

TEST_F(FileTest, ToATypeMirrorsAPlaneThatRises) {
  // POS rises from BL 2 to BL 6: the control BL line is MB shifted out by
  // POS at each point's FS, and the other half mirrors it about POS.
  const Body src = SampleBottom(LinePos({StraightSegment({0, 2}, {100, 6})}));
  Body a;
  ASSERT_EQ(ToAType(src, a), 22);
  EXPECT_FALSE(a.symmetric);
  const Segment& c1b = a.lines[2].segments[0];
  EXPECT_NEAR(c1b.foreEnd.y, 0 + 2.0, kEps);
  EXPECT_NEAR(c1b.corner.y, 10 + 2.8, kEps);  // POS at FS 20 is 2.8
  EXPECT_NEAR(c1b.aftEnd.y, 4 + 6.0, kEps);
  // C4B (line 17) is C1B reflected: 2 POS - BL.
  const Segment& c4b = a.lines[17].segments[0];
  EXPECT_NEAR(c4b.foreEnd.y, 2 * 2.0 - 2.0, kEps);
  EXPECT_NEAR(c4b.corner.y, 2 * 2.8 - 12.8, kEps);
  EXPECT_NEAR(c4b.aftEnd.y, 2 * 6.0 - 10.0, kEps);
  // M4B (15) mirrors M2B (5); its WL partner (16) is WW unchanged; C3 (12,
  // 13) mirrors C2 with TW; K lines follow their strips; the closing
  // moldline (20, 21) is POS and BW again.
  EXPECT_NEAR(a.lines[15].segments[0].corner.y, 2 * 2.8 - 12.8, kEps);
  EXPECT_EQ(a.lines[16].segments[0].corner.y, src.lines[1].segments[0].corner.y);
  EXPECT_NEAR(a.lines[12].segments[0].aftEnd.y, 2.0, kEps);
  EXPECT_EQ(a.lines[13].segments[0].corner.y, src.lines[2].segments[0].corner.y);
  EXPECT_EQ(a.lines[14].segments[0].foreEnd.y, 0.7071);
  EXPECT_EQ(a.lines[19].segments[0].foreEnd.y, 0.7071);
  EXPECT_EQ(a.lines[20].segments[0].aftEnd.y, 6.0);
  ASSERT_EQ(a.lines[21].count(), 2);
  EXPECT_EQ(a.lines[21].segments[1].corner.y, -10.0);
  // The unmirrored top line stays where it was.
  EXPECT_EQ(a.lines[10].segments[0].aftEnd.y, 6.0);
}

TEST_F(FileTest, ToATypeRefusesAnATypeBody) {
  NewBodyShape shape;
  shape.bType = false;
  shape.aft.x = 10.0;
  const Body strips = BuildNewBody(shape, 0.0001);
  Body out;
  out.lines.resize(3);
  script.Message(MsgResult::Ok, "The file is already A-type");
  EXPECT_EQ(ToAType(strips, out), 0);
  EXPECT_EQ(out.lineCount(), 3);  // nothing built
}

TEST(MirrorStrips, RefusesALineCountOfAnotherForm) {
  Body b;
  b.kind = BodyKind::Strips;
  b.symmetric = true;
  b.lines.resize(17);
  EXPECT_EQ(MirrorStrips(b), 0);
  EXPECT_TRUE(b.symmetric);
}

TEST_F(FileTest, NewWingReadsBack) {
  NewWingShape shape;
  shape.taper = 0.5;
  const std::string path = dir / "TEMPWING.WI";
  test::WriteAll(path, NewWingText(shape, {1, 1, 26}));
  DirSettings dirs;
  dirs.current.wi = dirs.current.sd = dirs.current.lft = dirs.current.output = dir.path();
  MissingSections missing;
  Wing wing;
  test::WriteAll(dir / "N0012.SD", test::ReadAll(std::string(VX_SOURCE_DIR) + "/fixtures/pod_demo/N0012.SD"));
  const std::vector<double> stations = SectionStations();
  ASSERT_EQ(ReadWi(path, wing, dirs, stations, missing), 2);
  EXPECT_EQ(wing.breaks[0].chord, 30.0);
  EXPECT_EQ(wing.breaks[1].chord, 15.0);
  EXPECT_EQ(wing.breaks[1].axis.y, 100.0);
  EXPECT_EQ(wing.breaks[0].sectionFile, "N0012");
  EXPECT_EQ(wing.breaks[1].sectionFile, "N0012");
  EXPECT_EQ(wing.spanAxis, 0);
}

}  // namespace
}  // namespace vx
