// The integration of surface and volume along the body against the closed
// forms of a cylinder, a box, a cone, a frustum and a body of revolution with
// an elliptic nose; its stations; the Surf/vol results; and the hull
// floating: a box barge and a circular cylinder at given drafts, heeled and
// trimmed, and the searches for a displacement and for an LCB.
#include "body/hydrostatics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "body/surf_vol_totals.h"
#include "body/tests/revolution_bodies.h"
#include "display/view.h"
#include "platform/strformat.h"
#include "platform/tests/esc_at_pump.h"
#include "platform/tests/script_fixture.h"

namespace vx {
namespace {

using namespace vx::testing;

const double Pi = std::acos(-1.0);

// Closed forms of a body: volume and surface with their FS centroids.
struct Expected {
  double volume, surface, volumeFs, surfaceFs;
};

class Integration : public Scripted {
 protected:
  Records rec{UnitSystem::Metric};
  void SetUp() override {
    Scripted::SetUp();
    rec.c(ConstSlot::Increment) = 0.05;
    rec.c(ConstSlot::Step) = 1;
    rec.c(ConstSlot::Waterline) = NoVal;
    rec.c(ConstSlot::Heel) = 0;
  }
  HullTotals Run(DataSet& set, double start, double stop) {
    rec.c(ConstSlot::Start) = start;
    rec.c(ConstSlot::Stop) = stop;
    HydroResults res;
    HullTotals tot;
    IntegrateHull(PartsOf(set), rec, res, tot);
    return tot;
  }
};

// Profiles of bodies of revolution along FS 0..100.
Segment EllipticNose(double length, double r) {
  return ConicSegment({0, 0}, {0, r}, {length, r}, CircleK);
}

// Prolate half spheroid of semi-axes r (radius) and c (length): surface.
double HalfSpheroidSurface(double r, double c) {
  const double e = std::sqrt(1 - r * r / (c * c));
  return Pi * r * r * (1 + c / (r * e) * std::asin(e));
}

TEST_F(Integration, SimpleBodiesMatchTheirClosedForms) {
  const double r = 10, h = 40;
  const double noseVolume = 2.0 / 3 * Pi * r * r * 30, cylVolume = Pi * r * r * 70;
  const double noseSurface = HalfSpheroidSurface(r, 30), cylSurface = 2 * Pi * r * 70;
  const struct {
    const char* what;
    Body body;
    double stop;
    Expected want;
    double tol;  // relative
  } cases[] = {
      {"cylinder (Bottom)", CircleBottom(r), 100, {Pi * r * r * 100, 2 * Pi * r * 100, 50, 50}, 1e-4},
      {"cylinder (Strips)", Revolution({Line(0, r, 100, r)}), 100, {Pi * r * r * 100, 2 * Pi * r * 100, 50, 50}, 1e-4},
      {"box 8 x 10", BottomBody(-5, 0, 5, 4, 1, 1, 0), 100, {8 * 10 * 100, 36 * 100, 50, 50}, 1e-6},
      {"cone", Revolution({Line(0, 0, h, r)}), h,
       {Pi * r * r * h / 3, Pi * r * std::hypot(r, h), 0.75 * h, 2 * h / 3}, 2e-3},
      {"frustum", Revolution({Line(0, 2, h, r)}), h,
       {Pi * h * (4 + 2 * r + r * r) / 3, Pi * (2 + r) * std::hypot(r - 2, h),
        // centroids of a frustum's volume and of its lateral surface
        h * (4 + 2 * 2 * r + 3 * r * r) / (4 * (4 + 2 * r + r * r)), h * (2 + 2 * r) / (3 * (2 + r))},
       2e-3},
      {"elliptic nose and cylinder", Revolution({EllipticNose(30, r), Line(30, r, 100, r)}), 100,
       {noseVolume + cylVolume, noseSurface + cylSurface,
        (noseVolume * (30 - 3.0 / 8 * 30) + cylVolume * 65) / (noseVolume + cylVolume), 0},
       3e-3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DataSet set = SetOf({c.body});
    const HullTotals t = Run(set, 0, c.stop);
    EXPECT_NEAR(t.volume, c.want.volume, c.want.volume * c.tol);
    EXPECT_NEAR(t.surface, c.want.surface, c.want.surface * c.tol);
    EXPECT_NEAR(t.volumeCentroid.x, c.want.volumeFs, c.stop * c.tol);
    if (c.want.surfaceFs != 0) {
      EXPECT_NEAR(t.surfaceCentroid.x, c.want.surfaceFs, c.stop * c.tol);
    }
    EXPECT_NEAR(t.volumeCentroid.y, 0, 1e-6);
    EXPECT_NEAR(t.volumeCentroid.z, 0, 1e-6);
    EXPECT_NEAR(t.surfaceCentroid.z, 0, 1e-6);
  }
}

// A parabolic nose (a conic of K 0.75) from radius 3 at FS 0 into a
// cylinder of radius 10 at FS 30, and its sums by fine quadrature of the
// parabola's own parameter form.
struct ParabolicNose {
  Point2 p0{0, 3}, c{12, 10}, p2{30, 10};
  Point2 At(double t) const {
    const double a = (1 - t) * (1 - t), b = 2 * t * (1 - t), d = t * t;
    return {a * p0.x + b * c.x + d * p2.x, a * p0.y + b * c.y + d * p2.y};
  }
  Point2 Tangent(double t) const {
    return {2 * (1 - t) * (c.x - p0.x) + 2 * t * (p2.x - c.x), 2 * (1 - t) * (c.y - p0.y) + 2 * t * (p2.y - c.y)};
  }
  // Volume and surface of the nose by Simpson's rule over t.
  void Sums(double& volume, double& surface) const {
    const int n = 20000;
    volume = surface = 0;
    for (int i = 0; i <= n; ++i) {
      const double t = static_cast<double>(i) / n;
      const double w = (i == 0 || i == n) ? 1 : (i % 2 ? 4 : 2);
      const Point2 p = At(t), d = Tangent(t);
      volume += w * Pi * p.y * p.y * d.x;
      surface += w * 2 * Pi * p.y * std::hypot(d.x, d.y);
    }
    volume /= 3.0 * n;
    surface /= 3.0 * n;
  }
};

// Halving the step (and the increment) brings the sums of a curved body
// closer to their true values.
TEST_F(Integration, ConvergesAsTheStepShrinks) {
  const ParabolicNose nose;
  DataSet set = SetOf({Revolution({ConicSegment(nose.p0, nose.c, nose.p2, 0.75), Line(30, 10, 100, 10)})});
  double volume = 0, surface = 0;
  nose.Sums(volume, surface);
  volume += Pi * 100 * 70;
  surface += 2 * Pi * 10 * 70;
  double lastV = 1e300, lastS = 1e300;
  for (double step : {8.0, 4.0, 2.0, 1.0}) {
    SCOPED_TRACE(step);
    rec.c(ConstSlot::Step) = step;
    rec.c(ConstSlot::Increment) = step / 20;
    const HullTotals t = Run(set, 0, 100);
    const double ev = std::fabs(t.volume - volume), es = std::fabs(t.surface - surface);
    EXPECT_LT(ev, lastV);
    EXPECT_LT(es, lastS);
    lastV = ev;
    lastS = es;
  }
  EXPECT_LT(lastV / volume, 1e-4);
  EXPECT_LT(lastS / surface, 1e-4);
}

// Stations at the middle of each step; a remainder shorter than half a step
// is left out. Seen through a cylinder's volume (its length) and volume
// centroid (the stations' mean).
TEST_F(Integration, StationsOfTheSteps) {
  const double r = 10, area = Pi * r * r;
  DataSet set = SetOf({Revolution({Line(0, r, 100, r)})});
  rec.c(ConstSlot::Step) = 4;
  const struct {
    double stop, length, centroid;
  } cases[] = {
      {10, 10, (2 * 4 + 6 * 4 + 9 * 2) / 10.0},
      {10.1, 10.1, (2 * 4 + 6 * 4 + 9.05 * 2.1) / 10.1},
      {9.9, 8, 4},
      {1.9, 0, 0},
      {0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stop);
    const HullTotals t = Run(set, 0, c.stop);
    EXPECT_NEAR(t.volume - 0.001, area * c.length, area * c.length * 1e-4 + 1e-12);
    EXPECT_NEAR(t.volumeCentroid.x, c.centroid, 1e-3);
    if (c.length == 0) {
      EXPECT_EQ(t.volume, 0.001);
      EXPECT_EQ(t.surface, 0.001);
    }
  }
}

// A station whose section cannot be built is reported and left out; the
// integration goes on. Here TW falls below BW aft of FS 50.
TEST_F(Integration, StationWithoutSectionIsSkipped) {
  Body body = CircleBottom(10);
  Moldline& tw = body.lines[2];
  tw.segments = {Flat(10, 0, 50), StraightSegment({50, 10}, {51, -20}), Flat(-20, 51, 100)};
  DataSet set = SetOf({body});
  rec.c(ConstSlot::Step) = 10;
  for (int i = 0; i < 5; ++i) script.Message(MsgResult::Ok, "lies below BW");
  const HullTotals t = Run(set, 0, 100);
  EXPECT_NEAR(t.volume, Pi * 100 * 50, Pi * 100 * 50 * 1e-4);
  EXPECT_NEAR(t.volumeCentroid.x, 25, 1e-3);
}

TEST_F(Integration, StepNotAboveZeroIsRefused) {
  DataSet set = SetOf({CircleBottom(10)});
  rec.c(ConstSlot::Step) = 0;
  script.Message(MsgResult::Ok, "Invalid parameter: STEP must be greater than 0");
  const HullTotals t = Run(set, 0, 100);
  EXPECT_EQ(t.volume, 0.001);
}

// A heeled hull's stations in the water add to the displaced volume and the
// wetted surface only. A circle turned about its centre on the waterline
// floats half immersed at any heel.
TEST_F(Integration, HeeledWetStationsFormNoCompleteSums) {
  const double r = 10;
  DataSet set = SetOf({Revolution({Line(0, r, 100, r)})});
  rec.c(ConstSlot::Waterline) = 0;
  rec.c(ConstSlot::Heel) = 0.3;
  rec.c(ConstSlot::Step) = 10;
  rec.c(ConstSlot::Start) = 0;
  rec.c(ConstSlot::Stop) = 100;
  HydroResults res;
  HullTotals tot;
  EXPECT_EQ(IntegrateHull(PartsOf(set), rec, res, tot), 10);
  EXPECT_EQ(tot.volume, 0.001);
  EXPECT_EQ(tot.surface, 0.001);
  EXPECT_NEAR(res.displacedVolume, Pi * r * r / 2 * 100, Pi * r * r * 100 * 1e-4);
  EXPECT_NEAR(res.wettedSurface, Pi * r * 100, Pi * r * 100 * 1e-4);
  EXPECT_NEAR(res.buoyancy.x, 50, 1e-4);  // the sums start at 0.001
  // The turned circle is the same circle: the centre of the half under the
  // water lies 4r / 3pi under its centre.
  EXPECT_NEAR(res.buoyancy.y, 0, 1e-6);
  EXPECT_NEAR(res.buoyancy.z, -4 * r / (3 * Pi), 1e-3);
}

// The deck of a symmetric Strips body is its last strip: a box of bottom,
// side and deck strips (straight, corners at their middles) has a deck 8
// wide; the report counts it, the plain run does not.
TEST_F(Integration, DeckAreaOfTheLastStrip) {
  const std::vector<double> v{0, -5, 2, -5, 0, 4, -5, 4, 0, 0, 4, 5, 2, 5, 0, 0, 5};
  DataSet set = SetOf({BodyOf(BodyKind::Strips, v, true)});
  rec.c(ConstSlot::Step) = 10;
  EXPECT_NEAR(Run(set, 0, 100).deckArea, 0, 1e-12);
  rec.option(OptionSlot::ReportMode) = 1;
  const HullTotals t = Run(set, 0, 100);
  EXPECT_NEAR(t.deckArea, 8 * 100, 1e-9);
  EXPECT_NEAR(t.volume, 8 * 10 * 100 + 0.001, 1e-6);
  EXPECT_NEAR(t.surface, 36 * 100 + 0.001, 1e-6);
}

TEST(CopyHullTotals, ConvertsSurfaceAndVolumeOnly) {
  HullTotals t;
  t.surface = 1e6 * 144;
  t.volume = 1e9 * 1728;
  t.surfaceCentroid = {1, 2, 3};
  t.volumeCentroid = {4, 5, 6};
  const struct {
    UnitSystem units;
    double surface, volume;
  } cases[] = {
      {UnitSystem::English, 1e6, 1e9},
      {UnitSystem::Metric, 1e6 * 144, 1e9 * 1728},
      {UnitSystem::Millimetric, 144, 1728},
  };
  for (const auto& c : cases) {
    PlainTotals out{};
    CopyHullTotals(t, c.units, out);
    EXPECT_EQ(out, (PlainTotals{c.surface, c.volume, 1, 4, 2, 5, 3, 6}));
  }
}

// A heel and waterline left by a hydrostatics run change nothing of the
// complete body, and the run puts every setting back.
TEST_F(Integration, PlainRunIgnoresTheHeelAndRestoresTheSettings) {
  DataSet set = SetOf({Revolution({Line(0, 10, 100, 10)})});
  rec.c(ConstSlot::Start) = 0;
  rec.c(ConstSlot::Stop) = 100;
  PlainTotals level{}, heeled{};
  RunHydrostatics(set, rec, 0.1, 2, level);
  rec.c(ConstSlot::Waterline) = 3;
  rec.c(ConstSlot::Heel) = 0.4;
  rec.c(ConstSlot::Pitch) = 0.1;
  RunHydrostatics(set, rec, 0.1, 2, heeled);
  EXPECT_EQ(level, heeled);
  EXPECT_EQ(rec.c(ConstSlot::Heel), 0.4);
  EXPECT_EQ(rec.c(ConstSlot::Pitch), 0.1);
  EXPECT_EQ(rec.c(ConstSlot::Waterline), 3);
  EXPECT_EQ(rec.c(ConstSlot::Increment), 0.05);  // as it was
  EXPECT_EQ(rec.c(ConstSlot::Step), 1);
  EXPECT_EQ(rec.c(ConstSlot::WaterlineBeam), NoVal);
  EXPECT_NEAR(level[1], Pi * 100 * 100, Pi * 100 * 100 * 1e-3);
}

// Surf/vol of a cylinder of radius 12 in and length 100 in: square and
// cubic feet at half the precision.
TEST_F(Integration, SurfVolTexts) {
  Records english;
  english.c(ConstSlot::Increment) = 0.05;
  english.c(ConstSlot::Step) = 1;
  english.c(ConstSlot::Waterline) = NoVal;
  DataSet set = SetOf({Revolution({Line(0, 12, 100, 12)})});
  const SurfVolResults r = UpdateSurfVol(set, english, 0, 100);
  EXPECT_EQ(english.c(ConstSlot::Start), 0);
  EXPECT_EQ(english.c(ConstSlot::Stop), 100);
  EXPECT_EQ(r.area, StrFormat("%.2f", 2 * Pi * 12 * 100 / 144));
  EXPECT_EQ(r.volume, StrFormat("%.2f", Pi * 144 * 100 / 1728));
  EXPECT_EQ(r.areaCentroid, "50.00,0.00,0.00");
  EXPECT_EQ(r.volumeCentroid, "50.00,0.00,0.00");
  // An empty range shows the sums' start value.
  const SurfVolResults empty = UpdateSurfVol(set, english, LimitToBody(150, 0, 100), 100);
  EXPECT_EQ(empty.area, "0.00");
  EXPECT_EQ(empty.volume, "0.00");
  EXPECT_EQ(LimitToBody(-5, 100, 0), 0);
}

// Esc at a station stops the integration: -1, no station after it, the
// waterline put back; Surf/vol then shows no numbers, and the busy state is
// gone afterwards.
TEST_F(Integration, EscStopsTheIntegrationBeforeTheNextStation) {
  DataSet set = SetOf({Revolution({Line(0, 10, 100, 10)})});
  rec.c(ConstSlot::Start) = 0;
  rec.c(ConstSlot::Stop) = 100;
  rec.c(ConstSlot::Waterline) = 2;
  {
    test::EscAtPump esc(3);
    HydroResults res;
    HullTotals tot;
    EXPECT_EQ(IntegrateHull(PartsOf(set), rec, res, tot), -1);
    EXPECT_EQ(esc.pumps, 3);
    EXPECT_EQ(rec.c(ConstSlot::Waterline), 2);
  }
  {
    test::EscAtPump esc(2);
    const SurfVolResults r = UpdateSurfVol(set, rec, 0, 100);
    EXPECT_EQ(esc.pumps, 2);
    EXPECT_EQ(r.area, "");
    EXPECT_EQ(r.volume, "");
  }
  EXPECT_EQ(g_busy, 0);
  EXPECT_EQ(g_abortRequest, 0);
}

// A section of more points than the solid display takes (a radius of 10 at
// Increment 0.0005: some 63,000 points): the message is said once for the
// run, not at every station, and the run goes on; Cancel at it stops the run
// before its next station.
TEST_F(Integration, TooManyPointsIsSaidOnceAndCancelStops) {
  DataSet set = SetOf({Revolution({Line(0, 10, 100, 10)})});
  rec.c(ConstSlot::Start) = 0;
  rec.c(ConstSlot::Stop) = 100;
  rec.c(ConstSlot::Step) = 20;
  rec.c(ConstSlot::Increment) = 0.0005;
  HydroResults res;
  HullTotals tot;
  script.Message(MsgResult::Ok, "Too many points for \"solid\" display at FS 10.0000");
  test::EscAtPump pumps(0);
  EXPECT_EQ(IntegrateHull(PartsOf(set), rec, res, tot), 0);
  EXPECT_EQ(pumps.pumps, 5);
  EXPECT_NEAR(tot.volume, Pi * 100 * 100, Pi * 100 * 100 * 1e-4);
  EXPECT_TRUE(script.Empty());

  script.Message(MsgResult::Cancel, "Too many points for \"solid\" display at FS 10.0000");
  EXPECT_EQ(IntegrateHull(PartsOf(set), rec, res, tot), -1);
  EXPECT_EQ(pumps.pumps, 6);
  EXPECT_EQ(g_busy, 0);
  EXPECT_EQ(g_abortRequest, 0);
}

// --- The hull floating at a waterline ---

class Floating : public Integration {
 protected:
  void SetUp() override {
    Integration::SetUp();
    rec.c(ConstSlot::Start) = 0;
    rec.c(ConstSlot::Stop) = 100;
    rec.c(ConstSlot::RangeFore) = 0;
    rec.c(ConstSlot::RangeAft) = 100;
    rec.c(ConstSlot::RequestFore) = 0;
    rec.c(ConstSlot::RequestAft) = 100;
    rec.c(ConstSlot::PitchPivot) = NoVal;
    rec.c(ConstSlot::Pitch) = 0;
    rec.c(ConstSlot::Tolerance) = 1e-6;
    rec.option(OptionSlot::WaterlineMode) = 1;
  }
  int Float(DataSet& set, double wl, HydroResults& res, HullTotals& tot) {
    rec.c(ConstSlot::Waterline) = wl;
    return IntegrateHull(PartsOf(set), rec, res, tot);
  }
};

// A box barge 8 wide (BL -4..4), 10 deep (WL -5..5) and 100 long.
Body BoxBarge() { return BottomBody(-5, 0, 5, 4, 1, 1, 0); }

// Upright at a draft of 4: every quantity of the waterplane and the
// displaced volume has a closed form (the midpoint rule shifts the
// longitudinal second moment by B L dx^2 / 12). The displaced volume and the
// wetted surface start at 0.001, which moves their centroids by 1e-5.
TEST_F(Floating, BoxBargeUpright) {
  DataSet set = SetOf({BoxBarge()});
  HydroResults r;
  HullTotals t;
  const double B = 8, T = 4, L = 100;
  EXPECT_EQ(Float(set, -1, r, t), 100);
  EXPECT_NEAR(r.displacedVolume, B * T * L + 0.001, 1e-6);
  EXPECT_NEAR(r.waterplaneArea, B * L, 1e-9);
  EXPECT_NEAR(r.buoyancy.x, 50, 1e-4);
  EXPECT_NEAR(r.buoyancy.y, 0, 1e-9);
  EXPECT_NEAR(r.buoyancy.z, -5 + T / 2, 1e-6);
  EXPECT_NEAR(r.lcf, 50, 1e-9);
  EXPECT_NEAR(r.waterplaneIT, L * B * B * B / 12, 1e-6);
  EXPECT_NEAR(r.waterplaneIL, B * L * L * L / 12 - B * L / 12, 1e-3);
  EXPECT_NEAR(r.wettedSurface, L * (B + 2 * T) + 0.001, 1e-6);
  EXPECT_NEAR(r.wettedCentroid.x, 50, 1e-4);
  EXPECT_NEAR(r.wettedCentroid.z, (B * -5 + 2 * T * (-5 + T / 2)) / (B + 2 * T), 1e-5);
  EXPECT_NEAR(r.wlFore, 0, 1e-12);
  EXPECT_NEAR(r.wlAft, 100, 1e-12);
  // Equal maxima: the first station keeps them.
  EXPECT_EQ(r.maxBeam, B);
  EXPECT_EQ(r.maxBeamFs, 0.5);
  EXPECT_NEAR(r.maxDraft, T, 1e-12);
  EXPECT_NEAR(r.maxSectionArea, B * T, 1e-9);
  EXPECT_EQ(r.maxSectionFs, 0.5);
  EXPECT_NEAR(r.volumeFwdMaxSection, B * T * 0.5, 0.01);
  EXPECT_NEAR(r.profileArea, T * L, T);  // within a step
  // The whole box is integrated too.
  EXPECT_NEAR(t.volume, 8 * 10 * 100, 0.01);
  // The metacentre BM_T = B^2 / 12T above B.
  const Point2 m = MetacentrePoint(r, rec);
  EXPECT_NEAR(m.x, 0, 1e-9);
  EXPECT_NEAR(m.y, -3 + B * B / (12 * T), 1e-6);
  // The waterline goes back where it was.
  EXPECT_EQ(rec.c(ConstSlot::Waterline), -1);
}

// Trimmed by the pitch about the middle: the waterline rises aft by tan(P)
// per unit of FS. The volume is unchanged; the centre of buoyancy moves aft
// by tan(P) L^2 / 12 / mean draft (midpoint sums).
TEST_F(Floating, BoxBargeTrimmed) {
  DataSet set = SetOf({BoxBarge()});
  HydroResults r;
  HullTotals t;
  const double P = 0.05, tp = std::tan(P);
  rec.c(ConstSlot::Pitch) = P;
  EXPECT_EQ(Float(set, 0, r, t), 100);
  EXPECT_EQ(rec.c(ConstSlot::PitchPivot), 50);
  const double sumX2 = 100 * 100 * 100 / 12.0 - 100 / 12.0;  // sum of (xm - 50)^2 dx
  EXPECT_NEAR(r.displacedVolume, 8 * 5 * 100 + 0.001, 1e-6);
  EXPECT_NEAR(r.buoyancy.x, 50 + 8 * tp * sumX2 / 4000, 1e-4);
  EXPECT_NEAR(r.buoyancy.z, -5 + (25 * 100 + tp * tp * sumX2) / (2 * 5 * 100), 1e-6);
  EXPECT_NEAR(r.waterplaneArea, 800, 1e-9);
  EXPECT_NEAR(r.maxDraft, 5 + 49.5 * tp, 1e-9);
  EXPECT_EQ(r.maxDraftFs, 99.5);
}

// A circular cylinder of radius 10 at a waterline z above its axis: a
// circular segment of half chord c = sqrt(R^2 - z^2), wetted arc 2R acos(-z/R),
// centroid 2c^3 / 3A below the axis.
TEST_F(Floating, CylinderAtTwoDrafts) {
  const double R = 10, L = 100;
  DataSet set = SetOf({Revolution({Line(0, R, 100, R)})});
  for (double z : {-4.0, 3.0}) {
    SCOPED_TRACE(z);
    HydroResults r;
    HullTotals t;
    EXPECT_EQ(Float(set, z, r, t), 100);
    const double c = std::sqrt(R * R - z * z);
    const double phi = std::acos(-z / R);
    const double area = R * R * (phi - std::sin(phi) * std::cos(phi));
    EXPECT_NEAR(r.displacedVolume / L, area, area * 2e-4);
    EXPECT_NEAR(r.waterplaneArea / L, 2 * c, 2e-3);
    EXPECT_NEAR(r.buoyancy.z, -2 * c * c * c / (3 * area), 2e-3);
    EXPECT_NEAR(r.wettedSurface / L, 2 * R * phi, 2 * R * phi * 2e-4);
    EXPECT_NEAR(r.waterplaneIT / L, 8 * c * c * c / 12, 8 * c * c * c / 12 * 1e-3);
    EXPECT_NEAR(r.maxDraft, R + z, 1e-3);
    // A circle's metacentre is its centre.
    EXPECT_NEAR(MetacentrePoint(r, rec).y, 0, 3e-3);
  }
}

// Heeled by 0.3 about the waterline at BL 0: the turned circle's centre lies
// at (-z sin h, z (1 - cos h)) and floats at z cos h above it. GZ of a
// circle is the horizontal offset of its centre from G: -KG sin h.
TEST_F(Floating, CylinderHeeled) {
  const double R = 10, z = 3, h = 0.3, kg = -2;
  DataSet set = SetOf({Revolution({Line(0, R, 100, R)})});
  rec.c(ConstSlot::Heel) = h;
  rec.c(ConstSlot::CgWl) = kg;
  HydroResults r;
  HullTotals t;
  EXPECT_EQ(Float(set, z, r, t), 100);
  const double zr = z * std::cos(h), c = std::sqrt(R * R - zr * zr);
  const double phi = std::acos(-zr / R);
  const double area = R * R * (phi - std::sin(phi) * std::cos(phi));
  const Point2 centre{-z * std::sin(h), z * (1 - std::cos(h))};
  EXPECT_NEAR(r.displacedVolume / 100, area, area * 2e-4);
  EXPECT_NEAR(r.buoyancy.y, centre.x, 2e-3);
  EXPECT_NEAR(r.buoyancy.z, centre.y - 2 * c * c * c / (3 * area), 2e-3);
  EXPECT_EQ(t.volume, 0.001);  // every station is wet
  EXPECT_NEAR(RightingArm(r, rec), -kg * std::sin(h), 2e-3);
}

// A box heeled by 0.1, wall-sided: in the hull's axes B moves BM tan h across
// and BM tan^2 h / 2 up (BM = B^2 / 12T); GZ = sin h (GM + BM tan^2 h / 2).
TEST_F(Floating, BoxBargeHeeled) {
  DataSet set = SetOf({BoxBarge()});
  const double B = 8, T = 4, h = 0.1, kg = -2, bm = B * B / (12 * T);
  rec.c(ConstSlot::Heel) = h;
  rec.c(ConstSlot::CgWl) = kg;
  HydroResults r;
  HullTotals t;
  EXPECT_EQ(Float(set, -1, r, t), 100);
  // B in the hull's axes about the turning point (BL 0, WL -1), then turned
  // clockwise by h.
  const double bx = bm * std::tan(h), by = -T / 2 + bm * std::tan(h) * std::tan(h) / 2;
  EXPECT_NEAR(r.displacedVolume, B * T * 100 + 0.001, 1e-6);
  EXPECT_NEAR(r.buoyancy.y, bx * std::cos(h) + by * std::sin(h), 1e-6);
  EXPECT_NEAR(r.buoyancy.z, -1 - bx * std::sin(h) + by * std::cos(h), 1e-6);
  EXPECT_NEAR(r.waterplaneIT, 100 * std::pow(B / std::cos(h), 3) / 12, 1e-6);
  EXPECT_NEAR(r.wettedSurface, 100 * (B + 2 * T) + 0.001, 1e-6);
  const double gm = (-5 + T / 2) + bm - kg;
  EXPECT_NEAR(RightingArm(r, rec), std::sin(h) * (gm + bm * std::tan(h) * std::tan(h) / 2), 1e-6);
  // Heeled the other way, the same arm.
  rec.c(ConstSlot::Heel) = -h;
  Float(set, -1, r, t);
  EXPECT_NEAR(RightingArm(r, rec), std::sin(h) * (gm + bm * std::tan(h) * std::tan(h) / 2), 1e-6);
  // The metacentre lies BM_T above B along the turned centre line.
  const double bmt = r.waterplaneIT / r.displacedVolume;
  const Point2 m = MetacentrePoint(r, rec);
  EXPECT_NEAR(m.x, r.buoyancy.y - bmt * std::sin(h), 1e-9);
  EXPECT_NEAR(m.y, r.buoyancy.z + bmt * std::cos(h), 1e-9);
}

// A keel that rises out of the water twice: the fore end is the last entry
// into the water, the aft end the last exit; crossings are found where the
// keel line crosses the waterline between stations.
TEST_F(Floating, WaterlineEndsOfAKeelThatLeavesTheWater) {
  Body body = BoxBarge();
  body.lines[0].segments = {Flat(-5, 0, 30), StraightSegment({30, -5}, {40, 0}), StraightSegment({40, 0}, {50, -5}),
                            Flat(-5, 50, 80), StraightSegment({80, -5}, {90, 0}), Flat(0, 90, 100)};
  body.lines[1].segments = {Flat(1)};
  DataSet set = SetOf({body});
  HydroResults r;
  HullTotals t;
  Float(set, -2, r, t);
  EXPECT_NEAR(r.wlFore, 44, 1e-9);
  EXPECT_NEAR(r.wlAft, 86, 1e-9);
}

// The report pass: the searches run when the report asks for them, and the
// pass leaves the settings as it found them (angles in degrees), with the
// waterline or pitch it found.
class FloatingPass : public Floating {
 protected:
  void SetUp() override {
    Floating::SetUp();
    rec.option(OptionSlot::ReportMode) = 1;
  }
  // Runs a pass whose report asks for the search `option` with `target`.
  int Pass(DataSet& set, int option, int targetSlot, double target, double increment = 0.05, double step = 1) {
    return RunHydrostatics(set, rec, increment, step, [&](const HullTotals&, HydroResults&, Records& r, int) {
      r.option(option) = 1;
      r.c(targetSlot) = target;
      return 1;
    });
  }
  // Runs a pass whose report only notes that it was shown.
  int NotedPass(DataSet& set, bool& reported) {
    return RunHydrostatics(set, rec, 0.05, 1, [&](const HullTotals&, HydroResults&, Records&, int) {
      reported = true;
      return 1;
    });
  }
};

// The displacement is the fresh-water weight: tonnes of cubic metres here.
// 3000 t on the 8 x 100 box is a draft of 3.75 above its bottom at WL -5.
TEST_F(FloatingPass, WaterlineSearchFindsTheDisplacement) {
  DataSet set = SetOf({BoxBarge()});
  rec.c(ConstSlot::Waterline) = 0;
  script.Message(MsgResult::Yes, "Report results?");
  EXPECT_EQ(Pass(set, OptionSlot::WaterlineSearch, ConstSlot::TargetDisplacement, 3000), 1);
  EXPECT_NEAR(rec.c(ConstSlot::Waterline), -1.25, 1e-5);
  EXPECT_EQ(rec.option(OptionSlot::WaterlineSearch), 0);
  EXPECT_EQ(rec.c(ConstSlot::Increment), 0.05);  // as it was
  EXPECT_EQ(rec.c(ConstSlot::WaterlineBeam), NoVal);
  // Already there: nothing moves.
  script.Message(MsgResult::Yes, "Report results?");
  EXPECT_EQ(Pass(set, OptionSlot::WaterlineSearch, ConstSlot::TargetDisplacement, 3000), 1);
  EXPECT_NEAR(rec.c(ConstSlot::Waterline), -1.25, 1e-5);
  // More than the whole box displaces: the waterline stays.
  const double before = rec.c(ConstSlot::Waterline);
  script.Message(MsgResult::Yes, "Report results?");
  script.Message(MsgResult::Ok, "Failed to find waterline");
  Pass(set, OptionSlot::WaterlineSearch, ConstSlot::TargetDisplacement, 9000, 0.5, 10);
  EXPECT_EQ(rec.c(ConstSlot::Waterline), before);
}

// In English units the target is long tons of fresh water (62.2 lb a cubic
// foot): a 96 x 1200 in box (8 x 100 ft) at 2 ft draft displaces 1600 cu ft.
TEST_F(FloatingPass, WaterlineSearchInLongTons) {
  Records english;
  english.c(ConstSlot::Increment) = 1;
  english.c(ConstSlot::Tolerance) = 1e-6;
  english.c(ConstSlot::RangeFore) = english.c(ConstSlot::RequestFore) = english.c(ConstSlot::Start) = 0;
  english.c(ConstSlot::RangeAft) = english.c(ConstSlot::RequestAft) = english.c(ConstSlot::Stop) = 1200;
  english.c(ConstSlot::PitchPivot) = NoVal;
  english.c(ConstSlot::Waterline) = 0;
  english.option(OptionSlot::WaterlineMode) = 1;
  english.option(OptionSlot::ReportMode) = 1;
  rec = english;
  DataSet set = SetOf({BottomBody(-60, 0, 60, 48, 1, 1, 0, 0, 1200)});
  script.Message(MsgResult::Yes, "Report results?");
  Pass(set, OptionSlot::WaterlineSearch, ConstSlot::TargetDisplacement, 1600 * 62.2 / 2240, 1, 12);
  EXPECT_NEAR(rec.c(ConstSlot::Waterline), -60 + 24, 1e-4);
}

// The pitch that puts the LCB of the box at FS 55: tan(P) = 5 x 4000 / (8 x
// the midpoint sum of (xm - 50)^2); the angle comes back in degrees.
TEST_F(FloatingPass, PitchSearchFindsTheLcb) {
  DataSet set = SetOf({BoxBarge()});
  rec.c(ConstSlot::Waterline) = 0;
  const double sumX2 = 100 * 100 * 100 / 12.0 - 100 / 12.0;
  script.Message(MsgResult::Yes, "Report results?");
  Pass(set, OptionSlot::PitchSearch, ConstSlot::TargetLcb, 55);
  EXPECT_NEAR(rec.c(ConstSlot::Pitch), std::atan(5 * 4000 / (8 * sumX2)) * DegreesPerRadian, 1e-3);
  EXPECT_EQ(rec.c(ConstSlot::Waterline), 0);
  EXPECT_EQ(rec.option(OptionSlot::PitchSearch), 0);
  // Out of reach: the pitch goes back to the one entered.
  rec.c(ConstSlot::Pitch) = 1;
  script.Message(MsgResult::Yes, "Report results?");
  script.Message(MsgResult::Ok, "Failed to find pitch angle");
  Pass(set, OptionSlot::PitchSearch, ConstSlot::TargetLcb, 200, 0.5, 10);
  EXPECT_NEAR(rec.c(ConstSlot::Pitch), 1, 1e-12);
}

// "No" to the report ends the pass without a rerun; the heel entered in
// degrees is in degrees again.
TEST_F(FloatingPass, NoReportNoRerun) {
  DataSet set = SetOf({BoxBarge()});
  rec.c(ConstSlot::Waterline) = -1;
  rec.c(ConstSlot::Heel) = 5;
  script.Message(MsgResult::No, "Report results?");
  bool reported = false;
  EXPECT_EQ(NotedPass(set, reported), 0);
  EXPECT_FALSE(reported);
  EXPECT_NEAR(rec.c(ConstSlot::Heel), 5, 1e-12);
}

// Esc during the pass's integration ends the pass: nothing is asked or
// reported, and the records are as they were.
TEST_F(FloatingPass, EscEndsThePassWithNothingReported) {
  DataSet set = SetOf({BoxBarge()});
  rec.c(ConstSlot::Waterline) = -1;
  rec.c(ConstSlot::Heel) = 5;
  const Records before = rec;
  test::EscAtPump esc(4);
  bool reported = false;
  EXPECT_EQ(NotedPass(set, reported), 0);
  EXPECT_EQ(esc.pumps, 4);
  EXPECT_FALSE(reported);
  EXPECT_EQ(rec.constants, before.constants);
  EXPECT_EQ(rec.outputOptions, before.outputOptions);
}

// The pass works on its own copy of the records: what it hands back is the
// pivot it set, the heel the sections cleared for want of a waterline and
// the report's targets; its increment and step stay its own.
TEST_F(FloatingPass, HandsBackThePivotTheClearedHeelAndTheTargets) {
  DataSet set = SetOf({BoxBarge()});
  rec.c(ConstSlot::Waterline) = NoVal;
  rec.c(ConstSlot::Heel) = 5;
  const double increment = rec.c(ConstSlot::Increment), step = rec.c(ConstSlot::Step);
  script.Message(MsgResult::Yes, "Report results?");
  EXPECT_EQ(RunHydrostatics(set, rec, 0.5, 10,
                            [&](const HullTotals&, HydroResults&, Records& r, int count) {
                              EXPECT_EQ(count, 0);
                              EXPECT_EQ(r.c(ConstSlot::Step), 10);
                              r.c(ConstSlot::TargetDisplacement) = 7;
                              r.c(ConstSlot::TargetLcb) = 42;
                              return 0;
                            }),
            0);
  EXPECT_EQ(rec.c(ConstSlot::PitchPivot), 50);
  EXPECT_EQ(rec.c(ConstSlot::Heel), 0);
  EXPECT_EQ(rec.c(ConstSlot::TargetDisplacement), 7);
  EXPECT_EQ(rec.c(ConstSlot::TargetLcb), 42);
  EXPECT_EQ(rec.c(ConstSlot::Waterline), NoVal);
  EXPECT_EQ(rec.c(ConstSlot::Increment), increment);
  EXPECT_EQ(rec.c(ConstSlot::Step), step);
  EXPECT_EQ(rec.c(ConstSlot::WaterlineBeam), NoVal);
}

}  // namespace
}  // namespace vx
