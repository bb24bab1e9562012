#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "geometry/crossing.h"
#include "geometry/outline.h"
#include "geometry/tests/section_bodies.h"

using namespace vx;
using namespace vx::testing;

namespace {

// A pod that is not symmetric: the full circle of radius 4 about (18, 0)
// in four quarter arcs, from its bottom up its outer side and back.
Body UnsymmetricPod() {
  const double k = CircleK;
  return BodyOf(BodyKind::Strips,
                {18, -4, 22, -4, k, 22, 0, 22, 4, k, 18, 4, 14, 4, k, 14, 0, 14, -4, k, 18, -4}, false);
}

CrossingQuery Mode(int mode, double refBL = 0, double refWL = 0, double refAngle = 0) {
  return {refBL, refWL, refAngle, mode};
}

struct Prepared {
  DataSet set;
  SectionParts parts;
  Prepared(std::vector<Body> bodies, double fs, int symmetricSet = 1, bool pair = false)
      : set(SetOf(std::move(bodies), symmetricSet)) {
    if (pair) SetPartPair(set, 0);
    parts = PartsOf(set);
    SectionBox box;
    ExtentParts which;
    SegmentFrame(parts, fs, box, which);
  }
};

// The parts as a section traced in turned axes sees them: each part's ring
// in its own frame, turned.
void TraceViaTurnedFrames(SectionParts& parts) {
  for (int i = 0; i < parts.count(); ++i) {
    BottomFrameRing(parts.values[static_cast<size_t>(i)], parts.frames[static_cast<size_t>(i)]);
    TurnFrame(parts.frames[static_cast<size_t>(i)], 0.3);
  }
  parts.viaFrames = true;
  parts.ignoreSymmetry = true;
}

TEST(SectionCrossing, BottomPartModes) {
  Prepared p({BottomBody(-10, 0, 10, 10, CircleK, CircleK, 3)}, 50);
  struct {
    double value;
    int code;
    CrossingQuery q;
    double expect;
  } cases[] = {
      {0, CrossAtWL, Mode(0), -7},           // POS - MB
      {0, CrossAtWL, Mode(1), 13},           // POS + MB
      {0, CrossAtWL, Mode(7, 1.0), -7},      // smallest for +1
      {0, CrossAtWL, Mode(7, -1.0), 13},
      {0, CrossAtWL, Mode(8, -1.0), -7},
      {0, CrossAtWL, Mode(4, 10), 13},       // nearest to ref BL
      {3, CrossAtBL, Mode(0), -10},          // centreline: bottom and top
      {3, CrossAtBL, Mode(1), 10},
      {3, CrossAtBL, Mode(6, 0, 4), 10},     // nearest to ref WL
      {9, CrossAtWL, Mode(2), 3 + std::sqrt(19.0)},
      {11, CrossAtWL, Mode(0), NoHit},       // above the top
      {14, CrossAtBL, Mode(0), NoHit},       // beyond the extent
  };
  for (const auto& c : cases) {
    const double r = SectionCrossing(p.parts, c.value, c.code, c.q);
    if (c.expect == NoHit)
      EXPECT_EQ(r, NoHit) << c.value;
    else
      EXPECT_NEAR(r, c.expect, 1e-9) << c.value << " mode " << c.q.mode;
  }
}

TEST(SectionCrossing, PairPartsEachGiveTheirOwnSide) {
  Prepared p({CircleBottom(10), CircleBottom(6)}, 50, 0, true);
  std::vector<double> found;
  ASSERT_EQ(CollectCrossings(p.parts, 0, CrossAtWL, found), 2);
  EXPECT_EQ(found[0], 10);  // the first part: its starboard BL only
  EXPECT_EQ(found[1], -6);  // the second: its mirrored BL only
  // At a port buttline only the second part answers.
  EXPECT_NEAR(SectionCrossing(p.parts, -3, CrossAtBL, Mode(1)), std::sqrt(27.0), 1e-9);
  EXPECT_NEAR(SectionCrossing(p.parts, 3, CrossAtBL, Mode(1)), std::sqrt(91.0), 1e-9);
}

TEST(SectionCrossing, SymmetricStripsPart) {
  Prepared p({StripsCircle(12, 10)}, 50);
  std::vector<double> found;
  ASSERT_EQ(CollectCrossings(p.parts, 0, CrossAtBL, found), 2);  // at the centreline
  EXPECT_NEAR(found[0], -10, 1e-12);
  EXPECT_NEAR(found[1], 10, 1e-12);
  // Off the centreline the mirrored half answers too, on the circle.
  for (double bl : {-7.5, -2.0, 3.0, 9.9}) {
    const double top = SectionCrossing(p.parts, bl, CrossAtBL, Mode(1));
    const double bottom = SectionCrossing(p.parts, bl, CrossAtBL, Mode(0));
    EXPECT_NEAR(top, std::sqrt(100 - bl * bl), 1e-9) << bl;
    EXPECT_NEAR(bottom, -std::sqrt(100 - bl * bl), 1e-9) << bl;
  }
  for (double wl : {-9.0, -4.0, 0.5, 6.0}) {
    EXPECT_NEAR(SectionCrossing(p.parts, wl, CrossAtWL, Mode(2)), std::sqrt(100 - wl * wl), 1e-9) << wl;
    EXPECT_NEAR(SectionCrossing(p.parts, wl, CrossAtWL, Mode(3)), -std::sqrt(100 - wl * wl), 1e-9) << wl;
  }
  EXPECT_EQ(SectionCrossing(p.parts, 10.5, CrossAtBL, Mode(0)), NoHit);
}

TEST(SectionCrossing, ChordStripsAndPartsOutsideTheStation) {
  // A square of two chord strips (K 0.5): bottom-right corner to top.
  Body sq = BodyOf(BodyKind::Strips, {0, -5, 5, -5, 0.5, 5, 5, 5, 5, 0.5, 0, 5}, false);
  Body late = BottomBody(-20, 0, 20, 20, CircleK, CircleK, 0, 60, 100);
  Prepared p({sq, late}, 50, 0);
  // Strip 1 from (0, -5) to (5, 5) along its chord; strip 2 from (5, 5) to (0, 5).
  EXPECT_NEAR(SectionCrossing(p.parts, 0, CrossAtWL, Mode(2)), 2.5, 1e-12);
  EXPECT_NEAR(SectionCrossing(p.parts, 4, CrossAtBL, Mode(0)), 3, 1e-12);
  EXPECT_NEAR(SectionCrossing(p.parts, 4, CrossAtBL, Mode(1)), 5, 1e-12);
  // The horizontal chord gives both its ends at its own WL.
  std::vector<double> found;
  EXPECT_EQ(CollectCrossings(p.parts, 5, CrossAtWL, found), 3);
}

// The prepared probe finds what the plain search finds, bit for bit, for
// probes across and beyond the section of strip, bottom and turned parts.
TEST(SectionProbe, GivesTheCrossingsOfCollectCrossings) {
  const struct {
    const char* what;
    std::vector<Body> bodies;
    int symmetricSet;
    bool viaFrames;
  } cases[] = {
      {"symmetric strips", {StripsCircle(6, 10)}, 1, false},
      {"strips and an offset strips part", {StripsCircle(6, 10), StripsCircle(5, 4, 12)}, 0, false},
      {"bottom and strips", {CircleBottom(10), StripsCircle(4, 4, 18)}, 0, false},
      {"bottom parts as turned rings", {CircleBottom(10), CircleBottom(4, 12, 3)}, 0, true},
      {"bottom and an unsymmetric pod", {CircleBottom(10), UnsymmetricPod()}, 0, false},
  };
  // One probe loaded with every case in turn, as the outline keeps its
  // probe from station to station: nothing of the last case may remain.
  SectionProbe reused;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Prepared p(c.bodies, 50, c.symmetricSet);
    if (c.viaFrames) TraceViaTurnedFrames(p.parts);
    SectionProbe probe(p.parts);
    reused.Load(p.parts);
    std::vector<double> plain, prepared, again;
    // The band the previous case ended with (the last of `bands` below),
    // asked first: it is made again for these parts.
    for (double v = -9.7; v <= 9.7; v += 0.37) {
      CollectCrossings(p.parts, v, CrossAtBL, plain);
      std::vector<double> expected;
      for (double x : plain)
        if (x >= 9.5 && x <= 9.6) expected.push_back(x);
      reused.CollectWithin(v, 9.5, 9.6, again);
      EXPECT_EQ(again, expected) << v;
    }
    int hits = 0;
    for (int code : {CrossAtBL, CrossAtWL})
      for (double v = -23.05; v <= 23.05; v += 0.0731) {
        const int n = CollectCrossings(p.parts, v, code, plain);
        ASSERT_EQ(probe.Collect(v, code, prepared), n) << code << " " << v;
        for (int i = 0; i < n; ++i) EXPECT_EQ(prepared[static_cast<size_t>(i)], plain[static_cast<size_t>(i)]);
        ASSERT_EQ(reused.Collect(v, code, again), n) << code << " " << v;
        EXPECT_EQ(again, prepared);
        if (code == CrossAtWL) {
          // The waterline march keeps only the outermost crossings.
          double largest = NoHit, smallest = NoHit;
          ASSERT_EQ(reused.OutermostAtWL(v, largest, smallest), n > 0) << v;
          if (n > 0) {
            EXPECT_EQ(largest, *std::max_element(plain.begin(), plain.begin() + n)) << v;
            EXPECT_EQ(smallest, *std::min_element(plain.begin(), plain.begin() + n)) << v;
          }
        }
        hits += n;
        const CrossingQuery q = Mode(10, 1, 2, 0.3);
        const double a = SectionCrossing(p.parts, v, code, q), b = probe.Crossing(v, code, q);
        EXPECT_EQ(a, b);
      }
    EXPECT_GT(hits, 500);
    // A buttline probe within a band of WL keeps, in order, the plain
    // crossings inside the band; none is found outside the band's reach.
    // Bands alternate from probe to probe so that none is kept stale.
    // Thin bands next to a flat end of a half or a strip, where their
    // graphs over WL give no value, too.
    const double bands[][2] = {{-3, 2.5},       {-12, -6},       {4, 11},        {-30, 30},
                               {-10.01, -9.995}, {9.995, 10.005}, {-4.01, -3.98}, {9.5, 9.6}};
    std::vector<std::pair<double, double>> reach;
    int within = 0, narrowed = 0;
    for (double v = -23.05; v <= 23.05; v += 0.0731)
      for (const auto& band : bands) {
        const double lo = band[0], hi = band[1];
        CollectCrossings(p.parts, v, CrossAtBL, plain);
        std::vector<double> expected;
        for (double x : plain)
          if (x >= lo && x <= hi) expected.push_back(x);
        probe.CollectWithin(v, lo, hi, prepared);
        ASSERT_EQ(prepared, expected) << v << " in " << lo << ".." << hi;
        // The fill-in's pick: the lowest or highest of them.
        const double lowest = expected.empty() ? NoHit : *std::min_element(expected.begin(), expected.end());
        const double highest = expected.empty() ? NoHit : *std::max_element(expected.begin(), expected.end());
        EXPECT_EQ(probe.ExtremeWithin(v, lo, hi, true), lowest) << v << " in " << lo << ".." << hi;
        EXPECT_EQ(probe.ExtremeWithin(v, lo, hi, false), highest) << v << " in " << lo << ".." << hi;
        reach = probe.BandReach(lo, hi);
        if (!expected.empty()) {
          EXPECT_TRUE(std::any_of(reach.begin(), reach.end(), [v](const auto& r) { return v >= r.first && v <= r.second; }))
              << v << " in " << lo << ".." << hi;
        }
        // The narrowed reach too; and it narrows where a Bottom half
        // crosses the band only near one side.
        const auto& tight = probe.TightReach(lo, hi);
        if (!expected.empty()) {
          EXPECT_TRUE(std::any_of(tight.begin(), tight.end(), [v](const auto& r) { return v >= r.first && v <= r.second; }))
              << v << " in " << lo << ".." << hi << " narrowed";
        } else if (std::none_of(tight.begin(), tight.end(), [v](const auto& r) { return v >= r.first && v <= r.second; })) {
          ++narrowed;
        }
        within += static_cast<int>(expected.size());
      }
    EXPECT_GT(within, 300);
    if (c.what == std::string("bottom and strips")) {
      EXPECT_GT(narrowed, 50);
    }
    if (c.what == std::string("bottom and an unsymmetric pod")) {
      // A thin band at the bottom of the circle narrows to near its
      // centreline; one at the pod's bottom to near the pod's.
      auto reaches = [&](double lo, double hi, double v) {
        const auto& tight = probe.TightReach(lo, hi);
        return std::any_of(tight.begin(), tight.end(), [v](const auto& r) { return v >= r.first && v <= r.second; });
      };
      EXPECT_TRUE(reaches(-10.01, -9.995, 0.2));
      EXPECT_FALSE(reaches(-10.01, -9.995, 3));
      EXPECT_FALSE(reaches(-10.01, -9.995, -3));
      EXPECT_FALSE(reaches(9.995, 10.005, 3));
      EXPECT_TRUE(reaches(-4.01, -3.98, 18.2));
      EXPECT_FALSE(reaches(-4.01, -3.98, 20.5));
    }
  }
}

// The waterline march and the fill-in of a stretch find, bit for bit, what
// a probe of each waterline and of each buttline step finds.
TEST(SectionProbe, MarchAndFillInFindWhatEachProbeFinds) {
  auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
  const struct {
    const char* what;
    std::vector<Body> bodies;
    int symmetricSet;
    bool viaFrames;
  } cases[] = {
      {"symmetric strips and a pod", {StripsCircle(6, 10), StripsCircle(3, 3, 11)}, 1, false},
      {"bottom and strips", {CircleBottom(10), StripsCircle(4, 4, 18)}, 0, false},
      {"bottom parts apart", {CircleBottom(10), BottomBody(-3, -1, 4, 5, 0.9, 0.55, 14)}, 0, false},
      {"bottom parts as turned rings", {CircleBottom(10), CircleBottom(4, 12, 3)}, 0, true},
  };
  SectionProbe probe, march;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Prepared p(c.bodies, 50, c.symmetricSet);
    if (c.viaFrames) TraceViaTurnedFrames(p.parts);
    probe.Load(p.parts);
    march.Load(p.parts);
    // Twice from the bottom up, at steps that repeat a waterline and pass
    // the parts' ends.
    int hits = 0;
    for (double step : {0.0731, 0.5})
      for (int pass = 0; pass < 2; ++pass) {
        march.BeginMarch();
        for (int i = 0; -16 + i * step <= 16; ++i)
          for (int again = i % 7 == 3 ? 2 : 1; again > 0; --again) {
            const double wl = -16 + i * step;
            double largest = NoHit, smallest = NoHit, most = NoHit, least = NoHit;
            const bool any = probe.OutermostAtWL(wl, largest, smallest);
            ASSERT_EQ(march.OutermostAtRisingWL(wl, most, least), any) << wl;
            EXPECT_EQ(bits(most), bits(largest)) << wl;
            EXPECT_EQ(bits(least), bits(smallest)) << wl;
            hits += any;
          }
      }
    EXPECT_GT(hits, 100);
    // Each stretch step by step through ExtremeWithin, every step probed.
    int filled = 0;
    const std::pair<double, double> bands[] = {{-3, 2.5}, {4, 11}};
    for (const auto& [lo, hi] : bands)
      for (double from : {-16.0, -2.05, 7.3, 16.0})
        for (double dir : {0.1, -0.1, 0.37, -0.37})
          for (bool lowest : {true, false}) {
            std::vector<Point2> expected;
            for (int k = 1; std::abs(k * dir) < 32; ++k) {
              const double bl = from + k * dir;
              const double w = probe.ExtremeWithin(bl, lo, hi, lowest);
              if (w != NoHit) expected.push_back({bl, w});
            }
            const std::span<const Point2> got = march.FillIn(from, dir, 32, lo, hi, lowest);
            ASSERT_EQ(got.size(), expected.size()) << from << " " << dir;
            for (size_t i = 0; i < got.size(); ++i) {
              EXPECT_EQ(bits(got[i].x), bits(expected[i].x)) << from << " " << dir << " " << i;
              EXPECT_EQ(bits(got[i].y), bits(expected[i].y)) << from << " " << dir << " " << i;
            }
            filled += static_cast<int>(got.size());
          }
    EXPECT_GT(filled, 200);
  }
}

// The traced outline is, point for point and bit for bit, what the
// waterline by waterline and buttline by buttline probes give: each
// waterline's outermost crossings, the stretch to each side's next one
// through the extreme crossing in the band at every step. Increments that
// land on a Bottom part's BW, WW and TW take its ends and waist as well.
TEST(SectionProbe, TraceFindsWhatEachProbeFinds) {
  auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
  const struct {
    const char* what;
    std::vector<Body> bodies;
    int symmetricSet;
    double bottom, top, startY, topY;
  } cases[] = {
      {"bottom and strips", {CircleBottom(10), StripsCircle(4, 4, 18)}, 0, -10, 10, 0, 0},
      {"bottom parts apart", {CircleBottom(10), BottomBody(-3, -1, 4, 5, 0.9, 0.55, 14)}, 0, -10, 10, 0, 0},
      {"a pod below a bottom part", {CircleBottom(10), UnsymmetricPod()}, 0, -10, 10, 0, 0},
      {"symmetric strips and a pod", {StripsCircle(6, 10), StripsCircle(3, 3, 11)}, 1, -10, 10, 0, 0},
  };
  SectionProbe traced, probe;
  int points = 0;
  for (const auto& c : cases)
    for (double inc : {0.5, 0.25, 0.37, 0.1}) {
      SCOPED_TRACE(std::string(c.what) + " " + std::to_string(inc));
      Prepared p(c.bodies, 50, c.symmetricSet);
      traced.Load(p.parts);
      probe.Load(p.parts);
      SectionProbe::TraceRun run;
      run.fs = 50;
      run.inc = inc;
      run.bottom = c.bottom;
      run.top = c.top;
      run.startY = c.startY;
      run.topY = c.topY;
      run.capacity = 100000;
      run.mirrored = p.parts.SetSymmetric();
      std::vector<Point3> got[2];
      SectionProbe::TracedSide sides[2];
      sides[0].list = &got[0];
      sides[1].list = &got[1];
      traced.Trace(run, sides, nullptr);
      // The same outline, probe by probe.
      std::vector<Point2> expected[2];
      auto store = [&](int s, double y, double z) { expected[s].push_back({y, z}); };
      store(0, c.startY, c.bottom);
      store(1, c.startY, c.bottom);
      const double centre = 0;
      for (int i = 1;; ++i) {
        double wl = c.bottom + i * inc;
        if (!(wl < c.top + 0.999 * inc)) break;
        double cand[2] = {c.topY, c.topY};
        if (wl < c.top) {
          if (!probe.OutermostAtWL(wl, cand[0], cand[1])) cand[0] = cand[1] = NoHit;
          if (run.mirrored && cand[0] != NoHit) cand[1] = 2 * centre - cand[0];
        } else {
          wl = c.top;
        }
        for (int s = 0; s < 2; ++s) {
          if (cand[s] == NoHit) continue;
          const Point2 at = expected[s].back();
          const double gap = cand[s] - at.x;
          if (!(run.mirrored && s == 1) && !(std::abs(gap) <= inc)) {
            const double dir = gap > 0 ? inc : -inc;
            const double lo = std::min(c.bottom + (i - 1) * inc, at.y), hi = std::max(wl, at.y) + inc;
            for (int k = 1; std::abs(k * dir) < std::abs(gap); ++k) {
              const double bl = at.x + k * dir;
              const double w = probe.ExtremeWithin(bl, lo, hi, s == 0 ? gap > 0 : gap < 0);
              if (w == NoHit) continue;
              store(s, bl, w);
              if (run.mirrored) store(1, 2 * centre - bl, w);
            }
          }
          store(s, cand[s], wl);
        }
        if (wl == c.top) break;
      }
      for (int s = 0; s < 2; ++s) {
        ASSERT_EQ(got[s].size(), expected[s].size()) << s;
        for (size_t i = 0; i < got[s].size(); ++i) {
          EXPECT_EQ(bits(got[s][i].y), bits(expected[s][i].x)) << s << " " << i;
          EXPECT_EQ(bits(got[s][i].z), bits(expected[s][i].y)) << s << " " << i;
        }
        points += static_cast<int>(got[s].size());
      }
    }
  EXPECT_GT(points, 2000);
}

TEST(SelectCrossing, TiesAndAngles) {
  const double values[] = {2, 6, -2};
  EXPECT_EQ(SelectCrossing(values, 0, CrossAtWL, Mode(4, 4)), 2);  // 2 and 6 tie: the first
  EXPECT_EQ(SelectCrossing(values, 0, CrossAtWL, Mode(5)), 2);      // not a query mode
  // Points (2, 0), (6, 0), (-2, 0) seen from (0, 1): bearings grow clockwise
  // from +WL, so (6, 0) lies at the smallest and (-2, 0) at the largest.
  EXPECT_EQ(SelectCrossing(values, 0, CrossAtWL, Mode(9, 0, 1)), 6);
  EXPECT_EQ(SelectCrossing(values, 0, CrossAtWL, Mode(10, 0, 1)), -2);
  // The reference angle is subtracted from every bearing.
  EXPECT_EQ(SelectCrossing(values, 0, CrossAtWL, Mode(9, 0, 1, 2.0)), 6);
}

}  // namespace
