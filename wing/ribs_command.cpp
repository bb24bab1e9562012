// Object > Rib(s), the command: the dialog RIB, the rib settings kept
// between runs, and the run on the object-command frame. The ribs are made
// once per run: for the screen and the list they are gathered and then
// shown; Save output writes them as they are made.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "display/draw.h"
#include "display/line_displays.h"
#include "display/listing.h"
#include "display/object_command.h"
#include "display/print_report.h"
#include "display/view.h"
#include "geometry/count_limit.h"
#include "geometry/curves.h"
#include "geometry/transform.h"
#include "platform/backend.h"
#include "platform/dialog.h"
#include "platform/messages.h"
#include "platform/module_state.h"
#include "platform/prompts.h"
#include "platform/strformat.h"
#include "wing/commands.h"
#include "wing/ribs.h"
#include "wing/wing_lines.h"
#include "wingshape/wing_lines.h"

namespace vx {
namespace {

namespace Ctl {
enum : int {
  Default = 113, Canted = 114, Break = 115, Slices = 124,
  Fs = 109, Bl = 107, Wl = 108, X = 110, Y = 111, Z = 112,
  TrueView = 118, Profile = 119, Reverse = 122,
  Start = 126, Stop = 128, Step = 130, ShowSolid = 131, Filed = 135, Count = 133, CountLabel = 201, Offset = 121,
};
}

struct RibSettings {
  Point3 anchor{0, 0, 0};
  double cants[3] = {0, 0, 0};
  int kind = RibDefault;
  int count = 30;
  bool rangeSet = false;
  double start = 0.0, stop = 0.0;
  bool trueView = false, reverse = false, profile = false, filed = false;
  // The step as typed; it goes into the constants only once the request is
  // accepted.
  double step = 0.0;
  PlaneSpec plane;  // derived from the anchor and cants by Request
};

// What a rib object replays from besides the records: the plane, the filed
// spacing and the cut planes its ribs were made in.
struct RibRun {
  PlaneSpec plane;
  bool filed = false;
  RibPlaneList planes;
};

void Append(std::vector<double>& out, const PlaneSpec& p) {
  for (const double v : {p.origin.x, p.origin.y, p.origin.z, p.aboutX, p.aboutY, p.aboutZ}) out.push_back(v);
}
PlaneSpec PlaneAt(const std::vector<double>& v, size_t at) {
  return {{v[at], v[at + 1], v[at + 2]}, v[at + 3], v[at + 4], v[at + 5]};
}

std::vector<double> Encode(const RibRun& run) {
  std::vector<double> out;
  Append(out, run.plane);
  out.push_back(run.filed ? 1 : 0);
  out.push_back(static_cast<double>(run.planes.planes.size()));
  for (const PlaneSpec& p : run.planes.planes) Append(out, p);
  return out;
}

// The recorded run; a short or damaged record keeps what `run` holds.
void Decode(const std::vector<double>& v, RibRun& run) {
  if (v.size() < 8) return;
  run.plane = PlaneAt(v, 0);
  run.filed = v[6] != 0;
  const double n = v[7];
  run.planes = {};
  if (!(n >= 0 && n <= RibPlaneList::Capacity) || v.size() != 8 + 6 * static_cast<size_t>(n)) return;
  for (size_t k = 0; k < static_cast<size_t>(n); ++k) run.planes.planes.push_back(PlaneAt(v, 8 + 6 * k));
  run.planes.added = static_cast<int>(n);
}
ModuleState<RibSettings> g_settings;
RibSettings& Settings() {
  return *g_settings;
}

class CRibDlg : public Dialog {
 public:
  CRibDlg(Window* owner, RibSettings* s, Records* r, bool* cancelled)
      : Dialog("RIB", owner), s_(s), r_(r), cancelled_(cancelled) {}
  bool OnInitDialog() override {
    const int radio = s_->kind == RibCanted ? Ctl::Canted
                      : s_->kind == RibBreak ? Ctl::Break
                      : s_->kind == RibSlices ? Ctl::Slices
                                              : Ctl::Default;
    for (int id : {Ctl::Default, Ctl::Canted, Ctl::Break, Ctl::Slices}) SetCheck(id, id == radio ? 1 : 0);
    const auto show = [&](int id, double v) { SetItemText(id, StrFormat("%.*f", r_->precision, v)); };
    show(Ctl::Fs, s_->anchor.x);
    show(Ctl::Bl, s_->anchor.y);
    show(Ctl::Wl, s_->anchor.z);
    show(Ctl::X, s_->cants[0]);
    show(Ctl::Y, s_->cants[1]);
    show(Ctl::Z, s_->cants[2]);
    show(Ctl::Start, s_->start);
    show(Ctl::Stop, s_->stop);
    show(Ctl::Step, s_->step);
    show(Ctl::Offset, r_->c(ConstSlot::SurfaceOffset));
    SetItemText(Ctl::Count, StrFormat("%d", s_->count));
    SetCheck(Ctl::TrueView, s_->trueView);
    SetCheck(Ctl::Profile, s_->profile);
    SetCheck(Ctl::Reverse, s_->reverse);
    SetCheck(Ctl::ShowSolid, r_->option(OptionSlot::ShowSolid) != 0);
    SetCheck(Ctl::Filed, s_->filed);
    EnableCount();
    return true;
  }
  void OnControl(int id, Notify code) override {
    if (id == Ctl::Filed) EnableCount();
    Dialog::OnControl(id, code);
  }
  void OnOK() override {
    if (!CheckNumberBoxes(*this, {Ctl::Fs, Ctl::Bl, Ctl::Wl}) || !CheckNumberBox(*this, Ctl::X, "X cant") ||
        !CheckNumberBox(*this, Ctl::Y, "Y cant") || !CheckNumberBox(*this, Ctl::Z, "Z cant") ||
        !CheckNumberBoxes(*this, {Ctl::Start, Ctl::Stop, Ctl::Step, Ctl::Offset}) ||
        // Below 3 points a surface the run says "Not enough chordwise
        // stations"; past the most a box takes, no rib is drawn in a sitting.
        !CheckWholeBox(*this, Ctl::Count, INT_MIN, MaxBoxCount, {}))
      return;
    s_->kind = GetCheck(Ctl::Canted) ? RibCanted
               : GetCheck(Ctl::Break) ? RibBreak
               : GetCheck(Ctl::Slices) ? RibSlices
                                       : RibDefault;
    const auto read = [&](int id, double& v) {
      const std::string t = GetItemText(id);
      if (!t.empty()) v = TextToDouble(t);
    };
    read(Ctl::Fs, s_->anchor.x);
    read(Ctl::Bl, s_->anchor.y);
    read(Ctl::Wl, s_->anchor.z);
    read(Ctl::X, s_->cants[0]);
    read(Ctl::Y, s_->cants[1]);
    read(Ctl::Z, s_->cants[2]);
    read(Ctl::Start, s_->start);
    read(Ctl::Stop, s_->stop);
    read(Ctl::Step, s_->step);
    read(Ctl::Offset, r_->c(ConstSlot::SurfaceOffset));
    const std::string count = GetItemText(Ctl::Count);
    ReadWholeText(count, s_->count);
    s_->trueView = GetCheck(Ctl::TrueView) != 0;
    s_->profile = GetCheck(Ctl::Profile) != 0;
    s_->reverse = GetCheck(Ctl::Reverse) != 0;
    r_->option(OptionSlot::ShowSolid) = GetCheck(Ctl::ShowSolid) != 0;
    s_->filed = GetCheck(Ctl::Filed) != 0;
    *cancelled_ = false;
    EndDialog(IDOK);
  }

 private:
  void EnableCount() {
    const bool on = GetCheck(Ctl::Filed) == 0;
    EnableItem(Ctl::Count, on);
    EnableItem(Ctl::CountLabel, on);
  }
  RibSettings* s_;
  Records* r_;
  bool* cancelled_;
};

// Derives the request from the settings: options, plane and stations. A
// refused request leaves the constants as they were: the counts and the
// step are checked before any of them is stored.
bool Request(CommandContext& c, RibSettings& s) {
  Records& r = c.records;
  const bool vertical = c.data.wing.spanAxis != 0;
  if (s.count < 3) {
    ShowMessage(StrFormat("Not enough chordwise stations (%d)", s.count));
    return false;
  }
  if (TooMany(s.count)) {
    ShowMessage(TooManyMessage("chordwise stations", s.count));
    return false;
  }
  double step = s.step;  // as typed; slices step by its size
  if (s.trueView) r.option(OptionSlot::TrueCoords) = 1;
  if (s.reverse) r.option(RibOption::Reverse) = 1;
  if (s.profile) r.option(OptionSlot::NormalCoords) = 1;
  std::vector<double> stations;
  if (s.kind != RibSlices) {
    if (s.kind == RibDefault) r.option(RibOption::DefaultRib) = 1;
    if (s.kind == RibBreak) r.option(RibOption::BreakRib) = 1;
    s.plane = {s.anchor, s.cants[0], s.cants[1], s.cants[2]};
    (vertical ? s.plane.aboutZ : s.plane.aboutY) = AngleNotGiven;
    const double station = vertical ? s.anchor.z : s.anchor.y;
    r.c(vertical ? ConstSlot::QueryBl : ConstSlot::QueryWl) = station;
    stations = {station};
  } else {
    double start = s.start, stop = s.stop;
    step = std::fabs(step);
    if (start > stop) {
      r.option(RibOption::Descending) = 1;
      std::swap(start, stop);
    }
    const double lo = r.c(vertical ? ConstSlot::WingWlMin : ConstSlot::WingBlMin);
    const double hi = r.c(vertical ? ConstSlot::WingWlMax : ConstSlot::WingBlMax);
    start = std::clamp(start, std::min(lo, hi), std::max(lo, hi));
    stop = std::clamp(stop, std::min(lo, hi), std::max(lo, hi));
    r.option(RibOption::DefaultRib) = 1;
    s.plane = {{0, 0, 0}, AngleNotGiven, AngleNotGiven, AngleNotGiven};
    stations = {start, stop};
    StationSettings settings;
    settings.step = step;
    settings.spanAxis = c.data.wing.spanAxis;
    // The ribs a step makes are counted before any is listed.
    if (const double count = StepsOver(stop - start, step) + 1; start != stop && step > 0.0 && TooMany(count)) {
      ShowMessage(TooManyMessage("ribs", count));
      return false;
    }
    if (start == stop) {
      stations = {start};
    } else if (DistributeStations(stations, settings, 4, 8) == 0) {
      // A zero step cannot reach the stop; say so rather than draw nothing.
      if (!(step > 0.0)) ShowMessage("Invalid parameter: STEP must be greater than 0");
      return false;
    }
  }
  r.c(ConstSlot::Step) = step;
  c.stations.wing = stations;
  r.ic(IntSlot::WingStations) = static_cast<int>(stations.size());
  r.ic(IntSlot::Panels) = r.ic(IntSlot::StationCount) = s.count;
  return true;
}

}  // namespace

void DrawRibs(CommandContext& c, std::vector<Rib>& ribs, bool solid) {
  Records& r = c.records;
  DisplayDC display(r.option(OptionSlot::PrinterPage));
  DeviceContext* dc = display.Get();
  if (dc == nullptr) return;
  const int marks = r.option(OptionSlot::MarkPoints);
  const bool mesh = r.option(OptionSlot::MeshDisplay) != 0;
  // Busy while the ribs are drawn, so that Esc stops the drawing before the
  // next rib; the ribs drawn so far stay.
  WaitCursor wait;
  BusyScope busy;
  SectionLinks links;
  for (size_t k = 0; k < ribs.size() && !g_abortRequest; ++k) {
    Rib& rib = ribs[k];
    if (rib.IsFlat()) {
      ShowSection(*dc, rib.flat, r.option(OptionSlot::NormalCoords), marks, c.lineColor);
    } else {
      if (rib.index == 0 && RefitDue() && ribs.size() >= 2) {
        std::vector<Point3> outline, axis;
        if (WingLELine(c.data.wing, BreakPointCount, outline, axis, r.c(ConstSlot::Step), r.c(ConstSlot::Tolerance),
                       c.dirs, PlatformWingPrompts()) > 0 &&
            TransformPts(outline, View().viewMatrix) != 0)
          FitViewToPoints(outline);
      }
      ShowOutline3(*dc, rib.points, solid ? 1 : 0, marks, LineColorOf(mesh ? 5 : WingColour));
      if (mesh && ribs.size() >= 2) links.Draw(*dc, rib.points, rib.index);
    }
    if (!g_abortRequest && PumpMessages() == 0) g_abortRequest = 1;
  }
}

RibHooks PlatformRibHooks() {
  RibHooks h;
  h.say = [](const std::string& text) { ShowMessage(text); };
  // Once a run, also where the command around the writer sees the stop.
  h.sayStopped = [] { SayUserAbort(); };
  h.confirm = [](const std::string& text) { return AskOkCancel(text); };
  h.stopped = [] { return g_abortRequest != 0; };
  h.pause = [] {
    if (PumpMessages() == 0) g_abortRequest = 1;
  };
  h.busy = [] {
    struct Busy {
      WaitCursor wait;
      BusyScope busy;
    };
    return std::shared_ptr<void>(std::make_shared<Busy>());
  };
  return h;
}

RibHooks PlatformRibHooks(std::shared_ptr<void>& held) {
  RibHooks h = PlatformRibHooks();
  h.busy = [&held, make = h.busy] { return held = make(); };
  return h;
}

void RibsCommand(CommandContext& c) {
  Records& r = c.records;
  RibSettings& s = Settings();
  const bool vertical = c.data.wing.spanAxis != 0;
  std::vector<Rib> ribs;
  // The busy state of making the ribs, held on through their drawing: an
  // Esc while they are made leaves nothing more to draw.
  std::shared_ptr<void> busy;
  // This run's own settings: the dialog's on a run from the menu, the
  // object's on a replay.
  RibRun run{s.plane, s.filed, {}};
  ObjectCommand cmd;
  cmd.commandId = RibsId;
  cmd.family = FamilyWing;
  cmd.dialog = [&] {
    if (!s.rangeSet) {
      s.start = r.c(vertical ? ConstSlot::WingWlMin : ConstSlot::WingBlMin);
      s.stop = r.c(vertical ? ConstSlot::WingWlMax : ConstSlot::WingBlMax);
      s.rangeSet = true;
    }
    s.count = r.ic(IntSlot::StationCount);
    s.step = r.c(ConstSlot::Step);
    bool cancelled = true;
    CRibDlg dlg(c.owner, &s, &r, &cancelled);
    dlg.DoModal();
    if (cancelled) return false;
    if (!Request(c, s)) return false;
    run = {s.plane, s.filed, {}};
    return true;
  };
  cmd.settings = [&] { return Encode(run); };
  cmd.restore = [&](const std::vector<double>& recorded) { Decode(recorded, run); };
  cmd.compute = [&] {
    const bool screen = r.request(RequestSlot::Screen) || r.request(RequestSlot::PrintScreen);
    RibJob job = RibJobOf(r, c.stations.wing, c.dirs);
    job.plane = run.plane;
    job.planes = run.planes;
    job.spacingKind = run.filed ? FiledSpacing : 0;
    job.replaying = c.list.replaying != 0;
    RibResult result;
    if (r.request(RequestSlot::Save) && !r.request(RequestSlot::Screen) && !r.request(RequestSlot::PrintScreen) &&
        !r.request(RequestSlot::List)) {
      std::string path;
      result = WriteRibFile(c.data.wing, job, PlatformRibHooks(), r, SaveTargetOf(c), path);
    } else {
      job.viewTurnsAway = screen && r.option(OptionSlot::ShowSolid) && ViewTurnsBlAway(View().viewMatrix);
      result = MakeRibs(c.data.wing, job, PlatformRibHooks(busy), [&](Rib& rib) {
        ribs.push_back(rib);
        return true;
      });
      // Only a drawing goes on in the run's busy state.
      if (!screen) busy.reset();
    }
    // A replay takes planes from a copy, so that every replay finds them all.
    if (!job.replaying) run.planes = result.planes;
    // The station of the last rib and the chord of a profile are the
    // request's outputs.
    if (result.cut) r.c(c.data.wing.spanAxis != 0 ? ConstSlot::QueryBl : ConstSlot::QueryWl) = result.station;
    if (result.normalised) r.c(RibChordSlot) = result.chord;
    return result.end == RibEnd::Done || result.end == RibEnd::Stopped;
  };
  cmd.draw = [&] {
    DrawRibs(c, ribs, r.option(OptionSlot::ShowSolid) != 0);
    busy.reset();
  };
  cmd.save = [] {};
  cmd.list = [&] {
    if (!c.listWindow) return;
    for (const Rib& rib : ribs) {
      // Each rib is named by its number and its span station, so that two
      // ribs listed one after the other, or in two runs, are told apart.
      const std::string caption = StrFormat("Rib %d, %s %s", rib.index + 1, c.data.wing.spanAxis != 0 ? "WL" : "BL",
                                            ShownFixed(rib.station, r.precision).c_str());
      const int shown = rib.IsFlat() ? ListPoints2(rib.flat, caption, r, c.listWindow)
                                     : ListPoints3(rib.points, caption, r, c.listWindow);
      if (shown < 0) break;
    }
  };
  cmd.print = [&] {
    Report report;
    if (!report.Open(0, "", ReportDate())) return;
    report.Write("RIBS\n\n");
    for (const Rib& rib : ribs) report.Write(StrFormat("Station %.*f: %d points\n", r.precision, rib.station, rib.Count()));
    if (!report.Close()) ShowMessage("Printer close error");
  };
  RunObjectCommand(c, cmd);
}

}  // namespace vx
