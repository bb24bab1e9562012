#include "wingshape/wingcut.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/plane.h"
#include "formats/break_sections.h"
#include "formats/tests/test_files.h"
#include "formats/wi_file.h"
#include "model/request_slots.h"
#include "wingshape/wingsec.h"

namespace vx {
namespace {

const std::string kDemoDir = std::string(VX_SOURCE_DIR) + "/fixtures/pod_demo/";

// Two equal breaks at span stations 0 and 20 of a section with the upper
// surface 0.04 x (10 - x) and its mirror below, chord 10 from x = 0. The
// span runs along BL (thickness in z), or for a fin along z (thickness in y),
// the -z fin being the +z one mirrored in WL.
Wing SlabWing(int spanAxis = 0) {
  Wing w;
  w.spanAxis = spanAxis;
  for (double s : {0.0, 20.0}) {
    auto at = [&](double x, double thickness) {
      return spanAxis == 0 ? Point3{x, s, thickness} : Point3{x, thickness, spanAxis * s};
    };
    WingBreak b;
    b.axis = at(0, 0);
    b.chord = 10;
    b.cant = spanAxis == 0 ? 0 : 90;
    b.leadingEdge = at(0, 0);
    b.trailingEdge = at(10, 0);
    b.ribAngles = {b.cant, 0, AngleNotGiven};
    for (int i = 0; i < BreakPointCount; ++i) {
      const int k = i <= BreakLeadingEdge ? BreakLeadingEdge - i : i - BreakLeadingEdge;
      const double x = 10.0 * k / BreakLeadingEdge;
      const double z = 0.04 * x * (10 - x);
      b.points[static_cast<size_t>(i)] = at(x, i <= BreakLeadingEdge ? z : -z);
    }
    w.breaks.push_back(b);
  }
  return w;
}

TEST(LineWingInt, HandComputedPiercings) {
  const Wing w = SlabWing();
  DirSettings dirs;
  std::array<int, 200> upper{}, lower{}, none{};
  upper[20] = 1;
  lower[67] = 1;
  struct {
    Point3 p1, p2;
    const std::array<int, 200>* options;
    int found;
    Point3 expect;
  } cases[] = {
      {{5, 10, 5}, {5, 10, -5}, &upper, 1, {5, 10, 1}},
      {{5, 10, 5}, {5, 10, -5}, &lower, 1, {5, 10, -1}},
      {{0, 10, 3}, {10, 10, -1}, &upper, 1, {5, 10, 1}},  // z = 3 - 0.4 x meets it at x = 5
      {{0, 10, 5}, {10, 10, 5}, &upper, 0, {}},          // above the wing
      {{5, 10, 5}, {5, 10, -5}, &none, 0, {}},            // no surface chosen
  };
  for (const auto& c : cases) {
    Point3 out{7, 7, 7};
    ASSERT_EQ(LineWingInt(c.p1, c.p2, false, w, *c.options, out, dirs, PlatformWingPrompts()), c.found)
        << c.p1.x << " " << c.p1.z;
    EXPECT_NEAR(out.x, c.expect.x, 1e-3);
    EXPECT_NEAR(out.y, c.expect.y, 1e-9);
    EXPECT_NEAR(out.z, c.expect.z, 1e-3);
  }
}

class RibCuts : public test::FileTest {
 protected:
  void SetUp() override {
    test::FileTest::SetUp();
    dirs.current = {kDemoDir, kDemoDir, kDemoDir, dir.path()};
    dirs.permanent = dirs.current;
    ASSERT_EQ(ReadWi("DEMO", wing, dirs, SectionStations(), missing), 4);
    records.objectFlags.fill(0);
    records.outputOptions.fill(0);
    records.intConstants.fill(0);
  }
  // The cut of the records' request.
  RibCut Cut() const {
    RibCut cut = RibCutOf(records);
    cut.replaying = replaying;
    return cut;
  }
  DirSettings dirs;
  MissingSections missing;
  Wing wing;
  Records records;
  bool replaying = false;
  RibPlaneList list;
  std::vector<Point3> out;
};

TEST_F(RibCuts, NearestBreakAndStoredPlanes) {
  const WingBreak& b1 = wing.breaks[1];
  records.option(OptionSlot::BreakRib) = 1;
  records.objectFlags[FlagSlot::KeepRibPlanes] = 1;
  PlaneSpec cutPlane{{0, 0, 0}, 5, 0, AngleNotGiven};
  ASSERT_EQ(RibSecAt(wing, Cut(), b1.axis.y + 1, cutPlane, list, out, 200, false, dirs, PlatformWingPrompts()), 59);
  EXPECT_EQ(list.planes.size(), 1u);
  EXPECT_EQ(list.planes[0].aboutX, 5);  // the caller's plane is kept
  EXPECT_EQ(cutPlane.origin.y, b1.axis.y);  // and replaced by the break's
  for (int p = 0; p < 59; ++p) EXPECT_EQ(Dist3(out[p], b1.points[p]), 0.0);
  // A replay with one station takes the stored plane back.
  replaying = true;
  records.ic(IntSlot::WingStations) = 1;
  list.planes[0].origin.y = b1.axis.y + 1;
  ASSERT_EQ(RibSecAt(wing, Cut(), b1.axis.y + 1, cutPlane, list, out, 200, false, dirs, PlatformWingPrompts()), 59);
  EXPECT_TRUE(list.planes.empty());
  EXPECT_EQ(list.added, 1);
}

// A rib at the flat tip (BL 150), at the station exactly, a rounding
// either side of it or within the Tolerance of it, is the tip's section:
// the tip break's own points in its plane, the same cut as at BL 150 in the
// caller's plane. Further off than the Tolerance it is a rib of its own.
TEST_F(RibCuts, RibAtTheTipWhicheverSideARoundingPutsIt) {
  const WingBreak& tip = wing.breaks[3];
  const double bl = tip.axis.y;
  struct Case {
    const char* what;
    double station, tolerance;
    bool atTip;
  } cases[] = {
      {"exactly", bl, 1e-9, true},
      {"a rounding inboard", std::nextafter(bl, 0.0), 1e-9, true},
      {"a rounding outboard", std::nextafter(bl, 1e3), 1e-9, true},
      {"0.1 * 3 * (BL / 0.3)", 0.1 * 3 * (bl / 0.3), 0, true},
      {"within the Tolerance inboard", bl - 5e-5, 1e-4, true},
      {"within the Tolerance outboard", bl + 5e-5, 1e-4, true},
      {"beyond the Tolerance inboard", bl - 5e-5, 1e-5, false},
  };
  const PlaneSpec caller{{0, 0, 0}, tip.cant, 0, AngleNotGiven};
  std::vector<Point3> planar;
  {
    PlaneSpec cutPlane = caller;
    ASSERT_EQ(RibSecAt(wing, Cut(), bl, cutPlane, list, planar, 200, false, dirs, PlatformWingPrompts()), 59);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    records.c(ConstSlot::Tolerance) = c.tolerance;
    // In the caller's plane.
    records.option(OptionSlot::DefaultRib) = 0;
    PlaneSpec cutPlane = caller;
    ASSERT_EQ(RibSecAt(wing, Cut(), c.station, cutPlane, list, out, 200, false, dirs, PlatformWingPrompts()), 59);
    EXPECT_EQ(cutPlane.origin.y == bl, c.atTip);
    double off = 0;
    for (int p = 0; p < 59; ++p) off = std::max(off, Dist3(out[p], planar[p]));
    if (c.atTip)
      EXPECT_EQ(off, 0.0);
    else
      EXPECT_GT(off, 0.0);
    // In the rib's own plane: at the tip, the tip break's own points.
    records.option(OptionSlot::DefaultRib) = 1;
    cutPlane = caller;
    ASSERT_EQ(RibSecAt(wing, Cut(), c.station, cutPlane, list, out, 200, false, dirs, PlatformWingPrompts()), 59);
    if (c.atTip) {
      for (int p = 0; p < 59; ++p) EXPECT_EQ(Dist3(out[p], tip.points[p]), 0.0) << p;
    }
  }
}

TEST_F(RibCuts, CaughtPlanesNeverExceedTwenty) {
  records.objectFlags[FlagSlot::KeepRibPlanes] = 1;
  PlaneSpec cutPlane;
  for (int i = 0; i < 25; ++i) {
    cutPlane = {{0, 20, 0}, 0, 0, AngleNotGiven};
    ASSERT_EQ(RibSecAt(wing, Cut(), 20, cutPlane, list, out, 200, false, dirs, PlatformWingPrompts()), 59);
  }
  EXPECT_EQ(list.planes.size(), 20u);
  EXPECT_EQ(list.added, 20);
}

TEST_F(RibCuts, CurvedPanelWithoutAPlaneGivesNoPoints) {
  PlaneSpec cutPlane{{0, 70, 0}, 0, 0, AngleNotGiven};
  out.assign(3, Point3{});
  EXPECT_EQ(RibSecAt(wing, Cut(), 70, cutPlane, list, out, 200, false, dirs, PlatformWingPrompts()), 0);
  EXPECT_TRUE(out.empty());
  records.option(OptionSlot::DefaultRib) = 1;  // in the rib's own plane: the curved rib's points
  EXPECT_EQ(RibSecAt(wing, Cut(), 70, cutPlane, list, out, 200, false, dirs, PlatformWingPrompts()), 59);
}

TEST_F(RibCuts, NearestBreakSecReadsTheSectionFile) {
  PlaneSpec cutPlane{{0, 1, 0}, 0, 0, AngleNotGiven};
  int index = -1;
  const int n = NearestBreakSec(wing, cutPlane, out, 500, index, true, dirs, PlatformWingPrompts());
  EXPECT_GT(n, 0);
  EXPECT_EQ(index, 0);
  script.Message(MsgResult::Ok, "Too many points in");
  EXPECT_EQ(NearestBreakSec(wing, cutPlane, out, 3, index, true, dirs, PlatformWingPrompts()), 0);
}

TEST_F(RibCuts, NearestBreakSecWithoutItsSectionFile) {
  wing.breaks[0].sectionFile = "nosuch";
  const PlaneSpec given{{3, 1, 2}, 4, 5, AngleNotGiven};
  PlaneSpec cutPlane = given;
  int index = -1;
  script.Message(MsgResult::Ok, "nosuch.SD not found");
  EXPECT_EQ(NearestBreakSec(wing, cutPlane, out, 500, index, true, dirs, PlatformWingPrompts()), 0);
  // The whole path the section was looked for under, in the case it was
  // looked for: a name upper-cased would name a file that is not there
  // under that spelling either.
  EXPECT_EQ(script.LastMessage(), kDemoDir + "nosuch.SD not found");
  EXPECT_EQ(cutPlane.origin.x, given.origin.x);  // the plane is kept
  EXPECT_EQ(cutPlane.aboutY, given.aboutY);
}

// The spar outline on the slab wings, whose surfaces are known everywhere:
// the ends on the planform's edges, upper points root to tip, lower points
// back, each on the plane's trace and on the surface.
class SparCuts : public Scripted {};

TEST_F(SparCuts, OutlinesOfKnownCuts) {
  const DirSettings dirs;
  const double kDeg = DegPerRad;
  struct Case {
    const char* what;
    int spanAxis;
    PlaneSpec plane;
    double start, stop, increment;
    int count;
    Point3 rootEnd, tipEnd;
    double firstStation, lastStation;
  };
  const double c80 = 1 / std::tan(80 / kDeg), c60 = std::tan(60 / kDeg);
  const Case cases[] = {
      {"constant chord fraction", 0, {{4, 0, 0}, AngleNotGiven, 90, 90}, -1000, 1000, 5, 13, {4, 0, 0}, {4, 20, 0}, 0, 20},
      {"swept", 0, {{3, 0, 0}, AngleNotGiven, 90, 80}, -1000, 1000, 5, 15, {3, 0, 0}, {3 + 20 * c80, 20, 0}, 0, 20},
      {"leaves by the trailing edge", 0, {{3, 0, 0}, AngleNotGiven, 90, 60}, -1000, 1000, 5, 9, {3, 0, 0},
       {10, 7 * c60, 0}, 0, 10 * std::sin(60 / kDeg)},
      {"station window", 0, {{4, 0, 0}, AngleNotGiven, 90, 90}, 2, 18, 5, 13, {4, 2, 0}, {4, 18, 0}, 2, 18},
      {"negative angle", 0, {{6, 0, 0}, AngleNotGiven, 90, -80}, -1000, 1000, 5, 15, {6, 0, 0},
       {6 - 20 * c80, 20, 0}, 0, 20},
      {"fin", 1, {{3, 0, 0}, AngleNotGiven, 100, 90}, -1000, 1000, 5, 15, {3, 0, 0}, {3 + 20 * c80, 0, 20}, 0, 20},
      // The -z fin and its plane mirrored in WL; Start and Stop bound the
      // range from the root side and the tip side.
      {"-z fin", -1, {{3, 0, 0}, AngleNotGiven, 80, 90}, 1000, -1000, 5, 15, {3, 0, 0}, {3 + 20 * c80, 0, -20}, 0,
       -20},
      {"-z fin, negative angle", -1, {{3, 0, 0}, AngleNotGiven, -100, 90}, 1000, -1000, 5, 15, {3, 0, 0},
       {3 + 20 * c80, 0, -20}, 0, -20},
      {"-z fin, station window", -1, {{4, 0, 0}, AngleNotGiven, 90, 90}, -2, -18, 5, 13, {4, 0, -2}, {4, 0, -18}, -2,
       -18},
      {"-z fin, leaves by the trailing edge", -1, {{3, 0, 0}, AngleNotGiven, 60, 90}, 1000, -1000, 5, 9, {3, 0, 0},
       {10, 0, -7 * c60}, 0, -10 * std::sin(60 / kDeg)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Wing w = SlabWing(c.spanAxis);
    std::array<double, 70> constants{};
    constants[ConstSlot::Increment] = c.increment;
    constants[ConstSlot::Start] = c.start;
    constants[ConstSlot::Stop] = c.stop;
    std::vector<Point3> outline;
    ASSERT_EQ(SpanwiseSection(w, constants, c.plane, outline, dirs, PlatformWingPrompts()), c.count);
    ASSERT_EQ(outline.size(), static_cast<size_t>(c.count));
    const size_t tip = (outline.size() - 1) / 2;
    EXPECT_LT(Dist3(outline.front(), c.rootEnd), 1e-9);
    EXPECT_LT(Dist3(outline[tip], c.tipEnd), 1e-9);
    EXPECT_EQ(Dist3(outline.front(), outline.back()), 0.0);
    const Point3& o = c.plane.origin;
    const double dir = c.spanAxis < 0 ? -1 : 1;  // span coordinates grow root to tip times dir
    double previous = -1e300;
    for (size_t i = 1; i + 1 < outline.size(); ++i) {
      if (i == tip) {
        previous = 1e300;
        continue;
      }
      const Point3& p = outline[i];
      const double s = SpanCoordinate(p, c.spanAxis);
      const double u = dir * s;
      const double w2 = c.spanAxis == 0 ? p.z : p.y;  // across the section
      if (i < tip)
        EXPECT_GT(u, previous) << i;  // upper: outward
      else
        EXPECT_LT(u, previous) << i;  // lower: inward
      previous = u;
      const double x = c.spanAxis == 0 ? o.x + std::tan((90 - c.plane.aboutZ) / kDeg) * (s - o.y)
                                       : o.x - std::tan((90 - c.plane.aboutY) / kDeg) * (s - o.z);
      EXPECT_NEAR(p.x, x, 1e-9) << i;
      EXPECT_NEAR(w2, (i < tip ? 1 : -1) * 0.04 * x * (10 - x), 1e-3) << i;
    }
    EXPECT_NEAR(SpanCoordinate(outline[1], c.spanAxis), c.firstStation, 1e-9);
    EXPECT_NEAR(SpanCoordinate(outline[tip - 1], c.spanAxis), c.lastStation, 1e-9);
  }
}

TEST_F(SparCuts, RefusedPlanes) {
  const DirSettings dirs;
  struct Case {
    const char* what;
    int spanAxis;
    PlaneSpec plane;
    double start, stop, increment;
    const char* message;  // nullptr: none
  } cases[] = {
      {"holds the chord", 0, {{4, 0, 0}, AngleNotGiven, 0, 90}, -1000, 1000, 5, "Illegal Y angle for spar"},
      {"fin holds the chord", 1, {{4, 0, 0}, AngleNotGiven, 90, 0}, -1000, 1000, 5, "Illegal Z angle for spar"},
      {"-z fin holds the chord", -1, {{4, 0, 0}, AngleNotGiven, 90, 0}, 1000, -1000, 5, "Illegal Z angle for spar"},
      {"-z fin misses the planform", -1, {{20, 0, 0}, AngleNotGiven, 90, 90}, 1000, -1000, 5, nullptr},
      {"window beyond the -z fin's tip", -1, {{4, 0, 0}, AngleNotGiven, 90, 90}, -30, -40, 5, nullptr},
      {"misses the planform", 0, {{20, 0, 0}, AngleNotGiven, 90, 90}, -1000, 1000, 5, nullptr},
      {"no Increment", 0, {{4, 0, 0}, AngleNotGiven, 90, 90}, -1000, 1000, 0, nullptr},
      {"window beyond the tip", 0, {{4, 0, 0}, AngleNotGiven, 90, 90}, 30, 40, 5, nullptr},
      {"angle not given", 0, {{4, 0, 0}, 0, 90, AngleNotGiven}, -1000, 1000, 5, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.message) script.Message(MsgResult::Ok, c.message);
    std::array<double, 70> constants{};
    constants[ConstSlot::Increment] = c.increment;
    constants[ConstSlot::Start] = c.start;
    constants[ConstSlot::Stop] = c.stop;
    std::vector<Point3> outline(3);
    EXPECT_EQ(SpanwiseSection(SlabWing(c.spanAxis), constants, c.plane, outline, dirs, PlatformWingPrompts()), 0);
    EXPECT_TRUE(outline.empty());
    EXPECT_TRUE(script.Empty());
  }
  EXPECT_EQ(script.Messages().size(), 3u);
}

// A straight tapered wing along BL: root chord 10 from FS 0 at BL 0, tip
// chord 4 from FS 4 at BL 20 (the trailing edge from FS 10 to 8). Every
// section has the same cambered shape scaled by its chord c: at the chord
// fraction f the upper surface lies at WL 0.6 c f (1 - f) and the lower at
// -0.2 c f (1 - f), so that the middle of the two is off the chord line.
Wing TaperedWing() {
  Wing w;
  w.spanAxis = 0;
  for (const double s : {0.0, 20.0}) {
    const double le = 0.2 * s, chord = 10 - 0.3 * s;
    WingBreak b;
    b.axis = {le, s, 0};
    b.chord = chord;
    b.leadingEdge = {le, s, 0};
    b.trailingEdge = {le + chord, s, 0};
    b.ribAngles = {0, 0, AngleNotGiven};
    for (int i = 0; i < BreakPointCount; ++i) {
      const int k = i <= BreakLeadingEdge ? BreakLeadingEdge - i : i - BreakLeadingEdge;
      const double f = static_cast<double>(k) / BreakLeadingEdge;
      const double z = (i <= BreakLeadingEdge ? 0.6 : -0.2) * chord * f * (1 - f);
      b.points[static_cast<size_t>(i)] = {le + chord * f, s, z};
    }
    w.breaks.push_back(b);
  }
  return w;
}

// A spar whose ends lie on the root or tip chord, or on a corner of the
// planform, a rounding or less than the Tolerance off the range's end or the
// corner, is cut as the one exactly there: its ends are the chord crossings
// (not the middle of the surfaces beside them, which lies off the chord),
// at the same station count.
TEST_F(SparCuts, EndsOnTheRootTipAndCornersWhicheverSideARoundingPutsThem) {
  const DirSettings dirs;
  const Wing w = TaperedWing();
  const double below20 = std::nextafter(20.0, 0.0), above20 = std::nextafter(20.0, 40.0);
  const double tiny = std::nextafter(0.0, 1.0), third = 0.1 * 3;  // 0.30000000000000004
  // The plane from FS 5 at the root to FS 6 at the tip: half of each chord.
  const double halfChord = 90 - std::atan(1.0 / 20) * DegPerRad;
  struct Case {
    const char* what;
    double originX, aboutZ, start, stop;
    Point3 rootEnd, tipEnd;
  } cases[] = {
      {"half chord, root to tip", 5, halfChord, 0, 20, {5, 0, 0}, {6, 20, 0}},
      {"half chord, Stop a rounding below the tip", 5, halfChord, 0, below20, {5, 0, 0}, {6, 20, 0}},
      {"half chord, Stop a rounding above the tip", 5, halfChord, 0, above20, {5, 0, 0}, {6, 20, 0}},
      {"half chord, Start a rounding inside the root", 5, halfChord, tiny, 20, {5, 0, 0}, {6, 20, 0}},
      {"half chord, Start and Stop a rounding in", 5, halfChord, -tiny, below20, {5, 0, 0}, {6, 20, 0}},
      {"half chord, Stop 0.1 * 3 * (200 / 3)", 5, halfChord, 0, third * (200.0 / 3), {5, 0, 0}, {6, 20, 0}},
      // FS 4 runs from the root's 40% chord to the tip's leading edge.
      {"through the tip's leading edge", 4, 90, 0, 20, {4, 0, 0}, {4, 20, 0}},
      {"a rounding fore of the tip's leading edge", std::nextafter(4.0, 0.0), 90, 0, 20, {4, 0, 0}, {4, 20, 0}},
      {"a rounding aft of the tip's leading edge", std::nextafter(4.0, 8.0), 90, 0, 20, {4, 0, 0}, {4, 20, 0}},
      {"0.1 * 3 * (40 / 3) at the tip's leading edge", third * (40.0 / 3), 90, 0, 20, {4, 0, 0}, {4, 20, 0}},
  };
  for (const double tolerance : {1e-9, 1e-4, 1.0}) {
    for (const Case& c : cases) {
      // Stations 2 apart in span: an Increment of 2 along the plane.
      const double increment = 2 / std::sin(c.aboutZ / DegPerRad);
      SCOPED_TRACE(testing::Message() << c.what << ", Tolerance " << tolerance);
      std::array<double, 70> constants{};
      constants[ConstSlot::Increment] = increment;
      constants[ConstSlot::Start] = c.start;
      constants[ConstSlot::Stop] = c.stop;
      constants[ConstSlot::Tolerance] = tolerance;
      std::vector<Point3> outline;
      // Root end, 11 stations out and back, tip end, the first point again.
      ASSERT_EQ(SpanwiseSection(w, constants, {{c.originX, 0, 0}, AngleNotGiven, 90, c.aboutZ}, outline, dirs,
                                PlatformWingPrompts()),
                25);
      const size_t tip = 12;
      EXPECT_LT(Dist3(outline.front(), c.rootEnd), 1e-9);
      EXPECT_LT(Dist3(outline[tip], c.tipEnd), 1e-9);
      EXPECT_EQ(Dist3(outline.front(), outline.back()), 0.0);
      EXPECT_NEAR(outline[1].y, 0, 1e-9);
      EXPECT_NEAR(outline[tip - 1].y, 20, 1e-9);
      // Every station on the surfaces of the closed form.
      for (size_t i = 1; i + 1 < outline.size(); ++i) {
        if (i == tip) continue;
        const Point3& p = outline[i];
        const double chord = 10 - 0.3 * p.y, f = (p.x - 0.2 * p.y) / chord;
        EXPECT_NEAR(p.z, (i < tip ? 0.6 : -0.2) * chord * f * (1 - f), 2e-3) << i;
      }
    }
  }
}

// A spar plane at FS 125 through the demo wing, whose second panel is
// curved: there the outline follows the curved ribs' sections, not the
// straight interpolation between the panel's breaks (up to 0.4 away).
class SparOnDemoWing : public RibCuts {};

TEST_F(SparOnDemoWing, CurvedPanelFollowsItsRibs) {
  std::array<double, 70> constants{};
  constants[ConstSlot::Increment] = 10;
  constants[ConstSlot::Start] = -1000;
  constants[ConstSlot::Stop] = 1000;
  const PlaneSpec plane{{125, 0, 0}, AngleNotGiven, 90, 90};
  std::vector<Point3> outline;
  // Root end, 11 stations up and back, tip end, the first point again.
  ASSERT_EQ(SpanwiseSection(wing, constants, plane, outline, dirs, PlatformWingPrompts()), 25);
  const size_t tip = 12;
  // The tip end is where the plane crosses the outer panel's leading edge.
  const Point3& le3 = wing.breaks[2].leadingEdge;
  const Point3& le4 = wing.breaks[3].leadingEdge;
  const double f = (125 - le3.x) / (le4.x - le3.x);
  EXPECT_NEAR(outline[tip].y, le3.y + f * (le4.y - le3.y), 1e-9);
  EXPECT_NEAR(outline[tip].z, le3.z + f * (le4.z - le3.z), 1e-9);
  // The surface WL at FS 125 along points [from, to] of a section.
  auto surfaceAt = [](const std::array<Point3, BreakPointCount>& pts, int from, int to) {
    for (int k = from; k < to; ++k) {
      const Point3 &a = pts[static_cast<size_t>(k)], &b = pts[static_cast<size_t>(k + 1)];
      if (Between(125, a.x, b.x) && a.x != b.x) return a.z + (b.z - a.z) * (125 - a.x) / (b.x - a.x);
    }
    return 1e300;
  };
  int curved = 0;
  for (size_t i = 0; i < outline.size(); ++i) {
    SCOPED_TRACE(i);
    const Point3& p = outline[i];
    EXPECT_NEAR(p.x, 125, 1e-7);
    if (i == 0 || i == tip || i + 1 == outline.size()) continue;
    const size_t station = i < tip ? i - 1 : outline.size() - 2 - i;
    EXPECT_NEAR(p.y, outline[0].y + 10.0 * station, 1e-9);
    WingBreak rib;
    if (RibAt(wing, p.y, rib, false, false, dirs, PlatformWingPrompts()) != 3) continue;
    ++curved;
    const double z = i < tip ? surfaceAt(rib.points, 0, BreakLeadingEdge)
                             : surfaceAt(rib.points, BreakLeadingEdge, BreakPointCount - 1);
    EXPECT_NEAR(p.z, z, 0.02);
  }
  EXPECT_EQ(curved, 12);  // stations 40 to 90, above and below
}

}  // namespace
}  // namespace vx
