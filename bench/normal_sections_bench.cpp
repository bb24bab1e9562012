// Object > Normal section(s) drawing 1000 stations of the demo fuselage on
// a recording context, through the whole command (object frame, body
// display, display list), beside GetCSec alone at the same stations: the
// difference is what drawing and bookkeeping cost over the geometry. The
// same for the two-part pod set (fuselage and nacelle) at 1000 stations
// along the nacelle.
//
// Each benchmark loads its own data set and settings, fixes the heap's
// thresholds and cuts one untimed section (or drawing) first, so that what
// it measures does not depend on which benchmarks ran before it (their
// data sets, view state or the heap they left behind). The C library
// otherwise moves its thresholds after large blocks are freed: before that
// it gives freed memory back to the system at once, and a drawing's
// recorded polylines (several MB) are faulted in again at every drawing.
#include <benchmark/benchmark.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/demo_fuselage.h"
#include "formats/lft_file.h"
#include "body/normal_sections.h"
#include "display/draw.h"
#include "display/view.h"
#include "geometry/csec.h"
#include "geometry/seclist.h"
#include "model/dataset.h"
#include "platform/headless/recording_dc.h"

using namespace vx;

namespace {

using bench::kStations;
using Fuselage = bench::DemoFuselage;

// The pod set's fuselage and nacelle, with 1000 stations inside the nacelle's ends.
struct TwoParts {
  DataSet set;
  std::vector<double> stations;
  TwoParts() {
    if (!bench::Bodies().ok) return;
    set = bench::Bodies().set;
    for (int i = 0; i < kStations; ++i) stations.push_back(60 + 120.0 * (i + 0.5) / kStations);
  }
};

// The FS range and the request range the data load records for the set's
// parts, from which the drawing fits the view to the body.
void LoadRanges(const DataSet& set, Records& r) {
  for (int i = 0; i < set.BodyCount; ++i) {
    double fore = 0.0, aft = 0.0;
    LineEnds(set.parts[static_cast<size_t>(i)], fore, aft);
    r.c(ConstSlot::RangeFore) = i == 0 ? fore : std::min(r.c(ConstSlot::RangeFore), fore);
    r.c(ConstSlot::RangeAft) = i == 0 ? aft : std::max(r.c(ConstSlot::RangeAft), aft);
  }
  r.c(ConstSlot::RequestFore) = r.c(ConstSlot::Start) = r.c(ConstSlot::RangeFore);
  r.c(ConstSlot::RequestAft) = r.c(ConstSlot::Stop) = r.c(ConstSlot::RangeAft);
}

// The heap as a long-running program has it: large blocks come from the
// heap, and freed memory is kept for the next drawing.
void FixHeap() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
}

// GetCSec at every station into one section, as the body display cuts
// them.
template <class Demo>
void GetCSecOnly(benchmark::State& state) {
  FixHeap();
  Demo demo;
  DataSet& set = demo.set;
  const std::vector<double>& stations = demo.stations;
  if (stations.empty()) {
    state.SkipWithError("demo not read");
    return;
  }
  Records records;
  CSecRequest request = RequestOf(records);
  SectionParts parts = PartsOf(set);
  CSec sec;
  if (GetCSec(parts, stations.front(), sec, request, false) != 1) {
    state.SkipWithError("GetCSec failed");
    return;
  }
  int64_t points = 0;
  for (auto _ : state) {
    for (double fs : stations) {
      GetCSec(parts, fs, sec, request, false);
      points += static_cast<int64_t>(sec.starboard.size() + sec.port.size());
    }
  }
  benchmark::DoNotOptimize(points);
  state.SetItemsProcessed(state.iterations() * kStations);
  state.counters["points"] = benchmark::Counter(static_cast<double>(points), benchmark::Counter::kAvgIterations);
}
void BM_GetCSecOnly(benchmark::State& state) { GetCSecOnly<Fuselage>(state); }
void BM_GetCSecOnly_TwoParts(benchmark::State& state) { GetCSecOnly<TwoParts>(state); }
BENCHMARK(BM_GetCSecOnly)->Unit(benchmark::kMillisecond);

template <class Demo>
void NormalSectionsDrawing(benchmark::State& state) {
  FixHeap();
  Demo demo;
  DataSet& set = demo.set;
  const std::vector<double>& at = demo.stations;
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
  LoadRanges(set, records);
  DisplayList list;
  RequestStations stations;
  DirSettings dirs;
  const UserSection user = DefaultUserSection;
  auto draw = [&] {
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
  };
  draw();  // untimed: the first drawing
  // The view must have been fitted to the body: an unfitted view puts every
  // point at the plot limit, and the drawing measured would be none a user
  // sees.
  const auto shown = std::find_if(record->begin(), record->end(), [](const DrawOp& op) {
    return op.kind == DrawOp::Kind::Polyline && !op.pts.empty() && std::abs(op.pts.front().x) < 100000 &&
           std::abs(op.pts.front().y) < 100000;
  });
  if (shown == record->end()) {
    state.SkipWithError("the view was not fitted to the body");
    return;
  }
  for (auto _ : state) draw();
  state.SetItemsProcessed(state.iterations() * kStations);
  SetPrinterDC(nullptr);
}
void BM_NormalSectionsDrawing(benchmark::State& state) { NormalSectionsDrawing<Fuselage>(state); }
void BM_NormalSectionsDrawing_TwoParts(benchmark::State& state) { NormalSectionsDrawing<TwoParts>(state); }
BENCHMARK(BM_NormalSectionsDrawing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetCSecOnly_TwoParts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NormalSectionsDrawing_TwoParts)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
