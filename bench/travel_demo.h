#pragma once
// The flap designer showing the default travel of a chord-100 NACA 0012
// wing with a chord-30 flap from FS 70, written to a scratch directory, as
// Edit inboard shows it, its travel animation started. Step() is one key
// of the animation: + until the last setting, then - back to the nested
// one. The designer opens on whatever backend is current.
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "display/view.h"
#include "flap/commands.h"
#include "flap/flap_window.h"
#include "flap/sections_at.h"
#include "flap/tests/flap_wings.h"
#include "flap/travel_kinematics.h"
#include "flap/travel_rollers.h"
#include "platform/script.h"
#include "platform/strformat.h"

namespace vx::bench {

// NACA 0012 at unit chord, 30 cosine stations a surface, from the upper
// trailing edge round the nose.
inline std::string Naca0012Coords() {
  std::vector<double> x;
  for (int i = 0; i < 30; ++i) x.push_back(0.5 * (1 - std::cos(3.14159265358979323846 * i / 29)));
  auto yt = [](double t) {
    return 0.6 * (0.2969 * std::sqrt(t) - 0.1260 * t - 0.3516 * t * t + 0.2843 * t * t * t - 0.1015 * t * t * t * t);
  };
  std::string out;
  for (int i = 29; i >= 0; --i) out += StrFormat("%.6f %.6f\n", x[static_cast<size_t>(i)], yt(x[static_cast<size_t>(i)]));
  for (int i = 1; i < 30; ++i) out += StrFormat("%.6f %.6f\n", x[static_cast<size_t>(i)], -yt(x[static_cast<size_t>(i)]));
  return out;
}

struct TravelDemo {
  std::filesystem::path dir;
  Records records;
  DataSet data;
  DisplayList list;
  RequestStations stations;
  DirSettings dirs;
  FrameWindow owner;
  CFlapWnd* flap = nullptr;
  TravelSetup setup;
  int direction = 1;

  TravelDemo() {
    dir = std::filesystem::temp_directory_path() / ("vx_travel_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string d = dir.string() + "/";
    for (const char* name : {"N0012", "FLAPA__1", "FLAPA__2"})
      std::ofstream(d + name + ".SD") << "@crd\n1.0\n@tcrat\n0.12\n@coords\n" << Naca0012Coords()
                                      << "@ulx\n0.3333333333333333\n@llx\n0.5\n@end\n";
    dirs.current = {d, d, d, d};
    dirs.permanent = dirs.current;
    if (test::WriteAndRead({{25, 10, 0, 100, 0, 0, "N0012"}, {25, 50, 0, 100, 0, 0, "N0012"}}, d + "TW.WI", dirs,
                           data.wing) != 2)
      return;
    data.WingFileName = d + "TW.WI";
    ResetViewState();
    owner.Create("VANTROSE", "IDR_LOFT");
    SetViewWindow(&owner);
    ReadClientRect();
    CommandContext context{records, data, list, stations, dirs};
    context.owner = &owner;
    FlapCommand(context);
    CFlapWnd* f = OpenFlapDesigner();
    Script::Get().Message(MsgResult::Ok);
    Script::Get().Dialog("MAKEFLAP").Radio(110).Ok();
    f->UserCommand(FlapCmd::NewFlap);
    FlapState& s = f->state();
    if (test::WriteAndRead({{77.5, 10, 0, 30, 0, 0, "FLAPA__1"}, {77.5, 50, 0, 30, 0, 0, "FLAPA__2"}},
                           d + "FLAPA.WI", dirs, s.FlapWing) != 2)
      return;
    setup = TravelSetup{&data.wing, &s.FlapWing, dirs, d + "tw.wi", "flapa.fg", {20, 40}, {1, 1}};
    if (InitTravel(setup, s.Travel, PlatformFlapPrompts()) != 1) return;
    // Shown as Edit inboard shows it.
    f->modes().EditingMaster = 1;
    s.UseMorph = s.UseGhost = 0;
    s.ShowSetting = s.TravelShown = s.ShowActuator = 1;
    FlapSectionAtResult r;
    if (FlapSectionAt(s.FlapWing, 20, dirs, PlatformFlapPrompts(), Point2{}, r) == 0) return;
    s.MorphSection = r.points;
    s.ViewTrack = s.Travel[0];
    SetViewArea(ViewBox{20, -40, -5, 110}, 1.0, 0);
    f->StartTravelAnimation();
    f->RedrawFlap();
    flap = f;
  }
  ~TravelDemo() {
    if (CFlapWnd* f = OpenFlapDesigner()) f->FlapDone();
    SetViewWindow(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  // + until the last setting, then - back to the nested one, and so on.
  void Step() {
    const FlapState& s = flap->state();
    const TravelSegment& last = s.ViewTrack.Segments.back();
    if (direction > 0 && s.FlapIncidence == last.EndIncidence) direction = -1;
    if (direction < 0 && s.FlapIncidence == s.ViewTrack.Segments.front().StartIncidence) direction = 1;
    flap->OnChar(direction > 0 ? '+' : '-');
  }
};

}  // namespace vx::bench
