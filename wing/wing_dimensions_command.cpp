// Edit > Wing dimensions, the command: the dialog WINGDIMS, the mirror
// choice remembered between runs, and the change of the current wing
// (wing/wing_dimensions.h). It records nothing in the display list and does
// not reset the request; an applied change marks the data set as changed.
#include "platform/dialog.h"
#include "platform/messages.h"
#include "platform/module_state.h"
#include "platform/prompts.h"
#include "platform/strformat.h"
#include "wing/commands.h"
#include "wing/wing_dimensions.h"

namespace vx {
namespace {

namespace Ctl {
enum : int { Span = 104, Chord = 105, DatumFs = 112, DatumBl = 113, DatumWl = 114, BlPlane = 116, WlPlane = 118, Mirror = 120 };
}

// The mirror choice kept for the run; the other values start neutral.
struct MirrorChoice {
  bool mirror = false;
  int kind = WingMirrorNone;
  double plane = 0.0;
};
ModuleState<MirrorChoice> g_rememberedMirror;
MirrorChoice& RememberedMirror() {
  return *g_rememberedMirror;
}

class CWingDimsDlg : public Dialog {
 public:
  CWingDimsDlg(Window* owner, WingDimensions* values, int precision, bool* cancelled)
      : Dialog("WINGDIMS", owner), values_(values), precision_(precision), cancelled_(cancelled) {}

  bool OnInitDialog() override {
    const WingDimensions& d = *values_;
    const auto show = [&](int id, double v) { SetItemText(id, StrFormat("%.*f", precision_, v)); };
    emptying_ = true;
    show(Ctl::DatumFs, d.datum.x);
    show(Ctl::DatumBl, d.datum.y);
    show(Ctl::DatumWl, d.datum.z);
    show(Ctl::Span, d.spanScale);
    show(Ctl::Chord, d.chordScale);
    SetCheck(Ctl::Mirror, d.mirror ? 1 : 0);
    if (d.mirror && d.mirrorKind == WingMirrorBl) show(Ctl::BlPlane, d.mirrorPlane);
    if (d.mirror && d.mirrorKind == WingMirrorWl) show(Ctl::WlPlane, d.mirrorPlane);
    emptying_ = false;
    return true;
  }

  // Typing a plane value empties the other plane's field; the notification
  // of that emptying is passed over.
  void OnControl(int id, Notify code) override {
    if (code == Notify::Change && (id == Ctl::BlPlane || id == Ctl::WlPlane)) {
      if (emptying_) return;
      emptying_ = true;
      SetItemText(id == Ctl::BlPlane ? Ctl::WlPlane : Ctl::BlPlane, "");
      emptying_ = false;
      return;
    }
    Dialog::OnControl(id, code);
  }

  // The values are taken only when every box holds a number (an empty
  // edit keeps its value) and both scales are above 0; a refusal names the
  // box and keeps the dialog open with what was typed.
  void OnOK() override {
    WingDimensions d = *values_;
    const auto read = [&](int id, const char* box, double& v) { return ReadNumberBox(*this, id, box, v); };
    const auto scale = [&](int id, const char* box, double& v) { return ReadScaleBox(*this, id, box, v); };
    double blPlane = d.mirrorPlane, wlPlane = d.mirrorPlane;
    if (!scale(Ctl::Span, "Scale Span", d.spanScale) || !scale(Ctl::Chord, "Scale Chord", d.chordScale) ||
        !read(Ctl::DatumFs, "Datum FS (X)", d.datum.x) || !read(Ctl::DatumBl, "Datum BL (Y)", d.datum.y) ||
        !read(Ctl::DatumWl, "Datum WL (Z)", d.datum.z))
      return;
    d.mirror = GetCheck(Ctl::Mirror) != 0;
    if (d.mirror) {
      if (!read(Ctl::BlPlane, "BL plane (Y)", blPlane) || !read(Ctl::WlPlane, "WL plane (Z)", wlPlane)) return;
      if (!GetItemText(Ctl::BlPlane).empty()) {
        d.mirrorKind = WingMirrorBl;
        d.mirrorPlane = blPlane;
      } else if (!GetItemText(Ctl::WlPlane).empty()) {
        d.mirrorKind = WingMirrorWl;
        d.mirrorPlane = wlPlane;
      } else {
        d.mirror = false;
        d.mirrorKind = WingMirrorNone;
      }
    }
    *values_ = d;
    *cancelled_ = false;
    EndDialog(IDOK);
  }

 private:
  WingDimensions* values_;
  int precision_;
  bool* cancelled_;
  bool emptying_ = false;
};

}  // namespace

void WingDimensionsCommand(CommandContext& context) {
  DataSet& data = context.data;
  if (data.wing.breakCount() == 0) {
    AskOkCancel("No wing data loaded");
    return;
  }
  MirrorChoice& remembered = RememberedMirror();
  WingDimensions d;
  d.mirror = remembered.mirror;
  d.mirrorKind = remembered.kind;
  d.mirrorPlane = remembered.plane;
  bool cancelled = true;
  CWingDimsDlg dlg(context.owner, &d, context.records.precision, &cancelled);
  dlg.DoModal();
  if (cancelled) return;
  remembered = {d.mirror, d.mirrorKind, d.mirrorPlane};
  if (ChangeWingDimensions(data.wing, context.records, data.BodyCount > 0, d, context.dirs) ==
      WingDimsResult::Changed)
    context.SetDataSaved(false);
}

}  // namespace vx
