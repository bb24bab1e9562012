// The rib and spar tools: TrueView against sections placed in known planes
// (shape kept, closed forms for planes along FS, the plane at 90 degrees
// refused), the area of a flat outline, chordwise respacing, and the Eppler
// block layout.
#include "wing/rib_tools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "formats/tests/naca.h"
#include "formats/tests/test_files.h"
#include "platform/files.h"

using namespace vx;

namespace {

const double kPi = std::acos(-1.0);
const double kDeg = kPi / 180.0;

std::vector<Point2> Profile(double chord) {
  std::vector<Point2> p = test::Naca4("0012", 30);
  for (Point2& q : p) q.x *= chord, q.y *= chord;
  return p;
}

// Every pairwise distance of the flat list equals that of the 3D section.
void ExpectSameShape(const std::vector<Point3>& section, const std::vector<Point2>& flat) {
  ASSERT_EQ(flat.size(), section.size());
  for (size_t i = 0; i < section.size(); i += 3)
    for (size_t j = i + 1; j < section.size(); j += 5) {
      const Point3 &a = section[i], &b = section[j];
      const double d3 = std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
      EXPECT_NEAR(std::hypot(flat[i].x - flat[j].x, flat[i].y - flat[j].y), d3, 1e-9) << i << " " << j;
    }
}

using RibTools = test::FileTest;

// A rib turned 30 degrees in plan keeps its shape, its leading edge at the
// origin; a rib in a plane through FS tilted 30 degrees about X is the
// profile itself (the thickness taken back from its slant).
TEST_F(RibTools, TrueViewLaysASectionFlatInItsPlane) {
  const std::vector<Point2> profile = Profile(100);
  const Point3 o{50, 20, 3};
  std::vector<Point3> swept, tilted;
  for (const Point2& p : profile) {
    swept.push_back({o.x + p.x * std::cos(30 * kDeg), o.y - p.x * std::sin(30 * kDeg), o.z + p.y});
    tilted.push_back({o.x + p.x, o.y - p.y * std::sin(30 * kDeg), o.z + p.y * std::cos(30 * kDeg)});
  }
  std::vector<Point2> flat;
  ASSERT_EQ(TrueView(swept, PlaneSpec{o, 0.0, AngleNotGiven, 30.0}, false, flat), 59);
  ExpectSameShape(swept, flat);
  EXPECT_NEAR(flat[29].x, 0, 1e-12);
  EXPECT_NEAR(flat[29].y, 0, 1e-12);

  ASSERT_EQ(TrueView(tilted, PlaneSpec{o, 30.0, AngleNotGiven, 0.0}, false, flat), 59);
  for (size_t i = 0; i < 59; ++i) {
    EXPECT_NEAR(flat[i].x, profile[i].x - profile[29].x, 1e-9) << i;
    EXPECT_NEAR(flat[i].y, profile[i].y - profile[29].y, 1e-9) << i;
  }
}

// A plane at 90 degrees about X cannot be laid flat; 89.9 degrees can.
TEST_F(RibTools, TrueViewRefusesAPlaneAtNinetyDegrees) {
  std::vector<Point3> flatLying;
  for (const Point2& p : Profile(100)) flatLying.push_back({p.x, p.y, 0});
  std::vector<Point2> flat;
  script.Message(MsgResult::Ok, "Invalid X rotation");
  EXPECT_EQ(TrueView(flatLying, PlaneSpec{{}, 90.0, AngleNotGiven, 0.0}, false, flat), 0);
  EXPECT_TRUE(flat.empty());
  EXPECT_EQ(TrueView(flatLying, PlaneSpec{{}, 89.9, AngleNotGiven, 0.0}, false, flat), 59);
}

// A spar web (no X angle) in the plane FS 30: an L by h rectangle, turned
// to lie along x with its smallest x and y 0; its area by OutlineArea.
TEST_F(RibTools, WebLiesAlongXFromTheOrigin) {
  const double L = 50, h = 12;
  std::vector<Point3> web;
  for (int k = 0; k <= 10; ++k) web.push_back({30, L * k / 10, h / 2});
  for (int k = 10; k >= 0; --k) web.push_back({30, L * k / 10, -h / 2});
  web.push_back(web.front());
  std::vector<Point2> flat;
  ASSERT_EQ(TrueView(web, PlaneSpec{{30, 0, 0}, AngleNotGiven, 90.0, 0.0}, false, flat), 23);
  ExpectSameShape(web, flat);
  double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
  for (const Point2& p : flat) {
    minX = std::min(minX, p.x), minY = std::min(minY, p.y);
    maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
  }
  EXPECT_NEAR(minX, 0, 1e-9);
  EXPECT_NEAR(minY, 0, 1e-9);
  EXPECT_NEAR(maxX, L, 1e-6);
  EXPECT_NEAR(maxY, h, 1e-6);
  EXPECT_NEAR(OutlineArea(std::span<const Point2>(flat.data(), flat.size() - 1)), L * h, 1e-6);
}

// The strip of triangles against the shoelace formula on a convex outline.
TEST_F(RibTools, OutlineAreaOfAConvexOutline) {
  std::vector<Point2> ellipse;
  for (int k = 0; k < 40; ++k) ellipse.push_back({3 * std::cos(2 * kPi * k / 40), 2 * std::sin(2 * kPi * k / 40)});
  double shoelace = 0;
  for (size_t k = 0; k < ellipse.size(); ++k) {
    const Point2 &a = ellipse[k], &b = ellipse[(k + 1) % ellipse.size()];
    shoelace += a.x * b.y - b.x * a.y;
  }
  EXPECT_NEAR(OutlineArea(ellipse), std::fabs(shoelace) / 2, 1e-9);
}

TEST_F(RibTools, FlatCheckAndCentreOnLE) {
  const std::vector<Point3> pts{{1, 0.00005, 0}, {2, -0.0001, 3}};
  EXPECT_TRUE(FlatCheck(pts, 1));
  EXPECT_FALSE(FlatCheck(pts, 0));
  EXPECT_FALSE(FlatCheck(pts, 2));
  std::vector<Point2> p{{5, 1}, {2, 3}, {7, 0}};
  CentreOnLE(p);
  EXPECT_EQ(p[0].x, 3);
  EXPECT_EQ(p[0].y, -2);
  EXPECT_EQ(p[1].x, 0);
}

// Kind 3 spaces the chord stations equally from the leading edge to the
// trailing-edge midpoint; an unknown kind keeps the section.
TEST_F(RibTools, RibRespaceEqualStepsOrUnchanged) {
  std::vector<Point3> section;
  for (const Point2& p : Profile(100)) section.push_back({p.x + 10, 0, p.y});
  const std::vector<Point3> before = section;
  EXPECT_FALSE(RibRespace(section, 7, 1.0));
  EXPECT_EQ(section.size(), before.size());
  for (size_t i = 0; i < section.size(); ++i) EXPECT_EQ(section[i].x, before[i].x);
  ASSERT_TRUE(RibRespace(section, 3, 1.0));
  ASSERT_EQ(section.size(), 59u);
  for (int k = 0; k < 30; ++k) {
    const double x = 10 + 100.0 * k / 29;
    EXPECT_NEAR(section[static_cast<size_t>(29 - k)].x, x, 1e-9) << k;
    EXPECT_NEAR(section[static_cast<size_t>(29 + k)].x, x, 1e-9) << k;
  }
}

// "%5d%5d" with 30 and 30, then four blocks of 30 "%-10.6f" values in lines
// of 8, 8, 8 and 6: upper x and y from the leading edge (point 29) to the
// trailing edge, lower x and y from the leading edge to point 58.
TEST_F(RibTools, EpplerBlocks) {
  const std::vector<Point2> p = test::Naca4("0012", 30);
  {
    fs::File f = fs::Open(dir / "A.EPP", "w");
    ASSERT_TRUE(f);
    EXPECT_EQ(WriteAfBlocks(f.get(), p), 59);
  }
  const std::string text = test::ReadAll(dir / "A.EPP");
  std::string want = "   30   30\n";
  auto block = [&](int step, bool y) {
    for (int k = 0; k < 30; ++k) {
      if (k > 0 && k % 8 == 0) want += "\n";
      char v[32];
      const Point2& q = p[static_cast<size_t>(29 + step * k)];
      std::snprintf(v, sizeof v, "%-10.6f", y ? q.y : q.x);
      want += v;
    }
    want += "\n";
  };
  block(-1, false);
  block(-1, true);
  block(1, false);
  block(1, true);
  EXPECT_EQ(text, want);
  EXPECT_EQ(text.substr(11, 10), "0.000000  ");
}

}  // namespace
