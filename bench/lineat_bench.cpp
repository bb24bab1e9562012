// Evaluations per second of LineAt over a multi-segment conic moldline.
#include <benchmark/benchmark.h>

#include "geometry/moldline.h"

namespace {

vx::Moldline FuselageLine() {
  // Nose cone, a long parallel mid-body (parabola, ellipse, hyperbola) and a
  // tail cone: 8 conic segments over 400 stations.
  vx::Moldline m;
  const double ks[] = {0.70710678118654757, 0.6, 0.75, 0.55, 0.8, 0.65, 0.9, 0.7};
  double x = 0, y = 0;
  for (int i = 0; i < 8; ++i) {
    vx::Segment s;
    s.foreEnd = {x, y};
    const double nx = x + 50, ny = (i < 4 ? y + 10 - 2 * i : y - 6 + i * 0.5);
    s.corner = {x + 20 + i, i < 4 ? ny : y};
    s.aftEnd = {nx, ny};
    s.k = ks[i];
    m.segments.push_back(s);
    x = nx;
    y = ny;
  }
  return m;
}

void BM_LineAt(benchmark::State& state) {
  const vx::Moldline line = FuselageLine();
  double x = 0;
  double v = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(vx::LineAt(line, x, v));
    benchmark::DoNotOptimize(v);
    x += 0.37;
    if (x > 400) x = 0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LineAt);

}  // namespace

BENCHMARK_MAIN();
