// Misc > Wing info > WLs/slopes, the command: the dialog WINGPT, in which
// every change of the FS or the span station shows at once the heights and
// slopes of both wing surfaces there and the section depth
// (wing/wing_info.h). The query point is kept for the run of the program.
#include <cmath>

#include "platform/dialog.h"
#include "platform/messages.h"
#include "platform/module_state.h"
#include "platform/prompts.h"
#include "platform/strformat.h"
#include "wing/commands.h"
#include "wing/wing_info.h"

namespace vx {
namespace {

namespace Ctl {
enum : int { Fs = 100, Span = 101, First = 102, FirstSlope = 103, Second = 104, SecondSlope = 105, Depth = 106 };
}

struct QueryPoint {
  double fs = NoVal;
  double span = NoVal;
};
ModuleState<QueryPoint> g_rememberedPoint;
QueryPoint& RememberedPoint() {
  return *g_rememberedPoint;
}

// A field's number, NoVal when it is empty or not a number as a whole
// ("2,0", "20x", "1e999" show nothing, not the values at 0).
double FieldValue(const std::string& text) {
  double value = 0.0;
  return ParseNumber(text, &value) && std::isfinite(value) ? value : NoVal;
}

class CWingPointDlg : public Dialog {
 public:
  CWingPointDlg(Window* owner, CommandContext& context, QueryPoint* point)
      : Dialog("WINGPT", owner), context_(context), point_(point) {}

  bool OnInitDialog() override {
    const int p = context_.records.precision;
    const auto show = [&](int id, double v) { SetItemText(id, v == NoVal ? "" : StrFormat("%.*f", p, v)); };
    show(Ctl::Fs, point_->fs);
    show(Ctl::Span, point_->span);
    Compute();
    return true;
  }

  void OnControl(int id, Notify code) override {
    if ((id == Ctl::Fs || id == Ctl::Span) && code == Notify::Change) {
      (id == Ctl::Fs ? point_->fs : point_->span) = FieldValue(GetItemText(id));
      Compute();
      return;
    }
    Dialog::OnControl(id, code);
  }

 private:
  void Compute() {
    WingPointValues v;
    WingPointCompute(context_.data.wing, point_->fs, point_->span, context_.dirs, PlatformWingPrompts(), v,
                     context_.records.c(ConstSlot::Tolerance));
    const int p = context_.records.precision;
    const auto show = [&](int id, double x) { SetItemText(id, x == NoVal ? "" : StrFormat("%.*f", p, x)); };
    show(Ctl::First, v.first);
    show(Ctl::FirstSlope, v.firstSlope);
    show(Ctl::Second, v.second);
    show(Ctl::SecondSlope, v.secondSlope);
    show(Ctl::Depth, v.depth);
  }

  CommandContext& context_;
  QueryPoint* point_;
};

}  // namespace

void WingPointCommand(CommandContext& context) {
  if (context.data.wing.breakCount() == 0) {
    ShowMessage("No wing data");
    return;
  }
  CWingPointDlg dlg(context.owner, context, &RememberedPoint());
  dlg.DoModal();
}

}  // namespace vx
