// Profiles written at fixed steps: the stations, the surfaces and the parts
// written, against a wedge whose surfaces are straight lines.
#include "display/export/profile_steps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "display/export/tests/capture.h"

namespace vx {
namespace {

// Unit-chord wedge at 30 cosine stations per surface: upper y = 0.1 x,
// lower y = -0.05 x, so every station's ordinates are known exactly.
std::vector<Point2> Wedge(int perSurface) {
  std::vector<Point2> p;
  auto station = [perSurface](int i) {
    return 0.5 - 0.5 * std::cos(i * std::numbers::pi / (perSurface - 1));
  };
  for (int i = perSurface - 1; i >= 0; --i) p.push_back({station(i), 0.1 * station(i)});
  for (int i = 1; i < perSurface; ++i) p.push_back({station(i), -0.05 * station(i)});
  p.front().x = p.back().x = 1.0;
  p[perSurface - 1] = {0.0, 0.0};
  return p;
}

std::string Row(double x, double y) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%10.4f%10.4f\n", x, y);
  return buf;
}

// The stations named in whole hundredths of the chord.
std::vector<double> Hundredths(std::initializer_list<int> from_to_step) {
  std::vector<double> out;
  const auto* v = from_to_step.begin();
  for (int k = v[0]; v[2] > 0 ? k <= v[1] : k >= v[1]; k += v[2]) out.push_back(k / 100.0);
  return out;
}

struct Expected {
  std::string upper, lower;
};

Expected WedgeRows() {
  Expected e;
  std::vector<double> up = Hundredths({95, 15, -5}), nose = Hundredths({10, 1, -1});
  up.insert(up.end(), nose.begin(), nose.end());
  for (double x : up) e.upper += Row(x, 0.1 * x);
  std::vector<double> down = Hundredths({1, 9, 1}), aft = Hundredths({10, 95, 5});
  down.insert(down.end(), aft.begin(), aft.end());
  for (double x : down) e.lower += Row(x, -0.05 * x);
  return e;
}

TEST(ProfileSteps, RowsAtLargeThenSmallStepsRoundTheNose) {
  const auto wedge = Wedge(30);
  const Expected e = WedgeRows();
  const std::string te0 = Row(1.0, 0.1), le = Row(0.0, 0.0), te1 = Row(1.0, -0.05);
  struct Case {
    ProfileHalf half;
    std::string text;
    int count;
  };
  const Case cases[] = {
      {ProfileHalf::Full, te0 + e.upper + le + e.lower + te1, 57},
      {ProfileHalf::Upper, te0 + e.upper + le, 29},
      {ProfileHalf::Lower, le + e.lower + te1, 29},
  };
  for (const Case& c : cases) {
    int count = 0;
    const std::string text = test::Capture([&](std::FILE* f) {
      count = WriteProfileSteps(wedge, {0.01, 0.05}, f, c.half, 0, 10, 4);
    });
    EXPECT_EQ(count, c.count) << static_cast<int>(c.half);
    EXPECT_EQ(text, c.text) << static_cast<int>(c.half);
  }
}

TEST(ProfileSteps, StationsAreWholeMultiplesOfTheSteps) {
  // Printed at 17 decimals: repeated subtraction would show 0.8999999999999999.
  const auto wedge = Wedge(30);
  const std::string text = test::Capture(
      [&](std::FILE* f) { WriteProfileSteps(wedge, {0.01, 0.05}, f, ProfileHalf::Upper, 0, 22, 17); });
  EXPECT_NE(text.find(" 0.90000000000000002"), std::string::npos) << text;
  EXPECT_NE(text.find(" 0.09000000000000000"), std::string::npos);  // 9 / 100
  EXPECT_EQ(text.find("0.8999999999"), std::string::npos);
}

// A chord of 2.1 at a large step of 0.7: the whole step below the trailing
// edge comes out 2.0999999999999996, a rounding short of it, and is that
// trailing edge, not a station beside it that prints as the same row.
TEST(ProfileSteps, AStationARoundingFromTheTrailingEdgeIsTheTrailingEdge) {
  auto wedge = Wedge(30);
  for (Point2& p : wedge) p = {2.1 * p.x, 2.1 * p.y};
  const std::string text = test::Capture(
      [&](std::FILE* f) { WriteProfileSteps(wedge, {0.01, 0.7}, f, ProfileHalf::Full, 0, 10, 4); });
  std::vector<std::string> rows;
  for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
    rows.push_back(text.substr(at, end - at + 1));
  ASSERT_GT(rows.size(), 4u);
  EXPECT_EQ(rows.front(), Row(2.1, 0.21));
  EXPECT_EQ(rows[1], Row(1.4, 0.14));
  EXPECT_EQ(rows[rows.size() - 2], Row(1.4, -0.07));
  EXPECT_EQ(rows.back(), Row(2.1, -0.105));
  for (size_t k = 1; k < rows.size(); ++k) EXPECT_NE(rows[k], rows[k - 1]) << k;
}

TEST(ProfileSteps, ShortProfilesAndBadStepsWriteNothing) {
  auto fourteen = Wedge(8);
  fourteen.pop_back();
  ASSERT_EQ(fourteen.size(), 14u);
  for (const auto& [points, steps] :
       {std::pair{fourteen, ProfileStepSizes{0.01, 0.05}}, std::pair{Wedge(30), ProfileStepSizes{0.0, 0.05}}}) {
    int count = -1;
    const std::string text = test::Capture([&, &points = points, &steps = steps](std::FILE* f) {
      count = WriteProfileSteps(points, steps, f, ProfileHalf::Full, 0, 10, 4);
    });
    EXPECT_EQ(count, 0);
    EXPECT_EQ(text, "");
  }
}

TEST(ProfileSteps, DxfPolylineOfTheSamePoints) {
  const auto wedge = Wedge(30);
  int count = 0;
  const std::string text = test::Capture([&](std::FILE* f) {
    count = WriteProfileSteps(wedge, {0.01, 0.05}, f, ProfileHalf::Upper, 2, 10, 4);
  });
  EXPECT_EQ(count, 29);
  EXPECT_EQ(text.rfind("  0\nSECTION\n", 0), 0u);
  size_t vertices = 0;
  for (size_t at = text.find("VERTEX"); at != std::string::npos; at = text.find("VERTEX", at + 1)) ++vertices;
  EXPECT_EQ(vertices, 29u);
  EXPECT_NE(text.find("VERTEX\n  8\n0\n  6\nCONTINUOUS\n 10\n0.9500\n 20\n0.0950\n 30\n0.0000\n"),
            std::string::npos);
  EXPECT_TRUE(text.ends_with("SEQEND\n  8\n0\n  0\nENDSEC\n  0\nEOF\n"));
}

}  // namespace
}  // namespace vx
