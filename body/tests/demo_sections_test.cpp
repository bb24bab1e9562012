// The sections of the demo data set (fuselage and canopy) and of the pod set
// kept for the tests (fuselage and nacelle), each traced as one outline.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "formats/dirs.h"
#include "formats/lft_file.h"
#include "formats/tests/demo_set.h"
#include "geometry/csec.h"
#include "geometry/oblique.h"
#include "geometry/tests/outline_checks.h"
#include "platform/tests/script_fixture.h"

namespace vx {
namespace {

// The demo set of demo/ as the start-up loader leaves it: the fuselage and
// the canopy on its back, two symmetric parts.
class DemoOutline : public Scripted {
 protected:
  void Load() { ASSERT_TRUE(test::LoadDemoParts(set)); }
  std::vector<Point2> Ring(double fs, int first, int last) {
    return testing::SectionRing(set, fs, first, last, 0.1);  // the demo's Increment
  }
  DataSet set;
};

// At the 20 stations of the README's first steps (FS 10 to 295 in steps of
// 15) the outline of fuselage and canopy is a simple closed curve, every
// point and every edge's middle lies on the section of one of the two parts
// (a stroke across empty space would leave it), no point lies inside the
// other part, and it reaches the extremes of both: the canopy stands out of
// the fuselage at the six stations from FS 55 to 130.
TEST_F(DemoOutline, IsTheOuterOutlineOfFuselageAndCanopy) {
  ASSERT_NO_FATAL_FAILURE(Load());
  constexpr double kTol = 0.05;  // half the Increment
  int canopyShows = 0;
  for (int i = 0; i < 20; ++i) {
    const double fs = 10 + 15 * i;
    SCOPED_TRACE(fs);
    const std::vector<Point2> ring = Ring(fs, 0, 1);
    ASSERT_GT(ring.size(), 100u);
    EXPECT_EQ(testing::CrossingEdges(ring), 0);
    std::vector<std::vector<Point2>> own;
    for (int part = 0; part < 2; ++part)
      if (std::vector<Point2> r = Ring(fs, part, part); !r.empty()) own.push_back(std::move(r));
    ASSERT_FALSE(own.empty());
    int strays = 0, buried = 0;
    for (size_t k = 0; k < ring.size(); ++k) {
      const Point2 p = ring[k], q = ring[(k + 1) % ring.size()];
      const Point2 mid{(p.x + q.x) / 2, (p.y + q.y) / 2};
      for (const Point2 at : {p, mid}) {
        const testing::RingsDistance d = testing::DistanceToRings(at, own, kTol);
        if (d.nearest > kTol) ++strays;
        if (d.buried) ++buried;
      }
    }
    EXPECT_EQ(strays, 0);
    EXPECT_EQ(buried, 0);
    // The outline's extremes are those of the parts together.
    auto extent = [](const std::vector<Point2>& r, auto pick) {
      double lo = 1e9, hi = -1e9;
      for (const Point2& p : r) lo = std::min(lo, pick(p)), hi = std::max(hi, pick(p));
      return std::array<double, 2>{lo, hi};
    };
    const auto bl = [](Point2 p) { return p.x; };
    const auto wl = [](Point2 p) { return p.y; };
    double top = -1e9, bottom = 1e9, widest = 0;
    for (const auto& r : own) {
      top = std::max(top, extent(r, wl)[1]);
      bottom = std::min(bottom, extent(r, wl)[0]);
      widest = std::max(widest, extent(r, bl)[1]);
    }
    EXPECT_NEAR(extent(ring, wl)[1], top, kTol);
    EXPECT_NEAR(extent(ring, wl)[0], bottom, kTol);
    EXPECT_NEAR(extent(ring, bl)[1], widest, kTol);
    EXPECT_NEAR(extent(ring, bl)[0], -widest, kTol);  // both parts are symmetric about BL 0
    if (own.size() == 2 && extent(own[1], wl)[1] > extent(own[0], wl)[1] + kTol) ++canopyShows;
  }
  EXPECT_EQ(canopyShows, 6);
  EXPECT_TRUE(script.Messages().empty()) << script.LastMessage();
}

class DemoSections : public Scripted {
 protected:
  // The pod set: the fuselage and its nacelle, each a part of its own.
  void Load() {
    const std::string demo = VX_CONTOURS_FIXTURES "/../../../fixtures/pod_demo/";
    ASSERT_EQ(ReadLft(demo + "FUSELAGE.LFT", set.parts[0], DirSettings{}), 1);
    ASSERT_EQ(ReadLft(demo + "NACELLE.LFT", set.parts[1], DirSettings{}), 1);
    set.BodyCount = 2;
    for (int i = 0; i < 2; ++i) {
      SetSinglePart(set, i);
      PrepareWorkArrays(set, i);
    }
    set.SymmetricSet = 0;  // the nacelle is on the starboard side only
  }
  DataSet set;
};

TEST_F(DemoSections, SectionsThroughTheNacelleNeverCrossThemselves) {
  ASSERT_NO_FATAL_FAILURE(Load());
  std::array<double, 70> constants{};
  std::array<int, 40> ints{};
  std::array<int, 200> options{};
  constants[ConstSlot::Increment] = 0.1;  // the demo's Increment
  CSecRequest rq;
  rq.constants = constants;
  rq.intConstants = ints;
  rq.options = options;
  const SectionParts parts = PartsOf(set);
  CSec sec;
  for (double fs = 100; fs <= 220; fs += 5) {
    SCOPED_TRACE(fs);
    ASSERT_EQ(GetCSec(parts, fs, sec, rq, false), 1);
    const std::vector<Point2> ring = testing::ClosedOutline(sec);
    ASSERT_GT(ring.size(), 100u);
    EXPECT_EQ(testing::CrossingEdges(ring), 0);
    // Up to its aft end (FS 180) the nacelle (BL 40 and out) is part of the outline.
    double widest = 0;
    for (const Point3& p : sec.starboard) widest = std::max(widest, p.y);
    if (fs < 180) {
      EXPECT_GT(widest, 40);
    }
  }
}

// The pod's normal sections FS 100 to 250 by 5 at Increment 0.1 with the
// Tolerance at 0, the default, half the Increment, the Increment and five
// times it. The band the Tolerance gives is at most a quarter of the
// Increment: a waterline that meets a part's top or bottom moves onto it
// only within that band, so no two waterlines land on one level and store
// one point again (at 0.15 the unbounded band stored 134 such points), and
// a fill-in step within the band of the crossing it leads to is that
// crossing (at the default Tolerance FS 200 stored (8.6721, 10.5) twice,
// 4.5e-5 apart). No two neighbouring points lie within the band of each
// other, and no row is lost: every waterline of the sections at Tolerance 0
// (bottom + i Increment) has a row within the band of it at each Tolerance.
TEST_F(DemoSections, PodSectionsStoreNoPointAgainAtAnyTolerance) {
  ASSERT_NO_FATAL_FAILURE(Load());
  const SectionParts parts = PartsOf(set);
  constexpr double kInc = 0.1;
  const auto sections = [&](double tol) {
    std::array<double, 70> constants{};
    std::array<int, 40> ints{};
    std::array<int, 200> options{};
    constants[ConstSlot::Increment] = kInc;
    constants[ConstSlot::Tolerance] = tol;
    CSecRequest rq;
    rq.constants = constants;
    rq.intConstants = ints;
    rq.options = options;
    std::vector<std::vector<Point3>> out;
    for (int i = 0; i <= 30; ++i) {
      CSec sec;
      EXPECT_EQ(GetCSec(parts, 100 + 5 * i, sec, rq, false), 1);
      out.push_back(sec.starboard);
      out.push_back(sec.port);
    }
    return out;
  };
  const auto close = [](const std::vector<std::vector<Point3>>& all, double within) {
    int n = 0;
    for (const auto& side : all)
      for (size_t j = 1; j < side.size(); ++j)
        if (std::fabs(side[j].y - side[j - 1].y) <= within && std::fabs(side[j].z - side[j - 1].z) <= within) ++n;
    return n;
  };
  // The waterlines of a side at Tolerance 0: its points on bottom + i kInc.
  const auto rows = [](const std::vector<Point3>& side) {
    std::vector<double> levels;
    for (const Point3& p : side) {
      const double i = (p.z - side.front().z) / kInc;
      if (std::fabs(i - std::round(i)) < 1e-6 && (levels.empty() || std::fabs(p.z - levels.back()) > 1e-6))
        levels.push_back(p.z);
    }
    return levels;
  };
  const auto base = sections(0);
  EXPECT_EQ(close(base, 1e-9), 0);
  for (const double tol : {1e-4, 0.05, 0.1, 0.5}) {
    SCOPED_TRACE(tol);
    const auto got = sections(tol);
    ASSERT_EQ(got.size(), base.size());
    const double band = std::min(tol, kInc / 4);
    EXPECT_EQ(close(got, band), 0);
    int lost = 0;
    for (size_t k = 0; k < got.size(); ++k)
      for (const double level : rows(base[k]))
        lost += std::none_of(got[k].begin(), got[k].end(),
                             [&](const Point3& q) { return std::fabs(q.z - level) <= band + 1e-9; });
    EXPECT_EQ(lost, 0);
  }
}

// Z cants of the demo through (250, 0, 0) at Increment 4: the cut runs
// from the body's edge on one side to its edge on the other, each end at
// the extreme BL of the normal section there (traced at Increment 0.1). The
// panelled cut of the same plane, whose trace through the extents box runs
// past the tail, gives its nodes in the plane and on the body, and no
// message.
TEST_F(DemoSections, ObliqueCutsReachTheBodysEdge) {
  ASSERT_NO_FATAL_FAILURE(Load());
  const SectionParts parts = PartsOf(set);
  Records r;
  r.c(ConstSlot::Start) = -1000;
  r.c(ConstSlot::Stop) = 1000;
  r.c(ConstSlot::Tolerance) = 1e-4;
  r.option(OptionSlot::CantAboutWl) = 1;
  constexpr double kDeg = 57.29577951308;
  // The extreme BL of the normal section at fs, and the points of its outline.
  auto normal = [&](double fs, CSec& sec) {
    Records nr;
    nr.c(ConstSlot::Increment) = 0.1;
    CSecRequest rq = RequestOf(nr);
    EXPECT_EQ(GetCSec(parts, fs, sec, rq, false), 1) << fs;
  };
  for (double b : {30.0, -30.0}) {
    SCOPED_TRACE(b);
    const PlaneSpec plane{{250, 0, 0}, AngleNotGiven, 90, b};
    r.c(ConstSlot::Increment) = 4;
    r.option(OptionSlot::PanelNodes) = 0;
    CSecRequest rq = RequestOf(r);
    std::vector<Point3> l1, l2;
    SectionBox box{};
    const int n = GetObSec(l1, l2, rq, false, box, plane, parts);
    ASSERT_GT(n, 5);
    // The walk starts on the side of the smallest BL and ends on that of the largest.
    CSec sec;
    const Point3 start = l1.front(), end = l1.back();
    normal(start.x, sec);
    double least = 1e9;
    for (const auto* side : {&sec.starboard, &sec.port})
      for (const Point3& p : *side) least = std::min(least, p.y);
    EXPECT_NEAR(start.y, least, 0.05);
    normal(end.x, sec);
    double most = -1e9;
    for (const auto* side : {&sec.starboard, &sec.port})
      for (const Point3& p : *side) most = std::max(most, p.y);
    EXPECT_NEAR(end.y, most, 0.05);

    r.option(OptionSlot::PanelNodes) = 1;
    r.ic(IntSlot::Panels) = 6;
    rq = RequestOf(r);
    EXPECT_EQ(GetObSec(l1, l2, rq, false, box, plane, parts), 7);
    EXPECT_TRUE(script.Messages().empty()) << script.LastMessage();
    for (const auto* side : {&l1, &l2})
      for (const Point3& p : *side) {
        EXPECT_NEAR(p.y, std::tan(b / kDeg) * (p.x - 250), 1e-6);
        normal(p.x, sec);
        double nearest = 1e9;
        for (const auto* s : {&sec.starboard, &sec.port})
          for (const Point3& q : *s) nearest = std::min(nearest, std::hypot(q.y - p.y, q.z - p.z));
        EXPECT_LT(nearest, 0.3) << p.x << " " << p.y << " " << p.z;
      }
  }
}

}  // namespace
}  // namespace vx
