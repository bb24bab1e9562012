// Object > Waterplane, the command: the dialog WATRPLAN, the values kept
// between runs, and the run on the object-command frame. "Both" traces a
// curve on each side, starboard first. The run's values go into the
// records (Constants [18], [21], [35] and the side options), so a recorded
// waterplane replays as it was made.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "body/commands.h"
#include "body/waterplane.h"
#include "display/body_display.h"
#include "display/export/dxf.h"
#include "display/export/intersections.h"
#include "geometry/count_limit.h"
#include "display/export/save_output.h"
#include "display/object_command.h"
#include "geometry/frames.h"
#include "platform/backend.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/module_state.h"
#include "platform/prompts.h"
#include "platform/strformat.h"

namespace vx {
namespace {

inline constexpr int WaterplaneId = 10060;

namespace Ctl {
enum : int { Wl = 101, Pitch = 103, Heel = 105, Starboard = 107, Port = 108, Both = 109 };
}

// The side codes: the OutputOptions slot each sets.
inline constexpr int SideStarboard = OptionSlot::StarboardOnly;  // 20
inline constexpr int SidePort = OptionSlot::PortOnly;            // 21
inline constexpr int SideBoth = 26;

struct WaterplaneSettings {
  double wl = 0, pitch = 0, heel = 0;
  int side = SideStarboard;
};
ModuleState<WaterplaneSettings> g_settings;
WaterplaneSettings& Settings() {
  return *g_settings;
}

class CWaterplaneDlg : public Dialog {
 public:
  CWaterplaneDlg(Window* owner, WaterplaneSettings* s, int precision, bool* cancelled)
      : Dialog("WATRPLAN", owner), s_(s), precision_(precision), cancelled_(cancelled) {}

  bool OnInitDialog() override {
    SetItemText(Ctl::Wl, StrFormat("%.*f", precision_, s_->wl));
    SetItemText(Ctl::Pitch, StrFormat("%.*f", precision_, s_->pitch));
    SetItemText(Ctl::Heel, StrFormat("%.*f", precision_, s_->heel));
    CheckRadioButton(Ctl::Starboard, Ctl::Both,
                     s_->side == SidePort ? Ctl::Port : s_->side == SideBoth ? Ctl::Both : Ctl::Starboard);
    return true;
  }

  // A box that holds no number is refused by its name, and the dialog
  // stays open with what was typed.
  void OnOK() override {
    WaterplaneSettings s = *s_;
    if (!ReadNumberBox(*this, Ctl::Wl, "WL at bow, BL0", s.wl) ||
        !ReadNumberBox(*this, Ctl::Pitch, "Pitch angle", s.pitch) ||
        !ReadNumberBox(*this, Ctl::Heel, "Heel angle", s.heel))
      return;
    *s_ = s;
    s_->side = GetCheck(Ctl::Port) ? SidePort : GetCheck(Ctl::Both) ? SideBoth : SideStarboard;
    *cancelled_ = false;
    EndDialog(IDOK);
  }

  void OnCancel() override {
    *cancelled_ = true;
    EndDialog(IDCANCEL);
  }

 private:
  WaterplaneSettings* s_;
  int precision_;
  bool* cancelled_;
};

// The run's values into the records.
void Apply(Records& r, const WaterplaneSettings& s) {
  r.c(ConstSlot::Waterline) = s.wl;
  r.c(ConstSlot::Pitch) = s.pitch;
  r.c(ConstSlot::Heel) = s.heel;
  r.option(s.side) = 1;
  if (s.side == SideStarboard) r.option(SidePort) = 0;
  if (s.side == SidePort) r.option(SideStarboard) = 0;
  if (s.side == SideBoth) r.option(SideStarboard) = r.option(SidePort) = 1;
}

// The curves of the run, starboard then port for "Both"; false (with the
// message shown) for an excessive angle, and false when Esc stopped it.
bool Curves(CommandContext& c, std::vector<std::vector<Point3>>& curves) {
  const Records& r = c.records;
  const bool both = r.option(SideBoth) != 0;
  const SectionParts parts = PartsOf(c.data);
  curves.clear();
  // The stations a Step makes over the range (within Start and Stop) are
  // counted before the first is cut: the curve holds a point at each.
  const double lo = std::max(r.c(ConstSlot::RangeFore), r.c(ConstSlot::Start));
  const double hi = std::min(r.c(ConstSlot::RangeAft), r.c(ConstSlot::Stop));
  if (const double count = StepsOver(hi - lo, r.c(ConstSlot::Step)) + 1;
      r.c(ConstSlot::Step) > 0 && hi > lo && TooMany(count)) {
    ShowMessage(TooManyMessage("stations", count));
    return false;
  }
  for (int side = 0; side < 2; ++side) {
    const bool port = both ? side == 1 : r.option(SidePort) != 0;
    std::vector<Point3> curve;
    const WaterplaneStatus status = WaterplaneAt(parts, r, port, curve);
    // A stopped run has nothing to output or record, and says nothing.
    if (status == WaterplaneStatus::Stopped) return false;
    if (status == WaterplaneStatus::ExcessiveHeel || status == WaterplaneStatus::ExcessivePitch) {
      ShowMessage(status == WaterplaneStatus::ExcessiveHeel ? "Excessive heel angle" : "Excessive pitch angle");
      return false;
    }
    curves.push_back(std::move(curve));
    if (!both) break;
  }
  // A plane above or below the body cuts nothing: said, and refused like
  // an excessive angle, so that no empty object is recorded or written.
  if (NoPlacedPoint(curves)) {
    SayEmpty(r, StrFormat("The waterplane at WL %.*f does not cut the body", r.precision, r.c(ConstSlot::Waterline)));
    return false;
  }
  return true;
}

// Draws, lists or writes the curves; a written curve file (not DXF) is
// closed by one more empty line.
void Output(CommandContext& c, const std::vector<std::vector<Point3>>& curves,
            const IntersectionTarget& target) {
  std::vector<std::vector<Point3>> cut;
  for (const auto& curve : curves)
    if (!curve.empty()) cut.push_back(curve);
  if (!cut.empty()) WriteIntersections(cut, target, c.records);
  if (target.file && !target.dxf) std::fputs("\n", target.file);
}

void Save(CommandContext& c, const std::vector<std::vector<Point3>>& curves) {
  Records& r = c.records;
  SaveFileRequest request;
  request.form = PointLineForm(SaveFormOf(r));
  request.extension = "WPL";
  request.keptExtension = "wpl";
  SaveIntersections(c, request, [&](const IntersectionTarget& target) { Output(c, curves, target); });
}

}  // namespace

void WaterplaneCommand(CommandContext& c) {
  Records& r = c.records;
  WaterplaneSettings& s = Settings();
  if (s.side != SideStarboard && s.side != SidePort && s.side != SideBoth) s.side = SideStarboard;
  ObjectCommand cmd;
  cmd.commandId = WaterplaneId;
  cmd.family = FamilyBody;
  cmd.refusal = "No body data in use";
  cmd.dialog = [&] {
    bool cancelled = true;
    CWaterplaneDlg dlg(c.owner, &s, r.precision, &cancelled);
    dlg.DoModal();
    if (!cancelled) Apply(r, s);
    return !cancelled;
  };
  // An excessive angle is refused before anything is output or recorded.
  std::vector<std::vector<Point3>> curves;
  cmd.compute = [&] {
    WaitCursor wait;
    return Curves(c, curves);
  };
  IntersectionTarget screen;
  screen.toScreen = true;
  // In the view fitted to the body, not to the cut alone.
  cmd.draw = [&] {
    FitViewToBodyWhenDue(c.data, r);
    Output(c, curves, screen);
  };
  cmd.save = [&] { Save(c, curves); };
  cmd.list = [&] {
    IntersectionTarget target;
    target.listWindow = &c.listWindow;
    Output(c, curves, target);
  };
  RunObjectCommand(c, cmd);
}

}  // namespace vx
