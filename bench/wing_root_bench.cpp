// Object > Body mesh > Wing root on the demo fuselage, both sides, flow
// around with straight sections, default counts (30 stations a surface, 10
// girth panels, 5 bands fore and aft), from an intersection file of a wing
// of a fifth of the body's length at its widest waterline; beside it, the
// floor: the panelled sections of the body computed alone at as many
// stations as the mesh cuts (two passes of 30 root points a side, and the
// two zones' rows a side).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/demo_fuselage.h"
#include "geometry/csec.h"
#include "mesh/wing_root.h"

using namespace vx;

namespace {

constexpr int kPerSurface = 30;
constexpr int kBands = 5;
constexpr int kSections = 2 * (2 * kPerSurface + 2 * (kBands + 1));

std::string OutDir() {
  std::string dir = (std::filesystem::temp_directory_path() / "vx_bench_wing_root").string();
  std::filesystem::create_directories(dir);
  return dir + "/";
}

// The point of the side's section at fs whose WL is wl, on the first span
// that reaches it from the keel.
bool PointAt(const SectionParts& parts, Records& r, double fs, double wl, bool port, Point3& out) {
  CSecRequest request = RequestOf(r, {}, true);
  CSec sec;
  if (GetCSec(parts, fs, sec, request, false) != 1) return false;
  const std::vector<Point3>& list = port ? sec.port : sec.starboard;
  for (size_t i = 1; i < list.size(); ++i) {
    const Point3 &a = list[i - 1], &b = list[i];
    if ((a.z - wl) * (b.z - wl) <= 0 && a.z != b.z) {
      const double t = (wl - a.z) / (b.z - a.z);
      out = {fs, a.y + t * (b.y - a.y), wl};
      return true;
    }
  }
  return false;
}

// Writes ROOT.INT and sets the records; false when the body cannot give it.
bool Prepare(Records& r, const std::string& dir) {
  bench::DemoFuselage& demo = bench::Demo();
  if (demo.stations.empty()) return false;
  const SectionParts parts = PartsOf(demo.set);
  const double length = demo.aft - demo.fore;
  const double le = demo.fore + 0.4 * length, chord = 0.2 * length;
  r.c(ConstSlot::RangeFore) = demo.fore;
  r.c(ConstSlot::RangeAft) = demo.aft;
  // The wing lies at the widest waterline of the section at its mid-chord.
  CSecRequest request = RequestOf(r, {}, true);
  CSec mid;
  if (GetCSec(parts, le + chord / 2, mid, request, false) != 1 || mid.starboard.empty()) return false;
  Point3 widest = mid.starboard.front();
  for (const Point3& p : mid.starboard)
    if (p.y > widest.y) widest = p;
  std::string text;
  for (const bool port : {false, true}) {
    if (port) text += "port\n";
    for (int k = 0; k < 2 * kPerSurface - 1; ++k) {
      const int i = k < kPerSurface ? kPerSurface - 1 - k : k - (kPerSurface - 1);
      const double u = 0.5 - 0.5 * std::cos(M_PI * i / (kPerSurface - 1));
      const double t = 0.6 * 0.12 * chord *
                       (0.2969 * std::sqrt(u) - 0.1260 * u - 0.3516 * u * u + 0.2843 * u * u * u - 0.1015 * u * u * u * u);
      Point3 p;
      if (!PointAt(parts, r, le + chord * u, widest.z + (k < kPerSurface ? t : -t), port, p)) return false;
      char row[120];
      std::snprintf(row, sizeof row, "%.10f %.10f %.10f\n", p.x, p.y, p.z);
      text += row;
    }
  }
  std::FILE* f = std::fopen((dir + "ROOT.INT").c_str(), "w");
  if (!f) return false;
  std::fputs(text.c_str(), f);
  std::fclose(f);
  r.c(ConstSlot::RangeResetStart) = demo.fore + 0.1 * length;
  r.c(ConstSlot::RangeResetStop) = demo.aft - 0.1 * length;
  r.ic(IntSlot::StationCount) = kPerSurface;
  r.ic(IntSlot::Panels) = 10;
  r.ic(IntSlot::RootBandsFore) = kBands;
  r.ic(IntSlot::RootBandsAft) = kBands;
  r.ic(IntSlot::RootPanelsLe) = 0;
  r.ic(IntSlot::RootPanelsTe) = 0;
  r.option(OptionSlot::StarboardOnly) = 1;
  r.option(OptionSlot::PortOnly) = 1;
  r.option(OptionSlot::Patch) = 1;
  return true;
}

void BM_WingRootBothSides(benchmark::State& state) {
  Records r;
  const std::string dir = OutDir();
  if (!Prepare(r, dir)) {
    state.SkipWithError("demo fuselage not read");
    return;
  }
  const Records prepared = r;
  for (auto _ : state) {
    r = prepared;
    WingRootRun run;
    run.parts = PartsOf(bench::Demo().set);
    run.records = &r;
    run.fileName = dir + "ROOT.INT";
    run.dirs.current.output = run.dirs.current.wi = dir;
    if (Transita(run) != 1) state.SkipWithError("Transita failed");
  }
  std::filesystem::remove_all(dir);
  state.SetItemsProcessed(state.iterations() * kSections);
}
BENCHMARK(BM_WingRootBothSides)->Unit(benchmark::kMillisecond);

// The floor: as many panelled sections over the same span, nothing else.
void BM_WingRootSectionsOnly(benchmark::State& state) {
  Records r;
  const std::string dir = OutDir();
  if (!Prepare(r, dir)) {
    state.SkipWithError("demo fuselage not read");
    return;
  }
  r.option(OptionSlot::PanelNodes) = 1;
  const SectionParts parts = PartsOf(bench::Demo().set);
  CSecRequest request = RequestOf(r, {}, true);
  const double fore = r.c(ConstSlot::RangeResetStart), aft = r.c(ConstSlot::RangeResetStop);
  int64_t nodes = 0;
  for (auto _ : state) {
    for (int i = 0; i < kSections; ++i) {
      CSec sec;
      if (GetCSec(parts, fore + (aft - fore) * i / (kSections - 1), sec, request, false) < 1)
        state.SkipWithError("GetCSec failed");
      nodes += static_cast<int64_t>(sec.starboard.size());
    }
  }
  benchmark::DoNotOptimize(nodes);
  std::filesystem::remove_all(dir);
  state.SetItemsProcessed(state.iterations() * kSections);
}
BENCHMARK(BM_WingRootSectionsOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
