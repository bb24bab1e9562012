// Object > Normal section(s) drawing 1000 stations of the demo fuselage on
// a recording context, through the whole command (object frame, body
// display, display list), beside GetCSec alone at the same stations: the
// difference is what drawing and bookkeeping cost over the geometry. The
// same for the two-part demo set (fuselage and nacelle) at 1000 stations
// along the nacelle.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/demo_fuselage.h"
#include "formats/lft_file.h"
#include "body/normal_sections.h"
#include "display/draw.h"
#include "display/view.h"
#include "geometry/csec.h"
#include "model/dataset.h"
#include "platform/headless/recording_dc.h"

using namespace vx;

namespace {

using bench::Demo;
using bench::kStations;
using Fuselage = bench::DemoFuselage;

// The demo's fuselage and nacelle, with 1000 stations inside the nacelle's ends.
struct TwoParts {
  DataSet set;
  std::vector<double> stations;
  TwoParts() {
    const std::string dir = std::string(VX_SOURCE_DIR) + "/demo/";
    DirSettings dirs;
    if (!ReadLft(dir + "FUSELAGE.LFT", set.parts[0], dirs) || !ReadLft(dir + "NACELLE.LFT", set.parts[1], dirs)) return;
    set.BodyCount = 2;
    for (int i = 0; i < 2; ++i) {
      SetSinglePart(set, i);
      PrepareWorkArrays(set, i);
    }
    set.SymmetricSet = 0;
    for (int i = 0; i < kStations; ++i) stations.push_back(60 + 120.0 * (i + 0.5) / kStations);
  }
};

TwoParts& Both() {
  static TwoParts t;
  return t;
}

void GetCSecOnly(benchmark::State& state, DataSet& set, const std::vector<double>& stations) {
  if (stations.empty()) {
    state.SkipWithError("demo not read");
    return;
  }
  Records records;
  CSecRequest request = RequestOf(records);
  SectionParts parts = PartsOf(set);
  int64_t points = 0;
  for (auto _ : state) {
    for (double fs : stations) {
      CSec sec;
      GetCSec(parts, fs, sec, request, false);
      points += static_cast<int64_t>(sec.starboard.size() + sec.port.size());
    }
  }
  benchmark::DoNotOptimize(points);
  state.SetItemsProcessed(state.iterations() * kStations);
}
void BM_GetCSecOnly(benchmark::State& state) { GetCSecOnly(state, Demo().set, Demo().stations); }
void BM_GetCSecOnly_TwoParts(benchmark::State& state) { GetCSecOnly(state, Both().set, Both().stations); }
BENCHMARK(BM_GetCSecOnly)->Unit(benchmark::kMillisecond);

void NormalSectionsDrawing(benchmark::State& state, DataSet& set, const std::vector<double>& at) {
  if (at.empty()) {
    state.SkipWithError("demo not read");
    return;
  }
  ResetViewState();
  View().clientRect = {0, 0, 1400, 1000};
  SetViewAngles(Views::Free);
  auto record = std::make_shared<DrawRecord>();
  RecordingDC page(record, {1400, 1000});
  SetupDC(page, 1, 0);
  SetPrinterDC(&page);

  Records records;
  DisplayList list;
  RequestStations stations;
  DirSettings dirs;
  const UserSection user = DefaultUserSection;
  for (auto _ : state) {
    record->clear();
    ClearDisplayList(list);
    View().refitNeeded = 1;
    CommandContext context{records, set, list, stations, dirs};
    context.resetRequest = [&records] { ResetRequest(records, true); };
    // The dialog's part: 1000 typed stations, drawn as outlines on the page.
    NormalSections(context, user, [&] {
      stations.body = at;
      records.ic(IntSlot::BodyStations) = kStations;
      records.option(OptionSlot::ShowSolid) = 0;
      records.option(OptionSlot::PrinterPage) = 1;
      return true;
    });
  }
  state.SetItemsProcessed(state.iterations() * kStations);
  SetPrinterDC(nullptr);
}
void BM_NormalSectionsDrawing(benchmark::State& state) { NormalSectionsDrawing(state, Demo().set, Demo().stations); }
void BM_NormalSectionsDrawing_TwoParts(benchmark::State& state) {
  NormalSectionsDrawing(state, Both().set, Both().stations);
}
BENCHMARK(BM_NormalSectionsDrawing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetCSecOnly_TwoParts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NormalSectionsDrawing_TwoParts)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
