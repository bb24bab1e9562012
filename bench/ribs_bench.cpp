// Object > Rib(s) by slices over the demo wing, 1000 ribs: the bare rib
// computation (MakeRibs handing each rib to nothing) as the floor, the same
// ribs written as a DXF drawing and as plain rows, and the whole command
// drawing them on a recording context (object frame, display).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "display/draw.h"
#include "display/view.h"
#include "formats/break_sections.h"
#include "formats/wi_file.h"
#include "model/dataset.h"
#include "platform/headless/recording_dc.h"
#include "wing/commands.h"
#include "wing/ribs.h"

using namespace vx;

namespace {

constexpr int kRibs = 1000;

// The demo wing and 1000 stations across its span (BL 0 to 112).
struct DemoWing {
  DataSet set;
  DirSettings dirs;
  // Empty when the wing could not be read, which is what each benchmark tests before it starts
  // timing.
  std::vector<double> stations;
  DemoWing() {
    const std::string dir = std::string(VX_SOURCE_DIR) + "/fixtures/pod_demo/";
    // The output directory is set after the copy, so it has to be given to both sets. The paths
    // end in a slash because file names are appended directly.
    dirs.current.sd = dirs.current.wi = dir;
    dirs.permanent = dirs.current;
    dirs.current.output = dirs.permanent.output = "/tmp/";
    MissingSections missing;
    if (ReadWi(dir + "DEMO.WI", set.wing, dirs, SectionStations(), missing) < 2) return;
    // Stations are the middles of 1000 equal strips 0.112 wide: the first is 0.056 and the last
    // 111.944, so no rib is cut exactly at BL 0 or 112.
    for (int i = 0; i < kRibs; ++i) stations.push_back(112.0 * (i + 0.5) / kRibs);
  }
};

DemoWing& Demo() {
  // Read on the first call and then shared by the benchmarks, so the file reading stays outside
  // the timed loops.
  static DemoWing d;
  return d;
}

void Prepare(Records& r) {
  r.option(RibOption::DefaultRib) = 1;
  r.ic(IntSlot::StationCount) = 30;
  // Must equal the number of stations handed over with the records; DemoWing fills exactly kRibs
  // or none.
  r.ic(IntSlot::WingStations) = kRibs;
}

void BM_RibsBare(benchmark::State& state) {
  DemoWing& d = Demo();
  if (d.stations.empty()) return state.SkipWithError("demo not read");
  int64_t points = 0;
  for (auto _ : state) {
    // Fresh records for each pass, so nothing one run leaves in them carries over to the next.
    Records r;
    Prepare(r);
    MakeRibs(d.set.wing, RibJobOf(r, d.stations, d.dirs), PlatformRibHooks(), [&](Rib& rib) {
      points += rib.Count();
      return true;
    });
  }
  benchmark::DoNotOptimize(points);
  state.SetItemsProcessed(state.iterations() * kRibs);
}
BENCHMARK(BM_RibsBare)->Unit(benchmark::kMillisecond);

// `option` is the output option slot that selects the format; the rest of the run is the same for
// both formats.
void Written(benchmark::State& state, int option) {
  DemoWing& d = Demo();
  if (d.stations.empty()) return state.SkipWithError("demo not read");
  for (auto _ : state) {
    Records r;
    Prepare(r);
    r.option(option) = 1;
    r.SetFileName(FileSlot::Output, "VX_RIBS_BENCH");
    std::string path;
    if (WriteRibFile(d.set.wing, RibJobOf(r, d.stations, d.dirs), PlatformRibHooks(), r, SaveTarget{"/tmp/", "RIBS"},
                     path).end != RibEnd::Done)
      return state.SkipWithError("not written");
    // Removed inside the timed loop, so each pass creates its file anew and the removal counts in
    // the time.
    std::remove(path.c_str());
  }
  state.SetItemsProcessed(state.iterations() * kRibs);
}
void BM_RibsDxf(benchmark::State& state) { Written(state, OptionSlot::Dxf); }
void BM_RibsPlainRows(benchmark::State& state) { Written(state, OptionSlot::Plain); }
BENCHMARK(BM_RibsDxf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RibsPlainRows)->Unit(benchmark::kMillisecond);

// The command replaying a recorded slices object onto the printer page.
void BM_RibsDrawn(benchmark::State& state) {
  DemoWing& d = Demo();
  if (d.stations.empty()) return state.SkipWithError("demo not read");
  ResetViewState();
  View().clientRect = {0, 0, 1400, 1000};
  SetViewAngles(Views::Free);
  auto record = std::make_shared<DrawRecord>();
  RecordingDC page(record, {1400, 1000});
  SetupDC(page, 1, 0);
  SetPrinterDC(&page);
  // These live across the passes, so the loop sets the request, options and stations again before
  // each command.
  Records r;
  DisplayList list;
  RequestStations stations;
  for (auto _ : state) {
    // Without this the recorded operations would pile up from pass to pass.
    record->clear();
    View().refitNeeded = 1;
    Prepare(r);
    r.request(RequestSlot::Screen) = 1;
    r.option(OptionSlot::PrinterPage) = 1;
    stations.wing = d.stations;
    list.replaying = 1;
    CommandContext context{r, d.set, list, stations, d.dirs};
    RibsCommand(context);
    list.replaying = 0;
  }
  benchmark::DoNotOptimize(record->size());
  state.SetItemsProcessed(state.iterations() * kRibs);
  // The page is a local, so its pointer must be withdrawn before the function returns.
  SetPrinterDC(nullptr);
}
BENCHMARK(BM_RibsDrawn)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
