// NACA sections against the defining formulas of NACA Report 460, evaluated
// here on their own, and the blending and exponential deformation of sections.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "geometry/airfoil.h"
#include "geometry/cosspace.h"

namespace vx {
namespace {

// Report 460 thickness law, half thickness at x for thickness ratio t.
double HalfThickness(double x, double t) {
  // The coefficients describe a section of thickness ratio 0.2, so dividing by 0.2 scales them
  // linearly to t. At x = 1 they sum to 0.0021, not zero, which leaves a blunt trailing edge: for
  // t = 0.12 the half thickness there is 0.6 * 0.0021 = 0.00126.
  return t / 0.2 *
         (0.2969 * std::sqrt(x) - 0.1260 * x - 0.3516 * x * x + 0.2843 * x * x * x -
          0.1015 * x * x * x * x);
}

struct SurfacePoints {
  Point2 upper, lower;
};

// The thickness laid normal to a mean line of ordinate yc and slope dyc.
SurfacePoints LayOn(double x, double t, double yc, double dyc) {
  // Because the offset is normal to the mean line, a rising slope moves the upper point forward
  // and the lower one aft by the same amount. The two x values therefore differ from the station
  // but average to it.
  const double th = std::atan(dyc), yt = HalfThickness(x, t);
  return {{x - yt * std::sin(th), yc + yt * std::cos(th)},
          {x + yt * std::sin(th), yc - yt * std::cos(th)}};
}

SurfacePoints FourDigit(double x, double m, double p, double t) {
  // Both parabolas reach m at x = p, so the branch taken there does not matter. For m = 0.02 and p
  // = 0.4 the aft factor is 0.02 / 0.36, and its bracket at x = 0.4 is 0.36, giving 0.02 again.
  const double f = x < p ? m / (p * p) : m / ((1 - p) * (1 - p));
  const double yc = x < p ? f * (2 * p * x - x * x) : f * ((1 - 2 * p) + 2 * p * x - x * x);
  return LayOn(x, t, yc, f * (2 * p - 2 * x));
}

// The 230 mean line with the published r = 0.2025 and k1 = 15.957.
SurfacePoints Series230(double x, double t) {
  const double r = 0.2025, k1 = 15.957;
  // At x = r the cubic reduces to k1 / 6 * r^3 * (1 - r) and its slope to -k1 * r^3 / 6, the same
  // as the straight line behind it, so value and slope are both continuous.
  if (x <= r)
    return LayOn(x, t, k1 / 6 * (x * x * x - 3 * r * x * x + r * r * (3 - r) * x),
                 k1 / 6 * (3 * x * x - 6 * r * x + r * r * (3 - r)));
  return LayOn(x, t, k1 * r * r * r / 6 * (1 - x), -k1 * r * r * r / 6);
}

// Runs thickness, camber and surface layout in the order their results feed each other. For N
// stations the outline has 2N - 1 points: upper trailing edge at index 0, the shared nose at N -
// 1, lower trailing edge at 2N - 2. For series 5, m carries the design lift coefficient instead of
// the camber.
std::vector<Point2> Generate(std::span<const double> x, int series, double m, double p, double t) {
  std::vector<double> yt(x.size());
  std::vector<MeanLinePoint> mean(x.size());
  NacaThickness(x, t, yt);
  // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function returning
  // void.
  EXPECT_EQ(NacaCamber(x, series, m, p, mean), 1);
  std::vector<Point2> out;
  EXPECT_EQ(NacaSurfaces(x, yt, mean, out), static_cast<int>(2 * x.size() - 1));
  return out;
}

TEST(NacaSections, ThicknessOf0012MatchesTheLawAndTheTable) {
  const std::vector<double> x{0.0125, 0.025, 0.05, 0.10, 0.20, 0.30, 0.40, 0.50, 0.70, 0.90, 1.00};
  const std::vector<double> table{0.018939, 0.026147, 0.035547, 0.046828, 0.057375, 0.060017,
                                  0.058030, 0.052940, 0.036639, 0.014477, 0.001260};
  std::vector<double> yt(x.size());
  NacaThickness(x, 0.12, yt);
  for (size_t i = 0; i < x.size(); ++i) {
    // Agreement with the law is held to rounding level, while the table has six decimals and can
    // only be matched to 1e-6.
    EXPECT_NEAR(yt[i], HalfThickness(x[i], 0.12), 1e-15) << x[i];
    EXPECT_NEAR(yt[i], table[i], 1e-6) << x[i];
  }
}

TEST(NacaSections, SurfacePointsOfCamberedSections) {
  const std::vector<double> x{0.0, 0.025, 0.10, 0.30, 0.40, 0.70, 1.0};
  const auto s2412 = Generate(x, 4, 0.02, 0.4, 0.12);
  const auto s23012 = Generate(x, 5, 0.3, 0.15, 0.12);
  const int n = static_cast<int>(x.size());
  // Station 0 is left out because both surfaces share the single nose point at n - 1. The others
  // lie mirrored about it: with n = 7, station 3 (x = 0.30) has its upper point at index 3 and its
  // lower one at index 9.
  for (int i = 1; i < n; ++i) {
    const SurfacePoints f = FourDigit(x[i], 0.02, 0.4, 0.12);
    EXPECT_NEAR(s2412[n - 1 - i].x, f.upper.x, 1e-6) << x[i];
    EXPECT_NEAR(s2412[n - 1 - i].y, f.upper.y, 1e-6) << x[i];
    EXPECT_NEAR(s2412[n - 1 + i].x, f.lower.x, 1e-6) << x[i];
    EXPECT_NEAR(s2412[n - 1 + i].y, f.lower.y, 1e-6) << x[i];
    // The reference uses the rounded published r and k1, while NacaCamber follows the polynomial
    // fits checked in MeanLines, so agreement to rounding level cannot be asked for here.
    const SurfacePoints g = Series230(x[i], 0.12);
    EXPECT_NEAR(s23012[n - 1 - i].x, g.upper.x, 1e-6) << x[i];
    EXPECT_NEAR(s23012[n - 1 - i].y, g.upper.y, 1e-6) << x[i];
    EXPECT_NEAR(s23012[n - 1 + i].x, g.lower.x, 1e-6) << x[i];
    EXPECT_NEAR(s23012[n - 1 + i].y, g.lower.y, 1e-6) << x[i];
  }
  // Published ordinates in per cent of the chord: station index, xu, yu, xl, yl.
  struct Row {
    int i;
    double xu, yu, xl, yl;
  };
  // Station 4 sits at p, where the mean line is level, so xu equals xl. At station 6 the line
  // falls toward the trailing edge, which puts the upper point slightly behind the chord's end.
  const std::array<Row, 3> rows2412{{{3, 29.8500, 7.8749, 30.1500, -4.1249},
                                     {4, 40.0000, 7.8030, 40.0000, -3.8030},
                                     {6, 100.0084, 0.1257, 99.9916, -0.1257}}};
  const std::array<Row, 2> rows23012{{{1, 1.9156, 3.2145, 3.0844, -1.8827},
                                      {3, 30.1325, 7.5462, 29.8675, -4.4544}}};
  auto check = [n](const std::vector<Point2>& s, const Row& r) {
    EXPECT_NEAR(s[n - 1 - r.i].x, r.xu / 100, 1e-6) << r.i;
    EXPECT_NEAR(s[n - 1 - r.i].y, r.yu / 100, 1e-6) << r.i;
    EXPECT_NEAR(s[n - 1 + r.i].x, r.xl / 100, 1e-6) << r.i;
    EXPECT_NEAR(s[n - 1 + r.i].y, r.yl / 100, 1e-6) << r.i;
  };
  for (const Row& r : rows2412) check(s2412, r);
  for (const Row& r : rows23012) check(s23012, r);
}

TEST(NacaSections, SymmetricSectionAtTheStandardStations) {
  const auto x = CosSpace(30);
  // Position 0 is accepted only because the camber is 0 as well; RefusedParametersFillNothing
  // covers the same position with camber.
  const auto s = Generate(x, 4, 0.0, 0.0, 0.12);
  ASSERT_EQ(s.size(), 59u);
  for (int i = 0; i < 59; ++i) {
    // Without camber the offset is purely vertical, so the surfaces must mirror each other exactly
    // and no tolerance is given.
    EXPECT_EQ(s[i].x, s[58 - i].x);
    EXPECT_EQ(s[i].y, -s[58 - i].y);
  }
  EXPECT_EQ(s[29].x, 0.0);
  EXPECT_EQ(s[29].y, 0.0);
  EXPECT_NEAR(s[0].y, 0.00126, 1e-12);
  EXPECT_EQ(s[0].x, 1.0);
}

TEST(NacaSections, MeanLines) {
  // 2412: the peak of 0.02 at 0.4, level there.
  EXPECT_NEAR(NacaMeanLine4(0.4, 0.02, 0.4), 0.02, 1e-15);
  EXPECT_EQ(NacaMeanLine4Angle(0.4, 0.02, 0.4), 0.0);
  EXPECT_LT(NacaMeanLine4(0.39, 0.02, 0.4), 0.02);
  EXPECT_LT(NacaMeanLine4(0.41, 0.02, 0.4), 0.02);
  // 23012: a = cl / 0.3 = 1, so the camber line equals the 230 line of the
  // fits; it is continuous at r and flat at p.
  const double p = 0.15;
  const double r = 3.322978 * p * p * p + 0.704721 * p * p + 1.196037 * p - 0.003977132;
  const double k1 =
      1514387 * p * p * p * p - 1087285 * p * p * p + 286327.1 * p * p - 32954.7 * p + 1419.731;
  EXPECT_NEAR(r, 0.2025, 1e-6);
  EXPECT_NEAR(k1, 15.957, 1e-3);
  // One station on the cubic, one at the joint and one on the straight part, so both branches are
  // compared.
  const std::vector<double> x{0.1, r, 0.5};
  std::vector<MeanLinePoint> mean(3);
  ASSERT_EQ(NacaCamber(x, 5, 0.3, p, mean), 1);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(mean[i].yc, NacaMeanLine5(x[i], 1.0, k1, r, p), 1e-15);
  // The tiny step past r switches to the straight branch, so a jump between the two pieces would
  // show here.
  EXPECT_NEAR(NacaMeanLine5(r, 1.0, k1, r, p), NacaMeanLine5(r + 1e-12, 1.0, k1, r, p), 1e-12);
  EXPECT_EQ(NacaMeanLine5Angle(p, 1.0, k1, r, p), 0.0);
}

TEST(NacaSections, RefusedParametersFillNothing) {
  const std::vector<double> x{0.0, 0.5, 1.0};
  struct Case {
    int series;
    double m, p;
    int result;
  };
  // Five-digit fits hold for p in 0.05..0.25 only; a four-digit line with
  // camber at p = 0 or 1 divides by zero; series 6 is not made here.
  for (const Case c : {Case{5, 0.3, 0.30, -1}, Case{5, 0.3, 0.04, -1}, Case{6, 0.3, 0.15, 0},
                       Case{4, 0.02, 0.0, -1}, Case{4, 0.02, 1.0, -1}}) {
    // The value 7 marks entries that were never written. The result tells the refusals apart: -1
    // for a known series with an unusable p, 0 for an unknown series.
    std::vector<MeanLinePoint> mean(3, MeanLinePoint{7.0, 7.0});
    EXPECT_EQ(NacaCamber(x, c.series, c.m, c.p, mean), c.result) << c.series << " " << c.p;
    for (const auto& q : mean) {
      EXPECT_EQ(q.yc, 7.0);
      EXPECT_EQ(q.theta, 7.0);
    }
  }
}

TEST(NacaSections, ThickFiveDigitNoseRunsAheadOfTheOrigin) {
  const auto s = Generate(CosSpace(30), 5, 0.3, 0.15, 0.15);
  // At the first upper station behind the nose the normal offset is larger than x itself, so the
  // point lands at negative x. The leading edge is then index 28, not the middle index 29.
  EXPECT_NEAR(s[28].x, -0.000408, 5e-7);
  EXPECT_LT(s[28].x, s[29].x);
  EXPECT_EQ(FirstLeadingEdge(s), 28);
}

// ---- Blending -----------------------------------------------------------------

std::vector<Point2> Naca(int series, double m, double p, double t) {
  return Generate(CosSpace(30), series, m, p, t);
}

TEST(BlendAf, UnsetBlendPointChangesNothing) {
  auto base = Naca(4, 0.0, 0.0, 0.12);
  const auto second = Naca(4, 0.02, 0.4, 0.12);
  // The first entry belongs to the upper surface and the second to the lower. An x of 0 in the
  // first means unset, and the call must then leave both the output and the other blend point as
  // they were.
  std::array<Point2, 2> blend{Point2{0.0, 0.0}, Point2{0.6, 0.0}};
  std::vector<Point2> out{{9, 9}};
  const auto stations = CosSpace(30);
  EXPECT_EQ(BlendAf(base, second, blend, stations, out), 0);
  EXPECT_EQ(out.size(), 1u);
  EXPECT_EQ(blend[1].x, 0.6);
}

TEST(BlendAf, BlendFromTheSecondTrailingEdge) {
  auto base = Naca(4, 0.0, 0.0, 0.12);
  auto second = Naca(4, 0.0, 0.0, 0.10);
  for (auto& q : second) q.x *= 0.9;  // trailing edge at 0.9
  // The upper blend point at 0.95 lies behind the second section's end at 0.9, so it has to be
  // brought forward to that end or further.
  std::array<Point2, 2> blend{Point2{0.95, 0.0}, Point2{0.5, 0.0}};
  std::vector<Point2> marks, out;
  const auto stations = CosSpace(30);
  ASSERT_EQ(BlendAf(base, second, blend, stations, out, [&](const Point2& q) { marks.push_back(q); }),
            1);
  ASSERT_FALSE(marks.empty());
  EXPECT_EQ(marks.front().x, second[0].x);
  // The second section's lower trailing edge is at -0.00105 and the base's upper one at 0.00126,
  // so the base ordinate is the expected one.
  EXPECT_EQ(marks.front().y, std::max(second[58].y, base[0].y));
  EXPECT_LE(blend[0].x, second[0].x);
  EXPECT_EQ(out.size(), 59u);
}

TEST(BlendAf, LowerSurfaceTakenFromTheSecondMovesOnlyTheSecondBlendPoint) {
  auto base = Naca(4, 0.0, 0.0, 0.12);
  auto second = base;
  for (auto& q : second) q.y += 0.01;  // upper above the base, lower above it too
  std::array<Point2, 2> blend{Point2{0.7, 0.0}, Point2{0.6, 0.0}};
  std::vector<Point2> out;
  const auto stations = CosSpace(30);
  ASSERT_EQ(BlendAf(base, second, blend, stations, out), 1);
  EXPECT_EQ(blend[0].x, 0.7);
  // Index 30 is the first lower point behind the nose, so the blend point moves from 0.6 almost to
  // the leading edge.
  EXPECT_EQ(blend[1].x, base[30].x);
  // The blended lower surface follows the second section forward of its
  // blend point.
  EXPECT_NEAR(out[35].y, second[35].y, 1e-4);
}

// ---- Exponential deformation ---------------------------------------------------

bool Same(const std::vector<Point2>& a, const std::vector<Point2>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].x != b[i].x || a[i].y != b[i].y) return false;
  return true;
}

TEST(Borfoil, ExponentOneLeavesTheSectionAndExtremesStay) {
  const auto section = Naca(4, 0.02, 0.4, 0.12);
  auto same = section;
  ASSERT_EQ(Borfoil(same, 1.0, false), 1);
  for (size_t i = 0; i < section.size(); ++i) {
    EXPECT_EQ(same[i].x, section[i].x);
    EXPECT_NEAR(same[i].y, section[i].y, 4 * std::numeric_limits<double>::epsilon());
  }
  auto thin = section;
  ASSERT_EQ(Borfoil(thin, 1.5, false), 1);
  double maxIn = section[0].y, maxOut = thin[0].y, minIn = section[29].y, minOut = thin[29].y;
  // Indices 0 to 28 are the upper surface and 29 to 58 the nose and lower surface. The extremes
  // are compared exactly, so the deformation may not disturb them even by a rounding.
  for (int i = 0; i < 29; ++i) maxIn = std::max(maxIn, section[i].y), maxOut = std::max(maxOut, thin[i].y);
  for (int i = 29; i < 59; ++i) minIn = std::min(minIn, section[i].y), minOut = std::min(minOut, thin[i].y);
  EXPECT_EQ(maxOut, maxIn);
  EXPECT_EQ(minOut, minIn);
  EXPECT_LT(thin[5].y, section[5].y);  // thinner away from the maximum
}

TEST(Borfoil, ForeOnlyGivesFiftyNinePointsWhateverTheInputCount) {
  // These give 41 and 71 input points, one count below and one above the fixed 59 of the result.
  for (int perSurface : {21, 36}) {
    auto s = Generate(CosSpace(perSurface), 4, 0.0, 0.0, 0.12);
    ASSERT_EQ(Borfoil(s, 1.5, true), 1) << perSurface;
    ASSERT_EQ(s.size(), 59u) << perSurface;
    EXPECT_NEAR(s[0].x, 1.0, 1e-12);
    EXPECT_NEAR(s[29].x, 0.0, 1e-12);
    // Aft of the maximum thickness the section keeps its law.
    EXPECT_NEAR(s[5].y, HalfThickness(s[5].x, 0.12), 1e-4) << perSurface;
    // Forward of it the section is thinner.
    EXPECT_LT(s[25].y, HalfThickness(s[25].x, 0.12) - 1e-3) << perSurface;
  }
}

TEST(Borfoil, RefusesFlatSurfacesAndExponentsNotAboveZero) {
  const auto section = Naca(4, 0.0, 0.0, 0.12);
  for (double e : {0.0, -1.0}) {
    auto s = section;
    EXPECT_EQ(Borfoil(s, e, false), 0);
    EXPECT_TRUE(Same(s, section));
  }
  auto flat = section;
  // Only the nose and lower surface are flattened; the upper keeps its thickness, so one flat
  // surface is enough for a refusal.
  for (int i = 29; i < 59; ++i) flat[i].y = 0.0;
  const auto keep = flat;
  EXPECT_EQ(Borfoil(flat, 1.5, false), 0);
  EXPECT_TRUE(Same(flat, keep));
}

}  // namespace
}  // namespace vx
