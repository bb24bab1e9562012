// Misc > Wing info > Section data, the command: the dialog RIBDAT, in which
// every change of the span station shows the wing's section there at once
// (wing/wing_info.h). Nothing is drawn, recorded or written; the station is
// kept in the query slot of the numeric settings (BL, or WL on a fin).
#include <string>

#include "model/points.h"
#include "platform/dialog.h"
#include "platform/messages.h"
#include "platform/prompts.h"
#include "platform/strformat.h"
#include "wing/commands.h"
#include "wing/wing_info.h"

namespace vx {
namespace {

namespace Ctl {
enum : int { Station = 100, Lines = 102, Area = 104, Perimeter = 106 };
}

class CRibDatDlg : public Dialog {
 public:
  CRibDatDlg(Window* owner, CommandContext& context, double* station)
      : Dialog("RIBDAT", owner), context_(context), station_(station) {}

  bool OnInitDialog() override {
    // A station that no request has set (NoHit) leaves the box empty.
    SetItemText(Ctl::Station,
                *station_ == NoHit ? std::string() : StrFormat("%.*f", context_.records.precision, *station_));
    return true;
  }

  void OnControl(int id, Notify code) override {
    if (id == Ctl::Station && code == Notify::Change) {
      Show();
      return;
    }
    Dialog::OnControl(id, code);
  }

  void OnOK() override {
    if (!CheckNumberBox(*this, Ctl::Station)) return;
    const std::string t = GetItemText(Ctl::Station);
    if (!t.empty()) *station_ = TextToDouble(t);
    EndDialog(IDOK);
  }

 private:
  void Show() {
    // A station that is no number as a whole ("25x", "2,5") shows nothing,
    // as an empty box does, and is not kept.
    double typed = 0.0;
    const bool number = ParseNumber(GetItemText(Ctl::Station), &typed);
    if (number) *station_ = typed;
    ListReset(Ctl::Lines);
    WingSectionData data;
    if (!number || WingSectionDataAt(context_.data.wing, *station_, context_.records, context_.dirs,
                                       PlatformWingPrompts(), data) == 0) {
      SetItemText(Ctl::Area, "");
      SetItemText(Ctl::Perimeter, "");
      return;
    }
    for (const std::string& line : data.lines) ListAdd(Ctl::Lines, line);
    const int p = context_.records.precision;
    SetItemText(Ctl::Area, StrFormat("%.*f", p, data.area));
    SetItemText(Ctl::Perimeter, StrFormat("%.*f", p, data.perimeterOverChord));
  }

  CommandContext& context_;
  double* station_;
};

}  // namespace

void WingSectionDataCommand(CommandContext& context) {
  const Wing& wing = context.data.wing;
  if (wing.breakCount() == 0) {
    ShowMessage("No wing data");
    return;
  }
  double& station = context.records.c(wing.spanAxis != 0 ? ConstSlot::QueryBl : ConstSlot::QueryWl);
  CRibDatDlg dlg(context.owner, context, &station);
  dlg.DoModal();
}

}  // namespace vx
