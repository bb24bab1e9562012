// A tank run over the demo wing: ten bays that together cover its span,
// the Increment a thousandth of the span (1000 strips), full tanks between
// 15 % and 65 % chord. The rerun loop of the tank command is interactive:
// the aim is under 50 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "formats/break_sections.h"
#include "formats/dirs.h"
#include "formats/wi_file.h"
#include "wing/tanks.h"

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

void BM_TenBaysThousandStrips(benchmark::State& state) {
  static DemoWing demo;
  if (!demo.ok) {
    state.SkipWithError("demo wing not read");
    return;
  }
  const double root = demo.wing.breaks.front().axis.y, tip = demo.wing.breaks.back().axis.y;
  TankSet tanks;
  tanks.count = MaxTankBays;
  for (int i = 0; i < MaxTankBays; ++i) {
    TankBay& b = tanks.bays[static_cast<std::size_t>(i)];
    b.inboard = root + (tip - root) * i / MaxTankBays;
    b.outboard = root + (tip - root) * (i + 1) / MaxTankBays;
    b.foreIn = b.foreOut = 0.15;
    b.aftIn = b.aftOut = 0.65;
  }
  const FuelSurface fuel{{0, 0, FullTankWl}, 0, 0};
  TankResult result;
  for (auto _ : state) {
    if (!ComputeTanks(demo.wing, tanks, fuel, (tip - root) / 1000, {}, demo.dirs, result))
      state.SkipWithError("tank run failed");
    benchmark::DoNotOptimize(tanks.total);
  }
  state.counters["strips"] = static_cast<double>(result.strips.size());
}

BENCHMARK(BM_TenBaysThousandStrips)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
