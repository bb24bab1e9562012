#include "wing/wing_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "formats/tests/test_files.h"
#include "formats/wi_file.h"
#include "geometry/airfoil.h"
#include "platform/headless/headless_backend.h"
#include "platform/messages.h"

namespace vx {
namespace {

const double kPi = std::acos(-1.0);

// A break of the given planform: leading edge at FS le, trailing edge at FS
// te, axis point at (le, bl, wl); the section's leading-edge point (which
// the dihedral reads) at the leading edge.
WingBreak Break(double le, double te, double bl, double wl, double incidence = 0.0, double tc = 0.12) {
  WingBreak b;
  b.axis = {le, bl, wl};
  b.leadingEdge = {le, bl, wl};
  b.trailingEdge = {te, bl, wl};
  b.chord = te - le;
  b.incidence = incidence;
  b.tc = tc;
  b.points[BreakLeadingEdge] = b.leadingEdge;
  return b;
}

Wing MakeWing(std::vector<WingBreak> breaks, int spanAxis = 0) {
  Wing w;
  w.breaks = std::move(breaks);
  w.spanAxis = spanAxis;
  w.date = {6, 1, 25};
  return w;
}

// Centroid of lift of a wing whose local lift is the mean of a trapezoidal
// chord c(y) = c0 + (c1 - c0) y / S and the elliptic chord of the same area,
// y from 0 to S, in closed form: the integration step of the program
// approximates it.
double ClosedFormCentroid(double c0, double c1, double S) {
  const double area = 0.5 * (c0 + c1) * S;
  const double b = 4.0 * area / (kPi * S);
  const double chordMoment = c0 * S * S / 2.0 + (c1 - c0) * S * S / 3.0;
  const double ellipseMoment = b * S * S / 3.0;
  return (chordMoment + ellipseMoment) / (area + b * kPi * S / 4.0);
}

TEST(PanelMac, TrapezoidFormula) {
  EXPECT_DOUBLE_EQ(PanelMac(100, 100), 100.0);
  // (2/3)(40 + 20 - 800/60)
  EXPECT_NEAR(PanelMac(40, 20), 31.111111111111, 1e-9);
  EXPECT_EQ(PanelMac(0, 0), 0.0);
}

// The rectangular half wing of chord 100 and semispan 50 rooted at BL 0, in
// English units (inches) and, scaled to 10 m by 5 m, in Metric units.
TEST(WingGeometry, RectangularHalfWing) {
  struct Case {
    const char* name;
    UnitSystem units;
    double chord, semispan;
    double area, span;   // listed: square feet / feet, or square metres / metres
    double centroidBl;   // the midpoint sums of the lift integration (computed apart)
  };
  const Case cases[] = {
      {"English", UnitSystem::English, 100, 50, 5000.0 / 144.0, 50.0 / 12.0, 23.114980953406413},
      {"Metric", UnitSystem::Metric, 10, 5, 50.0, 5.0, 2.3110882357634503},
      // Millimetres: listed in square metres and metres; the step of 0.025
      // makes the integration finer than in metres.
      {"Millimetric", UnitSystem::Millimetric, 10000, 5000, 50.0, 5.0, 2311.032955597244},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Wing w = MakeWing({Break(0, c.chord, 0, 0, 1.0, 0.12), Break(0, c.chord, c.semispan, 0, 1.0, 0.12)});
    WingGeomValues v;
    WingGeomSummary sum;
    ASSERT_EQ(WingGeometry(w, c.units, DirSettings{}, PlatformWingPrompts(), v, &sum), 1);
    EXPECT_EQ(v.breakCount(), 2);
    EXPECT_FALSE(v.fin);
    EXPECT_EQ(v.date.month, 6);
    EXPECT_NEAR(v.area, c.area, 1e-12);
    EXPECT_NEAR(v.span, c.span, 1e-12);
    EXPECT_NEAR(v.aspectRatio, 1.0, 1e-12);
    ASSERT_EQ(v.areas.size(), 1u);
    EXPECT_NEAR(v.areas[0], c.chord * c.semispan, 1e-9 * c.chord * c.semispan);
    EXPECT_NEAR(v.macs[0], c.chord, 1e-12);
    EXPECT_EQ(v.leSweeps[0], 0.0);
    EXPECT_EQ(v.qcSweeps[0], 0.0);
    EXPECT_EQ(v.dihedrals[0], 0.0);
    EXPECT_NEAR(v.averageMac, c.chord, 1e-9 * c.chord);
    EXPECT_NEAR(v.centroidFs, c.chord / 4.0, 1e-9 * c.chord);
    EXPECT_NEAR(v.centroidSpan, c.centroidBl, 1e-9 * c.semispan);
    EXPECT_NEAR(v.centroidSpan, ClosedFormCentroid(c.chord, c.chord, c.semispan), 2e-4 * c.semispan);
    // The summary: both halves, converted semispan, model-unit centroid.
    EXPECT_NEAR(sum.area, 2.0 * c.area, 1e-12);
    EXPECT_NEAR(sum.semispan, c.span, 1e-12);
    EXPECT_NEAR(sum.mac, c.chord, 1e-9 * c.chord);
    EXPECT_NEAR(sum.centroidSpan, c.centroidBl, 1e-9 * c.semispan);
    // The reference values Wing lines draws.
    EXPECT_NEAR(CurrentWingRefValues().centroidSpan, c.centroidBl, 1e-9 * c.semispan);
    EXPECT_NEAR(CurrentWingRefValues().mac, c.chord, 1e-9 * c.chord);
  }
}

// A tapered, swept wing with dihedral, rooted off the plane of symmetry:
// the centre section counts as a rectangle of the root chord.
TEST(WingGeometry, CentreSectionSweepDihedralTwistAndTaper) {
  WingBreak root = Break(100, 140, 10, 0, 2.0, 0.15);
  WingBreak tip = Break(120, 140, 60, 0, -1.0, 0.10);
  tip.points[BreakLeadingEdge].z = 5.0;
  WingGeomValues v;
  ASSERT_EQ(WingGeometry(MakeWing({root, tip}), UnitSystem::English, DirSettings{}, PlatformWingPrompts(), v), 1);
  EXPECT_NEAR(v.area, 1900.0 / 144.0, 1e-12);  // 40 x 10 + (40 + 20) / 2 x 50
  EXPECT_NEAR(v.areas[0], 1500.0, 1e-12);
  EXPECT_NEAR(v.span, 5.0, 1e-12);
  EXPECT_NEAR(v.aspectRatio, 2.0 * 25.0 / (1900.0 / 144.0), 1e-12);
  EXPECT_NEAR(v.leSweeps[0], std::atan(20.0 / 50.0) * DegPerRad, 1e-9);
  EXPECT_NEAR(v.qcSweeps[0], std::atan(15.0 / 50.0) * DegPerRad, 1e-9);
  EXPECT_NEAR(v.dihedrals[0], std::atan(5.0 / 50.0) * DegPerRad, 1e-9);
  EXPECT_NEAR(v.macs[0], 2.0 / 3.0 * (60.0 - 800.0 / 60.0), 1e-12);
  EXPECT_EQ(v.twists, (std::vector<double>{2.0, -1.0}));
  EXPECT_EQ(v.chords, (std::vector<double>{40.0, 20.0}));
  EXPECT_EQ(v.rootTc, 0.15);
  EXPECT_EQ(v.tipTc, 0.10);
  // Lift-weighted values over the centre section and the panel (the
  // midpoint sums, computed apart).
  EXPECT_NEAR(v.averageMac, 32.98532951499102, 1e-9);
  EXPECT_NEAR(v.centroidFs, 115.11150089339696, 1e-9);
  EXPECT_NEAR(v.centroidSpan, 25.982866066209525, 1e-9);
}

// The averages weight each panel by its lift: panels of one sweep and one
// dihedral average to that sweep and dihedral.
TEST(WingGeometry, AveragesOverPanels) {
  std::vector<WingBreak> breaks = {Break(0, 40, 0, 0), Break(10, 40, 20, 4), Break(25, 45, 50, 10)};
  for (WingBreak& b : breaks) b.points[BreakLeadingEdge].z = b.axis.y * 0.2;
  WingGeomValues v;
  ASSERT_EQ(WingGeometry(MakeWing(breaks), UnitSystem::English, DirSettings{}, PlatformWingPrompts(), v), 1);
  EXPECT_NEAR(v.averageLeSweep, std::atan(0.5) * DegPerRad, 1e-9);
  EXPECT_NEAR(v.averageDihedral, std::atan(0.2) * DegPerRad, 1e-9);
  EXPECT_GT(v.averageMac, PanelMac(30, 20));
  EXPECT_LT(v.averageMac, PanelMac(40, 30));
}

// Fins: the integration runs from each panel's inboard end toward the tip
// (downward along -z), the elliptic distribution is measured from the first
// break, and the centroid WL is absolute. A fin rooted at WL 20 spanning to
// WL 70 is the mirror image, shifted by 20, of one spanning from WL 0 down
// to WL -50.
TEST(WingGeometry, FinsAlongPlusAndMinusZ) {
  struct Case {
    const char* name;
    int spanAxis;
    double rootWl, tipWl;
    double centroidWl;  // the midpoint sums (computed apart)
  };
  const Case cases[] = {
      {"fin along -z", -1, 0, -50, -21.726862558635517},
      {"fin along +z", 1, 20, 70, 41.726862558635524},
  };
  const double closedForm = ClosedFormCentroid(100, 50, 50);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Wing w = MakeWing({Break(0, 100, 0, c.rootWl), Break(25, 75, 0, c.tipWl)}, c.spanAxis);
    WingGeomValues v;
    ASSERT_EQ(WingGeometry(w, UnitSystem::English, DirSettings{}, PlatformWingPrompts(), v), 1);
    EXPECT_TRUE(v.fin);
    // No centre section; the span is the WL distance from root to tip.
    EXPECT_NEAR(v.area, 3750.0 / 144.0, 1e-12);
    EXPECT_NEAR(v.span, 50.0 / 12.0, 1e-12);
    EXPECT_NEAR(v.aspectRatio, (50.0 / 12.0) * (50.0 / 12.0) / (3750.0 / 144.0), 1e-12);
    EXPECT_EQ(v.dihedrals[0], 90.0);  // both breaks at BL 0
    EXPECT_NEAR(v.centroidSpan, c.centroidWl, 1e-9);
    const double fromRoot = std::abs(v.centroidSpan - c.rootWl);
    EXPECT_NEAR(fromRoot, closedForm, 0.01);
    EXPECT_NEAR(v.centroidFs, 30.431715639658883, 1e-9);
    EXPECT_NEAR(v.averageMac, PanelMac(100, 50), 1e-9);
  }
}

TEST(WingGeometry, BreakLimitAndDegeneratePanels) {
  // 22 breaks: the first 20 are taken (19 panels).
  std::vector<WingBreak> many;
  for (int k = 0; k < 22; ++k) many.push_back(Break(0, 10, 10.0 * k, 0));
  WingGeomValues v;
  ASSERT_EQ(WingGeometry(MakeWing(many), UnitSystem::English, DirSettings{}, PlatformWingPrompts(), v), 1);
  EXPECT_EQ(v.breakCount(), 20);
  EXPECT_EQ(v.areas.size(), 19u);
  EXPECT_NEAR(v.area, 10.0 * 190.0 / 144.0, 1e-12);

  // A panel whose breaks share their BL stands upright: dihedral 90, no
  // span, and its sweeps stay finite.
  WingBreak a = Break(0, 10, 20, 0), b = Break(5, 10, 20, 30);
  ASSERT_EQ(
      WingGeometry(MakeWing({Break(0, 10, 0, 0), a, b}), UnitSystem::English, DirSettings{}, PlatformWingPrompts(), v),
      1);
  EXPECT_EQ(v.dihedrals[1], 90.0);
  EXPECT_NEAR(v.leSweeps[1], 90.0, 1e-9);
  EXPECT_EQ(v.areas[1], 0.0);
  EXPECT_TRUE(std::isfinite(v.centroidSpan) && std::isfinite(v.averageMac));

  // No breaks: nothing computed.
  EXPECT_EQ(WingGeometry(Wing{}, UnitSystem::English, DirSettings{}, PlatformWingPrompts(), v), 0);
}

// A span of very many integration steps can be stopped with Esc: nothing
// is computed, and the busy state is gone afterwards.
class LongWing : public Scripted {
 protected:
  void TearDown() override {
    Headless().onPump = nullptr;
    Scripted::TearDown();
  }
};

TEST_F(LongWing, EscStopsTheIntegration) {
  int pumps = 0;
  Headless().onPump = [&pumps] {
    if (++pumps == 2 && g_busy) g_abortRequest = 1;
  };
  Wing w = MakeWing({Break(0, 10, 0, 0), Break(0, 10, 500000, 0)});
  WingGeomValues v;
  v.area = -1.0;
  script.Message(MsgResult::Ok, "User abort");
  EXPECT_EQ(WingGeometry(w, UnitSystem::English, DirSettings{}, PlatformWingPrompts(), v), 0);
  EXPECT_EQ(pumps, 2);
  EXPECT_EQ(v.area, -1.0);
  EXPECT_EQ(g_busy, 0);
  EXPECT_EQ(g_abortRequest, 0);
}

// The demo wing's second panel is curved; its axis file gives chord and
// leading edge linear in BL (chord 45 to 30 over BL 40 to 100), so the rib
// integration gives the trapezoid.
class DemoWingGeometry : public test::FileTest {};

TEST_F(DemoWingGeometry, CurvedPanelIntegratesItsRibs) {
  const std::string demo = std::string(VX_SOURCE_DIR) + "/fixtures/pod_demo/";
  DirSettings dirs;
  dirs.current = {demo, demo, demo, dir.path()};
  dirs.permanent = dirs.current;
  Wing wing;
  MissingSections missing;
  ASSERT_EQ(ReadWi("DEMO", wing, dirs, SectionStations(), missing), 4);
  ASSERT_EQ(wing.breaks[1].curved, 1);
  WingGeomValues v;
  ASSERT_EQ(WingGeometry(wing, UnitSystem::English, dirs, PlatformWingPrompts(), v), 1);
  EXPECT_NEAR(v.areas[1], 0.5 * (45.0 + 30.0) * 60.0, 1e-9);
  // The straight panels are trapezoids of the planform chords.
  const double c0 = wing.breaks[0].trailingEdge.x - wing.breaks[0].leadingEdge.x;
  const double c1 = wing.breaks[1].trailingEdge.x - wing.breaks[1].leadingEdge.x;
  EXPECT_NEAR(v.areas[0], 0.5 * (c0 + c1) * 40.0, 1e-9);
  EXPECT_NEAR(v.span, 112.0 / 12.0, 1e-12);
}

}  // namespace
}  // namespace vx
