// The wing lines of the line editor: built from the breaks (straight
// between breaks, a curved panel's axis lines in its place), the planform
// outline against closed forms, and the edited lines carried back into the
// breaks or refused whole.
#include "editor/wing_edit_lines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace vx {
namespace {

WingBreak Break(double fs, double bl, double wl, double chord, double axisChord, double incidence) {
  WingBreak b;
  b.axis = {fs, bl, wl};
  b.chord = chord;
  b.axisChord = axisChord;
  b.incidence = incidence;
  return b;
}

// Root chord 30 at BL 0, tip chord 15 at BL 100, leading edge swept by 10.
Wing Trapezoid() {
  Wing w;
  w.breaks = {Break(0, 0, 0, 30, 0, 2), Break(10, 100, 5, 15, 0, -1)};
  return w;
}

Wing ThreeBreaks() {
  Wing w;
  w.breaks = {Break(100, 0, 10, 40, 0.25, 3), Break(110, 50, 12, 30, 0.3, 2), Break(130, 120, 15, 20, 0.35, 1)};
  return w;
}

double ShoelaceArea(const std::vector<Point3>& pts) {
  double a = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    const Point3& p = pts[i];
    const Point3& q = pts[(i + 1) % pts.size()];
    a += p.x * q.y - q.x * p.y;
  }
  return std::abs(a) / 2;
}

TEST(WingEditLines, StraightLinesCarryTheBreakValues) {
  const Wing w = ThreeBreaks();
  Body lines;
  EXPECT_EQ(BuildWingLines(w, lines), 7);
  EXPECT_EQ(lines.kind, BodyKind::Bottom);
  EXPECT_TRUE(lines.symmetric);
  ASSERT_EQ(lines.lineCount(), 7);
  // Per line the value at each break: height (WL), FS, axis/chord, chord,
  // incidence, airfoil 0 -> 1 per segment, thickness 1.
  const double expect[5][3] = {{10, 12, 15}, {100, 110, 130}, {0.25, 0.3, 0.35}, {40, 30, 20}, {3, 2, 1}};
  const double stations[3] = {0, 50, 120};
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    const Moldline& m = lines.lines[i];
    ASSERT_EQ(m.count(), 2);
    EXPECT_EQ(m.copyOf, OwnSegments);
    for (int k = 0; k < 2; ++k) {
      const Segment& s = m.segments[k];
      EXPECT_TRUE(s.straight);
      EXPECT_EQ(s.k, 0.0);
      EXPECT_EQ(s.foreEnd.x, stations[k]);
      EXPECT_EQ(s.aftEnd.x, stations[k + 1]);
      const double fore = i < 5 ? expect[i][k] : i == 5 ? 0.0 : 1.0;
      const double aft = i < 5 ? expect[i][k + 1] : 1.0;
      EXPECT_EQ(s.foreEnd.y, fore);
      EXPECT_EQ(s.aftEnd.y, aft);
    }
  }
}

TEST(WingEditLines, ACurvedPanelPutsItsAxisLinesInPlace) {
  Wing w = ThreeBreaks();
  // The panel from break 2 to break 3 (indexes 1 and 2): an axis body whose
  // line i has i % 3 + 1 segments.
  Body axis;
  axis.kind = BodyKind::Axis;
  for (int i = 0; i < 7; ++i) {
    Moldline m;
    const int n = i % 3 + 1;
    for (int j = 0; j < n; ++j)
      m.segments.push_back(StraightSegment({50.0 + 70.0 * j / n, 100.0 + i + j}, {50.0 + 70.0 * (j + 1) / n, 101.0 + i + j}));
    axis.lines.push_back(m);
  }
  w.curvedPanelBodies.push_back(axis);
  w.breaks[1].curved = 1;
  w.breaks[1].curvedIndex = 0;
  Body lines;
  BuildWingLines(w, lines);
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    const Moldline& m = lines.lines[i];
    const int n = i % 3 + 1;
    ASSERT_EQ(m.count(), 1 + n);
    EXPECT_EQ(m.segments[0].aftEnd.x, 50.0);  // the straight first interval
    for (int j = 0; j < n; ++j) EXPECT_EQ(m.segments[1 + j].foreEnd.y, 100.0 + i + j);
  }
}

TEST(WingEditLines, PlanformOfTwoBreaksWithStepEqualToTheSpan) {
  Body lines;
  BuildWingLines(Trapezoid(), lines);
  std::vector<Point3> outline, axis;
  std::array<double, 4> box{};
  ASSERT_EQ(WingPlanform(lines, false, 100.0, outline, axis, box), 4);
  ASSERT_EQ(axis.size(), 2u);
  // Root and tip: the station landing on the tip is the last one.
  EXPECT_EQ(axis[0].y, 0.0);
  EXPECT_EQ(axis[1].y, 100.0);
  // Trailing edge from tip to root: the leading edge plus the chord.
  EXPECT_DOUBLE_EQ(outline[3].x, 0.0 + 30.0);
  EXPECT_DOUBLE_EQ(outline[2].x, 10.0 + 15.0);
  EXPECT_EQ(box[0], 100.0);
  EXPECT_EQ(box[1], 0.0);
  EXPECT_EQ(box[2], 0.0);
  EXPECT_EQ(box[3], 30.0);
}

// Spans that a sum or a product of steps misses by a rounding (112 by 0.1
// sums to 2e-12 short of the tip) and one that leaves a shorter last
// interval: the stations are from + i step and the tip once, at every
// Tolerance up to the step.
TEST(WingEditLines, PlanformStationsEndOnTheTipOnce) {
  const struct {
    double root, tip, step;
    size_t stations;
  } cases[] = {{0, 112, 0.1, 1121}, {32.7, 47.4, 0.3, 50}, {0, 100, 7, 16}, {-3.3, 7.7, 1.1, 11}};
  for (const auto& c : cases) {
    Wing w;
    w.breaks = {Break(0, c.root, 0, 30, 0, 2), Break(10, c.tip, 5, 15, 0, -1)};
    Body lines;
    BuildWingLines(w, lines);
    for (const double tol : {0.0, 1e-4, c.step / 2, c.step}) {
      SCOPED_TRACE(std::to_string(c.tip) + " by " + std::to_string(c.step) + " at " + std::to_string(tol));
      std::vector<Point3> outline, axis;
      std::array<double, 4> box{};
      ASSERT_EQ(WingPlanform(lines, false, c.step, outline, axis, box, tol), static_cast<int>(2 * c.stations));
      for (size_t i = 0; i + 1 < axis.size(); ++i)
        EXPECT_NEAR(axis[i].y, c.root + c.step * static_cast<double>(i), 1e-9) << i;
      EXPECT_EQ(axis.back().y, c.tip);
    }
  }
}

TEST(WingEditLines, TrapezoidalPlanformEnclosesItsArea) {
  Body lines;
  BuildWingLines(Trapezoid(), lines);
  for (double step : {100.0, 7.0, 1.0}) {
    SCOPED_TRACE(step);
    std::vector<Point3> outline, axis;
    std::array<double, 4> box{};
    ASSERT_GT(WingPlanform(lines, false, step, outline, axis, box), 0);
    // (root chord + tip chord) / 2 x semispan.
    EXPECT_NEAR(ShoelaceArea(outline), (30.0 + 15.0) / 2 * 100.0, 1e-9);
  }
}

TEST(WingEditLines, PlanformRefusesWhatGivesNoOutline) {
  Body lines;
  BuildWingLines(Trapezoid(), lines);
  std::vector<Point3> outline, axis;
  std::array<double, 4> box{};
  EXPECT_EQ(WingPlanform(lines, false, 0.0, outline, axis, box), 0);
  EXPECT_EQ(WingPlanform(lines, false, 1e-9, outline, axis, box), 0);
  Body empty;
  EXPECT_EQ(WingPlanform(empty, false, 10.0, outline, axis, box), 0);
}

TEST(WingEditLines, EditedValuesAndMovedBreaksGoBackIntoTheBreaks) {
  Wing w = ThreeBreaks();
  Body lines;
  BuildWingLines(w, lines);
  // The chord at break 2 becomes 33; every line's joint at break 2 moves to
  // span station 60, as Move break moves it.
  lines.lines[3].segments[0].aftEnd.y = 33;
  lines.lines[3].segments[1].foreEnd.y = 33;
  for (Moldline& m : lines.lines) m.segments[0].aftEnd.x = m.segments[1].foreEnd.x = 60;
  EXPECT_EQ(CarryWingLines(lines, w), "");
  EXPECT_EQ(w.breaks[1].chord, 33.0);
  EXPECT_EQ(w.breaks[1].axis.y, 60.0);
  EXPECT_EQ(w.breaks[1].axis.x, 110.0);
  EXPECT_EQ(w.breaks[1].axis.z, 12.0);
  EXPECT_EQ(w.breaks[0].chord, 40.0);
  EXPECT_EQ(w.breaks[2].axis.y, 120.0);
}

TEST(WingEditLines, AShapeTheWingCannotHoldIsRefusedWhole) {
  const Wing original = ThreeBreaks();
  Body base;
  BuildWingLines(original, base);
  struct Case {
    const char* what;
    void (*edit)(Body&);
  } cases[] = {
      {"a split segment between breaks",
       [](Body& b) {
         Segment s = b.lines[3].segments[0];
         b.lines[3].segments[0].aftEnd = {25, 35};
         s.foreEnd = {25, 35};
         b.lines[3].segments.insert(b.lines[3].segments.begin() + 1, s);
       }},
      {"a bend between breaks", [](Body& b) { b.lines[1].segments[0].straight = false; }},
      {"one line's break moved alone", [](Body& b) { b.lines[2].segments[0].aftEnd.x = b.lines[2].segments[1].foreEnd.x = 70; }},
      {"stations that no longer rise",
       [](Body& b) {
         for (Moldline& m : b.lines) m.segments[0].aftEnd.x = m.segments[1].foreEnd.x = 130;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Wing w = original;
    Body lines = base;
    lines.lines[3].segments.back().aftEnd.y = 99;  // an edit that must not land
    c.edit(lines);
    EXPECT_NE(CarryWingLines(lines, w), "");
    EXPECT_EQ(w.breaks[2].chord, 20.0);
    EXPECT_EQ(w.breaks[1].axis.y, 50.0);
  }
}

}  // namespace
}  // namespace vx
