// Object > Intersection > With second body: the stations, the name match,
// the two crossing methods against the crossing of two circles, the curve
// limit and the identities of fallback crossings, and the command with its
// files, refusals and output.
#include "body/body_body_int.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "body/commands.h"
#include "display/display_list.h"
#include "display/object_command.h"
#include "formats/lft_file.h"
#include "formats/tests/cyl.h"
#include "formats/tests/test_files.h"
#include "geometry/count_limit.h"
#include "geometry/tests/section_bodies.h"
#include "platform/printer.h"
#include "platform/tests/esc_at_pump.h"

namespace vx {
namespace {

using namespace vx::testing;

// A body of revolution in the Bottom layout: axis at BL d, WL wl, radius
// r0 at `fore` to r1 at `aft` linearly, quadrants with the exact circle K.
Body Pod(double d, double r0, double r1, double fore, double aft, double wl = 0) {
  Body b = BottomBody(wl - r0, wl, wl + r0, r0, CircleK, CircleK, d, fore, aft);
  b.lines[0].segments[0].aftEnd.y = wl - r1;
  b.lines[2].segments[0].aftEnd.y = wl + r1;
  b.lines[3].segments[0].aftEnd.y = r1;
  return b;
}

// The same as the text of a body file (K to the last digit).
std::string PodLft(double d, double r0, double r1, double fore, double aft) {
  std::string s = "LOFT DATA SUMMARY\n\nFile name: POD\nLast revision: 12/12/26\n\n\n\n";
  const auto line = [&](const char* title, double v0, double v1, int decimals) {
    char buf[400];
    std::snprintf(buf, sizeof buf,
                  "%s\n\nSegments: 1\n\n  Fore end     %.4f,%.*f\n   Aft end     %.4f,%.*f\n"
                  "    Corner                   S\n Curvature                   S\n\n\n\n",
                  title, fore, decimals, v0, aft, decimals, v1);
    s += buf;
  };
  line("Bottom waterline", -r0, -r1, 4);
  line("Waist waterline", 0.0, 0.0, 4);
  line("Top waterline", r0, r1, 4);
  line("Maximum buttline", r0, r1, 4);
  line("Bottom K factor", test::CylK, test::CylK, 17);
  line("Top K factor", test::CylK, test::CylK, 17);
  line("Plane of Symmetry", d, d, 4);
  return s;
}

BodyGroup GroupOf(const Body& b) {
  BodyGroup g;
  g.Add(b, 1, 1);
  g.symmetricSet = b.symmetric ? 1 : 0;
  return g;
}

Records RunRecords(double fore, double aft, double tol = 1e-4) {
  Records r{UnitSystem::Metric};
  r.c(ConstSlot::RangeFore) = r.c(ConstSlot::Start) = fore;
  r.c(ConstSlot::RangeAft) = r.c(ConstSlot::Stop) = aft;
  r.c(ConstSlot::Step) = 1.0;
  r.c(ConstSlot::Increment) = 0.1;
  r.c(ConstSlot::Tolerance) = tol;
  r.c(ConstSlot::Ccc) = 1.0;
  return r;
}

// Circles of radius R1 about BL 0 and R2 about BL d cross at
// BL = (R1^2 - R2^2 + d^2) / (2d), WL = +/- sqrt(R1^2 - BL^2). Every
// station gives one point of each curve: the upper one and the lower one.
struct Circles {
  double R1, d, r0, r1, fore, aft;
  double R2(double fs) const { return r0 + (r1 - r0) * (fs - fore) / (aft - fore); }
  void Expect(const BodyIntCurves& got, std::span<const double> stations, double tol) const {
    ASSERT_EQ(got.curves.size(), 2u);
    for (const std::vector<Point3>& curve : got.curves) {
      ASSERT_EQ(curve.size(), stations.size());
      const double side = curve[0].z > 0 ? 1 : -1;
      for (size_t i = 0; i < curve.size(); ++i) {
        const Point3& p = curve[i];
        const double r2 = R2(stations[i]);
        const double bl = (R1 * R1 - r2 * r2 + d * d) / (2 * d);
        EXPECT_EQ(p.x, stations[i]);
        EXPECT_NEAR(p.y, bl, tol) << "FS " << p.x;
        EXPECT_NEAR(p.z, side * std::sqrt(R1 * R1 - bl * bl), tol) << "FS " << p.x;
      }
    }
  }
};

TEST(BodyIntStations, KindsAndRange) {
  const BodyGroup second = GroupOf(Pod(5, 1, 1, 2, 50));
  const struct {
    const char* name;
    int spacing, points;
    double start, stop, step;
    std::vector<double> expected;
  } cases[] = {
      // Whole multiples of the step from the first above start - Tolerance.
      {"fixed from 10.3", BodyIntFixedStep, 0, 10.3, 14, 1.0, {11, 12, 13, 14}},
      {"fixed from 10", BodyIntFixedStep, 0, 10.0, 14, 1.0, {10, 11, 12, 13, 14}},
      {"fixed negative step", BodyIntFixedStep, 0, 10.0, 14, -2.0, {10, 12, 14}},
      // The second body's ends limit the range.
      {"fixed within the pod", BodyIntFixedStep, 0, -5, 60, 10.0, {10, 20, 30, 40, 50}},
      // 45 + 3 x 0.1 rounds past 45.3 and (45.3 - 45) / 0.1 below 3: the
      // last station is still the stop.
      {"fixed to the stop by tenths", BodyIntFixedStep, 0, 45, 45.3, 0.1, {45, 45.1, 45.2, 45.3}},
      // 108 x 0.3 + 0.3 rounds below 32.7: the first station is still the
      // start.
      {"fixed from the start by 0.3", BodyIntFixedStep, 0, 32.7, 33.6, 0.3, {32.7, 33, 33.3, 33.6}},
      {"equal", BodyIntEqual, 5, 10, 14, 1.0, {10, 11, 12, 13, 14}},
      {"one point", BodyIntEqual, 1, 10, 14, 1.0, {10}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Records r = RunRecords(-100, 100);
    r.c(ConstSlot::Start) = c.start;
    r.c(ConstSlot::Stop) = c.stop;
    r.c(ConstSlot::Step) = c.step;
    BodyIntStationRequest request;
    request.spacing = c.spacing;
    request.points = c.points;
    const std::vector<double> got = BodyIntStations(second, r, request);
    ASSERT_EQ(got.size(), c.expected.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.expected[i], 1e-12) << i;
    // None outside the range, not by a rounding either.
    EXPECT_GE(got.front(), c.start);
    EXPECT_LE(got.back(), c.stop);
  }
  // The single station whatever the range; cosine bunching keeps the ends.
  Records r = RunRecords(-100, 100);
  r.c(ConstSlot::Fs) = 77.5;
  BodyIntStationRequest single;
  single.spacing = BodyIntSingle;
  EXPECT_EQ(BodyIntStations(second, r, single), std::vector<double>{77.5});
  BodyIntStationRequest cosine;
  cosine.spacing = BodyIntFullCosine;
  cosine.points = 7;
  const std::vector<double> bunched = BodyIntStations(second, r, cosine);
  ASSERT_EQ(bunched.size(), 7u);
  EXPECT_DOUBLE_EQ(bunched.front(), 2);
  EXPECT_DOUBLE_EQ(bunched.back(), 50);
  EXPECT_LT(bunched[1] - bunched[0], bunched[3] - bunched[2]);
}

TEST(BodyIntNames, FileNameWithoutDirectoryExtensionOrCase) {
  const std::vector<std::string> names = {"/data/FUSE.LFT", "/data/CANOPY.LFT", "/data/CANOPY2.LFT"};
  EXPECT_EQ(FindBodyName(names, 3, "canopy"), 1);
  EXPECT_EQ(FindBodyName(names, 3, "/elsewhere/Canopy.bak"), 1);
  EXPECT_EQ(FindBodyName(names, 3, "CANOPY2.LFT"), 2);
  EXPECT_EQ(FindBodyName(names, 3, "CANO"), -1);
  EXPECT_EQ(FindBodyName(names, 1, "canopy"), -1);  // past the loaded count
  EXPECT_EQ(SecondBodyFiles("top+/b/bot.x", "/lft/"), (std::vector<std::string>{"/lft/top.LFT", "/b/bot.LFT"}));
}

// Both methods against the circles, on either side; the analytic method also
// on a large fuselage at a fine increment (its point room comes from the
// girth, with no cap).
TEST(BodyIntCurves, CrossingOfTwoCircles) {
  const struct {
    const char* name;
    Circles circles;
    bool analytic, port;
    double increment;
  } cases[] = {
      {"sections", {10, 12, 4, 6, 0, 20}, false, false, 0.1},
      {"sections port", {10, -12, 4, 6, 0, 20}, false, true, 0.1},
      {"analytic", {10, 12, 4, 6, 0, 20}, true, false, 0.1},
      {"analytic port", {10, -12, 4, 6, 0, 20}, true, true, 0.1},
      {"analytic R1 50", {50, 52, 5, 8, 0, 20}, true, false, 0.1},
      {"analytic coarse", {10, 11, 3, 5, 0, 20}, true, false, 0.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Circles& k = c.circles;
    BodyGroup first = GroupOf(BottomBody(-k.R1, 0, k.R1, k.R1, CircleK, CircleK, 0, -10, 30));
    BodyGroup second = GroupOf(Pod(k.d, k.r0, k.r1, k.fore, k.aft));
    Records r = RunRecords(-10, 30);
    r.c(ConstSlot::Increment) = c.increment;
    const std::vector<double> stations = {0, 2.5, 5, 10, 17, 20};
    const BodyIntCurves got = TraceBodyBody(first, second, stations, r, c.analytic, 1, c.port);
    EXPECT_FALSE(got.tooMany);
    k.Expect(got, stations, 2e-4);
    if (c.analytic) {
      // Upper: the first body's upper quadrant against the second body's
      // inner upper quadrant; lower likewise.
      const int inner = k.d > 0 ? 3 : 2, innerLow = k.d > 0 ? 4 : 1;
      EXPECT_EQ(got.ids, (std::vector<int>{100 + 10 * innerLow, 200 + 10 * inner}));
    } else {
      EXPECT_EQ(got.ids, (std::vector<int>{0, 1}));
    }
  }
}

// Where the analytic method finds nothing the sections method stands in:
// its m-th crossing takes the identity of the m-th crossing at the last
// station the analytic method did, else 1000 + m. The pod of radius 4 about
// BL 8 crosses the circle of radius 10 at BL 9.25, WL -/+sqrt(100 - 9.25^2);
// its top waterline stops at FS 10, so that at FS 15 the analytic method
// lacks a line and the sections method crosses what is left of the pod (its
// lower half at the closed form, then the rest of its outline). A station
// past the pod's end is passed over.
TEST(BodyIntCurves, FallbackCrossingIdentities) {
  const Body circle = BottomBody(-10, 0, 10, 10, CircleK, CircleK, 0);
  Body pod = Pod(8, 4, 4, 0, 20);
  pod.lines[2].segments[0].aftEnd.x = 10;
  std::vector<BodyCrossing> found;
  EXPECT_EQ(BodyIntFrames(circle, pod, 0, 0.1, 1e-4, true, found), 2);
  EXPECT_EQ(BodyIntFrames(circle, pod, 15, 0.1, 1e-4, true, found), 0);
  const struct {
    const char* name;
    std::vector<double> stations;
    std::vector<int> ids;
    std::vector<size_t> points;
  } cases[] = {
      // Both fallback crossings join the analytic curves.
      {"after analytic crossings", {0, 15, 25}, {110, 220}, {2, 2}},
      // No analytic crossing before them.
      {"none before", {15, 25}, {1000, 1001}, {1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BodyGroup first = GroupOf(circle), second = GroupOf(pod);
    Records r = RunRecords(-10, 30);
    const BodyIntCurves got = TraceBodyBody(first, second, c.stations, r, true, 1, false);
    EXPECT_EQ(got.ids, c.ids);
    ASSERT_EQ(got.curves.size(), c.points.size());
    for (size_t i = 0; i < c.points.size(); ++i) EXPECT_EQ(got.curves[i].size(), c.points[i]) << i;
    const Point3& lower = got.curves[0].back();
    EXPECT_EQ(lower.x, 15);
    EXPECT_NEAR(lower.y, 9.25, 1e-4);
    EXPECT_NEAR(lower.z, -std::sqrt(100 - 9.25 * 9.25), 1e-4);
  }
}

// A quadrant without height is a flat line at the waist, and the crossings
// on it are found once by either method: a canopy about BL 5, flat at WL -8
// from BL 1 to 9 with a half circle of radius 4 above, meets the circle of
// radius 10 on its flat bottom at (6, -8) and on its arc where the two
// circles cross (the other crossing of the circles lies below the flat
// bottom); a dome of radius 10 on a floor at WL 0 is met by a pod of radius
// 2 about (5, -1) on the floor at BL 5 -/+ sqrt(3). The last step of the
// lower quadrant, up to the waist, is scanned too: a pod of radius 1 about
// (9.659, -2.588) crosses the circle twice between the circle's points at
// WL -5 and 0 when it is sampled at an increment of 5.
TEST(BodyIntCurves, CrossingOnAFlatQuadrantOrBeforeTheWaist) {
  // The crossings of circles of radius R about the origin and r about c,
  // `side` +1 on the left of the line from the origin to c, -1 on its right.
  const auto circles = [](double R, Point2 c, double r, double side = 1) {
    const double d = std::hypot(c.x, c.y), a = (R * R - r * r + d * d) / (2 * d), h = side * std::sqrt(R * R - a * a);
    const Point2 u{c.x / d, c.y / d};
    return Point2{a * u.x + h * -u.y, a * u.y + h * u.x};
  };
  const Point2 nearWaist{9.659, -2.588};
  const struct {
    const char* name;
    Body first, second;
    std::vector<Point2> expected;
    double increment = 0.1;
  } cases[] = {
      {"flat bottom of the second body", BottomBody(-10, 0, 10, 10, CircleK, CircleK, 0),
       BottomBody(-8, -8, -4, 4, CircleK, CircleK, 5), {{6, -8}, circles(10, {5, -8}, 4)}},
      {"floor of the first body", BottomBody(0, 0, 10, 10, CircleK, CircleK, 0), Pod(5, 2, 2, 0, 100, -1),
       {{5 - std::sqrt(3.0), 0}, {5 + std::sqrt(3.0), 0}}},
      {"before the waist", BottomBody(-10, 0, 10, 10, CircleK, CircleK, 0), Pod(nearWaist.x, 1, 1, 0, 100, nearWaist.y),
       {circles(10, nearWaist, 1), circles(10, nearWaist, 1, -1)}, 5},
  };
  // Every crossing is found at Tolerance 0, the default, half the command's
  // Increment 0.1 and the Increment, refined to within the band (the
  // Tolerance, at most a quarter of the increment sampled at).
  for (const auto& c : cases)
    for (const double tol : {0.0, 1e-4, 0.05, 0.1})
      for (const bool analytic : {true, false}) {
        SCOPED_TRACE(::testing::Message() << c.name << (analytic ? ", analytic" : ", sections") << ", tolerance "
                                          << tol);
        std::vector<BodyCrossing> found;
        if (analytic) {
          BodyIntFrames(c.first, c.second, 50, c.increment, tol, true, found);
        } else {
          BodyGroup first = GroupOf(c.first), second = GroupOf(c.second);
          Records r = RunRecords(-10, 100, tol);
          BodyIntSections(first.Parts(1, 4), second, 50, r, false, found);
        }
        const double within = std::max(1e-4, std::min(tol, (analytic ? c.increment : 0.1) / 4));
        std::vector<Point2> expected = c.expected;
        for (const BodyCrossing& x : found) {
          const auto match = std::find_if(expected.begin(), expected.end(), [&](const Point2& e) {
            return std::fabs(x.point.x - e.x) <= within && std::fabs(x.point.y - e.y) <= within;
          });
          ASSERT_NE(match, expected.end()) << x.point.x << ", " << x.point.y;
          expected.erase(match);
        }
        EXPECT_TRUE(expected.empty()) << expected.size() << " missing";
      }
}

// A pod of radius 6 about BL 8 crosses the circle of radius 10 at its own
// bottom and top points (8, -6) and (8, 6), corners of the quadrant boxes.
// The circle's lower quadrant is scanned up from the keel: (8, -6) is where
// it enters the box of each pair that holds it, and lies on the pod, so it
// is reported, once for both pairs. The upper quadrant is scanned up from
// the waist: (8, 6) is the last point inside the box of the pod's starboard
// upper quadrant and the first of its port upper one; it too is reported
// once, whatever the last bit of its sampled WL.
TEST(BodyIntCurves, CrossingAtAQuadrantCornerIsReportedOnce) {
  std::vector<BodyCrossing> found;
  ASSERT_EQ(BodyIntFrames(BottomBody(-10, 0, 10, 10, CircleK, CircleK, 0), Pod(8, 6, 6, 0, 100), 50, 0.1, 1e-4,
                          true, found),
            2);
  EXPECT_EQ(found[0].id, 110);
  EXPECT_EQ(found[1].id, 220);
  for (int m = 0; m < 2; ++m) {
    EXPECT_NEAR(found[m].point.x, 8, 1e-4);
    EXPECT_NEAR(found[m].point.y, m == 0 ? -6 : 6, 1e-4);
  }
}

// Two cylinders at right angles, read from their body files: HCYL about the
// FS axis (radius 10) and an upright one about FS `mid` from WL `bottom` to
// 15, whose Bottom sections are rectangles (K 1) of half-breadth
// b = sqrt(radius^2 - (FS - mid)^2) about BL `pos`: VCYL (radius 5.5 about
// FS 50.25, WL -15), moved to BL `pos`; BOX3, the same at BL 3 with its flat
// bottom face at WL -8; VCYL1 (radius 7.3 about FS 40, from FS 32.7 to 47.3)
// at BL 1.1. The walls at BL pos + b and pos - b meet the circle at
// WL -/+sqrt(100 - BL^2) where that lies between the bottom and the top, and
// the bottom face meets it at (sqrt(100 - bottom^2), bottom) where that BL
// lies between the walls (at the corner the two are one crossing), each on
// the side of the plane of symmetry where its BL lies; at the upright body's
// ends (b = 0) the walls are one. Every such crossing is found once at its
// station, by either method, and each curve keeps to one wall or face (the
// walls meet at the ends) and one half: whether the stations come in a fixed
// step (from the body's own fore end, 32.7, too: a multiple of 0.3 that
// comes out just short of it is that end), one at a time, at equal
// intervals from end to end or 0.01 apart, on either side, with the upright
// body on the plane of symmetry or off it either way, at a fine and a coarse
// sampling. The wall's crossing lies where the upright side meets the box
// edge, at the far end of the scan's bracket; the face's where the circle
// enters the box of the quadrant pair.
TEST(BodyIntCurves, CylindersAtRightAnglesGiveBothCurves) {
  Body across, upright, box, ends;
  ASSERT_EQ(ReadLft(VX_CONTOURS_FIXTURES "/cylinders_data/HCYL.LFT", across, DirSettings{}), 1);
  ASSERT_EQ(ReadLft(VX_CONTOURS_FIXTURES "/cylinders_data/VCYL.LFT", upright, DirSettings{}), 1);
  ASSERT_EQ(ReadLft(VX_CONTOURS_FIXTURES "/cylinders_data/BOX3.LFT", box, DirSettings{}), 1);
  ASSERT_EQ(ReadLft(VX_CONTOURS_FIXTURES "/cylinders_data/VCYL1.LFT", ends, DirSettings{}), 1);
  Records r = RunRecords(0, 100);
  r.c(ConstSlot::Step) = 0.5;
  const std::vector<double> stepped = BodyIntStations(GroupOf(upright), r, BodyIntStationRequest{});
  ASSERT_EQ(stepped.size(), 22u);  // FS 45 to 55.5
  BodyIntStationRequest equal;
  equal.spacing = BodyIntEqual;
  equal.points = 13;
  const std::vector<double> endToEnd = BodyIntStations(GroupOf(upright), r, equal);
  ASSERT_EQ(endToEnd.size(), 13u);  // FS 44.75 to 55.75
  std::vector<double> fine;
  for (int i = 0; i < 1095; ++i) fine.push_back(44.76 + 0.01 * i);
  r.c(ConstSlot::Step) = 0.1;
  const std::vector<double> tenths = BodyIntStations(GroupOf(box), r, BodyIntStationRequest{});
  ASSERT_EQ(tenths.size(), 110u);  // FS 44.8 to 55.7
  r.c(ConstSlot::Step) = 0.3;
  const std::vector<double> fromFore = BodyIntStations(GroupOf(ends), r, BodyIntStationRequest{});
  ASSERT_EQ(fromFore.size(), 49u);  // FS 32.7 to 47.1
  EXPECT_EQ(fromFore.front(), 32.7);
  const std::vector<double> bothEnds = {32.7, 33, 40, 47.1, 47.3};
  // Where BOX3's half-breadth is 3 its corner lies on the circle at (6, -8).
  const std::vector<double> single = {52}, at45 = {45}, corner = {50.25 - std::sqrt(5.5 * 5.5 - 9)};
  const struct Upright {
    const Body* body;
    double pos, mid, radius, bottom;
  } vcyl{&upright, 0, 50.25, 5.5, -15}, vcyl3{&upright, 3, 50.25, 5.5, -15}, vcylPort{&upright, -3, 50.25, 5.5, -15},
      box3{&box, 3, 50.25, 5.5, -8}, vcyl1{&ends, 1.1, 40, 7.3, -15};
  const struct {
    Upright body;
    bool port;
    const std::vector<double>* stations;
    double increment;
    bool analytic = true;
    double within = 1e-4;
    double tolerance = 1e-4;
  } cases[] = {
      {vcyl, false, &stepped, 0.1},      {vcyl, false, &single, 0.1},     {vcyl, false, &stepped, 0.35},
      {vcyl, false, &single, 0.35},      {vcyl, false, &endToEnd, 0.1},   {vcyl, true, &stepped, 0.1},
      {vcyl3, false, &at45, 0.1},        {vcyl3, false, &fine, 0.1},      {vcyl3, false, &endToEnd, 0.1},
      {vcyl3, false, &stepped, 0.35},    {vcylPort, true, &fine, 0.1},    {vcylPort, true, &endToEnd, 0.1},
      {vcylPort, false, &stepped, 0.1},  {vcyl3, true, &stepped, 0.1},    {box3, false, &tenths, 0.1},
      {box3, false, &tenths, 0.02},      {box3, false, &tenths, 0.005},   {box3, false, &tenths, 0.35},
      {box3, false, &corner, 0.1},       {box3, false, &fine, 0.1},       {box3, false, &tenths, 0.1, false, 0.02},
      {box3, false, &endToEnd, 0.1, false, 0.02}, {vcyl1, false, &fromFore, 0.1}, {vcyl1, false, &bothEnds, 0.1},
      {vcyl1, false, &fromFore, 0.1, false}, {vcyl1, false, &bothEnds, 0.1, false},
      {vcyl3, false, &endToEnd, 0.1, false},
      // The flat face's crossing at every station at Tolerance 0, half the
      // Increment, the Increment and three times it: refined within a
      // quarter Increment.
      {box3, false, &tenths, 0.1, true, 1e-4, 0.0}, {box3, false, &tenths, 0.1, true, 0.025, 0.05},
      {box3, false, &tenths, 0.1, false, 0.025, 0.05}, {box3, false, &tenths, 0.1, true, 0.025, 0.1},
      {box3, false, &tenths, 0.1, true, 0.025, 0.3}, {box3, false, &tenths, 0.1, false, 0.025, 0.3},
  };
  for (const auto& c : cases) {
    const Upright& u = c.body;
    SCOPED_TRACE(::testing::Message() << "BL " << u.pos << " bottom " << u.bottom << (c.port ? " port, " : " starboard, ")
                                      << c.stations->size() << " stations from " << c.stations->front()
                                      << ", increment " << c.increment << (c.analytic ? "" : ", sections")
                                      << ", tolerance " << c.tolerance);
    Body moved = *u.body;
    Segment& plane = moved.lines[6].segments[0];
    plane.foreEnd.y = plane.aftEnd.y = u.pos;
    BodyGroup first = GroupOf(across), second = GroupOf(moved);
    r.c(ConstSlot::Increment) = c.increment;
    r.c(ConstSlot::Tolerance) = c.tolerance;
    const BodyIntCurves got = TraceBodyBody(first, second, *c.stations, r, c.analytic, 1, c.port);
    EXPECT_FALSE(got.tooMany);
    const auto halfBreadth = [&u](double fs) {
      return std::sqrt(std::max(0.0, u.radius * u.radius - (fs - u.mid) * (fs - u.mid)));
    };
    // The crossings expected at each station, each to be found once, and
    // the walls or face and halves they lie on, one curve each.
    const double tol = 1e-4;
    std::vector<std::vector<Point2>> expected;
    size_t total = 0;
    std::set<std::pair<int, bool>> curves;
    for (const double fs : *c.stations) {
      const double b = halfBreadth(fs);
      std::vector<Point2> here;
      const auto add = [&](Point2 p, int feature) {
        if (c.port ? p.x > tol : p.x < -tol) return;
        for (const Point2& e : here)
          if (std::fabs(e.x - p.x) <= tol && std::fabs(e.y - p.y) <= tol) return;
        here.push_back(p);
        if (b > 0) curves.insert({feature, p.y > 0});
      };
      for (const double bl : b > 0 ? std::vector<double>{u.pos + b, u.pos - b} : std::vector<double>{u.pos})
        for (const double side : {-1.0, 1.0})
          if (const double wl = side * std::sqrt(100 - bl * bl); wl >= u.bottom - tol)
            add({bl, wl}, bl > u.pos ? 1 : -1);
      for (const double side : {-1.0, 1.0})
        if (const double bl = side * std::sqrt(100 - u.bottom * u.bottom);
            u.bottom > -10 && bl >= u.pos - b - tol && bl <= u.pos + b + tol)
          add({bl, u.bottom}, 0);
      total += here.size();
      expected.push_back(here);
    }
    // The sections method joins the crossings into curves by their order at
    // the station: a curve keeps to one wall and half only while every
    // station has as many crossings.
    const bool steady = std::all_of(expected.begin(), expected.end(),
                                    [&](const std::vector<Point2>& e) { return e.size() == expected[0].size(); });
    const bool kept = c.analytic || steady;
    if (kept) {
      EXPECT_EQ(got.curves.size(), curves.size());
    }
    size_t found = 0;
    for (const std::vector<Point3>& curve : got.curves) {
      ASSERT_FALSE(curve.empty());
      double wall = 0;
      const double half = curve[0].z;
      for (const Point3& p : curve) {
        const auto at = std::find(c.stations->begin(), c.stations->end(), p.x);
        const size_t i = static_cast<size_t>(at - c.stations->begin());
        ASSERT_LT(i, c.stations->size()) << "FS " << p.x;
        std::vector<Point2>& here = expected[i];
        // Found within Tolerance of the wall's BL; the WL follows the
        // circle's slope there, up to 1.6.
        const auto match = std::find_if(here.begin(), here.end(), [&](const Point2& e) {
          return std::fabs(p.y - e.x) <= c.within && std::fabs(p.z - e.y) <= 2 * c.within;
        });
        ASSERT_NE(match, here.end()) << "FS " << p.x << " BL " << p.y << " WL " << p.z;
        here.erase(match);
        ++found;
        // One wall or face (the walls meet at the ends) and one half.
        if (!kept) continue;
        if (halfBreadth(p.x) > 1e-3) {
          if (wall == 0) wall = p.y - u.pos;
          EXPECT_GT((p.y - u.pos) * wall, 0) << "FS " << p.x;
        }
        EXPECT_GT(p.z * half, 0) << "FS " << p.x;
      }
    }
    EXPECT_EQ(found, total);
  }
}

class BodyIntScripted : public Scripted {};

// Twenty crossings at a station: nineteen curves, the bell and the message.
// The second body's outline zigzags across the first body's circle.
TEST_F(BodyIntScripted, TwentiethCurveIsRefused) {
  std::vector<double> v;
  const int strips = 24;
  const double pi = std::acos(-1.0);
  for (int s = 0; s <= strips; ++s) {
    const double a = -pi / 2 + s * pi / strips;
    const double radius = s % 2 ? 11 : 9;
    v.push_back(radius * std::cos(a));
    v.push_back(radius * std::sin(a));
    if (s == strips) break;
    const double mid = a + pi / strips / 2;
    v.push_back(10 * std::cos(mid));
    v.push_back(10 * std::sin(mid));
    v.push_back(0.5);
  }
  v.front() = v[v.size() - 2] = 0;
  BodyGroup first = GroupOf(BottomBody(-10, 0, 10, 10, CircleK, CircleK, 0));
  BodyGroup second = GroupOf(BodyOf(BodyKind::Strips, v, true));
  Records r = RunRecords(0, 100);
  script.Message(MsgResult::Ok, "INCREMENT too large");
  ::testing::internal::CaptureStdout();
  const std::vector<double> stations = {10, 20};
  const BodyIntCurves got = TraceBodyBody(first, second, stations, r, false, 1, false);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "\a");
  EXPECT_TRUE(got.tooMany);
  ASSERT_EQ(got.curves.size(), 19u);
  for (int m = 0; m < 19; ++m) {
    EXPECT_EQ(got.ids[static_cast<size_t>(m)], m);
    ASSERT_EQ(got.curves[static_cast<size_t>(m)].size(), 1u);  // tracing ended at the first station
    const Point3& p = got.curves[static_cast<size_t>(m)][0];
    EXPECT_NEAR(std::hypot(p.y, p.z), 10, 1e-3);
  }
}

// A fixed step or a number of points at the edge of the int range: at most
// MaxMadeCount stations are made; more are refused with that limit before
// any is listed; a step far larger than the range has no multiple in it.
// The pod runs from FS 2 to 50: a Step s gives 48 / s + 1 stations.
TEST_F(BodyIntScripted, StationsPastTheLimitAreRefusedBeforeAnyIsMade) {
  const BodyGroup second = GroupOf(Pod(5, 1, 1, 2, 50));
  const struct {
    const char* name;
    int spacing, points;
    double step;
    const char* said;  // "" when taken
    size_t count;      // stations when taken
  } cases[] = {
      {"step 1e-9", BodyIntFixedStep, 0, 1e-9, "Too many stations: 48000000001 (at most 1000000)", 0},
      {"step 1e-7", BodyIntFixedStep, 0, 1e-7, "Too many stations: 480000001 (at most 1000000)", 0},
      {"step 2^-15", BodyIntFixedStep, 0, 0.000030517578125, "Too many stations: 1572865 (at most 1000000)", 0},
      // 48 / 2^-14 + 1 = 786433 stations: made.
      {"step 2^-14", BodyIntFixedStep, 0, 0.00006103515625, "", 786433},
      // Whole multiples of a step far beyond the range: none lies in it.
      {"step 1e9", BodyIntFixedStep, 0, 1e9, "", 0},
      {"equal 1e9", BodyIntEqual, 1000000000, 1, "Too many stations: 1000000000 (at most 1000000)", 0},
      {"cosine 2^31 - 1", BodyIntFullCosine, 2147483647, 1, "Too many stations: 2147483647 (at most 1000000)", 0},
      {"equal at the limit", BodyIntEqual, MaxMadeCount, 1, "", static_cast<size_t>(MaxMadeCount)},
      {"equal one past", BodyIntEqual, MaxMadeCount + 1, 1, "Too many stations: 1000001 (at most 1000000)", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Records r = RunRecords(-100, 100);
    r.c(ConstSlot::Step) = c.step;
    BodyIntStationRequest request;
    request.spacing = c.spacing;
    request.points = c.points;
    if (*c.said) script.Message(MsgResult::Ok, c.said);
    bool refused = false;
    const std::vector<double> got = BodyIntStations(second, r, request, &refused);
    EXPECT_EQ(refused, *c.said != 0);
    EXPECT_EQ(got.size(), c.count);
    EXPECT_TRUE(script.Empty()) << script.Pending();
    script.Clear();
  }
}

// The command over files in a scratch directory: CYL (radius 10 about BL 0)
// loaded, the pod POD (radius 5 about BL 12) as the second body.
class BodyIntCommand : public test::FileTest {
 protected:
  void SetUp() override {
    test::FileTest::SetUp();
    dirs.current.lft = dirs.current.output = dir.path();
    dirs.permanent = dirs.current;
    records.fieldWidth = 10;
    records.precision = 4;
    records.c(ConstSlot::Increment) = 0.1;
    records.c(ConstSlot::Tolerance) = 1e-4;
    context.resetRequest = [this] { ResetRequest(records, set.BodyCount > 0); };
    context.listWindow = [this](const std::vector<std::string>& lines, const std::string& caption) {
      listed.push_back(caption);
      listed.insert(listed.end(), lines.begin(), lines.end());
      return true;
    };
    test::WriteAll(dir / "CYL.LFT", test::CylLft(10, -10, 30));
    test::WriteAll(dir / "POD.LFT", PodLft(12, 5, 5, 0, 20));
  }
  // Loads `file` into the next slot.
  void Load(const std::string& file) {
    const int slot = set.BodyCount;
    ASSERT_EQ(ReadLft(dir / file, set.parts[static_cast<size_t>(slot)], dirs), 1);
    set.bodyNames[static_cast<size_t>(slot)] = dir / file;
    set.BodyCount = slot + 1;
    SetSinglePart(set, slot);
    PrepareWorkArrays(set, slot);
    set.SymmetricSet = 1;
    records.c(ConstSlot::RangeFore) = records.c(ConstSlot::Start) = -10;
    records.c(ConstSlot::RangeAft) = records.c(ConstSlot::Stop) = 30;
    ResetRequest(records, true);
  }
  // Runs the command at the single station 10 against `name`.
  void RunAt10(const std::string& name) {
    script.Dialog("BODYINT").Text(102, name).Radio(111).Text(116, "10").Ok();
    BodyBodyIntCommand(context);
  }
  // Replays the last object into the output `mode`.
  void Replay(int mode) {
    list.replaying = 1;
    list.replayed = &list.objects[static_cast<size_t>(list.count - 1)];
    RestoreObject(*list.replayed, records, stations);
    records.request(RequestSlot::Screen) = 0;
    records.request(mode) = 1;
    BodyBodyIntCommand(context);
    list.replaying = 0;
    list.replayed = nullptr;
  }
  // The two rows of the circles' crossing at FS 10, lower then upper.
  static std::string Rows(double R1, double d, double R2) {
    const double bl = (R1 * R1 - R2 * R2 + d * d) / (2 * d), wl = std::sqrt(R1 * R1 - bl * bl);
    char buf[200];
    std::snprintf(buf, sizeof buf, "%10.4f%10.4f%10.4f\n\n%10.4f%10.4f%10.4f\n\n", 10.0, bl, -wl, 10.0, bl, wl);
    return buf;
  }

  DirSettings dirs;
  DataSet set;
  Records records;
  DisplayList list;
  RequestStations stations;
  std::vector<std::string> listed;
  CommandContext context{records, set, list, stations, dirs};
};

TEST_F(BodyIntCommand, Refusals) {
  script.Message(MsgResult::Ok, "No body in use");
  BodyBodyIntCommand(context);
  Load("CYL.LFT");
  test::WriteAll(dir / "BAD.LFT", "nothing of a body\n");
  test::WriteAll(dir / "STA.TXT", "no numbers\n");
  const struct {
    const char* name;
    const char* message;
  } cases[] = {
      {"cyl", "CYL may not intersect with itself"},
      {"/elsewhere/Cyl.bak", "/elsewhere/CYL.BAK may not intersect with itself"},
      {"NOPE", "NOPE.LFT not found"},
      {"POD+NOPE", "NOPE.LFT not found"},
      {"BAD", "Second body file missing or faulty"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    script.Dialog("BODYINT").Text(102, c.name).Radio(111).Text(116, "10").Ok();
    if (std::string(c.name) == "BAD") script.Message(MsgResult::Ok, "");  // the reader's own report
    script.Message(MsgResult::Ok, c.message);
    BodyBodyIntCommand(context);
    EXPECT_EQ(list.count, 0);
  }
  script.Dialog("BODYINT").Text(102, "POD").Radio(108).Text(110, "sta.txt").Ok();
  script.Message(MsgResult::Ok, "No points read from sta.txt");
  BodyBodyIntCommand(context);
  EXPECT_EQ(list.count, 0);
}

// A typed second body is read at its whole path, its extension put on, or
// refused whole: 254 characters run, 255 are said.
TEST_F(BodyIntCommand, ALongTypedPathIsUsedWholeOrRefused) {
  Load("CYL.LFT");
  for (const size_t length : {size_t{254}, size_t{255}}) {
    SCOPED_TRACE(length);
    const std::string path = test::PathOfLength(dir, length, "POD.LFT");
    test::WriteAll(path, PodLft(12, 5, 5, 0, 20));
    const int before = list.count;
    script.Dialog("BODYINT").Text(102, path.substr(0, path.size() - 4)).Radio(111).Text(116, "10").Ok();
    if (length > MaxFileName) script.Message(MsgResult::Ok, "Path longer than 254 characters:\n" + path);
    BodyBodyIntCommand(context);
    EXPECT_EQ(list.count, before + (length > MaxFileName ? 0 : 1));
  }
}

// One station: the analytic curves (lower, then upper) of one point each,
// drawn and recorded; the replay writes them to the .INT file, each with
// its empty line, then the closing one; Print data prints what List shows;
// a file that cannot be opened is reported.
TEST_F(BodyIntCommand, SingleStationWrittenListedAndPrinted) {
  Load("CYL.LFT");
  RunAt10("POD");
  ASSERT_EQ(list.count, 1);
  EXPECT_EQ(list.objects[0].commandId, 10149);
  EXPECT_EQ(list.objects[0].name, "POD");
  EXPECT_EQ(list.objects[0].stations, std::vector<double>{10});

  records.SetFileName(FileSlot::Output, "JOIN");
  records.option(OptionSlot::Plain) = 1;
  Replay(RequestSlot::Save);
  EXPECT_EQ(test::ReadAll(dir / "JOIN.INT"), Rows(10, 12, 5) + "\n");

  Replay(RequestSlot::List);
  const std::string rows = Rows(10, 12, 5);
  ASSERT_EQ(listed.size(), 4u);
  EXPECT_EQ(listed[0], "Intersection 1");
  EXPECT_EQ(listed[1] + "\n\n", rows.substr(0, 32));
  EXPECT_EQ(listed[2], "Intersection 2");

  const std::string printer = PrinterDevice();
  PrinterDevice() = dir / "print.txt";
  Replay(RequestSlot::PrintData);
  PrinterDevice() = printer;
  EXPECT_EQ(test::ReadAll(dir / "print.txt"), "Intersection 1\n" + listed[1] + "\n\nIntersection 2\n" +
                                                   listed[3] + "\n\n\f");

  records.SetFileName(FileSlot::Output, dir / "no/such/dir/JOIN");
  script.Message(MsgResult::Ok, "Unable to open");
  Replay(RequestSlot::Save);
}

// Esc at a station of a fixed step stops the run: nothing is recorded or
// said, and the busy state is gone afterwards.
TEST_F(BodyIntCommand, EscStopsTheRunBeforeTheNextStation) {
  Load("CYL.LFT");
  test::EscAtPump esc(3);
  script.Dialog("BODYINT").Text(102, "POD").Radio(107).Text(115, "1").Ok();
  BodyBodyIntCommand(context);
  EXPECT_EQ(esc.pumps, 3);
  EXPECT_EQ(list.count, 0);
  EXPECT_EQ(g_busy, 0);
  EXPECT_EQ(g_abortRequest, 0);
}

// With the second body among the loaded parts, the curves are taken against
// the other parts as they are in memory (CYL enlarged to radius 11, not
// saved) and against the second body as its file holds it (the loaded copy
// moved away); nothing is reloaded, the names stay as they were.
TEST_F(BodyIntCommand, SecondBodyAmongSeveralPartsStaysInMemory) {
  Load("CYL.LFT");
  Load("POD.LFT");
  set.primaryPath = dir / "CYL.LFT";
  for (size_t k : {0u, 2u, 3u}) {
    Segment& s = set.parts[0].lines[k].segments[0];
    s.foreEnd.y = s.aftEnd.y = k == 0 ? -11 : 11;
  }
  set.parts[1].lines[6].segments[0].foreEnd.y = set.parts[1].lines[6].segments[0].aftEnd.y = 40;
  const auto names = set.bodyNames;
  RunAt10("pod");
  ASSERT_EQ(listed.size(), 0u);
  Replay(RequestSlot::List);
  ASSERT_EQ(listed.size(), 4u);
  const std::string rows = Rows(11, 12, 5);
  EXPECT_EQ(listed[1] + "\n\n" + listed[3] + "\n\n", rows);
  EXPECT_EQ(set.BodyCount, 2);
  EXPECT_EQ(set.bodyNames, names);
  EXPECT_EQ(set.primaryPath, dir / "CYL.LFT");
  EXPECT_EQ(set.parts[0].lines[3].segments[0].foreEnd.y, 11);
  EXPECT_EQ(set.parts[1].lines[6].segments[0].foreEnd.y, 40);
}

// Ten loaded parts (ten copies of CYL) and a second body besides: it has
// records of its own, and the curves are those of CYL and the pod.
TEST_F(BodyIntCommand, TenLoadedPartsAndASecondBody) {
  for (int i = 0; i < MaxBodies; ++i) Load("CYL.LFT");
  for (int i = 0; i < MaxBodies; ++i) set.bodyNames[static_cast<size_t>(i)] = dir / ("P" + std::to_string(i) + ".LFT");
  RunAt10("POD");
  Replay(RequestSlot::List);
  ASSERT_EQ(listed.size(), 4u);
  const std::string rows = Rows(10, 12, 5);
  EXPECT_NEAR(std::stod(listed[1].substr(10, 10)), std::stod(rows.substr(10, 10)), 2e-4);
  EXPECT_NEAR(std::fabs(std::stod(listed[1].substr(20, 10))), std::stod(rows.substr(54, 10)), 2e-4);
  EXPECT_EQ(set.BodyCount, MaxBodies);
}

}  // namespace
}  // namespace vx

namespace vx {
namespace {

using namespace vx::testing;

// Two bodies whose faces coincide, or that are tangent along a line, the
// second moved by nothing, a rounding away or a rounding into the first:
// the box B (BL and WL +-5) with a box on its top face (WL 5 to 15), a box
// against its starboard side (BL 5 to 15) and a cylinder of radius 3
// resting on its top along BL 0. At every station the curves are the
// shared face's edges, or the line, each once: on the top, (5, 5) to
// starboard and (-5, 5) to port; at the side, (5, -5) and (5, 5) to
// starboard and none to port; the cylinder (0, 5) on either side.
TEST(BodyIntCurves, CoincidingFacesGiveTheFaceOutlineOnce) {
  const Body box = BottomBody(-5, 0, 5, 5, 1, 1, 0);
  const struct {
    const char* name;
    std::function<Body(double)> second;  // the second body, moved by `gap`
    std::vector<Point2> starboard, port;
    bool analytic;  // the analytic method finds the touch too
  } cases[] = {
      {"box on the top", [](double at) { return BottomBody(at, 10, 15, 5, 1, 1, 0); }, {{5, 5}}, {{-5, 5}}, true},
      {"box at the side", [](double at) { return BottomBody(-5, 0, 5, 5, 1, 1, at + 5); }, {{5, -5}, {5, 5}}, {},
       true},
      {"cylinder on the top", [](double at) { return BottomBody(at, at + 3, at + 6, 3, CircleK, CircleK, 0); },
       {{0, 5}}, {{0, 5}}, true},
  };
  const std::vector<double> stations = {0, 25, 50, 75, 100};
  for (const auto& c : cases)
    for (const int side : {0, 1, -1})
      for (const double tol : {1e-9, 1e-4, 0.05})
        for (const bool analytic : {false, true})
          for (const bool port : {false, true}) {
            if (analytic && !c.analytic) continue;
            const double at = side == 0 ? 5.0 : std::nextafter(5.0, side > 0 ? HUGE_VAL : 0.0);
            SCOPED_TRACE(::testing::Message() << c.name << ", moved " << side << ", Tolerance " << tol
                                              << (analytic ? ", analytic" : ", sections")
                                              << (port ? ", port" : ", starboard"));
            BodyGroup first = GroupOf(box), second = GroupOf(c.second(at));
            Records r = RunRecords(0, 100, tol);
            const BodyIntCurves got = TraceBodyBody(first, second, stations, r, analytic, 1, port);
            const std::vector<Point2>& want = port ? c.port : c.starboard;
            ASSERT_EQ(got.curves.size(), want.size());
            for (size_t k = 0; k < want.size(); ++k) {
              ASSERT_EQ(got.curves[k].size(), stations.size()) << "curve " << k;
              for (size_t i = 0; i < stations.size(); ++i) {
                const Point3& p = got.curves[k][i];
                EXPECT_EQ(p.x, stations[i]);
                EXPECT_NEAR(p.y, want[k].x, 1e-12) << "curve " << k << " FS " << p.x;
                EXPECT_NEAR(p.z, want[k].y, 1e-12) << "curve " << k << " FS " << p.x;
              }
            }
          }
}

// Two round bodies tangent along a line: a cylinder of radius 5 about BL 0,
// WL 0 with one of radius 3 resting on its top, hanging under its bottom
// and lying against its starboard side (one of radius 3, and an equal one
// whose axis is 10 from the first's), the second moved by nothing or a
// rounding either way. Beside the first body the analytic method finds no
// crossing (the halves' BL ranges only meet) and the station is crossed by
// the sections method, which gives the line. The closed form at every station is the line they
// touch along, once: (0, 5), (0, -5) on either side, (5, 0) to starboard
// only. A Tolerance wider than the outlines' nearness near the line (at
// 0.05 they stay within it for 0.3 either side of the top) must not move
// the point off the line.
TEST(BodyIntCurves, TangentBodiesMeetOnTheirLineOnce) {
  const Body first = BottomBody(-5, 0, 5, 5, CircleK, CircleK, 0);
  const struct {
    const char* name;
    std::function<Body(double)> second;  // touching at `at` from the axis
    std::vector<Point2> starboard, port;
  } cases[] = {
      {"on the top", [](double at) { return BottomBody(at, at + 3, at + 6, 3, CircleK, CircleK, 0); }, {{0, 5}},
       {{0, 5}}},
      {"under the bottom", [](double at) { return BottomBody(-at - 6, -at - 3, -at, 3, CircleK, CircleK, 0); },
       {{0, -5}}, {{0, -5}}},
      {"against the side", [](double at) { return BottomBody(-3, 0, 3, 3, CircleK, CircleK, at + 3); }, {{5, 0}},
       {}},
      {"an equal one beside it", [](double at) { return CircleBottom(5, at + 5); }, {{5, 0}}, {}},
  };
  const std::vector<double> stations = {0, 50, 100};
  for (const auto& c : cases)
    for (const int side : {0, 1, -1})
      for (const double tol : {1e-9, 1e-4, 0.01, 0.05})
        for (const bool analytic : {false, true})
          for (const bool port : {false, true}) {
            const double at = side == 0 ? 5.0 : std::nextafter(5.0, side > 0 ? HUGE_VAL : 0.0);
            SCOPED_TRACE(::testing::Message() << c.name << ", moved " << side << ", Tolerance " << tol
                                              << (analytic ? ", analytic" : ", sections")
                                              << (port ? ", port" : ", starboard"));
            BodyGroup one = GroupOf(first), two = GroupOf(c.second(at));
            Records r = RunRecords(0, 100, tol);
            const BodyIntCurves got = TraceBodyBody(one, two, stations, r, analytic, 1, port);
            const std::vector<Point2>& want = port ? c.port : c.starboard;
            EXPECT_EQ(got.curves.size(), want.size());
            if (got.curves.size() != want.size()) continue;
            for (size_t k = 0; k < want.size(); ++k) {
              EXPECT_EQ(got.curves[k].size(), stations.size()) << "curve " << k;
              if (got.curves[k].size() != stations.size()) continue;
              for (size_t i = 0; i < stations.size(); ++i) {
                const Point3& p = got.curves[k][i];
                EXPECT_NEAR(p.y, want[k].x, 1e-12) << "curve " << k << " FS " << p.x;
                EXPECT_NEAR(p.z, want[k].y, 1e-12) << "curve " << k << " FS " << p.x;
              }
            }
          }
}

// A second outline whose sides end apart: a hexagon of straight strips from
// the keel (0, -3) out to (3, -3), up to (3, 3) and in along a shoulder to
// (1, 5), mirrored, closed across its top from (1, 5) to (-1, 5); and the
// same hexagon upside down, whose sides start apart on a flat keel from
// (-1, -5) to (1, -5) and meet at the top (0, 3). A circle of radius R about
// the origin crosses the shoulder (3 - 2t, s(3 + 2t)) where 18 + 8t^2 = R^2
// and the flat end where BL^2 + 25 = R^2 (s = 1 for the top, -1 for the
// keel); at R^2 = 20 the shoulders at (+-2, 4s), at R^2 = 25.25 the
// shoulders at t = sqrt(7.25 / 8) and the flat end at (+-0.5, 5s). The
// flat end is part of the outline: without the port side's last point the
// top and the port shoulder become one chord from (1, 5) to (-3, 3), and
// without the keel between the sides' first points the crossings there are
// lost.
TEST(BodyIntCurves, SecondOutlineOpenAtAnEndIsClosedAcrossIt) {
  // A symmetric Strips body is mirrored about its first point's BL, so the
  // hexagon open at its keel is a pair: its starboard half, and the same
  // half mirrored as the port side.
  BodyGroup keelOpen;
  keelOpen.Add(BodyOf(BodyKind::Strips, {1, -5, 2, -4, 0.5, 3, -3, 3, 0, 0.5, 3, 3, 1.5, 3, 0.5, 0, 3}, false), 1,
               0);
  keelOpen.Add(BodyOf(BodyKind::Strips, {-1, -5, -2, -4, 0.5, -3, -3, -3, 0, 0.5, -3, 3, -1.5, 3, 0.5, 0, 3}, false),
               0, 1);
  keelOpen.symmetricSet = 0;
  const struct {
    const char* name;
    double s;  // the WL of the closed-form crossings is multiplied by this
    BodyGroup hexagon;
  } bodies[] = {
      {"open at its top", 1,
       GroupOf(BodyOf(BodyKind::Strips, {0, -3, 1.5, -3, 0.5, 3, -3, 3, 0, 0.5, 3, 3, 2, 4, 0.5, 1, 5}, true))},
      {"open at its keel", -1, keelOpen},
  };
  const double t = std::sqrt(7.25 / 8);
  const struct {
    double r2;
    std::vector<Point2> starboard;  // the crossings on the starboard side at s = 1; port mirrors them
  } cases[] = {
      {20, {{2, 4}}},
      {25.25, {{3 - 2 * t, 3 + 2 * t}, {0.5, 5}}},
  };
  const std::vector<double> stations = {0, 50, 100};
  for (const auto& b : bodies)
    for (const auto& c : cases)
      for (const double increment : {0.1, 0.02})
        for (const bool port : {false, true}) {
          SCOPED_TRACE(::testing::Message() << b.name << ", R^2 " << c.r2 << ", increment " << increment
                                            << (port ? ", port" : ", starboard"));
          BodyGroup first = GroupOf(CircleBottom(std::sqrt(c.r2))), second = b.hexagon;
          Records r = RunRecords(0, 100, 1e-6);
          r.c(ConstSlot::Increment) = increment;
          const BodyIntCurves got = TraceBodyBody(first, second, stations, r, false, 1, port);
          // The circle is sampled at the increment and refined on local fits.
          const double within = increment * increment / 10;
          ASSERT_EQ(got.curves.size(), c.starboard.size());
          std::vector<Point2> want = c.starboard;
          for (Point2& p : want) {
            if (port) p.x = -p.x;
            p.y *= b.s;
          }
          for (const std::vector<Point3>& curve : got.curves) {
            ASSERT_EQ(curve.size(), stations.size());
            for (const Point3& p : curve) {
              const auto match = std::find_if(want.begin(), want.end(), [&](const Point2& e) {
                return std::fabs(p.y - e.x) <= within && std::fabs(p.z - e.y) <= within;
              });
              EXPECT_NE(match, want.end()) << "FS " << p.x << " BL " << p.y << " WL " << p.z;
            }
          }
        }
}

// A copy of the loaded body meets it everywhere and crosses it nowhere: no
// curve, by either method, and the run says that the two coincide. The
// same for a copy a rounding off and for a copy of a Strips body.
TEST(BodyIntCurves, ACopyOfTheBodyCoincidesWithItAndHasNoCurve) {
  const struct {
    const char* name;
    Body first, second;
    bool analytic;
  } cases[] = {
      {"the same cylinder, analytic", CircleBottom(5), CircleBottom(5), true},
      {"the same cylinder, sections", CircleBottom(5), CircleBottom(5), false},
      {"a rounding off, analytic", CircleBottom(5), CircleBottom(5, 1e-13), true},
      {"a rounding off, sections", CircleBottom(5), CircleBottom(5 + 1e-12), false},
      {"the same half circle of strips", StripsCircle(8, 5), StripsCircle(8, 5), false},
  };
  const std::vector<double> stations = {0, 25, 50, 100};
  for (const auto& c : cases)
    for (const double tol : {1e-9, 1e-4})
      for (const bool port : {false, true}) {
        SCOPED_TRACE(::testing::Message() << c.name << ", tolerance " << tol << (port ? ", port" : ", starboard"));
        BodyGroup first = GroupOf(c.first), second = GroupOf(c.second);
        Records r = RunRecords(0, 100, tol);
        const BodyIntCurves got = TraceBodyBody(first, second, stations, r, c.analytic, 1, port);
        EXPECT_TRUE(got.curves.empty()) << got.curves.size() << " curves";
        EXPECT_TRUE(got.coincident);
      }
}

}  // namespace
}  // namespace vx
