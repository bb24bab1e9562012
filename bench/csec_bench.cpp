// Cross-sections of a 12-strip A-type body and of a 7-line B-type body at
// every station of their length, with and without panel nodes.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

#include "geometry/csec.h"
#include "model/dataset.h"

using namespace vx;

namespace {

// A line that grows linearly from half its value at FS 0 to its value at FS 100.
Moldline Growing(double value, bool keep = false) {
  Segment s;
  // With keep set the fore value equals the aft one, which suits ratios: they must not shrink with
  // the section.
  s.foreEnd = {0, keep ? value : value / 2};
  s.aftEnd = {100, value};
  s.corner = {NoVal, NoVal};
  s.straight = s.linear = true;
  Moldline m;
  m.segments.push_back(s);
  return m;
}

// Goes up the half-section from bottom to top with five lines a strip: the edge point's two
// coordinates, the corner point's two, then k. The last pass adds only the closing edge, so n
// strips give 5n + 2 lines, 62 for n = 12.
Body StripsBody(int n, double r) {
  const double pi = std::acos(-1.0), phi = pi / n, c = std::cos(phi / 2);
  // The crown of a circular arc of angle phi stands c / (1 + c) of the way from chord to corner; k
  // is the mean of that and 1, about 0.749 for n = 12. Stretching one axis by 1.2 leaves it
  // unchanged.
  const double k = (1 + 2 * c) / (2 * (1 + c));
  Body b;
  b.kind = BodyKind::Strips;
  b.symmetric = true;
  for (int s = 0; s <= n; ++s) {
    const double a = -pi / 2 + s * phi;
    // A slightly flattened circle, so that the strips differ.
    b.lines.push_back(Growing(s == 0 || s == n ? 0 : 1.2 * r * std::cos(a)));
    b.lines.push_back(Growing(r * std::sin(a)));
    if (s == n) break;
    // Dividing by c puts the corner where the tangents at the strip's two edges meet.
    b.lines.push_back(Growing(1.2 * r / c * std::cos(a + phi / 2)));
    b.lines.push_back(Growing(r / c * std::sin(a + phi / 2)));
    b.lines.push_back(Growing(k, true));
  }
  return b;
}

Body BottomBody() {
  Body b;
  b.kind = BodyKind::Bottom;
  b.symmetric = true;
  // These four halve towards FS 0; the three after them stay constant.
  for (double v : {-40.0, 5.0, 45.0, 30.0}) b.lines.push_back(Growing(v));
  b.lines.push_back(Growing(0.72, true));
  b.lines.push_back(Growing(0.66, true));
  b.lines.push_back(Growing(0.0, true));
  return b;
}

void RunSections(benchmark::State& state, Body body, bool panels) {
  DataSet set;
  set.BodyCount = 1;
  set.parts[0] = std::move(body);
  set.SymmetricSet = 1;
  PrepareWorkArrays(set, 0);
  std::array<double, 70> constants{};
  std::array<int, 40> ints{};
  std::array<int, 200> options{};
  constants[ConstSlot::Increment] = 0.1;
  constants[ConstSlot::Bunch] = 0.3;
  ints[IntSlot::Panels] = 20;
  // Panels and Bunch are set either way, so paired runs differ in this option alone.
  options[OptionSlot::PanelNodes] = panels ? 1 : 0;
  CSecRequest rq;
  rq.constants = constants;
  rq.intConstants = ints;
  rq.options = options;
  const SectionParts parts = PartsOf(set);
  CSec sec;
  int64_t sections = 0, points = 0;
  for (auto _ : state) {
    // Leaves out FS 0 but takes in the aft end, FS 100: 100 sections an iteration.
    for (int fs = 1; fs <= 100; ++fs) {
      if (GetCSec(parts, fs, sec, rq, false) != 1) state.SkipWithError("GetCSec failed");
      points += static_cast<int64_t>(sec.starboard.size() + sec.port.size());
      ++sections;
      benchmark::DoNotOptimize(sec.starboard.data());
    }
  }
  // The totals run over all iterations; kIsRate divides them by the measured time.
  state.counters["sections/s"] = benchmark::Counter(static_cast<double>(sections), benchmark::Counter::kIsRate);
  state.counters["points/s"] = benchmark::Counter(static_cast<double>(points), benchmark::Counter::kIsRate);
}

void BM_GetCSec_Strips12(benchmark::State& state) { RunSections(state, StripsBody(12, 40), false); }
void BM_GetCSec_Strips12_Panels(benchmark::State& state) { RunSections(state, StripsBody(12, 40), true); }
void BM_GetCSec_Bottom(benchmark::State& state) { RunSections(state, BottomBody(), false); }
void BM_GetCSec_Bottom_Panels(benchmark::State& state) { RunSections(state, BottomBody(), true); }

BENCHMARK(BM_GetCSec_Strips12)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetCSec_Strips12_Panels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetCSec_Bottom)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetCSec_Bottom_Panels)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
