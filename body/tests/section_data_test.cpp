// Section data: line positions, slopes and radii along the body, section
// areas and perimeters, the ring area.
#include "body/section_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "body/tests/revolution_bodies.h"
#include "geometry/frames.h"
#include "geometry/seclist.h"
#include "platform/tests/script_fixture.h"

namespace vx {
namespace {

using namespace vx::testing;

const double Pi = std::acos(-1.0);

class SectionDataTest : public Scripted {
 protected:
  Records rec{UnitSystem::English};
  void SetUp() override {
    Scripted::SetUp();
    rec.c(ConstSlot::Increment) = 0.05;
    rec.c(ConstSlot::RangeFore) = 0;
    rec.c(ConstSlot::RangeAft) = 100;
  }
};

// A Bottom body whose MB line is a quarter circle of radius 10 in (FS, BL)
// from FS 0 to 10 (BL 15 - sqrt(100 - FS^2)), then straight, and whose TW
// line rises straight at slope 0.1.
Body CurvedBottom() {
  Body b = BottomBody(-10, 0, 10, 10, CircleK, CircleK, 0);
  b.lines[3].segments = {ConicSegment({0, 5}, {10, 5}, {10, 15}, CircleK), Flat(15, 10, 100)};
  b.lines[2].segments = {StraightSegment({0, 10}, {100, 20})};
  return b;
}

TEST_F(SectionDataTest, LinesWithPositionSlopeAndRadius) {
  DataSet set = SetOf({CurvedBottom()});
  SectionData d;
  ASSERT_EQ(ComputeSectionData(set, 6, rec, d), 7);
  const char* want[] = {
      "Bottom waterline  \t-10.0000       \t 0.000000      \t 0.0           ",
      "Waist waterline   \t 0.0000        \t 0.000000      \t 0.0           ",
      "Top waterline     \t 10.6000       \t 0.100000      \t 0.0           ",
      "Maximum buttline  \t 7.0000        \t 0.750000      \t 10.0          ",
      "Bottom K factor   \t 0.7071        \t 0.000000      \t 0.0           ",
      "Top K factor      \t 0.7071        \t 0.000000      \t 0.0           ",
      "Plane of Symmetry \t 0.0000        \t 0.000000      \t 0.0           ",
  };
  for (int i = 0; i < 7; ++i) EXPECT_EQ(d.lines[static_cast<size_t>(i)], want[i]);
  // A one-part set's totals are its own.
  EXPECT_GT(d.bodyArea, 0);
  EXPECT_EQ(d.totalArea, d.bodyArea);
  EXPECT_EQ(d.totalPerimeter, d.bodyPerimeter);
}

// At the first station the neighbours lie aft of it: the slope is the
// forward difference between FS + 0.001 and FS + 0.002, the radius still
// that of the quarter circle.
TEST_F(SectionDataTest, FirstStationLooksAft) {
  DataSet set = SetOf({CurvedBottom()});
  SectionData d;
  ComputeSectionData(set, 0, rec, d);
  const double v1 = 15 - std::sqrt(100 - 1e-6), v2 = 15 - std::sqrt(100 - 4e-6);
  char want[128];
  std::snprintf(want, sizeof want, "Maximum buttline  \t 5.0000        \t%- 15.6f\t 10.0          ", (v2 - v1) / 0.001);
  EXPECT_EQ(d.lines[3], want);
}

// A level line shows a slope of 0.000000 at the first, a middle and the
// last station (where the neighbours lie fore of it), never -0.000000.
TEST_F(SectionDataTest, LevelLinesHaveNoSignedZeroSlope) {
  rec.c(ConstSlot::RangeAft) = 40;
  DataSet set = SetOf({BottomBody(-5, 0, 5, 5, CircleK, CircleK, 0, 0, 40)});
  for (const double fs : {0.0, 20.0, 40.0}) {
    SCOPED_TRACE(fs);
    SectionData d;
    ASSERT_EQ(ComputeSectionData(set, fs, rec, d), 7);
    for (const std::string& line : d.lines) EXPECT_EQ(line.find("-0.000000"), std::string::npos) << line;
  }
}

TEST_F(SectionDataTest, AreasOfOneAndOfAllParts) {
  const double r = 10, inc = 0.05;
  DataSet set = SetOf({CircleBottom(r), Revolution({Line(0, 4, 100, 4)})});
  SectionData d;
  ComputeSectionData(set, 50, rec, d);
  // The circle as sampled at the increment is within (inc / r)^2 of its
  // closed form.
  EXPECT_NEAR(d.bodyArea, Pi * r * r, Pi * r * r * (inc / r) * (inc / r));
  EXPECT_NEAR(d.bodyPerimeter, 2 * Pi * r, 2 * Pi * r * (inc / r) * (inc / r));
  // The second part lies inside the first: all parts make the same outline.
  EXPECT_NEAR(d.totalArea, d.bodyArea, Pi * r * r * 1e-3);
}

TEST_F(SectionDataTest, RingAreaAndRange) {
  DataSet set = SetOf({CircleBottom(10)});
  // The approximate area of a section of the circle's proportions grows as
  // the square of its size; the ring of width 1 leaves a circle of radius 9.
  StationValues values;
  GetStationValues(set.parts[0], 50, values);
  const double whole = ApproxSecArea(values);
  const struct {
    double fs, width, ring;
    size_t lines;
  } cases[] = {
      {50, 0, 0, 7},
      {50, 1, whole * (1 - 0.81), 7},
      {50, 6, whole * (1 - 0.16), 7},
      {50, 11, whole, 7},  // wider than half the height: the whole section
      {100, 1, whole * (1 - 0.81), 7},
      {100.5, 1, 0, 0},  // outside the body
      {-0.5, 1, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fs);
    rec.c(ConstSlot::RingWidth) = c.width;
    const SectionData d = SectionDataAt(set, rec, c.fs);
    EXPECT_NEAR(d.ringArea, c.ring, c.ring * 1e-3);
    EXPECT_EQ(d.lines.size(), c.lines);
    if (c.lines == 0) {
      EXPECT_EQ(d.bodyArea, 0);
    }
  }
  EXPECT_EQ(RingArea(StripsCircle(2, 10), 50, 1), 0);
  EXPECT_EQ(RingAreaDecimals(UnitSystem::Metric), 2);
  EXPECT_EQ(RingAreaDecimals(UnitSystem::Millimetric), 1);
}

// A Strips body's lines are named by their codes, with an empty line after
// each strip's K line.
TEST_F(SectionDataTest, StripsLinesAndTheirSpacing) {
  DataSet set = SetOf({StripsCircle(2, 10)});
  SectionData d;
  ASSERT_EQ(ComputeSectionData(set, 50, rec, d), 14);
  std::vector<std::string> names;
  for (const std::string& l : d.lines) names.push_back(l.substr(0, l.find_first_of(" \t")));
  EXPECT_EQ(names, (std::vector<std::string>{"M1B", "M1W", "C1B", "C1W", "K1", "", "M2B", "M2W", "C2B", "C2W",
                                             "K2", "", "M3B", "M3W"}));
  EXPECT_NEAR(d.bodyArea, Pi * 100, Pi * 100 * 1e-4);
}

}  // namespace
}  // namespace vx
