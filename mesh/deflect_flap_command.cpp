// Object > Wing mesh > Deflected plain flap, the command: the dialog DEFLECT
// (hinge line, deflection, the two edges as a span coordinate or a point
// file, panel counts, alignment of the edges), the choices remembered
// between runs and the run through the object-command frame
// (mesh/deflect_flap.h).
#include <string>

#include "mesh/commands.h"
#include "mesh/deflect_flap.h"
#include "mesh/typed_count.h"
#include "model/tokenizer.h"
#include "platform/dialog.h"
#include "platform/module_state.h"
#include "platform/prompts.h"
#include "platform/strformat.h"

namespace vx {
namespace {

namespace DeflectCtl {
enum : int {
  InboardHinge = 116, OutboardHinge = 101, Deflection = 103, InboardBl = 105, OutboardBl = 107,
  Stabilizer = 108, Chordwise = 111, Spanwise = 113, AlignInboard = 117, AlignOutboard = 118, Reverse = 119,
};
}

class CDeflectFlapDlg : public Dialog {
 public:
  CDeflectFlapDlg(Window* owner, DeflectFlapChoices* c, const Records* r, bool* cancelled)
      : Dialog("DEFLECT", owner), c_(c), r_(r), cancelled_(cancelled) {}

  bool OnInitDialog() override {
    const DeflectFlapChoices& c = *c_;
    const auto show = [&](int id, double v) { SetItemText(id, StrFormat("%.*f", r_->precision, v)); };
    show(DeflectCtl::InboardHinge, c.hinge[0]);
    show(DeflectCtl::OutboardHinge, c.hinge[1]);
    show(DeflectCtl::Deflection, c.deflection);
    shownBl_[0] = StrFormat("%.*f", r_->precision, c.limit[0]);
    shownBl_[1] = StrFormat("%.*f", r_->precision, c.limit[1]);
    SetItemText(DeflectCtl::InboardBl, shownBl_[0]);
    SetItemText(DeflectCtl::OutboardBl, shownBl_[1]);
    SetItemText(DeflectCtl::Chordwise, StrFormat("%d", c.panelsChordwise));
    SetItemText(DeflectCtl::Spanwise, StrFormat("%d", c.panelsSpanwise));
    SetCheck(DeflectCtl::Stabilizer, c.stabilizer);
    SetCheck(DeflectCtl::AlignInboard, c.align[0]);
    SetCheck(DeflectCtl::AlignOutboard, c.align[1]);
    SetCheck(DeflectCtl::Reverse, c.reverse);
    return true;
  }

  void OnOK() override {
    if (CountRefused(GetItemText(DeflectCtl::Chordwise), "Panels chordwise") ||
        CountRefused(GetItemText(DeflectCtl::Spanwise), "Panels spanwise"))
      return;
    DeflectFlapChoices& c = *c_;
    const auto read = [&](int id, double& v) {
      const std::string t = GetItemText(id);
      if (!t.empty()) v = TextToDouble(t);
    };
    read(DeflectCtl::InboardHinge, c.hinge[0]);
    read(DeflectCtl::OutboardHinge, c.hinge[1]);
    read(DeflectCtl::Deflection, c.deflection);
    // An edge typed as a name is that edge's point file from now on; a
    // number typed in place of the one shown is the edge's span coordinate
    // and ends the use of a stored file for it.
    const int bl[2] = {DeflectCtl::InboardBl, DeflectCtl::OutboardBl};
    for (int e = 0; e < 2; ++e) {
      const std::string t = GetItemText(bl[e]);
      if (t.empty() || t == shownBl_[e]) continue;
      if (IsNumeric(t)) {
        c.limit[e] = TextToDouble(t);
        c.edgeName[e].clear();
      } else {
        c.edgeName[e] = t;
      }
    }
    const std::string chord = GetItemText(DeflectCtl::Chordwise);
    if (!chord.empty()) c.panelsChordwise = TextToInt(chord);
    const std::string span = GetItemText(DeflectCtl::Spanwise);
    if (!span.empty()) c.panelsSpanwise = TextToInt(span);
    c.stabilizer = GetCheck(DeflectCtl::Stabilizer) != 0;
    c.align[0] = GetCheck(DeflectCtl::AlignInboard) != 0;
    c.align[1] = GetCheck(DeflectCtl::AlignOutboard) != 0;
    c.reverse = GetCheck(DeflectCtl::Reverse) != 0;
    *cancelled_ = false;
    EndDialog(IDOK);
  }

 private:
  DeflectFlapChoices* c_;
  const Records* r_;
  bool* cancelled_;
  std::string shownBl_[2];
};

ModuleState<DeflectFlapChoices> g_choices;
DeflectFlapChoices& Choices() {
  return *g_choices;
}

}  // namespace

DeflectFlapChoices& RememberedDeflectFlap() { return Choices(); }

void DeflectFlapCommand(CommandContext& context) {
  DeflectFlapChoices& choices = Choices();
  const Wing& wing = context.data.wing;
  if (!choices.seeded && !wing.breaks.empty()) {
    choices.limit[0] = SpanCoordinate(wing.breaks.front().axis, wing.spanAxis);
    choices.limit[1] = SpanCoordinate(wing.breaks.back().axis, wing.spanAxis);
    choices.panelsChordwise = context.records.ic(IntSlot::Panels) - 1;
    choices.seeded = true;
  }
  DeflectFlapMesh(context, choices, [&] {
    bool cancelled = true;
    CDeflectFlapDlg dlg(context.owner, &choices, &context.records, &cancelled);
    dlg.DoModal();
    return !cancelled;
  });
}

}  // namespace vx
