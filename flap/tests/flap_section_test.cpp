#include "flap/flap_section.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "formats/tests/naca.h"
#include "platform/strformat.h"

namespace vx {
namespace {

constexpr int N = FlapSecPts;
constexpr int Half = FlapLeIndex;

// Prompts that record what was shown and answer questions from a list;
// a question with no answer left fails the test.
struct Script {
  std::vector<bool> answers;
  std::vector<std::string> asked, shown;
  FlapPrompts prompts() {
    return {[this](const std::string& text) {
              asked.push_back(text);
              if (answers.empty()) {
                ADD_FAILURE() << "unexpected question: " << text;
                return false;
              }
              const bool a = answers.front();
              answers.erase(answers.begin());
              return a;
            },
            [this](const std::string& text) { shown.push_back(text); }};
  }
};

std::vector<Point2> Naca0012(double chord) {
  std::vector<Point2> s = test::Naca4("0012", FlapSurfPts);
  for (Point2& p : s) p = {p.x * chord, p.y * chord};
  return s;
}

// A section of chord c with its leading edge at the origin, its points on
// the flap fractions in the layout of a break section.
template <class Upper, class Lower>
std::vector<Point2> OnFractions(double c, Upper upper, Lower lower) {
  const std::vector<double>& f = FlapFractions();
  std::vector<Point2> s(N);
  for (int i = 0; i <= Half; ++i) {
    const double x = c * (1 - f[static_cast<size_t>(i)]);
    s[static_cast<size_t>(i)] = {x, upper(x)};
    s[static_cast<size_t>(N - 1 - i)] = {x, lower(x)};
  }
  s[Half] = {0, 0};
  return s;
}

// Straight surfaces aft of `kink` (a fraction of the chord): the upper
// surface y = a (c - x), the lower y = -b (c - x), joined to the leading
// edge by straight lines.
std::vector<Point2> Diamond(double c, double a, double b, double kink) {
  const double k = kink * c;
  return OnFractions(
      c, [=](double x) { return x >= k ? a * (c - x) : a * (c - k) * x / k; },
      [=](double x) { return x >= k ? -b * (c - x) : -b * (c - k) * x / k; });
}

// Distance from p to the infinite line through a and b.
double LineDistance(const Point2& p, const Point2& a, const Point2& b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  return std::fabs(dx * (p.y - a.y) - dy * (p.x - a.x)) / std::hypot(dx, dy);
}

double Distance(const Point2& p, const Point2& q) { return std::hypot(p.x - q.x, p.y - q.y); }

// Foot of the perpendicular from p on the line through a along (ux, uy).
Point2 Foot(const Point2& p, const Point2& a, double ux, double uy) {
  const double t = ((p.x - a.x) * ux + (p.y - a.y) * uy) / (ux * ux + uy * uy);
  return {a.x + t * ux, a.y + t * uy};
}

// A designer state on the section with `breaks` breaks, the current one the
// last.
FlapState StateOn(const std::vector<Point2>& section, int breaks = 2) {
  FlapState s;
  AllocFlapBuffers(s);
  s.Breaks.resize(static_cast<size_t>(std::max(breaks, 2)));
  s.BreakCount = breaks;
  s.CurBreak = breaks - 1;
  s.LipRadii.assign(s.Breaks.size(), {0.0, 0.0});
  s.BreakSection = section;
  for (Point2& p : s.FlapSection) p = {-7.0, -7.0};  // what an earlier build left
  return s;
}

bool AllFinite(const std::vector<Point2>& points) {
  return std::all_of(points.begin(), points.end(),
                     [](const Point2& p) { return std::isfinite(p.x) && std::isfinite(p.y); });
}

// ---- Sections ----------------------------------------------------------------

TEST(FlapSection, CenterlineHingeNoseIsASemicircleAheadOfTheHinge) {
  const double c = 2.0;
  const std::vector<Point2> wing = Naca0012(c);
  FlapState s = StateOn(wing);
  FlapBreak& b = s.Breaks[1];
  b.FlapType = FlapCenterlineHinge;
  b.Hinge = {0.75 * c, 0.3};  // the search keeps x and finds the height
  Script script;
  ASSERT_EQ(BuildCenterlineHingeFlap(s, 1e-9, script.prompts()), 1);
  EXPECT_TRUE(script.shown.empty());

  // A symmetric section holds the hinge on its chord line.
  EXPECT_EQ(b.Hinge.x, 0.75 * c);
  EXPECT_NEAR(b.Hinge.y, 0.0, 1e-9);
  const double r = s.LipRadii[1][0];
  EXPECT_EQ(s.LipRadii[1][1], r);
  EXPECT_NEAR(Distance(b.UpperLip, b.Hinge), r, 1e-9 * c);
  EXPECT_NEAR(Distance(b.LowerLip, b.Hinge), r, 1e-9 * c);

  const std::vector<Point2>& out = s.FlapSection;
  int nosePoints = 0;
  for (int i = 1; i < Half; ++i) {
    for (int k : {i, N - 1 - i}) {
      const Point2& lip = k == i ? b.UpperLip : b.LowerLip;
      if (out[static_cast<size_t>(k)].x < lip.x) {
        ++nosePoints;
        EXPECT_NEAR(Distance(out[static_cast<size_t>(k)], b.Hinge), r, 1e-9 * c) << k;
      }
    }
  }
  EXPECT_GE(nosePoints, 10);
  EXPECT_DOUBLE_EQ(out[Half].x, b.Hinge.x - r);
  EXPECT_DOUBLE_EQ(out[Half].y, b.Hinge.y);
  EXPECT_EQ(out.front().x, wing.front().x);
  EXPECT_EQ(out.front().y, wing.front().y);
  EXPECT_EQ(out.back().x, wing.back().x);
  EXPECT_EQ(out.back().y, wing.back().y);
  EXPECT_TRUE(AllFinite(out));
  ASSERT_EQ(s.FlapSectionCopy.size(), out.size());
  EXPECT_TRUE(std::equal(out.begin(), out.end(), s.FlapSectionCopy.begin(),
                         [](const Point2& p, const Point2& q) { return p.x == q.x && p.y == q.y; }));
}

// Surface hinges: the opposite lip swings forward about the hinge by its
// arc, the opposite nose is an arc about the hinge, and the hinge-side nose
// line is tangent to the circle of radius Offset about the hinge (through
// the hinge itself when the offset is 0). Aft of where that line meets the
// hinge's surface the flap is the wing's surface, with no step at the hinge.
TEST(FlapSection, SurfaceHingeNoseArcAndTangentLine) {
  const double c = 2.0;
  const std::vector<Point2> wing = Naca0012(c);
  const std::vector<Point2> dense = [&] {
    std::vector<Point2> d = test::Naca4("0012", 20001);
    for (Point2& p : d) p = {p.x * c, p.y * c};
    return d;
  }();
  auto fromSurface = [&](const Point2& q, int side) {
    double nearest = 1e300;
    for (const Point2& p : dense)
      if ((side == 0) == (p.y > 0)) nearest = std::min(nearest, Distance(p, q));
    return nearest;
  };
  struct Case {
    int type;
    double offset;
  };
  for (const Case& k : {Case{FlapUpperHinge, 0.0}, Case{FlapLowerHinge, 0.0}, Case{FlapUpperHinge, 0.02},
                        Case{FlapLowerHinge, 0.02}}) {
    SCOPED_TRACE(StrFormat("type %d offset %g", k.type, k.offset));
    const int side = k.type == FlapUpperHinge ? 0 : 1, opp = 1 - side;
    FlapState s = StateOn(wing);
    FlapBreak& b = s.Breaks[1];
    b.FlapType = k.type;
    const int at = side == 0 ? 8 : N - 1 - 8;  // the hinge x at a point of the section
    b.Hinge = {wing[static_cast<size_t>(at)].x, 0.0};
    b.Offset = k.offset;
    const double arc = 60;
    b.UpperArc = arc;
    b.LowerArc = arc;
    Script script;
    ASSERT_EQ(BuildSurfaceHingeFlap(s, k.type, 1e-9, script.prompts()), 1);
    EXPECT_TRUE(script.shown.empty());
    EXPECT_EQ(side == 0 ? b.UpperArc : b.LowerArc, 0.0);

    // The hinge lies Offset inside its surface.
    if (k.offset == 0) {
      EXPECT_EQ(b.Hinge.y, wing[static_cast<size_t>(at)].y);
    } else {
      EXPECT_NEAR(fromSurface(b.Hinge, side), k.offset, 1e-4 * c);
      const double surfaceY = wing[static_cast<size_t>(at)].y;
      EXPECT_TRUE(side == 0 ? b.Hinge.y < surfaceY : b.Hinge.y > surfaceY);
    }

    const std::vector<Point2>& out = s.FlapSection;
    const Point2 oppLip = opp == 0 ? b.UpperLip : b.LowerLip;
    const Point2 ownLip = side == 0 ? b.UpperLip : b.LowerLip;
    const double r = s.LipRadii[1][static_cast<size_t>(opp)];
    EXPECT_NEAR(Distance(oppLip, b.Hinge), r, 1e-9 * c);

    // The nose point is the opposite lip turned forward by its arc.
    const Point2 nose = out[Half];
    EXPECT_NEAR(Distance(nose, b.Hinge), r, 1e-9 * c);
    const double turned = std::atan2(oppLip.y - b.Hinge.y, oppLip.x - b.Hinge.x) -
                          std::atan2(nose.y - b.Hinge.y, nose.x - b.Hinge.x);
    EXPECT_NEAR(std::fabs(turned) * 180 / std::numbers::pi, arc, 1e-9);
    EXPECT_LT(nose.x, oppLip.x);

    // The hinge-side lip lies on the nose line.
    EXPECT_NEAR(LineDistance(b.Hinge, nose, ownLip), k.offset, 1e-9 * c);
    int arcPoints = 0, linePoints = 0, surfacePoints = 0;
    for (int i = 1; i < Half; ++i) {
      const Point2& po = out[static_cast<size_t>(opp == 0 ? i : N - 1 - i)];
      const Point2& ps = out[static_cast<size_t>(side == 0 ? i : N - 1 - i)];
      if (po.x < oppLip.x) {
        ++arcPoints;
        EXPECT_NEAR(Distance(po, b.Hinge), r, 1e-9 * c) << i;
      }
      if (ps.x < ownLip.x) {
        ++linePoints;
        EXPECT_NEAR(LineDistance(b.Hinge, nose, ps), k.offset, 1e-9 * c) << i;
      } else {
        ++surfacePoints;
        EXPECT_LT(fromSurface(ps, side), 1e-4 * c) << i;
      }
    }
    EXPECT_GE(arcPoints, 3);
    EXPECT_GE(linePoints, 3);
    EXPECT_GE(surfacePoints, 10);
    EXPECT_EQ(out.front().y, wing.front().y);
    EXPECT_EQ(out.back().y, wing.back().y);
    EXPECT_TRUE(AllFinite(out));
  }
}

// With both arcs 0 and no bulge the nose is the straight chord between the
// two lips, which has no x minimum inside it: the foremost lip is the nose.
// Each lip is the foot of the perpendicular from the hinge.
TEST(FlapSection, InternalHingeLipsAreFeetAndTheNoseJoinsThem) {
  const double c = 1.5, a = 0.10, bb = 0.06;
  const std::vector<Point2> wing = Diamond(c, a, bb, 0.3);
  FlapState s = StateOn(wing);
  FlapBreak& b = s.Breaks[1];
  b.FlapType = FlapOffcenterHinge;
  b.Hinge = {0.75 * c, 0.0};
  Script script;
  ASSERT_EQ(BuildInternalHingeFlap(s, 1e-9, script.prompts()), 1);

  const Point2 te{c, 0};
  const Point2 upperFoot = Foot(b.Hinge, te, -1, a), lowerFoot = Foot(b.Hinge, te, -1, -bb);
  EXPECT_NEAR(b.UpperLip.x, upperFoot.x, 1e-7 * c);
  EXPECT_NEAR(b.UpperLip.y, upperFoot.y, 1e-7 * c);
  EXPECT_NEAR(b.LowerLip.x, lowerFoot.x, 1e-7 * c);
  EXPECT_NEAR(b.LowerLip.y, lowerFoot.y, 1e-7 * c);
  EXPECT_NEAR(s.LipRadii[1][0], Distance(b.Hinge, upperFoot), 1e-7 * c);
  EXPECT_NEAR(s.LipRadii[1][1], Distance(b.Hinge, lowerFoot), 1e-7 * c);
  EXPECT_GT(s.LipRadii[1][0] - s.LipRadii[1][1], 0.005 * c);

  // The lower foot lies ahead of the upper one here: it is the nose, and the
  // upper surface ahead of the upper lip runs along the chord between them.
  ASSERT_LT(lowerFoot.x, upperFoot.x);
  const std::vector<Point2>& out = s.FlapSection;
  EXPECT_EQ(out[Half].x, b.LowerLip.x);
  EXPECT_EQ(out[Half].y, b.LowerLip.y);
  int nosePoints = 0;
  for (int i = 1; i < Half; ++i) {
    if (out[static_cast<size_t>(i)].x < b.UpperLip.x) {
      ++nosePoints;
      EXPECT_NEAR(LineDistance(out[static_cast<size_t>(i)], b.UpperLip, b.LowerLip), 0.0, 1e-9 * c) << i;
    }
  }
  EXPECT_GE(nosePoints, 1);
  EXPECT_TRUE(AllFinite(out));
}

// Every type covers every point of the flap section on an ordinary wing,
// the nose is the flap's foremost point and the surfaces run forward from
// the trailing edge to it.
TEST(FlapSection, EveryTypeCoversTheWholeFlap) {
  const double c = 1.2;
  const std::vector<Point2> wing = Naca0012(c);
  for (int type : {FlapUpperHinge, FlapLowerHinge, FlapOffcenterHinge, FlapCenterlineHinge}) {
    SCOPED_TRACE(StrFormat("type %d", type));
    FlapState s = StateOn(wing);
    FlapBreak& b = s.Breaks[1];
    b.FlapType = type;
    b.Hinge = {0.75 * c, 0.01 * c};
    b.UpperArc = 40;
    b.LowerArc = 40;
    b.Bulge = 0.6;
    b.Offset = 0.005 * c;
    Script script;
    const int built = type == FlapCenterlineHinge   ? BuildCenterlineHingeFlap(s, 1e-6, script.prompts())
                      : type == FlapOffcenterHinge ? BuildInternalHingeFlap(s, 1e-6, script.prompts())
                                                   : BuildSurfaceHingeFlap(s, type, 1e-6, script.prompts());
    ASSERT_EQ(built, 1);
    EXPECT_TRUE(script.shown.empty());
    const std::vector<Point2>& out = s.FlapSection;
    EXPECT_TRUE(AllFinite(out));
    for (int i = 0; i < N; ++i) {
      EXPECT_FALSE(out[static_cast<size_t>(i)].x == -7 && out[static_cast<size_t>(i)].y == -7) << i;
      EXPECT_GE(out[static_cast<size_t>(i)].x, out[Half].x) << i;
    }
    for (int i = 1; i <= Half; ++i) {
      EXPECT_LT(out[static_cast<size_t>(i)].x, out[static_cast<size_t>(i - 1)].x) << i;
      EXPECT_LT(out[static_cast<size_t>(N - 1 - i)].x, out[static_cast<size_t>(N - i)].x) << i;
    }
  }
}

// The flap section and the lips stay as they were when the nose cannot be
// built.
TEST(FlapSection, RefusedNoseLeavesTheFlapSection) {
  const double c = 1.0;
  const std::vector<Point2> wing = Naca0012(c);
  std::vector<Point2> out(N, Point2{-7, -7});
  const Point2 hinge{0.8, 0.0};

  // Lips straight above and below the hinge: parallel nose tangents.
  {
    std::array<Point2, 2> lips = {Point2{0.8, 0.03}, Point2{0.8, -0.03}};
    Script script;
    EXPECT_EQ(BuildFlapSection(wing, hinge, {0.03, 0.03}, lips, {0, 0}, FlapOffcenterHinge, 0, 0, 0,
                               FlapFractions(), out, script.prompts()),
              0);
    EXPECT_EQ(script.shown, std::vector<std::string>{"Invalid conic definition"});
    EXPECT_EQ(lips[0].y, 0.03);
    EXPECT_EQ(lips[1].y, -0.03);
  }
  // An offset beyond the opposite lip's radius.
  for (int type : {FlapUpperHinge, FlapLowerHinge}) {
    std::array<Point2, 2> lips = {Point2{0.81, 0.02}, Point2{0.81, -0.02}};
    Script script;
    EXPECT_EQ(BuildFlapSection(wing, hinge, {0.02, 0.02}, lips, {0, 0}, type, type - 1, 0.03, 0,
                               FlapFractions(), out, script.prompts()),
              0);
    EXPECT_EQ(script.shown, std::vector<std::string>{"Hingeline distance to surface too large"});
    EXPECT_EQ(lips[0].x, 0.81);
    EXPECT_EQ(lips[1].x, 0.81);
  }
  for (const Point2& p : out) EXPECT_TRUE(p.x == -7 && p.y == -7);
}

// A 12 % section of 1.2 m chord is about 6.3 cm thick at 80 % chord: an
// offset of 5 cm (the start value in metres) puts the hinge nearer the
// opposite surface than its own, 8 cm puts it outside the section.
TEST(FlapSection, SurfaceHingeOffsetTooLargeIsRefused) {
  const std::vector<Point2> wing = Naca0012(1.2);
  for (double offset : {0.05, 0.08}) {
    for (int type : {FlapUpperHinge, FlapLowerHinge}) {
      SCOPED_TRACE(StrFormat("type %d offset %g", type, offset));
      FlapState s = StateOn(wing);
      FlapBreak& b = s.Breaks[1];
      b.FlapType = type;
      b.Hinge = {0.96, 0.0};
      b.Offset = offset;
      Script script;
      EXPECT_EQ(BuildSurfaceHingeFlap(s, type, 1e-4, script.prompts()), 0);
      EXPECT_EQ(script.shown, std::vector<std::string>{"Hingeline distance to surface too large"});
      for (const Point2& p : s.FlapSection) EXPECT_TRUE(p.x == -7 && p.y == -7);
    }
  }
}

// When the nose line of a surface hinge misses the hinge's surface (here a
// hinge ahead of the leading edge, with a nose far below it), the lip is the
// hinge itself.
TEST(FlapSection, NoseLineMissingTheSurfaceLeavesTheLipAtTheHinge) {
  const std::vector<Point2> wing = Naca0012(1.0);
  const Point2 hinge{-0.05, 0.0};
  std::array<Point2, 2> lips = {Point2{0.5, 0.5}, Point2{-0.06, -3.0}};
  std::vector<Point2> out = wing;
  Script script;
  ASSERT_EQ(BuildFlapSection(wing, hinge, {0.0, Distance(lips[1], hinge)}, lips, {0, 0}, FlapUpperHinge, 0,
                             0.001, 0, FlapFractions(), out, script.prompts()),
            1);
  EXPECT_EQ(lips[0].x, hinge.x);
  EXPECT_EQ(lips[0].y, hinge.y);
  EXPECT_TRUE(AllFinite(out));
}

TEST(FlapSection, DistortThicknessFollowsItsLine) {
  const std::vector<double> f = {0.0, 0.001, 0.25, 0.5, 1.0};
  const std::vector<double> t = {0.01, 0.02, 0.05, 0.04, -0.01};
  struct Case {
    double a, b;
  };
  for (const Case& k : {Case{0.4, 0.0}, Case{0.0, 0.2}, Case{0.5, 3.0}, Case{0.25, -1.0}}) {
    SCOPED_TRACE(StrFormat("a %g b %g", k.a, k.b));
    std::vector<double> out(f.size(), -9);
    DistortThickness(f, t, out, {k.a, k.b});
    const double slope = k.a == 0 ? 1000 : (1 - k.b) / k.a;
    for (size_t i = 0; i < f.size(); ++i) {
      const double factor = k.b + slope * f[i];
      EXPECT_GE(out[i], 0.0);
      EXPECT_NEAR(out[i], std::max(0.0, factor * t[i]), 1e-15);
    }
  }
}

TEST(FlapSection, UnitSectionsArePlacedAtTheTrailingEdge) {
  const std::vector<Point2> unit = {{1, 0}, {0.5, 0.1}, {0, 0}};
  std::vector<Point2> out(3);
  const Point2 te{3, 1};
  const double c = 2, a = 0.3;
  PlaceUnitSection(unit, out, te, c, a);
  EXPECT_NEAR(out[0].x, 3, 1e-12);
  EXPECT_NEAR(out[0].y, 1, 1e-12);
  // The leading edge c ahead of the trailing edge, turned clockwise by a
  // (trailing edge down): up and back.
  EXPECT_NEAR(out[2].x, 3 - c * std::cos(a), 1e-12);
  EXPECT_NEAR(out[2].y, 1 + c * std::sin(a), 1e-12);
  EXPECT_NEAR(Distance(out[1], te), std::hypot(1.0, 0.2), 1e-12);

  FlapState s;
  AllocFlapBuffers(s);
  const std::vector<double>& f = FlapFractions();
  for (int i = 0; i < FlapSurfPts; ++i) s.MeanLineUnit[static_cast<size_t>(i)] = {f[static_cast<size_t>(i)], 0.01 * i};
  s.FlapChord = 0.5;
  s.PlacePoint = {4, -1};
  PlaceMorphCamberLine(s, f);
  EXPECT_NEAR(s.MeanLine[0].x, 3.5, 1e-12);
  EXPECT_NEAR(s.MeanLine[0].y, -1, 1e-12);
  EXPECT_NEAR(s.MeanLine[29].x, 4, 1e-12);
  EXPECT_NEAR(s.MeanLine[29].y, -1 + 0.5 * 0.29, 1e-12);
}

// ---- Hinge --------------------------------------------------------------------

TEST(FlapHinge, HingeYAtOffsetIsThePerpendicularDistanceInside) {
  const double c = 1.0, d = 0.01;
  // Level surfaces: straight below the upper surface, above the lower one.
  const std::vector<Point2> slab = OnFractions(
      c, [](double x) { return x >= 0.3 ? 0.05 : 0.05 * x / 0.3; },
      [](double x) { return x >= 0.3 ? -0.05 : -0.05 * x / 0.3; });
  EXPECT_NEAR(HingeYAtOffset(slab, 0.6, d, 0), 0.04, 1e-15);
  EXPECT_NEAR(HingeYAtOffset(slab, 0.6, d, 1), -0.04, 1e-15);

  // Sloped straight surfaces: d from the surface line, inside.
  const double a = 0.12, b = 0.08;
  const std::vector<Point2> diamond = Diamond(c, a, b, 0.3);
  EXPECT_NEAR(HingeYAtOffset(diamond, 0.7, d, 0), a * 0.3 - d * std::hypot(1.0, a), 1e-12);
  EXPECT_NEAR(HingeYAtOffset(diamond, 0.7, d, 1), -b * 0.3 + d * std::hypot(1.0, b), 1e-12);
}

// The centerline hinge lies equally far from both surfaces; a search that
// fails is NoHit (the window says the wing cannot hold it), a Cancel at the
// misalignment question 0.
TEST(FlapHinge, CenterlineHingeSearch) {
  const double c = 1.0, a = 0.12, b = 0.06;
  const std::vector<Point2> wing = Diamond(c, a, b, 0.3);
  const double x = 0.7, sa = std::hypot(1.0, a), sb = std::hypot(1.0, b);
  const double equal = (c - x) * (a / sa - b / sb) / (1 / sa + 1 / sb);
  Script quiet;
  {
    Point2 hinge{x, 0.02}, upper, lower;
    const double r = FindCenterlineHinge(wing, 1, hinge, upper, lower, 1e-10, quiet.prompts());
    EXPECT_NEAR(hinge.y, equal, 1e-9);
    EXPECT_NEAR(r, (a * (c - x) - hinge.y) / sa, 1e-9);
    EXPECT_NEAR(Distance(lower, hinge), r, 1e-9);
  }
  // From break 2 a hinge off the equidistant height asks; OK keeps it, Cancel
  // gives 0.
  for (bool ok : {true, false}) {
    Script script;
    script.answers = {ok};
    Point2 hinge{x, 0.02}, upper, lower;
    const double r = FindCenterlineHinge(wing, 2, hinge, upper, lower, 1e-10, script.prompts());
    ASSERT_EQ(script.asked.size(), 1u);
    EXPECT_EQ(script.asked[0], StrFormat("Calculated hingeline misalignment = %.4f. Continue?", 0.02 - equal));
    EXPECT_EQ(hinge.y, 0.02);
    if (ok) {
      EXPECT_NEAR(r, (a * (c - x) - equal) / sa, 1e-9);
    } else {
      EXPECT_EQ(r, 0.0);
    }
  }
  // A station the section does not reach.
  {
    Point2 hinge{1.2, 0.0}, upper{5, 5}, lower{6, 6};
    EXPECT_EQ(FindCenterlineHinge(wing, 0, hinge, upper, lower, 1e-4, quiet.prompts()), NoHit);
  }

  // The builder: a failed search says so and builds nothing; Cancel is quiet.
  {
    FlapState s = StateOn(wing);
    s.Breaks[1].Hinge = {1.2, 0.0};
    Script script;
    EXPECT_EQ(BuildCenterlineHingeFlap(s, 1e-4, script.prompts()), 0);
    EXPECT_EQ(script.shown, std::vector<std::string>{"Centerline hinge is unusable in this wing"});
    for (const Point2& p : s.FlapSection) EXPECT_TRUE(p.x == -7 && p.y == -7);
  }
  {
    FlapState s = StateOn(wing, 3);
    s.Breaks[2].Hinge = {x, 0.02};
    Script script;
    script.answers = {false};
    EXPECT_EQ(BuildCenterlineHingeFlap(s, 1e-4, script.prompts()), 0);
    EXPECT_TRUE(script.shown.empty());
    for (const Point2& p : s.FlapSection) EXPECT_TRUE(p.x == -7 && p.y == -7);
  }
}

// The hinge line runs through the hinges of breaks 0 and 1 in (BL, y);
// breaks 0 and 1 are never checked.
TEST(FlapHinge, SurfaceHingeAgainstTheHingeLine) {
  const std::vector<Point2> wing = Naca0012(1.0);
  const int at = 10;
  const double onSurface = wing[at].y;  // the hinge height with Offset 0
  struct Case {
    int breakIndex;
    double lineY;      // the hinge line's height at the break
    bool answer;       // to the misalignment question, when asked
    bool asked;
    int result;
    double hingeY;
  };
  const double tol = 1e-4;
  const Case cases[] = {
      {0, onSurface + 0.01, false, false, 1, onSurface},
      {1, onSurface + 0.01, false, false, 1, onSurface},
      {2, onSurface + 0.01, false, true, 0, onSurface},
      {2, onSurface + 0.01, true, true, 1, onSurface},
      {2, onSurface + 0.5 * tol, false, false, 1, onSurface + 0.5 * tol},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(StrFormat("break %d line %g", k.breakIndex, k.lineY));
    FlapState s = StateOn(wing, 3);
    s.CurBreak = k.breakIndex;
    // The line from y0 at BL 0 to y1 at BL 10 passes lineY at BL 4.
    const double y0 = k.lineY - 0.004, y1 = k.lineY + 0.006;
    s.Breaks[0].BL = 0;
    s.Breaks[1].BL = 10;
    s.Breaks[2].BL = 4;
    if (k.breakIndex == 2) {
      s.Breaks[0].Hinge.y = y0;
      s.Breaks[1].Hinge.y = y1;
    }
    FlapBreak& b = s.Breaks[static_cast<size_t>(k.breakIndex)];
    b.Hinge = {wing[at].x, 0.0};
    b.LowerArc = 10;
    Script script;
    if (k.asked) script.answers = {k.answer};
    EXPECT_EQ(BuildSurfaceHingeFlap(s, FlapUpperHinge, tol, script.prompts()), k.result);
    EXPECT_EQ(script.asked.size(), k.asked ? 1u : 0u);
    if (k.asked) {
      EXPECT_EQ(script.asked[0],
                StrFormat("Calculated hingeline misalignment = %.4f. Continue?", y0 + 0.4 * (y1 - y0) - onSurface));
    }
    EXPECT_NEAR(b.Hinge.y, k.hingeY, 1e-12);
    const bool kept = std::all_of(s.FlapSection.begin(), s.FlapSection.end(),
                                  [](const Point2& p) { return p.x == -7 && p.y == -7; });
    EXPECT_EQ(kept, k.result == 0);
  }
}

TEST(FlapHinge, HeightRatioBetweenTheSurfaces) {
  const std::vector<Point2> wing = Naca0012(1.0);
  const int at = 12;
  const double yu = wing[at].y, yl = wing[N - 1 - at].y;
  struct Case {
    double x, y;
    double ratio;  // expected; NaN: refused
  };
  const double nan = std::nan("");
  for (const Case& k : {Case{wing[at].x, yu, 1.0}, Case{wing[at].x, yl, 0.0},
                        Case{wing[at].x, 0.25 * yu + 0.75 * yl, 0.25}, Case{1.5, 0.0, nan},
                        Case{-0.1, 0.0, nan}}) {
    SCOPED_TRACE(StrFormat("x %g y %g", k.x, k.y));
    FlapState s = StateOn(wing);
    s.Breaks[1].Hinge = {k.x, k.y};
    s.Breaks[1].HingeHeightRatio = 0.37;
    Script script;
    SetHingeHeightRatio(s, script.prompts());
    if (std::isnan(k.ratio)) {
      EXPECT_EQ(script.shown, std::vector<std::string>{"Hinge station out of range"});
      EXPECT_EQ(s.Breaks[1].HingeHeightRatio, 0.37);
    } else {
      EXPECT_TRUE(script.shown.empty());
      EXPECT_NEAR(s.Breaks[1].HingeHeightRatio, k.ratio, 1e-12);
    }
  }
}

}  // namespace
}  // namespace vx
