// Sections of the two-part pod set (fuselage and nacelle traced as one
// outline) at 1000 stations along the nacelle, beside the floor: the same
// stations cut through each part on its own. Each at the demo's Increment
// (0.1) and at a finer one (0.0125); the argument is the Increment in
// ten-thousandths.
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

#include "formats/dirs.h"
#include "formats/lft_file.h"
#include "geometry/csec.h"
#include "model/dataset.h"

using namespace vx;

namespace {

constexpr int kStations = 1000;

struct DemoParts {
  DataSet both, fuselage, nacelle;
  std::vector<double> stations;
  bool ok = false;
  DemoParts() {
    const std::string dir = std::string(VX_SOURCE_DIR) + "/fixtures/pod_demo/";
    Body f, n;
    if (!ReadLft(dir + "FUSELAGE.LFT", f, DirSettings{}) || !ReadLft(dir + "NACELLE.LFT", n, DirSettings{})) return;
    Load(both, {f, n}, 0);
    Load(fuselage, {f}, f.symmetric ? 1 : 0);
    Load(nacelle, {n}, n.symmetric ? 1 : 0);
    // Inside the nacelle's ends, where both parts have a section.
    const double fore = 60, aft = 180;
    for (int i = 0; i < kStations; ++i) stations.push_back(fore + (aft - fore) * (i + 0.5) / kStations);
    ok = true;
  }
  static void Load(DataSet& set, const std::vector<Body>& parts, int symmetric) {
    set.BodyCount = static_cast<int>(parts.size());
    for (size_t i = 0; i < parts.size(); ++i) {
      set.parts[i] = parts[i];
      SetSinglePart(set, static_cast<int>(i));
      PrepareWorkArrays(set, static_cast<int>(i));
    }
    set.SymmetricSet = symmetric;
  }
};

DemoParts& Demo() {
  static DemoParts d;
  return d;
}

struct Request {
  std::array<double, 70> constants{};
  std::array<int, 40> ints{};
  std::array<int, 200> options{};
  CSecRequest rq;
  explicit Request(double increment) {
    constants[ConstSlot::Increment] = increment;
    rq.constants = constants;
    rq.intConstants = ints;
    rq.options = options;
  }
};

void Run(benchmark::State& state, std::vector<DataSet*> sets) {
  DemoParts& d = Demo();
  if (!d.ok) {
    state.SkipWithError("demo parts not read");
    return;
  }
  Request r(static_cast<double>(state.range(0)) / 10000);
  CSec sec;
  int64_t sections = 0, points = 0;
  std::vector<SectionParts> parts;
  for (DataSet* s : sets) parts.push_back(PartsOf(*s));
  for (auto _ : state) {
    for (double fs : d.stations)
      for (const SectionParts& p : parts) {
        if (GetCSec(p, fs, sec, r.rq, false) != 1) state.SkipWithError("GetCSec failed");
        points += static_cast<int64_t>(sec.starboard.size() + sec.port.size());
        ++sections;
        benchmark::DoNotOptimize(sec.starboard.data());
      }
  }
  state.counters["points"] = benchmark::Counter(static_cast<double>(points), benchmark::Counter::kAvgIterations);
}

// The two parts as one outline.
void BM_DemoTwoParts(benchmark::State& state) { Run(state, {&Demo().both}); }
// The floor: each part's own single-part section at the same stations.
void BM_Floor_EachPartAlone(benchmark::State& state) { Run(state, {&Demo().fuselage, &Demo().nacelle}); }

BENCHMARK(BM_DemoTwoParts)->Arg(1000)->Arg(125)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor_EachPartAlone)->Arg(1000)->Arg(125)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
