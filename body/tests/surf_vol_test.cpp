// The measurement of one cross-section against closed forms: circles cut by
// waterlines, twin hulls, heel.
#include "body/surf_vol.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/tests/script_fixture.h"

namespace vx {
namespace {

const double Pi = std::acos(-1.0);

// A circle of radius r about (0, 0) as a section: the starboard half from
// the keel up the positive-BL side to the top in m equal arcs, the port half
// its mirror.
void CircleLists(double r, int m, std::vector<Point3>& sb, std::vector<Point3>& port) {
  sb.clear();
  port.clear();
  for (int i = 0; i <= m; ++i) {
    const double a = -Pi / 2 + Pi * i / m;
    sb.push_back({0, r * std::cos(a), r * std::sin(a)});
    port.push_back({0, -r * std::cos(a), r * std::sin(a)});
  }
  sb.front().y = port.front().y = 0;
  sb.back().y = port.back().y = 0;
}

// The section of lists given as (BL, WL) pairs.
std::vector<Point3> Pts(std::initializer_list<Point2> pts) {
  std::vector<Point3> r;
  for (const Point2& p : pts) r.push_back({0, p.x, p.y});
  return r;
}

class SurfVol : public Scripted {
 protected:
  Records rec;
  SectionProps complete, below;
};

// The circle's segment under the waterline w: area, wetted arc, their
// centroids, width and draft, from the circle's own formulas.
TEST_F(SurfVol, CircleSegmentsBelowWaterlines) {
  const double r = 10;
  for (double w : {-5.0, 0.0, 5.0, 9.0}) {
    SCOPED_TRACE(w);
    std::vector<Point3> sb, port;
    CircleLists(r, 4000, sb, port);
    rec.c(ConstSlot::Waterline) = w;
    ASSERT_EQ(surf_vol(sb, port, rec, complete, below), 1);
    EXPECT_NEAR(complete.area, Pi * r * r, 1e-3);
    EXPECT_NEAR(complete.girth, 2 * Pi * r, 1e-3);
    EXPECT_NEAR(complete.areaMomentWL, 0, 1e-6);
    const double c = -w;                // centre to chord, downward positive
    const double phi = std::acos(c / r);  // half angle of the wetted arc
    const double area = r * r * phi - c * std::sqrt(r * r - c * c);
    const double arc = 2 * r * phi;
    const double chord = 2 * std::sqrt(r * r - c * c);
    EXPECT_NEAR(below.area, area, area * 1e-5);
    EXPECT_NEAR(below.girth, arc, arc * 1e-5);
    EXPECT_NEAR(below.areaMomentWL / below.area, -2 * std::pow(r * std::sin(phi), 3) / (3 * area), 1e-4);
    EXPECT_NEAR(below.girthMomentWL / below.girth, -r * std::sin(phi) / phi, 1e-4);
    EXPECT_NEAR(below.areaMomentBL, 0, 1e-6);
    EXPECT_NEAR(below.waterlineWidth, chord, 1e-3);
    EXPECT_NEAR(below.waterlineBeam, chord, 1e-3);
    EXPECT_NEAR(rec.c(ConstSlot::WaterlineBeam), chord, 1e-3);
    EXPECT_NEAR(below.draft, w + r, 1e-12);
    EXPECT_NEAR(rec.c(ConstSlot::Draft), w + r, 1e-12);
    EXPECT_NEAR(below.lowestWL, -r, 1e-12);
  }
}

// Under, on and without a waterline.
TEST_F(SurfVol, WholeDryAndUnsetWaterlines) {
  std::vector<Point3> sb, port;
  CircleLists(10, 400, sb, port);
  rec.c(ConstSlot::Waterline) = 20;  // all under
  EXPECT_EQ(surf_vol(sb, port, rec, complete, below), 1);
  EXPECT_EQ(below.area, complete.area);
  EXPECT_EQ(below.girth, complete.girth);
  EXPECT_EQ(below.waterlineWidth, 0);
  EXPECT_EQ(below.waterlineBeam, 0);
  EXPECT_EQ(rec.c(ConstSlot::WaterlineBeam), 0);
  EXPECT_DOUBLE_EQ(below.draft, 30);
  EXPECT_DOUBLE_EQ(rec.c(ConstSlot::Draft), 30);

  rec.c(ConstSlot::Waterline) = -10;  // the keel on the waterline
  EXPECT_EQ(surf_vol(sb, port, rec, complete, below), 0);
  EXPECT_EQ(below.area, 0);
  EXPECT_EQ(below.draft, 0);
  EXPECT_EQ(rec.c(ConstSlot::Draft), 0);

  rec.c(ConstSlot::Waterline) = NoVal;
  rec.c(ConstSlot::Heel) = 0.2;  // a heel without a waterline is cleared
  EXPECT_EQ(surf_vol(sb, port, rec, complete, below), 0);
  EXPECT_EQ(rec.c(ConstSlot::Heel), 0);
  EXPECT_EQ(sb[1].y, 10 * std::cos(-Pi / 2 + Pi / 400));  // not turned
  EXPECT_NEAR(below.waterlineBeam, 20, 1e-9);  // the BL extent
  EXPECT_NEAR(rec.c(ConstSlot::WaterlineBeam), 20, 1e-9);  // the BL extent
  EXPECT_GT(complete.area, 0);
}

// Two hulls under one deck: the runs add up, the beam spans both, and the
// wetted girth's centroid is that of the wetted sides alone.
TEST_F(SurfVol, TwinHulls) {
  const auto sb = Pts({{0, 0.5}, {1, 0.5}, {1, -1}, {3, -1}, {3, 2}, {0, 2}});
  const auto port = Pts({{0, 0.5}, {-1, 0.5}, {-1, -1}, {-3, -1}, {-3, 2}, {0, 2}});
  const struct {
    double wl, area, girth, areaWL, girthWL;
  } cases[] = {
      {0.0, 4, 8, -0.5, -0.75},
      // The deck's underside lies on the waterline, where the outline starts
      // and ends: the port hull is closed too.
      {0.5, 6, 10, -0.25, -0.55},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wl);
    auto s = sb, p = port;
    rec.c(ConstSlot::Waterline) = c.wl;
    ASSERT_EQ(surf_vol(s, p, rec, complete, below), 1);
    EXPECT_DOUBLE_EQ(below.area, c.area);
    EXPECT_DOUBLE_EQ(below.girth, c.girth);
    EXPECT_DOUBLE_EQ(below.areaMomentWL / below.area, c.areaWL);
    EXPECT_NEAR(below.areaMomentBL, 0, 1e-12);
    EXPECT_DOUBLE_EQ(below.girthMomentWL / below.girth, c.girthWL);
    EXPECT_DOUBLE_EQ(below.waterlineWidth, 4);
    EXPECT_DOUBLE_EQ(below.waterlineBeam, 6);
    EXPECT_DOUBLE_EQ(rec.c(ConstSlot::WaterlineBeam), 6);
    EXPECT_DOUBLE_EQ(below.draft, c.wl + 1);
    EXPECT_DOUBLE_EQ(rec.c(ConstSlot::Draft), c.wl + 1);
    EXPECT_DOUBLE_EQ(complete.area, 6 * 3 - 2 * 1.5);
  }
}

// A heel turns the section about (keel BL, waterline): the circle's centre
// moves to (-w sin h, w (1 - cos h)), and the segment under the water is the
// one whose chord lies w cos h above the centre.
TEST_F(SurfVol, HeelTurnsAboutTheKeelAtTheWaterline) {
  const double r = 10, w = 5, h = 0.3;
  std::vector<Point3> sb, port;
  CircleLists(r, 4000, sb, port);
  rec.c(ConstSlot::Waterline) = w;
  rec.c(ConstSlot::Heel) = h;
  ASSERT_EQ(surf_vol(sb, port, rec, complete, below), 1);
  const double c = -w * std::cos(h);
  const double phi = std::acos(c / r);
  const double area = r * r * phi - c * std::sqrt(r * r - c * c);
  EXPECT_NEAR(below.area, area, area * 1e-5);
  EXPECT_NEAR(below.areaMomentBL / below.area, -w * std::sin(h), 1e-4);
  EXPECT_NEAR(complete.areaMomentWL / complete.area, w * (1 - std::cos(h)), 1e-4);
  EXPECT_NEAR(sb[0].y, -(r + w) * std::sin(h), 1e-12);  // the caller's lists are turned
  EXPECT_NEAR(sb[0].z, w - (r + w) * std::cos(h), 1e-12);
}

// The outline of a whole section given in the starboard list alone is closed
// on its first point; either orientation measures the same.
TEST_F(SurfVol, OutlineOfOneListAndOrientation) {
  const auto square = Pts({{0, 0}, {2, 0}, {2, 2}, {0, 2}});
  std::vector<Point2> outline;
  std::size_t top = 0;
  SectionOutline(square, {}, outline, top);
  ASSERT_EQ(outline.size(), 5u);
  EXPECT_EQ(outline.back().x, 0);
  EXPECT_EQ(outline.back().y, 0);
  EXPECT_EQ(top, 2u);
  const SectionProps ccw = OutlineProps(outline);
  std::vector<Point2> reversed(outline.rbegin(), outline.rend());
  const SectionProps cw = OutlineProps(reversed);
  for (const SectionProps& p : {ccw, cw}) {
    EXPECT_DOUBLE_EQ(p.area, 4);
    EXPECT_DOUBLE_EQ(p.girth, 8);
    EXPECT_DOUBLE_EQ(p.areaMomentBL, 4);
    EXPECT_DOUBLE_EQ(p.areaMomentWL, 4);
    EXPECT_DOUBLE_EQ(p.girthMomentWL, 8);
  }
}

// A section that does not reach the centreline at its top: a hexagon from
// the keel (0, -3) out to (3, -3), up to (3, 3), in along a shoulder to
// (1, 5), mirrored, closed across its top from (1, 5) to (-1, 5). Its area
// is the 6 by 6 square and the trapezoid of widths 6 and 2 and height 2 on
// it, 44; its girth the bottom 6, the sides 12, the shoulders 2 sqrt(8) and
// the top 2; its centroid at WL (36 * 0 + 8 * 3.8333...) / 44, the
// trapezoid's at 3 + 2 (6 + 2 * 2) / (3 (6 + 2)). Both sides' last points
// are on the outline.
TEST_F(SurfVol, OutlineOpenAtItsTopIsClosedAcrossIt) {
  const auto sb = Pts({{0, -3}, {3, -3}, {3, 3}, {1, 5}});
  const auto port = Pts({{0, -3}, {-3, -3}, {-3, 3}, {-1, 5}});
  std::vector<Point2> outline;
  std::size_t top = 0;
  SectionOutline(sb, port, outline, top);
  ASSERT_EQ(outline.size(), 8u);
  EXPECT_EQ(outline[3].x, 1);
  EXPECT_EQ(outline[4].x, -1);
  EXPECT_EQ(outline[4].y, 5);
  const SectionProps p = OutlineProps(outline);
  EXPECT_NEAR(p.area, 44, 1e-12);
  EXPECT_NEAR(p.girth, 20 + 2 * std::sqrt(8.0), 1e-12);
  const double trapezoidWL = 3 + 2 * (6 + 2 * 2) / (3.0 * (6 + 2));
  EXPECT_NEAR(p.areaMomentWL / p.area, 8 * trapezoidWL / 44, 1e-12);
  EXPECT_NEAR(p.areaMomentBL, 0, 1e-12);
}

// An outline built into a list that held a longer one is the one a fresh
// list receives: sides that meet at the keel, and sides closed there.
TEST_F(SurfVol, OutlineBuiltIntoAReusedListKeepsNothingOld) {
  std::vector<Point3> sb, port;
  CircleLists(1, 8, sb, port);
  const auto open = Pts({{0, 0}, {1, 0}, {1, 1}});
  const auto openPort = Pts({{-1, 0}, {-1, 1}, {0, 1}});
  struct Case {
    std::span<const Point3> starboard, port;
  };
  for (const Case& c : {Case{sb, port}, Case{open, openPort}}) {
    std::vector<Point2> fresh;
    std::size_t freshTop = 0;
    SectionOutline(c.starboard, c.port, fresh, freshTop);
    std::vector<Point2> reused(40, Point2{7, 7});
    std::size_t top = 0;
    SectionOutline(c.starboard, c.port, reused, top);
    ASSERT_EQ(reused.size(), fresh.size());
    for (std::size_t i = 0; i < fresh.size(); ++i) {
      EXPECT_EQ(reused[i].x, fresh[i].x);
      EXPECT_EQ(reused[i].y, fresh[i].y);
    }
    EXPECT_EQ(top, freshTop);
    EXPECT_EQ(fresh.front().x, fresh.back().x);
    EXPECT_EQ(fresh.front().y, fresh.back().y);
  }
}

// The sides of a 3-4-5 triangle: each length, and the girth before each
// with the whole girth last; a reused record is filled afresh.
TEST_F(SurfVol, OutlineSidesRunRoundTheOutline) {
  const std::vector<Point2> triangle = {{0, 0}, {3, 0}, {3, 4}, {0, 0}};
  OutlineSides sides;
  sides.lengths = {9, 9, 9, 9, 9};
  sides.before = {9};
  const SectionProps p = OutlineProps(triangle, &sides);
  EXPECT_DOUBLE_EQ(p.girth, 12);
  EXPECT_DOUBLE_EQ(p.area, 6);
  EXPECT_EQ(sides.lengths, (std::vector<double>{3, 4, 5}));
  EXPECT_EQ(sides.before, (std::vector<double>{0, 3, 7, 12}));
  EXPECT_DOUBLE_EQ(OutlineProps(std::vector<Point2>(triangle.begin(), triangle.begin() + 3), &sides).girth, 0);
  EXPECT_TRUE(sides.lengths.empty() && sides.before.empty());
}

}  // namespace
}  // namespace vx
