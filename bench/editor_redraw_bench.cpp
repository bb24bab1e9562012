// The line editor's redraw of the demo fuselage with every line shown (BW
// selected, seen from the side, Step 1) on the recording context: every
// editing operation ends with it. And one live step of a tangent drag,
// which runs on every mouse move while the drag lasts. Beside each, its
// floor.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/demo_fuselage.h"
#include "bench/editor_drag.h"
#include "display/draw.h"
#include "display/view.h"
#include "editor/joint_drag.h"
#include "editor/line_editor.h"
#include "editor/segment_ops.h"
#include "geometry/body_lines.h"
#include "geometry/frames.h"
#include "geometry/seclist.h"
#include "platform/headless/recording_dc.h"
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
  // The lines are drawn from Start to Stop: the whole fuselage.
  records.c(ConstSlot::Start) = demo.fore;
  records.c(ConstSlot::Stop) = demo.aft;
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

// The floor of the redraw: the lines it shows (BW, TW, MB and PMB of the
// part) each traced once over the stations at Step, without drawing.
void BM_RedrawEditorFloor(benchmark::State& state) {
  bench::DemoFuselage demo;
  double fore = 0, aft = 0;
  if (demo.stations.empty() || LineEnds(demo.set.parts[0], fore, aft) == 0) {
    state.SkipWithError("demo fuselage not readable");
    return;
  }
  Records records;
  records.c(ConstSlot::Step) = 1.0;
  records.c(ConstSlot::RangeFore) = fore;
  records.c(ConstSlot::RangeAft) = aft;
  records.c(ConstSlot::Start) = demo.fore;
  records.c(ConstSlot::Stop) = demo.aft;
  const BodyLineTraceRequest request{records.constants, records.intConstants, {}, SteppedStations, {}};
  SectionParts parts = PartsOf(demo.set);
  parts.precision = records.precision;
  std::vector<Point2> points;
  size_t traced = 0;
  for (auto _ : state) {
    for (int k : {0, 2, 3, 7}) {
      points.clear();
      traced += static_cast<size_t>(TraceBodyLine(parts, true, request, k, points));
    }
    benchmark::DoNotOptimize(points.data());
  }
  state.counters["points"] = static_cast<double>(traced) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RedrawEditorFloor)->Unit(benchmark::kMillisecond);

// One live step of Tangent > Drag on a line of 20 conics (the demo's BW
// replaced).
void BM_DragTangentStep(benchmark::State& state) {
  bench::TangentDrag drag;
  if (!drag.Ready()) {
    state.SkipWithError("demo fuselage not readable");
    return;
  }
  for (auto _ : state) {
    drag.Move();
    if (drag.Moves() % 64 == 0) drag.Editor().Ui().Drawing()->clear();
  }
}
BENCHMARK(BM_DragTangentStep)->Unit(benchmark::kMicrosecond);

// The floor of a drag step: the two segments at the joint moved, sampled
// and drawn twice in XOR (taken away and drawn again) on a recording
// context, without the window around them.
void BM_DragTangentStepFloor(benchmark::State& state) {
  Moldline line;
  for (int i = 0; i < 20; ++i) {
    const double a = 15.0 * i, b = 15.0 * (i + 1);
    const double ya = -12 + 2 * (i % 2), yb = -12 + 2 * ((i + 1) % 2);
    line.segments.push_back(ConicSegment({a, ya}, {(a + b) / 2, -14.0}, {b, yb}, 0.6));
  }
  ResetViewState();
  View().clientRect = {0, 0, 1000, 800};
  SetViewArea({20, -40, -10, 310}, 1.0, 0);
  auto record = std::make_shared<DrawRecord>();
  RecordingDC dc(record, {1000, 800});
  SetupDC(dc, 1, 0);
  Moldline work = line;
  const double joint = line.segments[10].foreEnd.x;
  std::vector<Point2> pts;
  int i = 0;
  for (auto _ : state) {
    for (int pass = 0; pass < 2; ++pass) {
      if (pass == 1)
        DragTangentStep(work, line, 10, (++i % 2) ? Point2{joint + 1, -11} : Point2{joint - 1, -13}, false);
      for (int k = 9; k <= 10; ++k)
        if (SampleEditSeg(work.segments[static_cast<size_t>(k)], 1.0, pts) > 0) ShowLine(dc, pts, 13, 0, 1, 0);
    }
    if (i % 64 == 0) record->clear();
  }
  ResetViewState();
}
BENCHMARK(BM_DragTangentStepFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
