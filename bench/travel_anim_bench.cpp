// One step of the flap designer's travel animation on the recording
// context: the view track built at the master's buttline (ViewTrackAt, its
// sections read), the flap moved one key along it (+ or -, placed and drawn
// in XOR) and the whole picture redrawn with the travel. The floor is the
// same picture redrawn alone. The travel is the default one of a chord-100
// NACA 0012 wing with a chord-30 flap from FS 70, written to a scratch
// directory.
#include <benchmark/benchmark.h>

#include "bench/travel_demo.h"

using namespace vx;

namespace {

void BM_AnimationStep(benchmark::State& state) {
  bench::TravelDemo demo;
  if (!demo.flap) {
    state.SkipWithError("travel not built");
    return;
  }
  FlapState& s = demo.flap->state();
  for (auto _ : state) {
    ViewTrackAt(demo.setup, PlatformFlapPrompts(), s.Travel, s.Travel[0].TrackBL, s.ViewTrack);
    demo.Step();
    demo.flap->RedrawFlap();
  }
}
BENCHMARK(BM_AnimationStep)->Unit(benchmark::kMicrosecond);

void BM_FloorTravelPicture(benchmark::State& state) {
  bench::TravelDemo demo;
  if (!demo.flap) {
    state.SkipWithError("travel not built");
    return;
  }
  for (auto _ : state) demo.flap->RedrawFlap();
}
BENCHMARK(BM_FloorTravelPicture)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
