// Edit > Patch > Assemble, "Auto assemble from current data files", on the
// demo fuselage (argument 0) or fuselage and nacelle (1) with the wing at the start-up settings: the wing region mesh, the
// wing-root mesh and the input file. Beside it the floor: the sections the
// assembly is made of, computed alone: the fuselage's panelled (mesh mode)
// sections at the FS of every body section written, and the wing's sections
// (RibSecAt) at the span station of every wing section written.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/demo_fuselage.h"
#include "display/display_list.h"
#include "formats/break_sections.h"
#include "formats/patch_file.h"
#include "formats/wi_file.h"
#include "geometry/csec.h"
#include "mesh/auto_assemble.h"
#include "model/request_slots.h"
#include "platform/script.h"
#include "wingshape/wing_extents.h"
#include "wingshape/wingcut.h"

using namespace vx;

namespace {

struct DemoAssembly {
  DataSet set;
  Records records;
  DirSettings dirs;
  std::string out;
  std::vector<double> bodyStations, wingStations;
  bool ok = false;

  // The fuselage alone (0) or the whole pod demo (1: the fuselage and
  // nacelle, whose outline puts the root in the wing's curved panel).
  explicit DemoAssembly(int which) {
    const std::string demo = std::string(VX_SOURCE_DIR) + "/fixtures/pod_demo/";
    out = (std::filesystem::temp_directory_path() / "vx_bench_auto_assemble").string() + "/";
    std::filesystem::create_directories(out);
    dirs.current = {demo, demo, demo, out};
    dirs.current.output = out;
    dirs.permanent = dirs.current;
    bench::DemoFuselage& f = bench::Demo();
    if (f.stations.empty() || (which == 1 && !bench::Bodies().ok)) return;
    set = which == 0 ? f.set : bench::Bodies().set;
    set.BodyPresent = 1;
    MissingSections missing;
    if (ReadWi(demo + "DEMO.WI", set.wing, dirs, SectionStations(), missing) < 2) return;
    set.WingFileName = demo + "DEMO.WI";
    Reset();
    ok = true;
  }
  // The records as the start-up loader leaves them.
  void Reset() {
    SetStartDefaults(records, UnitSystem::English);
    bench::DemoFuselage& f = bench::Demo();
    records.c(ConstSlot::RangeFore) = records.c(ConstSlot::ModelFsMin) = records.c(ConstSlot::RangeResetStart) = f.fore;
    records.c(ConstSlot::RangeAft) = records.c(ConstSlot::ModelFsMax) = records.c(ConstSlot::RangeResetStop) = f.aft;
    WingExtents(set.wing, records, true, nullptr);
  }
  // The patch count; -1 (with the reason in `error`) when the run does
  // not end with its closing message. The messages before it (a transition
  // that folds over, on the pod) are answered as a person would.
  int Run() {
    Reset();
    DisplayList list;
    RequestStations stations;
    CommandContext context{records, set, list, stations, dirs};
    Script& script = Script::Get();
    script.Clear();
    for (int i = 0; i < kMessages; ++i) script.Message(MsgResult::Ok);
    int patches = -1;
    try {
      patches = AutoAssemble(context, PlatformWingPrompts(), out + "BENCH.IN", InputFileRun{});
    } catch (const ScriptError& e) {
      error = e.what();
      patches = -1;
    }
    if (patches >= 0 && script.LastMessage().rfind("Created ", 0) != 0) {
      error = "no closing message: " + script.LastMessage();
      patches = -1;
    }
    script.Clear();
    script.ClearFailure();
    return patches;
  }
  static constexpr int kMessages = 8;  // more than a run shows
  std::string error;
  // The stations of the sections written: FS of the body's, mean BL of the
  // wing's (the first patch).
  bool Stations() {
    std::ifstream in(out + "BENCH.IN");
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    const std::size_t from = s.find(" &PATCH1"), to = s.find(" &WAKE1");
    if (from == std::string::npos || to == std::string::npos) return false;
    std::ofstream(out + "PART.PCH") << s.substr(from, to - from);
    std::vector<Patch> patches;
    if (ReadPatchFile(out + "PART.PCH", patches) < 2) return false;
    for (std::size_t i = 0; i < patches.size(); ++i)
      for (const PatchSection& sec : patches[i].sections) {
        if (sec.points.empty()) continue;
        if (i > 0) {
          bodyStations.push_back(sec.points.front().x);
          continue;
        }
        double bl = 0;
        for (const Point3& p : sec.points) bl += p.y;
        wingStations.push_back(bl / static_cast<double>(sec.points.size()));
      }
    return true;
  }
  ~DemoAssembly() { std::filesystem::remove_all(out); }
};

void BM_AutoAssembleDemo(benchmark::State& state) {
  DemoAssembly d(static_cast<int>(state.range(0)));
  if (!d.ok) {
    state.SkipWithError("demo data not read");
    return;
  }
  // The patch count of the demo depends on how the root is meshed: every
  // run must give the count of the first, a wing patch and body patches.
  const int patches = d.Run();
  if (patches < 2) {
    state.SkipWithError(("AutoAssemble failed " + d.error).c_str());
    return;
  }
  for (auto _ : state)
    if (d.Run() != patches) {
      state.SkipWithError(("AutoAssemble failed " + d.error).c_str());
      break;
    }
  state.counters["patches"] = patches;
}
BENCHMARK(BM_AutoAssembleDemo)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The floor: the same body and wing sections, nothing else.
void BM_AutoAssembleSectionsOnly(benchmark::State& state) {
  DemoAssembly d(static_cast<int>(state.range(0)));
  if (!d.ok || d.Run() < 2 || !d.Stations()) {
    state.SkipWithError(("demo data not read " + d.error).c_str());
    return;
  }
  Records& r = d.records;
  d.Reset();
  r.ic(IntSlot::Panels) = r.ic(IntSlot::StationCount);
  r.option(OptionSlot::PanelNodes) = 1;
  r.option(OptionSlot::StarboardOnly) = 1;
  r.option(OptionSlot::DefaultRib) = 1;
  const SectionParts parts = PartsOf(d.set);
  CSecRequest request = RequestOf(r, {}, true);
  const RibCut rib = RibCutOf(r);
  int64_t points = 0;
  for (auto _ : state) {
    for (double fs : d.bodyStations) {
      CSec sec;
      if (GetCSec(parts, fs, sec, request, false) < 1) state.SkipWithError("GetCSec failed");
      points += static_cast<int64_t>(sec.starboard.size());
    }
    for (double bl : d.wingStations) {
      PlaneSpec cut;
      RibPlaneList planes;
      std::vector<Point3> section;
      points +=
          RibSecAt(d.set.wing, rib, bl, cut, planes, section, BreakPointCount, false, d.dirs, PlatformWingPrompts());
    }
  }
  benchmark::DoNotOptimize(points);
  state.counters["sections"] = static_cast<double>(d.bodyStations.size() + d.wingStations.size());
}
BENCHMARK(BM_AutoAssembleSectionsOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
