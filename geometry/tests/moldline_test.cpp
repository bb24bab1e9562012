#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "geometry/moldline.h"

using namespace vx;

namespace {

Moldline Line(std::vector<Segment> segs) {
  Moldline m;
  m.segments = std::move(segs);
  return m;
}

// A line of three segments: a rising parabola, a flat, a filed tail.
Moldline ThreeSegments() {
  Segment filed = StraightSegment({20, 5}, {26, 2});
  filed.filedPoints = {{20, 5}, {22, 4}, {24, 3}, {26, 2}};
  return Line({ConicSegment({0, 0}, {4, 5}, {10, 5}, 0.75), StraightSegment({10, 5}, {20, 5}), filed});
}

TEST(LineAt, PicksTheSegmentThatHoldsTheStation) {
  const Moldline m = ThreeSegments();
  double v = -1;
  EXPECT_EQ(LineAt(m, 0, v), 0);
  EXPECT_EQ(v, 0);
  EXPECT_EQ(LineAt(m, 5, v), 0);
  EXPECT_NEAR(v, 3.985292703891772, 1e-9);  // the parabola with control point (4, 5)
  EXPECT_EQ(LineAt(m, 15, v), 1);
  EXPECT_EQ(v, 5);
  EXPECT_EQ(LineAt(m, 23, v), 2);
  EXPECT_NEAR(v, 3.5, 1e-9);
  EXPECT_EQ(LineAt(m, 26, v), 2);
  EXPECT_EQ(v, 2);
  v = 99;
  EXPECT_EQ(LineAt(m, 26.0001, v), -1);
  EXPECT_EQ(LineAt(m, -0.1, v), -1);
  EXPECT_EQ(v, 99);
  EXPECT_EQ(LineAt(Moldline{}, 1, v), -1);
  // Descending stations read the same way.
  const Moldline down = Line({StraightSegment({10, 1}, {0, 3})});
  EXPECT_EQ(LineAt(down, 5, v), 0);
  EXPECT_EQ(v, 2);
}

// A line read at a station, edited in place and read again gives the value
// of the edited segment: nothing of the first reading is kept for it.
TEST(LineAt, ReadsASegmentEditedInPlaceAfresh) {
  Moldline m = Line({ConicSegment({0, 0}, {4, 5}, {10, 5}, 0.75)});
  double before = 0, after = 0, fresh = 0;
  ASSERT_EQ(LineAt(m, 5, before), 0);
  for (const auto& edit : std::vector<std::function<void(Segment&)>>{
           [](Segment& s) { s.k = 0.6; }, [](Segment& s) { s.corner = {3, 6}; },
           [](Segment& s) { s.aftEnd = {10, 7}; }, [](Segment& s) { s.foreEnd = {0, -1}; }}) {
    edit(m.segments[0]);
    const Moldline copy = m;  // a segment never read before
    ASSERT_EQ(LineAt(m, 5, after), 0);
    ASSERT_EQ(LineAt(copy, 5, fresh), 0);
    EXPECT_EQ(after, fresh);
    EXPECT_NE(after, before);
    before = after;
  }
}

// A ready line reads what LineAt reads, bit for bit and with the same
// segment index, across and beyond every kind of segment: conics, straights,
// filed points (also filed points that fall short of their span), conics
// that cannot be prepared and are read as their chords, descending lines,
// a gap between segments and an empty line.
TEST(ReadyLine, ReadsWhatLineAtReads) {
  Segment shortFiled = StraightSegment({26, 2}, {30, 0});
  shortFiled.filedPoints = {{26, 2}, {27, 1.5}, {28, 1}, {29, 0.5}};
  const std::vector<Moldline> lines = {
      ThreeSegments(),
      Line({ConicSegment({0, 0}, {4, 5}, {10, 5}, 0.3), ConicSegment({10, 5}, {12, 5}, {20, 1}, 1.0)}),
      Line({ConicSegment({10, 0}, {5, 5}, {0, 5}, 0.7071), StraightSegment({0, 5}, {-5, 4})}),
      Line({ConicSegment({0, 0}, {5, 0}, {10, 0}, 0.7), ConicSegment({10, 0}, {11, 1}, {10, 2}, 0.7),
            StraightSegment({10, 2}, {12, 3})}),
      Line({StraightSegment({0, 1}, {5, 1}), StraightSegment({6, 2}, {8, 2}), shortFiled}),
      Line({StraightSegment({20, 5}, {26, 2}), shortFiled}),
      Moldline{},
  };
  for (size_t l = 0; l < lines.size(); ++l) {
    const ReadyLine ready(lines[l]);
    for (int i = -40; i <= 360; ++i) {
      for (double x : {i / 10.0, i / 10.0 + 1e-12}) {
        double a = 99, b = 99;
        const int ia = LineAt(lines[l], x, a), ib = ready.At(x, b);
        ASSERT_EQ(ia, ib) << "line " << l << " at " << x;
        ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0) << "line " << l << " at " << x << ": " << a << " " << b;
      }
    }
    double a = 99, b = 99;
    EXPECT_EQ(LineAt(lines[l], std::nan(""), a), ready.At(std::nan(""), b));
    EXPECT_EQ(b, 99);
  }
}

TEST(LineAt, SlopeOverSegmentJoints) {
  Body b;
  b.kind = BodyKind::Bottom;
  b.lines.assign(7, Line({StraightSegment({0, 0}, {10, 0})}));
  b.lines[3] = Line({StraightSegment({0, 0}, {10, 10}), StraightSegment({10, 10}, {20, 10})});
  EXPECT_NEAR(LineSlopeAt(b, 3, 5, 0, 20), 1, 1e-9);
  EXPECT_NEAR(LineSlopeAt(b, 3, 15, 0, 20), 0, 1e-9);
  EXPECT_NEAR(LineSlopeAt(b, 3, 0, 0, 20), 1, 1e-6);  // one-sided at the fore limit
  double v;
  ASSERT_EQ(BodyLineAt(b, 7, 5, v), 1);  // line 7 is MB negated
  EXPECT_EQ(v, -5);
  EXPECT_EQ(BodyLineAt(b, 3, 25, v), -1);
}

TEST(BodyLineAt, UndefinedStripLinesInterpolateBetweenDefinedPairs) {
  Body b;
  b.kind = BodyKind::Strips;
  b.lines.resize(12);  // two strips
  auto flat = [](double y) { return Line({StraightSegment({0, y}, {10, y})}); };
  b.lines[0] = flat(0);    // M1B
  b.lines[1] = flat(-10);  // M1W
  b.lines[6] = flat(2);    // M2W (its M2B, line 5, is undefined)
  b.lines[10] = flat(10);  // M3B
  b.lines[11] = flat(10);  // M3W
  double v;
  ASSERT_EQ(BodyLineAt(b, 5, 4, v), 1);
  EXPECT_NEAR(v, 6, 1e-12);  // BL at WL 2 between (0, -10) and (10, 10)
  EXPECT_EQ(BodyLineAt(b, 9, 4, v), -1);  // an undefined K line is not interpolated
  EXPECT_EQ(BodyLineAt(b, 7, 4, v), -1);  // C2B: its partner C2W is undefined too
  EXPECT_TRUE(PairDefined(b, 0));
  EXPECT_FALSE(PairDefined(b, 5));
}

TEST(LineNames, IndexesAndNamesRoundTrip) {
  struct {
    const char* name;
    int index;
  } cases[] = {{"  pos  ", 6}, {"PS", 6}, {"m12w", 56}, {"K3", 14}, {"C2", 7}, {"c2b", 7}, {"M1B", 0},
               {"3MB", -1},    {"M0B", -1}, {"MB", 3},  {"pmb", 7},  {"all", 999}, {"MLS", 999}, {"M2X", -1},
               {"K2W", -1},    {"X2", -1},  {"M1234567890B", -1}, {"", -1}};
  for (const auto& c : cases) {
    std::string n = c.name;
    EXPECT_EQ(LineIndex(n), c.index) << c.name;
  }
  std::string n = " m12w ";
  LineIndex(n);
  EXPECT_EQ(n, "M12W");
  EXPECT_EQ(LineName(56), "M12W");
  EXPECT_EQ(LineName(14), "K3");
  for (int i = 0; i < 5 * 999; ++i) {
    std::string name = LineName(i);
    ASSERT_EQ(LineIndex(name), i) << name;
  }
}

TEST(LineClasses, ByKind) {
  Body bottom, strips;
  bottom.kind = BodyKind::Bottom;
  strips.kind = BodyKind::Strips;
  EXPECT_TRUE(IsBLLine(bottom, 3) && IsBLLine(bottom, 6) && !IsBLLine(bottom, 1));
  EXPECT_TRUE(IsWLLine(bottom, 2) && IsKLine(bottom, 5));
  EXPECT_TRUE(IsBLLine(strips, 7) && IsWLLine(strips, 8) && IsKLine(strips, 9) && !IsKLine(strips, 999));
}

TEST(CopyLine, MirrorsConicsAndOptionallyFiledPoints) {
  const Moldline src = ThreeSegments();
  Moldline plain, deep;
  CopyLine(plain, src, true);
  CopyLineDeep(deep, src, true);
  EXPECT_EQ(plain.segments[0].corner.y, -5);
  EXPECT_EQ(plain.segments[1].corner.y, NoVal);  // undefined stays undefined
  EXPECT_EQ(plain.segments[2].filedPoints[1].y, 4);
  EXPECT_EQ(deep.segments[2].filedPoints[1].y, -4);
  EXPECT_EQ(src.segments[2].filedPoints[1].y, 4);  // the source is untouched
}

TEST(MlBunch, EvenInFsWithoutBunchingAndCrowdedAtBends) {
  Body b;
  b.kind = BodyKind::Bottom;
  b.lines.assign(7, Line({StraightSegment({0, 0}, {10, 0})}));
  b.lines[3] = Line({StraightSegment({0, 0}, {5, 5}), StraightSegment({5, 5}, {10, 5})});
  std::vector<Point3> pts;
  for (double x : {0.0, 1.0, 1.5, 7.0, 9.0, 10.0}) pts.push_back({x, 0, 0});
  ASSERT_EQ(MlBunch(pts, b, 3, 0), 6);
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(pts[static_cast<size_t>(i)].x, 2.0 * i, 1e-12);
  EXPECT_NEAR(pts[1].y, 2, 1e-12);
  EXPECT_EQ(MlBunch(pts, b, 4, 1), 6);  // a K line of a Bottom body is read by line 6
  Body s;
  s.kind = BodyKind::Strips;
  s.lines.resize(7);
  EXPECT_EQ(MlBunch(pts, s, 4, 1), 0);  // Strips K lines are not redistributed
}

}  // namespace
