// Live drawing on the program's Qt backend (offscreen) beside the same on
// the headless one: one step of a line editor tangent drag and one key of
// the flap designer's travel animation. A step draws in XOR and flushes;
// on Qt the flush asks for an update of the area drawn, which the event
// loop paints from the backing store. The event loop runs after every step,
// as it does between two mouse moves or keys. Argument 0 runs on the
// headless backend (the floor), 1 on Qt. BM_QtIdlePass is one pass of Qt's
// event loop with nothing to do: the part of every Qt step that no drawing
// can save.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/editor_drag.h"
#include "bench/travel_demo.h"
#include "platform/backend.h"
#include "platform/qt/qt_backend.h"

using namespace vx;

namespace {

// The backend of the argument for the life of the scope; the program's
// windows do not record what they draw, so Qt's scripting is off once the
// window is open.
class OnBackend {
 public:
  explicit OnBackend(bool qt) : qt_(qt), before_(&CurrentBackend()) {
    SetBackend(qt ? &QtBackendInstance() : nullptr);
  }
  ~OnBackend() {
    Script::Get().SetActive(true);
    Script::Get().Clear();
    SetBackend(before_);
  }
  void Opened() const {
    if (qt_) Script::Get().SetActive(false);
  }

 private:
  bool qt_;
  Backend* before_;
};

void BM_DragTangentStep(benchmark::State& state) {
  OnBackend backend(state.range(0) == 1);
  bench::TangentDrag drag;
  if (!drag.Ready()) {
    state.SkipWithError("demo fuselage not readable");
    return;
  }
  backend.Opened();
  for (auto _ : state) {
    drag.Move();
    PumpMessages();
    if (drag.Moves() % 64 == 0) drag.Editor().Ui().Drawing()->clear();
  }
}
BENCHMARK(BM_DragTangentStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_TravelKey(benchmark::State& state) {
  OnBackend backend(state.range(0) == 1);
  bench::TravelDemo demo;
  if (!demo.flap) {
    state.SkipWithError("travel not built");
    return;
  }
  backend.Opened();
  int keys = 0;
  for (auto _ : state) {
    demo.Step();
    PumpMessages();
    if (++keys % 64 == 0) demo.flap->Ui().Drawing()->clear();
  }
}
BENCHMARK(BM_TravelKey)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_QtIdlePass(benchmark::State& state) {
  OnBackend backend(true);
  bench::TravelDemo demo;
  if (!demo.flap) {
    state.SkipWithError("travel not built");
    return;
  }
  backend.Opened();
  PumpMessages();
  for (auto _ : state) PumpMessages();
}
BENCHMARK(BM_QtIdlePass)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QtApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
