// Object > Body mesh > Straight grid between 2 lines, the command: the
// dialog LINEGRID, the choices kept between runs and the run on the
// object-command frame. It needs no loaded body. A run from the menu writes
// the patch file and shows the grid; the object remembers its line and
// save-as names, so that a Save output replay writes the file again, while
// a redraw or Print screen only draws (a file changed since stays as it is).
#include <sstream>
#include <string>
#include <vector>

#include "display/object_command.h"
#include "display/patch_display.h"
#include "mesh/commands.h"
#include "mesh/line_grid.h"
#include "model/filenames.h"
#include "platform/dialog.h"
#include "platform/file_dialogs.h"
#include "platform/messages.h"
#include "platform/module_state.h"
#include "platform/prompts.h"
#include "platform/strformat.h"

namespace vx {
namespace {

// A line or output name holds at most 254 characters.
constexpr std::size_t kNameLength = 254;

namespace Ctl {
enum : int {
  Line1Browse = 101, Line1 = 102, Line2Browse = 104, Line2 = 105, FullCosine = 106, Equal = 107, HalfCosine1 = 108,
  HalfCosine2 = 109, SaveAsBrowse = 111, SaveAs = 112, Panels = 113,
};
}

struct LineGridChoices {
  std::string line1, line2, saveAs;
  int panels = 10;
  int spacing = LineGridSpacing::Equal;
};

ModuleState<LineGridChoices> g_choices;
LineGridChoices& Choices() {
  return *g_choices;
}

class CLineGridDlg : public Dialog {
 public:
  CLineGridDlg(Window* owner, LineGridChoices* c, bool* cancelled)
      : Dialog("LINEGRID", owner), c_(c), cancelled_(cancelled) {}

  bool OnInitDialog() override {
    SetItemText(Ctl::Line1, c_->line1);
    SetItemText(Ctl::Line2, c_->line2);
    SetItemText(Ctl::SaveAs, c_->saveAs);
    SetItemText(Ctl::Panels, StrFormat("%d", c_->panels));
    int radio = Ctl::Equal;
    if (c_->spacing == LineGridSpacing::FullCosine) radio = Ctl::FullCosine;
    else if (c_->spacing == LineGridSpacing::HalfCosine1) radio = Ctl::HalfCosine1;
    else if (c_->spacing == LineGridSpacing::HalfCosine2) radio = Ctl::HalfCosine2;
    CheckRadioButton(Ctl::FullCosine, Ctl::HalfCosine2, radio);
    return true;
  }

  void OnControl(int id, Notify code) override {
    if (code == Notify::Click && (id == Ctl::Line1Browse || id == Ctl::Line2Browse)) {
      std::string path, ext = "*";
      if (GetFileName(&path, "All files (*.*)|*.*||", &ext, 1) && !path.empty())
        SetItemText(id == Ctl::Line1Browse ? Ctl::Line1 : Ctl::Line2, path);
      return;
    }
    if (code == Notify::Click && id == Ctl::SaveAsBrowse) {
      std::string path, ext = "PCH";
      if (GetFileName(&path, "Patch files (*.pch)|*.pch|All files (*.*)|*.*||", &ext, 0) && !path.empty())
        SetItemText(Ctl::SaveAs, path);
      return;
    }
    Dialog::OnControl(id, code);
  }

  void OnOK() override {
    // A grid of no panels has no sections between the lines.
    if (CountRefused(GetItemText(Ctl::Panels), "Panels", 1, MaxBoxCount)) return;
    if (!CheckTextLength(*this, Ctl::Line1, kNameLength) || !CheckTextLength(*this, Ctl::Line2, kNameLength) ||
        !CheckTextLength(*this, Ctl::SaveAs, kNameLength))
      return;
    if (const std::string t = GetItemText(Ctl::Line1); !t.empty()) c_->line1 = t;
    if (const std::string t = GetItemText(Ctl::Line2); !t.empty()) c_->line2 = t;
    if (const std::string t = GetItemText(Ctl::SaveAs); !t.empty()) c_->saveAs = t;
    ReadWholeText(GetItemText(Ctl::Panels), c_->panels);
    if (GetCheck(Ctl::FullCosine)) c_->spacing = LineGridSpacing::FullCosine;
    else if (GetCheck(Ctl::HalfCosine1)) c_->spacing = LineGridSpacing::HalfCosine1;
    else if (GetCheck(Ctl::HalfCosine2)) c_->spacing = LineGridSpacing::HalfCosine2;
    else c_->spacing = LineGridSpacing::Equal;
    *cancelled_ = false;
    EndDialog(IDOK);
  }

  void OnCancel() override {
    *cancelled_ = true;
    EndDialog(IDCANCEL);
  }

 private:
  LineGridChoices* c_;
  bool* cancelled_;
};

// The names an object remembers, one a line.
std::string NamesOf(const LineGridChoices& c) { return c.line1 + '\n' + c.line2 + '\n' + c.saveAs; }
void NamesFrom(const std::string& names, LineGridChoices& c) {
  std::istringstream in(names);
  std::getline(in, c.line1);
  std::getline(in, c.line2);
  std::getline(in, c.saveAs);
}

}  // namespace

void LineGridCommand(CommandContext& c) {
  Records& r = c.records;
  LineGridChoices& choices = Choices();
  LineGridChoices run = choices;
  std::vector<Patch> grid(1);
  std::string saveAs;

  const auto write = [&] {
    WritePatchFile(saveAs, grid, false, PatchForms::Namelist, 0, false, {r.fieldWidth, r.precision}, true);
  };
  ObjectCommand cmd;
  cmd.commandId = LineGridCommandId;
  cmd.family = FamilyBody;
  cmd.guarded = false;
  cmd.recorded = false;
  cmd.dialog = [&] {
    bool cancelled = true;
    CLineGridDlg dlg(c.owner, &choices, &cancelled);
    dlg.DoModal();
    run = choices;
    return !cancelled;
  };
  cmd.restore = [&](const std::vector<double>& recorded) {
    if (recorded.size() >= 2) {
      run.panels = static_cast<int>(recorded[0]);
      run.spacing = static_cast<int>(recorded[1]);
    }
    if (c.list.replayed != nullptr && c.list.replayed->commandId == LineGridCommandId)
      NamesFrom(c.list.replayed->name, run);
  };
  cmd.compute = [&] {
    std::string line1 = run.line1, line2 = run.line2;
    saveAs = run.saveAs;
    for (std::string* name : {&line1, &line2, &saveAs})
      if (!HasPath(*name)) PrependDir(*name, c.outputDir());
    std::vector<Point3> points1, points2;
    if (!ReadGridLine(line1, points1) || !ReadGridLine(line2, points2)) return false;
    grid[0] = LineGrid(points1, points2, LineGridFractions(run.panels, run.spacing, r.c(ConstSlot::Ccc)));
    return !grid[0].sections.empty();
  };
  cmd.draw = [&] {
    // A replay draws only: the file may have been changed since.
    if (!c.list.replaying) write();
    FitViewToPatches(grid);
    ShowPatches(grid, c.lineColor, c.lineColor, 1, r.option(OptionSlot::PrinterPage), 0);
    if (RecordObject(c.list, LineGridCommandId, FamilyBody, r, {})) {
      DisplayObject& o = c.list.objects[static_cast<size_t>(c.list.count - 1)];
      o.settings = {double(run.panels), double(run.spacing)};
      o.name = NamesOf(run);
    }
  };
  cmd.save = write;
  RunObjectCommand(c, cmd);
}

}  // namespace vx
