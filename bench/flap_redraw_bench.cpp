// The flap designer's BuildFlap plus RedrawFlap of the inboard break of a
// flap on the demo wing, on the recording context: what each mouse move of
// a design drag does. The floor is the same redraw's wing section alone
// (ClearView and DrawWing), which every picture of the designer draws.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "display/draw.h"
#include "display/view.h"
#include "flap/commands.h"
#include "flap/flap_picture.h"
#include "flap/flap_window.h"
#include "formats/break_sections.h"
#include "formats/wi_file.h"
#include "platform/script.h"

using namespace vx;

namespace {

struct DemoFlap {
  Records records;
  DataSet data;
  DisplayList list;
  RequestStations stations;
  DirSettings dirs;
  FrameWindow owner;
  CFlapWnd* flap = nullptr;

  explicit DemoFlap(int radio) {
    const std::string demo = std::string(VX_SOURCE_DIR) + "/fixtures/pod_demo/";
    dirs.current = {demo, demo, demo, demo};
    dirs.permanent = dirs.current;
    MissingSections missing;
    data.WingFileName = demo + "DEMO.WI";
    if (ReadWi(data.WingFileName, data.wing, dirs, SectionStations(), missing) < 2) return;
    ResetViewState();
    owner.Create("VANTROSE", "IDR_LOFT");
    SetViewWindow(&owner);
    ReadClientRect();
    CommandContext context{records, data, list, stations, dirs};
    context.owner = &owner;
    FlapCommand(context);
    flap = OpenFlapDesigner();
    Script::Get().Message(MsgResult::Ok);
    Script::Get().Dialog("MAKEFLAP").Radio(radio).Ok();
    flap->UserCommand(FlapCmd::NewFlap);
  }
  ~DemoFlap() {
    if (flap) flap->FlapDone();
    SetViewWindow(nullptr);
  }
};

// A track flap (its morph section built and drawn with its handles) and an
// upper-surface hinge (hinge, lips and flap section built, flap and hinge
// cross drawn).
void BM_BuildAndRedraw(benchmark::State& state) {
  DemoFlap demo(static_cast<int>(state.range(0)));
  if (!demo.flap) {
    state.SkipWithError("demo wing not readable");
    return;
  }
  for (auto _ : state) {
    demo.flap->BuildFlap(false);
    demo.flap->RedrawFlap();
  }
}
BENCHMARK(BM_BuildAndRedraw)->Arg(110)->Arg(112)->Unit(benchmark::kMicrosecond);

void BM_FloorWingSection(benchmark::State& state) {
  DemoFlap demo(110);
  if (!demo.flap) {
    state.SkipWithError("demo wing not readable");
    return;
  }
  for (auto _ : state) {
    ClearView(0);
    auto dc = demo.flap->Ui().GetDC();
    SetupDC(*dc, 1, 0);
    DrawWing(demo.flap->state(), *dc, 1);
  }
}
BENCHMARK(BM_FloorWingSection)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
