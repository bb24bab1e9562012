// A tank run over the demo wing: ten bays that together cover its span,
// the Increment a thousandth of the span (1000 strips), full tanks between
// 15 % and 65 % chord. The rerun loop of the tank command is interactive:
// the aim is under 50 ms. Beside it, its floor.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "formats/break_sections.h"
#include "formats/dirs.h"
#include "formats/wi_file.h"
#include "geometry/plane.h"
#include "wing/tanks.h"
#include "wing/wing_info.h"
#include "wingshape/wingsec.h"

using namespace vx;

namespace {

struct DemoWing {
  Wing wing;
  DirSettings dirs;
  bool ok = false;
  DemoWing() {
    const std::string dir = std::string(VX_SOURCE_DIR) + "/fixtures/pod_demo/";
    dirs.current.sd = dirs.current.wi = dirs.current.lft = dir;
    dirs.permanent = dirs.current;
    MissingSections missing;
    ok = ReadWi(dir + "DEMO.WI", wing, dirs, SectionStations(), missing) > 1;
  }
};

// The demo wing, read once; null (the benchmark skipped) when unreadable.
const DemoWing* Demo(benchmark::State& state) {
  static DemoWing demo;
  if (demo.ok) return &demo;
  state.SkipWithError("demo wing not read");
  return nullptr;
}

// Ten bays that together cover the span, full between 15 % and 65 % chord.
TankSet TenBays(const Wing& wing) {
  const double root = wing.breaks.front().axis.y, tip = wing.breaks.back().axis.y;
  TankSet tanks;
  tanks.count = MaxTankBays;
  for (int i = 0; i < MaxTankBays; ++i) {
    TankBay& b = tanks.bays[static_cast<std::size_t>(i)];
    b.inboard = root + (tip - root) * i / MaxTankBays;
    b.outboard = root + (tip - root) * (i + 1) / MaxTankBays;
    b.foreIn = b.foreOut = 0.15;
    b.aftIn = b.aftOut = 0.65;
  }
  return tanks;
}

double Increment(const Wing& wing) { return (wing.breaks.back().axis.y - wing.breaks.front().axis.y) / 1000; }

const FuelSurface kFull{{0, 0, FullTankWl}, 0, 0};

void BM_TenBaysThousandStrips(benchmark::State& state) {
  const DemoWing* found = Demo(state);
  if (!found) return;
  const DemoWing& demo = *found;
  TankSet tanks = TenBays(demo.wing);
  TankResult result;
  for (auto _ : state) {
    if (!ComputeTanks(demo.wing, tanks, kFull, Increment(demo.wing), {}, demo.dirs, PlatformWingPrompts(), result))
      state.SkipWithError("tank run failed");
    benchmark::DoNotOptimize(tanks.total);
  }
  state.counters["strips"] = static_cast<double>(result.strips.size());
}

BENCHMARK(BM_TenBaysThousandStrips)->Unit(benchmark::kMillisecond);

// The floor: the bay volume integration alone. The section of every strip
// (at its middle, as the run forms it) is formed once beforehand; the loop
// integrates the fuel areas over the strips.
void BM_TenBaysThousandStripsFloor(benchmark::State& state) {
  const DemoWing* found = Demo(state);
  if (!found) return;
  const DemoWing& demo = *found;
  TankSet tanks = TenBays(demo.wing);
  TankResult result;
  if (!ComputeTanks(demo.wing, tanks, kFull, Increment(demo.wing), {}, demo.dirs, PlatformWingPrompts(), result)) {
    state.SkipWithError("tank run failed");
    return;
  }
  struct Strip {
    std::vector<Point3> section;
    double width, fore, aft, skin;
  };
  std::vector<Strip> strips;
  for (const TankStrip& s : result.strips) {
    const double mid = (s.start + s.end) / 2;
    int b = 0;
    while (b + 1 < tanks.count && mid > tanks.bays[static_cast<std::size_t>(b)].outboard) ++b;
    const TankBay& bay = tanks.bays[static_cast<std::size_t>(b)];
    Strip strip{{}, s.end - s.start, Interp(bay.inboard, bay.foreIn, bay.outboard, bay.foreOut, mid),
                Interp(bay.inboard, bay.aftIn, bay.outboard, bay.aftOut, mid), bay.skin};
    WingBreak rib;
    if (InWingSpan(demo.wing, mid) && RibAt(demo.wing, mid, rib, false, true, demo.dirs, PlatformWingPrompts()) > 0) {
      const WingBreak& inner = demo.wing.breaks[static_cast<std::size_t>(FindPanel(demo.wing, mid))];
      if (inner.curved)
        strip.section.assign(inner.points.begin(), inner.points.end());
      else if (WingSecAt(demo.wing, PlaneSpec{rib.axis, 0.0, AngleNotGiven, 0.0}, strip.section, false, demo.dirs,
                         PlatformWingPrompts()) != BreakPointCount)
        strip.section.clear();
    }
    strips.push_back(std::move(strip));
  }
  for (auto _ : state) {
    double total = 0.0;
    for (const Strip& s : strips) {
      double m[2];
      total += SectionFuelArea(s.section, s.fore, s.aft, s.skin, kFull.point.x, kFull.point.z, kFull.pitch, m) *
               s.width;
    }
    benchmark::DoNotOptimize(total);
  }
  state.counters["strips"] = static_cast<double>(strips.size());
}

BENCHMARK(BM_TenBaysThousandStripsFloor)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
