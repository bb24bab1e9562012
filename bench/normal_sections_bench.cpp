// Object > Normal section(s) drawing 1000 stations of the demo fuselage on
// a recording context, through the whole command (object frame, body
// display, display list), beside GetCSec alone at the same stations: the
// difference is what drawing and bookkeeping cost over the geometry.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/demo_fuselage.h"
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

void BM_GetCSecOnly(benchmark::State& state) {
  Fuselage& demo = Demo();
  Records records;
  CSecRequest request = RequestOf(records);
  SectionParts parts = PartsOf(demo.set);
  int64_t points = 0;
  for (auto _ : state) {
    for (double fs : demo.stations) {
      CSec sec;
      GetCSec(parts, fs, sec, request, false);
      points += static_cast<int64_t>(sec.starboard.size() + sec.port.size());
    }
  }
  benchmark::DoNotOptimize(points);
  state.SetItemsProcessed(state.iterations() * kStations);
}
BENCHMARK(BM_GetCSecOnly)->Unit(benchmark::kMillisecond);

void BM_NormalSectionsDrawing(benchmark::State& state) {
  Fuselage& demo = Demo();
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
    CommandContext context{records, demo.set, list, stations, dirs};
    context.resetRequest = [&records] { ResetRequest(records, true); };
    // The dialog's part: 1000 typed stations, drawn as outlines on the page.
    NormalSections(context, user, [&] {
      stations.body = demo.stations;
      records.ic(IntSlot::BodyStations) = kStations;
      records.option(OptionSlot::ShowSolid) = 0;
      records.option(OptionSlot::PrinterPage) = 1;
      return true;
    });
  }
  state.SetItemsProcessed(state.iterations() * kStations);
  SetPrinterDC(nullptr);
}
BENCHMARK(BM_NormalSectionsDrawing)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
