// The wing/body junction of the demo set: With wing at the dialog's
// defaults (the whole curve into an .INT file) and the fillet construction
// with the default control lines, on the fuselage alone (argument 0) and on
// the whole demo (1: the fuselage and its nacelle, whose outline puts the
// root in the wing's curved panel). Beside them the floor: the ribs the
// junction stands on (one each Increment across the root panel, as the
// constant-fraction lines sample it) and the body's sections at the FS of
// every curve point, each computed once.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/demo_fuselage.h"
#include "formats/break_sections.h"
#include "formats/lft_file.h"
#include "formats/wi_file.h"
#include "geometry/csec.h"
#include "platform/script.h"
#include "wing/const_fraction.h"
#include "wingshape/wingsec.h"
#include "wing/fillet.h"
#include "wing/wing_body_int.h"

namespace {

// The demo's body parts: the fuselage alone (0) or with the nacelle (1).
vx::DataSet* BodiesOf(int which) {
  if (which == 0) return vx::bench::Demo().stations.empty() ? nullptr : &vx::bench::Demo().set;
  return vx::bench::Bodies().ok ? &vx::bench::Bodies().set : nullptr;
}

struct DemoWing {
  vx::DirSettings dirs;
  vx::Wing wing;
  vx::Records records;
  std::string tmp;
  DemoWing() {
    const std::string demo = std::string(VX_SOURCE_DIR) + "/fixtures/pod_demo/";
    tmp = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/";
    dirs.current = {demo, demo, demo, tmp};
    dirs.permanent = dirs.current;
    vx::MissingSections missing;
    vx::ReadWi(demo + "DEMO.WI", wing, dirs, vx::SectionStations(), missing);
    auto& f = vx::bench::Demo();
    records.c(vx::ConstSlot::RangeFore) = f.fore;
    records.c(vx::ConstSlot::RangeAft) = f.aft;
    records.c(vx::ConstSlot::Increment) = 0.1;
    records.ic(vx::IntSlot::FilletPoints) = 5;
    vx::Body lines;
    vx::DefaultFilletLines(lines);
    vx::WriteLft(lines, tmp + "BENCH.WRF");
  }
};

void BM_WithWingToInt(benchmark::State& state) {
  DemoWing d;
  vx::DataSet* set = BodiesOf(static_cast<int>(state.range(0)));
  if (d.wing.breakCount() == 0 || !set) {
    state.SkipWithError("demo data not read");
    return;
  }
  const std::string path = d.tmp + "BENCH.INT";
  for (auto _ : state) {
    std::FILE* out = std::fopen(path.c_str(), "w");
    vx::IntersectionTarget target;
    target.file = out;
    const int n =
        vx::WingBodyInt(vx::PartsOf(*set), d.wing, d.records, d.dirs, vx::PlatformWingPrompts(), {}, nullptr, target);
    std::fclose(out);
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_WithWingToInt)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The root panel's span range, as the intersection finds it, and the ribs
// With wing cuts across it at the Increment.
struct RootPanel {
  double s0 = 0, s1 = 0, inc = 1;
  int Ribs(const DemoWing& d) const {
    int made = 0;
    for (double s = s0; s <= s1; s += inc) {
      vx::WingBreak rib;
      made += vx::RibWithSection(d.wing, s, rib, d.dirs, vx::PlatformWingPrompts());
    }
    return made;
  }
  double RibCount() const { return std::floor((s1 - s0) / inc) + 1; }
};

RootPanel RootPanelOf(const DemoWing& d, const vx::SectionParts& parts) {
  vx::SectionBox box{};
  vx::SectionExtents(parts, d.records.c(vx::ConstSlot::RangeFore), d.records.c(vx::ConstSlot::RangeAft), box, 1.0);
  const vx::WingBreak& inner = d.wing.breaks[static_cast<size_t>(vx::FindPanel(d.wing, box[vx::BoxMaxBL]))];
  return {vx::SpanCoordinate(inner.axis, d.wing.spanAxis), box[vx::BoxMaxBL], d.records.c(vx::ConstSlot::Increment)};
}

void BM_WithWingFloor(benchmark::State& state) {
  DemoWing d;
  vx::DataSet* set = BodiesOf(static_cast<int>(state.range(0)));
  if (d.wing.breakCount() < 2 || !set) {
    state.SkipWithError("demo data not read");
    return;
  }
  const vx::SectionParts parts = vx::PartsOf(*set);
  std::vector<vx::Point3> curve;
  if (vx::WingBodyInt(parts, d.wing, d.records, d.dirs, vx::PlatformWingPrompts(), {}, &curve, {}) <= 0) {
    state.SkipWithError("no junction");
    return;
  }
  const RootPanel panel = RootPanelOf(d, parts);
  vx::CSecRequest request = vx::RequestOf(d.records, {}, true);
  for (auto _ : state) {
    int made = 0;
    made += panel.Ribs(d);
    for (const vx::Point3& p : curve) {
      if (vx::IsBreakMarker(p)) continue;
      vx::CSec sec;
      made += vx::GetCSec(parts, p.x, sec, request, false);
    }
    benchmark::DoNotOptimize(made);
  }
  state.counters["ribs"] = panel.RibCount();
  state.counters["sections"] = static_cast<double>(curve.size());
}
BENCHMARK(BM_WithWingFloor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// On the whole demo the upper surface's search meets no body tangency at
// one root point: the run asks once and goes on with OK, as a person does.
void BM_FilletSections(benchmark::State& state) {
  DemoWing d;
  const int which = static_cast<int>(state.range(0));
  vx::DataSet* bodies = BodiesOf(which);
  if (d.wing.breakCount() == 0 || !bodies) {
    state.SkipWithError("demo data not read");
    return;
  }
  vx::DataSet set = *bodies;
  vx::Script& script = vx::Script::Get();
  for (auto _ : state) {
    if (which == 1) script.Message(vx::MsgResult::Ok, "No upper-surface body tangency found at FS102.000");
    std::vector<std::vector<vx::Point3>> sections;
    const int n =
        vx::FilletSections(set, d.wing, d.records, d.dirs, vx::PlatformWingPrompts(), d.tmp + "BENCH.WRF", sections);
    benchmark::DoNotOptimize(n);
    if (!script.Empty()) {
      state.SkipWithError("the tangency question was not asked");
      break;
    }
  }
}
BENCHMARK(BM_FilletSections)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The fillet's floor: With wing's floor for its root curve, and for every
// root point its rib; for every section built the rib through the fillet's
// wing point W (the wing's section there) and the body's section at the FS
// of its body point B, each computed once.
void BM_FilletFloor(benchmark::State& state) {
  DemoWing d;
  const int which = static_cast<int>(state.range(0));
  vx::DataSet* bodies = BodiesOf(which);
  if (d.wing.breakCount() < 2 || !bodies) {
    state.SkipWithError("demo data not read");
    return;
  }
  vx::DataSet set = *bodies;
  const vx::SectionParts parts = vx::PartsOf(set);
  std::vector<vx::Point3> curve;
  std::vector<std::vector<vx::Point3>> sections;
  std::vector<vx::FilletFrame> frames;
  vx::Script& script = vx::Script::Get();
  if (which == 1) script.Message(vx::MsgResult::Ok, "No upper-surface body tangency");
  if (vx::WingBodyInt(parts, d.wing, d.records, d.dirs, vx::PlatformWingPrompts(), {}, &curve, {}) <= 0 ||
      vx::FilletSections(set, d.wing, d.records, d.dirs, vx::PlatformWingPrompts(), d.tmp + "BENCH.WRF", sections,
                         &frames) <= 0 ||
      !script.Empty()) {
    state.SkipWithError("no fillet");
    return;
  }
  const RootPanel panel = RootPanelOf(d, parts);
  vx::CSecRequest request = vx::RequestOf(d.records, {}, true);
  int built = 0;
  for (auto _ : state) {
    int made = 0;
    built = 0;
    made += panel.Ribs(d);
    for (size_t i = 0; i < curve.size(); ++i) {
      const vx::Point3& p = curve[i];
      if (vx::IsBreakMarker(p)) continue;
      vx::CSec sec;
      made += vx::GetCSec(parts, p.x, sec, request, false);
      vx::WingBreak rib;
      made += vx::RibAt(d.wing, vx::SpanCoordinate(p, d.wing.spanAxis), rib, false, true, d.dirs, vx::PlatformWingPrompts());
      if (i >= frames.size() || !frames[i].built) continue;
      ++built;
      made += vx::RibWithSection(d.wing, vx::SpanCoordinate(frames[i].w, d.wing.spanAxis), rib, d.dirs,
                                 vx::PlatformWingPrompts());
      made += vx::GetCSec(parts, frames[i].b.x, sec, request, false);
    }
    benchmark::DoNotOptimize(made);
  }
  state.counters["ribs"] = panel.RibCount();
  state.counters["points"] = static_cast<double>(curve.size());
  state.counters["built"] = built;
}
BENCHMARK(BM_FilletFloor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
