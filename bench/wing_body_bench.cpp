// The wing/body junction of the demo set: With wing at the dialog's
// defaults (the whole curve into an .INT file) and the fillet construction
// with the default control lines.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/demo_fuselage.h"
#include "formats/break_sections.h"
#include "formats/lft_file.h"
#include "formats/wi_file.h"
#include "wing/fillet.h"
#include "wing/wing_body_int.h"

namespace {

struct DemoWing {
  vx::DirSettings dirs;
  vx::Wing wing;
  vx::Records records;
  std::string tmp;
  DemoWing() {
    const std::string demo = std::string(VX_SOURCE_DIR) + "/fixtures/pod_demo/";
    tmp = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/";
    dirs.current = {demo, demo, demo, tmp};
    dirs.permanent = dirs.current;
    vx::MissingSections missing;
    vx::ReadWi(demo + "DEMO.WI", wing, dirs, vx::SectionStations(), missing);
    auto& f = vx::bench::Demo();
    records.c(vx::ConstSlot::RangeFore) = f.fore;
    records.c(vx::ConstSlot::RangeAft) = f.aft;
    records.c(vx::ConstSlot::Increment) = 0.1;
    records.ic(vx::IntSlot::FilletPoints) = 5;
    vx::Body lines;
    vx::DefaultFilletLines(lines);
    vx::WriteLft(lines, tmp + "BENCH.WRF");
  }
};

void BM_WithWingToInt(benchmark::State& state) {
  DemoWing d;
  auto& f = vx::bench::Demo();
  if (d.wing.breakCount() == 0 || f.stations.empty()) {
    state.SkipWithError("demo data not read");
    return;
  }
  const std::string path = d.tmp + "BENCH.INT";
  for (auto _ : state) {
    std::FILE* out = std::fopen(path.c_str(), "w");
    vx::IntersectionTarget target;
    target.file = out;
    const int n = vx::WingBodyInt(vx::PartsOf(f.set), d.wing, d.records, d.dirs, {}, nullptr, target);
    std::fclose(out);
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_WithWingToInt)->Unit(benchmark::kMillisecond);

void BM_FilletSections(benchmark::State& state) {
  DemoWing d;
  auto& f = vx::bench::Demo();
  if (d.wing.breakCount() == 0 || f.stations.empty()) {
    state.SkipWithError("demo data not read");
    return;
  }
  for (auto _ : state) {
    std::vector<std::vector<vx::Point3>> sections;
    const int n = vx::FilletSections(f.set, d.wing, d.records, d.dirs, d.tmp + "BENCH.WRF", sections);
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_FilletSections)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
