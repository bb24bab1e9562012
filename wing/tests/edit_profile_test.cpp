// The computations of Edit > Profile: reordering, thickness changes,
// deformation, conversion to real coordinates and the construction of a
// section from raw profile points.
#include "wing/edit_profile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <vector>

#include "display/command_context.h"
#include "formats/sd_file.h"
#include "formats/tests/naca.h"
#include "formats/tests/test_files.h"
#include "geometry/plane.h"
#include "platform/tests/script_fixture.h"
#include "wing/commands.h"

namespace vx {
namespace {

double HalfThickness(double x, double t) {
  return t / 0.2 *
         (0.2969 * std::sqrt(x) - 0.1260 * x - 0.3516 * x * x + 0.2843 * x * x * x -
          0.1015 * x * x * x * x);
}

ProfileSection Section(const std::string& digits, double tc) {
  ProfileSection s;
  s.points = test::Naca4(digits, 30);
  s.tc = tc;
  s.teGap = s.points.front().y - s.points.back().y;
  return s;
}

void ExpectSame(const std::vector<Point2>& a, const std::vector<Point2>& b, double tol = 0.0) {
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_NEAR(a[i].x, b[i].x, tol) << i;
    EXPECT_NEAR(a[i].y, b[i].y, tol) << i;
  }
}

class EditProfile : public Scripted {};

TEST_F(EditProfile, ReorderingTwiceGivesTheInputBack) {
  const ProfileSection s = Section("2412", 0.12);
  for (auto choice : {&InvertSection, &ReversePointOrder}) {
    ProfileSection once = s;
    once.points = choice(s).points;
    ExpectSame(choice(once).points, s.points);
  }
  // Inverting turns the camber over: the upper trailing edge takes the lower one's place.
  const auto inverted = InvertSection(s).points;
  EXPECT_EQ(inverted[0].y, -s.points[58].y);
  EXPECT_EQ(inverted[10].y, -s.points[48].y);
}

TEST_F(EditProfile, TrailingEdgeThickness) {
  const ProfileSection s = Section("2412", 0.12);
  // To the current gap: nothing changes.
  ExpectSame(ChangeTeThickness(s, s.teGap).points, s.points);
  // Closed: the two trailing-edge points meet, the leading edge stays.
  const auto closed = ChangeTeThickness(s, 0.0).points;
  EXPECT_NEAR(closed[0].y - closed[58].y, 0.0, 1e-15);
  EXPECT_EQ(closed[29].x, s.points[29].x);
  EXPECT_EQ(closed[29].y, s.points[29].y);
  // Each point moves in proportion to its x.
  const double d = -s.teGap / 2;
  EXPECT_DOUBLE_EQ(closed[10].y, s.points[10].y + d * s.points[10].x);
  EXPECT_DOUBLE_EQ(closed[40].y, s.points[40].y - d * s.points[40].x);
}

TEST_F(EditProfile, ChangeTcGivesTheThickerSectionOfTheFormula) {
  for (double fileTc : {0.12, 0.0}) {  // 0: scaled by the measured thickness
    SCOPED_TRACE(fileTc);
    const ProfileSection s = Section("0012", fileTc);
    ProfileResult r;
    ASSERT_TRUE(ChangeTcRatio(s, 0.15, r));
    ASSERT_EQ(r.points.size(), 59u);
    // Without a file ratio the scale is 0.15 over the thickness measured at
    // the stations, a little under 0.12.
    double measured = 0;
    for (const Point2& p : s.points) measured = std::max(measured, 2 * HalfThickness(p.x, 0.12));
    const double t = fileTc == 0.0 ? 0.15 * 0.12 / measured : 0.15;
    for (size_t i = 0; i < 59; ++i) {
      EXPECT_EQ(r.points[i].x, s.points[i].x);
      EXPECT_NEAR(std::fabs(r.points[i].y), HalfThickness(r.points[i].x, t), 1e-15) << i;
    }
    EXPECT_EQ(r.chord, s.chord);
  }
  // Unchanged ratio: nothing changes.
  const ProfileSection s = Section("2412", 0.12);
  ProfileResult same;
  ASSERT_TRUE(ChangeTcRatio(s, 0.12, same));
  ExpectSame(same.points, s.points, 1e-17);
}

TEST_F(EditProfile, RefusedThicknessChanges) {
  ProfileSection flat = Section("0012", 0.0);
  for (Point2& p : flat.points) p.y = 0.0;
  const ProfileSection s = Section("0012", 0.12);
  struct Case {
    const ProfileSection* section;
    double newTc;
    const char* message;
  };
  for (const Case& c : {Case{&flat, 0.15, "Section has no thickness"}, Case{&s, 0.0, "New T/C must be greater than 0"},
                        Case{&s, -0.1, "New T/C must be greater than 0"}}) {
    script.Message(MsgResult::Ok, c.message);
    ProfileResult r;
    EXPECT_FALSE(ChangeTcRatio(*c.section, c.newTc, r));
    EXPECT_TRUE(r.points.empty());
  }
  for (double e : {0.0, -2.0}) {
    script.Message(MsgResult::Ok, "Exponent must be greater than 0");
    ProfileResult r;
    EXPECT_FALSE(DeformSection(s, e, false, r));
  }
}

TEST_F(EditProfile, ConvertScalesAboutTheLeadingEdge) {
  const ProfileSection s = Section("2412", 0.12);
  ConvertSettings settings;
  settings.chord = 50.0;
  settings.leadingEdge = {100.0, 10.0};
  ProfileResult direct;
  ASSERT_TRUE(ConvertToReal(s, 30, settings, direct));
  ASSERT_EQ(direct.points.size(), 59u);
  for (size_t i = 0; i < 59; ++i) {
    EXPECT_DOUBLE_EQ(direct.points[i].x, s.points[i].x * 50.0 + 100.0);
    EXPECT_DOUBLE_EQ(direct.points[i].y, s.points[i].y * 50.0 + 10.0);
  }
  // Another station count is respaced first.
  ProfileResult respaced;
  ASSERT_TRUE(ConvertToReal(s, 20, settings, respaced));
  ASSERT_EQ(respaced.points.size(), 39u);
  EXPECT_NEAR(respaced.points[19].x, 100.0, 1e-9);
  EXPECT_NEAR(respaced.points[0].x, 150.0, 1e-9);
  // Fixed steps must fit the chord ten times, the small one below the large.
  settings.fixed = true;
  for (auto [small, large] : {std::pair{0.1, 6.0}, std::pair{2.0, 1.0}}) {
    settings.smallStep = small;
    settings.largeStep = large;
    script.Message(MsgResult::Ok, "Use smaller steps");
    ProfileResult r;
    EXPECT_FALSE(ConvertToReal(s, 30, settings, r));
  }
  settings.smallStep = 0.5;
  settings.largeStep = 5.0;
  ProfileResult fits;
  EXPECT_TRUE(ConvertToReal(s, 30, settings, fits));
}

// Raw profile points: a 2412 at 21 stations per surface, scaled by 3,
// pitched nose down by kPitch and shifted, listed from the upper trailing
// edge.
constexpr double kPitch = 0.05;
std::vector<Point2> RawPoints() {
  auto p = test::Naca4("2412", 21);
  const double c = std::cos(kPitch), s = std::sin(kPitch);
  for (Point2& q : p) q = {5 + 3 * (q.x * c + q.y * s), 1 + 3 * (q.y * c - q.x * s)};
  return p;
}

TEST_F(EditProfile, SectionFromPointsEitherOrder) {
  for (int linear : {0, 1}) {
    SCOPED_TRACE(linear);
    PointsSettings settings;
    settings.linear = linear;
    SettlePointsFlags(settings);
    auto reversed = RawPoints();
    std::reverse(reversed.begin(), reversed.end());
    ProfileResult a, b;
    ASSERT_TRUE(SectionFromPoints(RawPoints(), settings, a));
    ASSERT_TRUE(SectionFromPoints(reversed, settings, b));
    ExpectSame(a.points, b.points);
    EXPECT_EQ(a.points.size(), 59u);
    // Straight pieces measure the chord along x, the others the distance
    // from the leading edge to the trailing-edge midpoint.
    EXPECT_NEAR(a.chord, linear ? 3 * std::cos(kPitch) : 3.0, 1e-9);
  }
}

// Arc-length spacing: with radius-sensitive bunching the bunching
// parameter crowds the points at the leading edge; without it the
// parameter is settled to -1 and has no effect.
TEST_F(EditProfile, SectionFromPointsBunching) {
  const auto build = [](int radius, double bunching) {
    PointsSettings settings;
    settings.arcLength = 1;
    settings.radiusSensitive = radius;
    settings.bunching = bunching;
    SettlePointsFlags(settings);
    ProfileResult r;
    EXPECT_TRUE(SectionFromPoints(RawPoints(), settings, r));
    EXPECT_EQ(r.points.size(), 59u);
    return r.points;
  };
  const auto plain = build(0, 1.0), ignored = build(0, 2.0), bunched = build(1, 1.0);
  ExpectSame(plain, ignored);
  const auto le = [](const std::vector<Point2>& p) { return Dist2(p[28], p[29]) + Dist2(p[29], p[30]); };
  EXPECT_LT(le(bunched), 0.5 * le(plain));
}

TEST_F(EditProfile, LinearConstruction) {
  PointsSettings settings;
  settings.linear = 1;
  SettlePointsFlags(settings);
  EXPECT_EQ(settings.arcLength, 0);
  EXPECT_EQ(settings.bunching, -1.0);
  ProfileResult r;
  ASSERT_TRUE(SectionFromPoints(RawPoints(), settings, r));
  ASSERT_EQ(r.points.size(), 59u);
  EXPECT_NEAR(r.points[29].x, 0.0, 1e-15);
  EXPECT_NEAR(r.points[29].y, 0.0, 1e-15);
  EXPECT_NEAR((r.points[0].y + r.points[58].y) / 2, 0.0, 1e-12);
  double top = -1, bottom = 1;
  for (const Point2& q : r.points) top = std::max(top, q.y), bottom = std::min(bottom, q.y);
  EXPECT_NEAR(r.tc, top - bottom, 1e-15);

  // A lower surface that ends forward of the trailing edge: its last
  // stations lie on the last piece extended. Upper surface x 1 .. 0 along
  // y = 0.1 x (1 - x); lower surface ends at x = 0.8 with the piece from
  // (0.6, -0.02) to (0.8, -0.01), which reaches y = 0 at x = 1.
  std::vector<Point2> p{{1, 0}, {0.8, 0.016}, {0.6, 0.024}, {0.4, 0.024}, {0.2, 0.016}, {0, 0},
                        {0.2, -0.02}, {0.4, -0.025}, {0.6, -0.02}, {0.8, -0.01}};
  ASSERT_TRUE(SectionFromPoints(p, settings, r));
  // Chord from the trailing-edge midpoint x = 0.9; the section is turned so
  // that midpoint is level. Before turning, the last station (x = 0.9) lies
  // at y = -0.005 on the extended piece: check it through the upper
  // trailing edge, which was at (0.9, 0.008) (on the piece 1 .. 0.8).
  const double chord = 0.9, yUpper = 0.008, yLower = -0.005;
  const double angle = std::atan(((yUpper + yLower) / 2) / chord);
  // Turned back, the trailing-edge gap is the distance of the two points.
  const double gap = std::hypot(r.points[0].x - r.points[58].x, r.points[0].y - r.points[58].y) * chord;
  EXPECT_NEAR(gap, yUpper - yLower, 1e-12);
  EXPECT_NEAR(std::atan2(r.points[0].y - r.points[58].y, r.points[0].x - r.points[58].x),
              std::numbers::pi / 2 - angle, 1e-12);
}

TEST_F(EditProfile, DuplicatePointsAreRefused) {
  auto p = RawPoints();
  p.insert(p.begin() + 5, p[5]);
  script.Message(MsgResult::Ok, "Duplicate point in source list");
  ProfileResult r;
  EXPECT_FALSE(SectionFromPoints(p, PointsSettings{}, r));
}

TEST_F(EditProfile, SettledFlags) {
  struct Case {
    int linear, arc, radius;
    int arcAfter, radiusAfter;
    double bunchingAfter;
  };
  for (const Case c : {Case{1, 1, 1, 0, 0, -1.0}, Case{0, 0, 1, 1, 1, 2.5}, Case{0, 1, 0, 1, 0, -1.0}}) {
    PointsSettings s;
    s.linear = c.linear, s.arcLength = c.arc, s.radiusSensitive = c.radius, s.bunching = 2.5;
    SettlePointsFlags(s);
    EXPECT_EQ(s.arcLength, c.arcAfter);
    EXPECT_EQ(s.radiusSensitive, c.radiusAfter);
    EXPECT_EQ(s.bunching, c.bunchingAfter);
  }
}

}  // namespace
}  // namespace vx

namespace vx {
namespace {

// Create body of revolution: with no body loaded the new body file's name,
// without its directory, becomes the current body name (the name the
// settings file keeps for the next start-up); a loaded body keeps its own
// name, under which File > Save writes it.
class BodyOfRevolution : public test::FileTest {
 protected:
  void Run(const std::string& name) {
    script.File(dir / "N0012.SD");
    script.Dialog("MODAF").Radio(ProfileChoice::Revolution).Text(126, "100").Text(100, name).Ok();
    script.Message(MsgResult::Ok, "Section saved as");
    CommandContext context{records, data, list, stations, dirs};
    EditProfileCommand(context);
  }
  DirSettings dirs;
  Records records;
  DataSet data;
  DisplayList list;
  RequestStations stations;
};

TEST_F(BodyOfRevolution, BecomesTheCurrentBodyWhenNoneIsLoaded) {
  dirs.current.sd = dirs.current.lft = dirs.current.output = dir.path();
  ASSERT_GT(WriteSd(dir / "N0012.SD", test::Naca4("0012", 30), 1.0, 0.0, 0.12), 0);
  Run("ROUND");
  ASSERT_TRUE(std::filesystem::exists(dir / "ROUND.lft"));
  EXPECT_EQ(data.bodyNames[0], "ROUND.lft");
  EXPECT_EQ(data.BodyCount, 0);

  data.BodyCount = 1;
  data.bodyNames[0] = dir / "FUSE.LFT";
  Run("ROUND2");
  ASSERT_TRUE(std::filesystem::exists(dir / "ROUND2.lft"));
  EXPECT_EQ(data.bodyNames[0], dir / "FUSE.LFT");
}

}  // namespace
}  // namespace vx
