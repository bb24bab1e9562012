// Object > Spar, the command: the dialog SPAR, the spar plane and range
// kept between runs, and the run on the object-command frame. During the
// run Start, Stop and Increment of the records are the spar's own (the
// object records them so); they are put back afterwards.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "display/draw.h"
#include "display/export/line_writers.h"
#include "display/export/save_output.h"
#include "display/line_displays.h"
#include "display/listing.h"
#include "display/object_command.h"
#include "display/print_report.h"
#include "display/view.h"
#include "geometry/airfoil.h"
#include "geometry/transform.h"
#include "model/filenames.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/module_state.h"
#include "platform/prompts.h"
#include "platform/strformat.h"
#include "wing/commands.h"
#include "wing/rib_tools.h"
#include "wing/spar.h"
#include "wing/wing_lines.h"

namespace vx {
namespace {

namespace Ctl {
enum : int { Fs = 103, Bl = 104, Wl = 105, Y = 109, Z = 110, Start = 115, Stop = 117, Incr = 119, TrueView = 120 };
}

struct SparSettings {
  PlaneSpec plane{{0, 0, 0}, AngleNotGiven, 0.0, 0.0};
  bool rangeSet = false;
  double start = 0.0, stop = 0.0, incr = 0.0;
  bool trueView = false;
};
ModuleState<SparSettings> g_settings;
SparSettings& Settings() {
  return *g_settings;
}

// The cant about the chord's cross axis (Z on a wing, Y on a fin; a 0 of
// the other one is made 90 after the dialog) turns the web away from the
// chord: at 0 or 180 the plane holds the chord and cuts no spar.
bool CantAlongChord(double cant) { return !(std::abs(std::sin(cant / DegPerRad)) > 1e-6); }

class CSparDlg : public Dialog {
 public:
  CSparDlg(Window* owner, SparSettings* s, bool vertical, int precision, bool* cancelled)
      : Dialog("SPAR", owner), s_(s), vertical_(vertical), precision_(precision), cancelled_(cancelled) {}
  bool OnInitDialog() override {
    const auto show = [&](int id, double v) { SetItemText(id, StrFormat("%.*f", precision_, v)); };
    show(Ctl::Fs, s_->plane.origin.x);
    show(Ctl::Bl, s_->plane.origin.y);
    show(Ctl::Wl, s_->plane.origin.z);
    // A cross-axis cant that OK would refuse (the start-up 0) opens as 90,
    // square to the chord; the settings keep theirs until OK.
    const auto cant = [&](double v, bool cross) { return cross && CantAlongChord(v) ? 90.0 : v; };
    show(Ctl::Y, cant(s_->plane.aboutY, vertical_));
    show(Ctl::Z, cant(s_->plane.aboutZ, !vertical_));
    show(Ctl::Start, s_->start);
    show(Ctl::Stop, s_->stop);
    show(Ctl::Incr, s_->incr);
    SetCheck(Ctl::TrueView, s_->trueView ? 1 : 0);
    return true;
  }
  void OnOK() override {
    if (!CheckNumberBoxes(*this, {Ctl::Fs, Ctl::Bl, Ctl::Wl}) || !CheckNumberBox(*this, Ctl::Y, "Y cant") ||
        !CheckNumberBox(*this, Ctl::Z, "Z cant") || !CheckNumberBoxes(*this, {Ctl::Start, Ctl::Stop, Ctl::Incr}))
      return;
    SparSettings s = *s_;
    const auto read = [&](int id, double& v) {
      const std::string t = GetItemText(id);
      if (!t.empty()) v = TextToDouble(t);
    };
    read(Ctl::Fs, s.plane.origin.x);
    read(Ctl::Bl, s.plane.origin.y);
    read(Ctl::Wl, s.plane.origin.z);
    read(Ctl::Y, s.plane.aboutY);
    read(Ctl::Z, s.plane.aboutZ);
    read(Ctl::Start, s.start);
    read(Ctl::Stop, s.stop);
    read(Ctl::Incr, s.incr);
    // A web along the chord cuts no spar: the dialog stays open and
    // nothing is kept.
    const double cant = vertical_ ? s.plane.aboutY : s.plane.aboutZ;
    if (CantAlongChord(cant)) {
      ShowMessage(StrFormat("%s cant %.*f lays the spar plane along the chord: it must not be 0 or 180 "
                            "(90 is square to the chord)",
                            vertical_ ? "Y" : "Z", precision_, cant));
      return;
    }
    s.trueView = GetCheck(Ctl::TrueView) != 0;
    *s_ = s;
    *cancelled_ = false;
    EndDialog(IDOK);
  }

 private:
  SparSettings* s_;
  bool vertical_;
  int precision_;
  bool* cancelled_;
};

// The range slots a run replaces.
constexpr int kRangeSlots[] = {ConstSlot::Start, ConstSlot::Stop, ConstSlot::Increment};

void Draw(CommandContext& c, SparSection& section) {
  Records& r = c.records;
  DisplayDC display(r.option(OptionSlot::PrinterPage));
  if (display.Get() == nullptr) return;
  const int marks = r.option(OptionSlot::MarkPoints);
  if (!section.flat.empty()) {
    ShowSection(*display.Get(), section.flat, r.option(OptionSlot::NormalCoords), marks, c.lineColor);
    return;
  }
  std::vector<Point3> turned = section.outline;
  if (TransformPts(turned, View().viewMatrix) == 0) return;
  if (RefitDue()) FitViewToPoints(turned);
  ShowLine3(*display.Get(), turned, WingColour, PenSolid, 0, marks);
}

void Save(CommandContext& c, const SparSection& section) {
  Records& r = c.records;
  SaveFileRequest request;
  request.form = PointLineForm(SaveFormOf(r));
  request.extension = request.form == SaveForm::Script ? "scr" : request.form == SaveForm::Dxf ? "dxf" : "sec";
  request.append = false;
  SaveFile out = OpenSaveOutput(r, SaveTargetOf(c), request);
  if (!out.file) {
    ShowMessage("Failed to open destination file");
    return;
  }
  const bool flat = !section.flat.empty();
  const int n = static_cast<int>(flat ? section.flat.size() : section.outline.size());
  if (n > 0) {
    // The rows pump messages: a section stopped by Esc or a close is not
    // put in place (an older file stays as it was), and the stop is said
    // once.
    BusyScope busy;
    if (WritePolyline(flat ? nullptr : section.outline.data(), flat ? section.flat.data() : nullptr, n, r,
                      out.file.get(), true) < 0) {
      out.Discard();
      SayUserAbort();
      return;
    }
    if (request.form == SaveForm::Script) std::fputs("\n", out.file.get());
  }
  std::fclose(out.file.release());
  // An empty section leaves no file.
  if (n == 0) fs::Remove(out.path);
}

void Print(CommandContext& c) {
  Report report;
  if (!report.Open(0, "", ReportDate())) return;
  const FileDate& d = c.data.wing.date;
  report.Write("SPANWISE SECTION\n\n");
  report.Write(StrFormat("File: %s\nDate: %d/%d/%02d\n\n", c.records.fileNames[FileSlot::Input].c_str(), d.month, d.day, d.year));
  if (!report.Close()) ShowMessage("Printer close error");
}

}  // namespace

void SparCommand(CommandContext& c) {
  Records& r = c.records;
  SparSettings& s = Settings();
  const bool vertical = c.data.wing.spanAxis != 0;
  std::array<double, 3> kept{};
  bool replaced = false;
  SparSection section;
  // This run's plane: the dialog's from the menu, the object's on a replay.
  PlaneSpec plane = s.plane;
  ObjectCommand cmd;
  cmd.commandId = SparId;
  cmd.family = FamilyWing;
  cmd.dialog = [&] {
    if (!s.rangeSet) {
      s.start = r.c(vertical ? ConstSlot::WingWlMin : ConstSlot::WingBlMin);
      s.stop = r.c(vertical ? ConstSlot::WingWlMax : ConstSlot::WingBlMax);
      s.incr = r.c(ConstSlot::Increment);
      s.rangeSet = true;
    }
    bool cancelled = true;
    CSparDlg dlg(c.owner, &s, vertical, r.precision, &cancelled);
    dlg.DoModal();
    if (cancelled) return false;
    // No X angle; a zero cant about the span's cross axis is a vertical web.
    s.plane.aboutX = AngleNotGiven;
    if (!vertical && s.plane.aboutY == 0.0) s.plane.aboutY = 90.0;
    if (vertical && s.plane.aboutZ == 0.0) s.plane.aboutZ = 90.0;
    plane = s.plane;
    for (size_t k = 0; k < 3; ++k) kept[k] = r.c(kRangeSlots[k]);
    replaced = true;
    r.c(ConstSlot::Start) = s.start;
    r.c(ConstSlot::Stop) = s.stop;
    r.c(ConstSlot::Increment) = s.incr;
    r.option(OptionSlot::TrueCoords) = s.trueView ? 1 : 0;
    return true;
  };
  // The object records its plane and its range (the range is in its
  // records too; it travels with the plane so that the object holds its
  // whole cut).
  cmd.settings = [&] {
    return std::vector<double>{plane.origin.x, plane.origin.y, plane.origin.z, plane.aboutX, plane.aboutY,
                               plane.aboutZ, r.c(ConstSlot::Start), r.c(ConstSlot::Stop), r.c(ConstSlot::Increment)};
  };
  cmd.restore = [&](const std::vector<double>& v) {
    if (v.size() != 9) return;
    plane = {{v[0], v[1], v[2]}, v[3], v[4], v[5]};
    r.c(ConstSlot::Start) = v[6];
    r.c(ConstSlot::Stop) = v[7];
    r.c(ConstSlot::Increment) = v[8];
  };
  cmd.compute = [&] {
    SpanSections(c.data.wing, r, plane, c.dirs, PlatformWingPrompts(), section);
    if (r.objectFlags[SparAreaFlag]) {
      if (section.flat.size() > 1)
        ShowMessage(StrFormat("Area: %.2f", OutlineArea(std::span<const Point2>(section.flat.data(), section.flat.size() - 1))));
      return false;
    }
    // A plane or range that misses the wing cuts nothing: said, and neither
    // drawn nor recorded (a Save output writes no file).
    if (section.outline.empty()) {
      SayEmpty(r, StrFormat("The spar plane cuts no wing between span stations %.*f and %.*f", r.precision,
                            r.c(ConstSlot::Start), r.precision, r.c(ConstSlot::Stop)));
      return false;
    }
    return true;
  };
  cmd.draw = [&] { Draw(c, section); };
  cmd.save = [&] { Save(c, section); };
  cmd.list = [&] {
    if (!c.listWindow) return;
    if (!section.flat.empty()) ListPoints2(section.flat, "Spanwise section", r, c.listWindow);
    else ListPoints3(section.outline, "Spanwise section", r, c.listWindow);
  };
  cmd.print = [&] { Print(c); };
  // The range of the records is put back before the request is reset.
  const auto reset = c.resetRequest;
  c.resetRequest = [&] {
    if (replaced)
      for (size_t k = 0; k < 3; ++k) r.c(kRangeSlots[k]) = kept[k];
    replaced = false;
    if (reset) reset();
  };
  RunObjectCommand(c, cmd);
  c.resetRequest = reset;
}

}  // namespace vx
