// The line editor's redraw of the demo fuselage with every line shown (BW
// selected, seen from the side, Step 1) on the recording context: every
// editing operation ends with it.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/demo_fuselage.h"
#include "display/view.h"
#include "editor/line_editor.h"
#include "platform/script.h"

using namespace vx;

namespace {

void BM_RedrawEditor(benchmark::State& state) {
  bench::DemoFuselage demo;
  if (demo.stations.empty()) {
    state.SkipWithError("demo fuselage not readable");
    return;
  }
  Records records;
  records.c(ConstSlot::Step) = 1.0;
  records.c(ConstSlot::RangeFore) = demo.fore;
  records.c(ConstSlot::RangeAft) = demo.aft;
  DisplayList list;
  RequestStations stations;
  DirSettings dirs;
  demo.set.bodyNames[0] = "FUSELAGE.LFT";
  demo.set.perLine.assign(static_cast<size_t>(demo.set.parts[0].lineCount() + 2), 0);
  ResetViewState();
  FrameWindow owner;
  owner.Create("VANTROSE", "IDR_LOFT");
  SetViewWindow(&owner);
  ReadClientRect();
  CommandContext context{records, demo.set, list, stations, dirs};
  context.owner = &owner;
  Script::Get().Dialog("PICKML").Select(100, 0).Ok();
  CLineEditWnd* editor = OpenLineEditor(context, EditMode::Body, &demo.set.parts[0]);
  for (auto _ : state) {
    editor->Ui().ClearView();
    editor->RedrawEditor();
  }
  editor->EditDone();
  SetViewWindow(nullptr);
}
BENCHMARK(BM_RedrawEditor)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
