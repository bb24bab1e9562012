// The integration of surface and volume along the body against the closed
// forms of a cylinder, a box, a cone, a frustum and a body of revolution with
// an elliptic nose; its stations; and the Surf/vol results.
#include "body/hydrostatics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "body/surf_vol_totals.h"
#include "body/tests/revolution_bodies.h"
#include "platform/strformat.h"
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
  EXPECT_EQ(rec.c(ConstSlot::Increment), 0.05);
  EXPECT_EQ(rec.c(ConstSlot::Step), 1);
  EXPECT_EQ(rec.c(HydroSlot::WaterlineBeam), NoVal);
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

}  // namespace
}  // namespace vx
