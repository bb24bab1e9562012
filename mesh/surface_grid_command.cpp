// Object > Body mesh > Surface grid from 4 edges, the command: the dialog
// BGRID (the four edges by keep name or file, the side and the surface), the
// choices remembered between runs and the run through the object-command
// frame (mesh/surface_grid.h).
#include <array>
#include <string>

#include "display/export/save_output.h"
#include "display/patch_display.h"
#include "mesh/commands.h"
#include "mesh/surface_grid.h"
#include "model/filenames.h"
#include "platform/dialog.h"
#include "platform/file_dialogs.h"
#include "platform/messages.h"
#include "platform/module_state.h"
#include "platform/prompts.h"

namespace vx {
namespace {

constexpr std::size_t kKeepNameShown = 19;
// A box takes no longer name than a file name slot holds.
constexpr std::size_t kEdgeNameLength = MaxFileName;

constexpr const char* kSectionFilter =
    "Normal section files (*.cs)|*.cs|Oblique section files (*.ob)|*.ob|All files (*.*)|*.*||";
constexpr const char* kLineFilter =
    "Moldline files (*.ml)|*.ml|Intersection files (*.int)|*.int|All files (*.*)|*.*||";

namespace BGridCtl {
enum : int {
  RightBrowse = 101, Right = 102, UpperBrowse = 104, Upper = 105, LeftBrowse = 107, Left = 108,
  LowerBrowse = 110, Lower = 111, Starboard = 112, Port = 113, UpperSurface = 114, LowerSurface = 115,
};
}

class CBGridDlg : public Dialog {
 public:
  explicit CBGridDlg(Window* owner = nullptr) : Dialog("BGRID", owner) {}
  void SetUp(SurfaceGridChoices* choices, const KeepList* keep, int* cancelled) {
    choices_ = choices, keep_ = keep, cancelled_ = cancelled;
  }
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnControl(int id, Notify code) override;

 private:
  struct Field {
    int combo;
    std::string SurfaceGridChoices::*name;
  };
  static constexpr std::array<Field, 4> kFields{{{BGridCtl::Right, &SurfaceGridChoices::right},
                                                 {BGridCtl::Upper, &SurfaceGridChoices::upper},
                                                 {BGridCtl::Left, &SurfaceGridChoices::left},
                                                 {BGridCtl::Lower, &SurfaceGridChoices::lower}}};
  void Browse(int combo, const char* filter);

  SurfaceGridChoices* choices_ = nullptr;
  const KeepList* keep_ = nullptr;
  int* cancelled_ = nullptr;
  // What each box showed at the start: a box left so keeps its stored name.
  std::array<std::string, 4> shown_;
};

bool CBGridDlg::OnInitDialog() {
  for (size_t k = 0; k < kFields.size(); ++k) {
    const Field& f = kFields[k];
    // The keep names are offered, the stored name stays shown: a kept file
    // as its keep name, any name without its directory.
    if (keep_ != nullptr && keep_->count() > 0) {
      ListReset(f.combo);
      for (const KeptFile& kept : keep_->entries()) ListAdd(f.combo, kept.keepName.substr(0, kKeepNameShown));
    }
    std::string name = (*choices_).*f.name;
    if (keep_ != nullptr) keep_->PathToKeptName(name);
    shown_[k] = StripDir(name);
    SetItemText(f.combo, shown_[k]);
  }
  SetCheck(choices_->side != 0 ? BGridCtl::Port : BGridCtl::Starboard, 1);
  SetCheck(choices_->surface != 0 ? BGridCtl::LowerSurface : BGridCtl::UpperSurface, 1);
  return true;
}

void CBGridDlg::Browse(int combo, const char* filter) {
  std::string path, ext = "*";
  if (GetFileName(&path, filter, &ext, 1)) SetItemText(combo, path);
}

void CBGridDlg::OnControl(int id, Notify code) {
  if (code == Notify::Click) {
    switch (id) {
      case BGridCtl::RightBrowse: Browse(BGridCtl::Right, kSectionFilter); return;
      case BGridCtl::LeftBrowse: Browse(BGridCtl::Left, kSectionFilter); return;
      case BGridCtl::UpperBrowse: Browse(BGridCtl::Upper, kLineFilter); return;
      case BGridCtl::LowerBrowse: Browse(BGridCtl::Lower, kLineFilter); return;
      default: break;
    }
  }
  Dialog::OnControl(id, code);
}

void CBGridDlg::OnOK() {
  // A name longer than a box takes is refused whole, with the dialog kept,
  // never cut to another file's name.
  for (const Field& f : kFields)
    if (!CheckTextLength(*this, f.combo, kEdgeNameLength)) return;
  SurfaceGridChoices c = *choices_;
  for (size_t k = 0; k < kFields.size(); ++k) {
    const std::string text = GetItemText(kFields[k].combo);
    // An unchanged box keeps the full name it stands for.
    if (!text.empty() && text != shown_[k]) c.*kFields[k].name = text;
  }
  c.side = GetCheck(BGridCtl::Port) ? 1 : 0;
  c.surface = GetCheck(BGridCtl::LowerSurface) ? 1 : 0;
  *choices_ = c;
  *cancelled_ = 0;
  EndDialog(IDOK);
}

void CBGridDlg::OnCancel() {
  *cancelled_ = 1;
  EndDialog(IDCANCEL);
}

ModuleState<SurfaceGridChoices> g_choices;
SurfaceGridChoices& Choices() {
  return *g_choices;
}

}  // namespace

bool AskSurfaceGrid(CommandContext& context, SurfaceGridChoices& choices) {
  int cancelled = 1;
  CBGridDlg dlg(context.owner);
  dlg.SetUp(&choices, context.keepList, &cancelled);
  dlg.DoModal();
  return cancelled == 0;
}

SurfaceGridChoices& RememberedSurfaceGrid() { return Choices(); }

void SurfaceGridCommand(CommandContext& context) {
  SurfaceGridChoices& choices = Choices();
  SurfaceGrid4Edges(context, choices, [&] { return AskSurfaceGrid(context, choices); });
}

namespace {

// The grid of the run, drawn or saved as the request asks. 1 when it was
// output, else 0 after its message.
int SurfaceGridOutput(CommandContext& c, const SurfaceGridChoices& run) {
  Records& r = c.records;
  GridEdges edges;
  if (!ReadGridEdges(run, c.outputDir(), c.keepList, edges)) return 0;
  SectionParts parts = PartsOf(c.data);
  parts.precision = r.precision;
  std::vector<Patch> patches(1);
  if (!Grid4Edges(parts, edges, {run.side != 0, run.surface != 0}, r.precision, patches[0])) return 0;
  if (r.request(RequestSlot::Save) != 0) {
    SaveFileRequest q;
    q.form = SaveForm::Patch;
    q.extension = "pch";
    q.keptExtension = q.extension;
    const std::string path = SaveOutputPath(r, SaveTargetOf(c), q);
    if (!MayReplaceSaveOutput(r, path)) return 0;
    patches[0].name = c.label;
    // Always the namelist form, whatever form the other patch writers use.
    return WritePatchFile(path, patches, false, PatchForms::Namelist, 0, false, {r.fieldWidth, r.precision},
                          true);
  }
  FitViewToPatches(patches);
  ShowPatches(patches, c.lineColor, c.lineColor, 1, r.option(OptionSlot::PrinterPage), 0);
  return 1;
}

// The run's edges and sides as the records keep them: the edge names in
// their file-name slots, the side and the surface as options.
void StoreSurfaceGrid(Records& r, const SurfaceGridChoices& run) {
  r.SetFileName(GridEdgeSlot::Right, run.right);
  r.SetFileName(GridEdgeSlot::Upper, run.upper);
  r.SetFileName(GridEdgeSlot::Left, run.left);
  r.SetFileName(GridEdgeSlot::Lower, run.lower);
  r.option(OptionSlot::StarboardOnly) = run.side == 0 ? 1 : 0;
  r.option(OptionSlot::PortOnly) = run.side != 0 ? 1 : 0;
  r.option(OptionSlot::FirstSurface) = run.surface == 0 ? 1 : 0;
  r.option(OptionSlot::SecondSurface) = run.surface != 0 ? 1 : 0;
}

}  // namespace

ObjectOutcome SurfaceGrid4Edges(CommandContext& c, SurfaceGridChoices& choices, std::function<bool()> dialog) {
  Records& r = c.records;
  SurfaceGridChoices run = choices;
  // A run from the menu takes the edges typed; a replay those stored.
  bool typed = false;
  ObjectCommand cmd;
  cmd.commandId = SurfaceGridCommandId;
  cmd.family = FamilyBody;
  if (dialog)
    cmd.dialog = [&] {
      if (!dialog()) return false;
      // The names as a file-name slot carries them; they are stored once
      // the grid is made.
      for (const std::string* name : {&choices.right, &choices.upper, &choices.left, &choices.lower})
        if (name->size() > MaxFileName) {
          ShowMessage(PathTooLong(*name));
          return false;
        }
      run = choices;
      typed = true;
      return true;
    };
  cmd.restore = [&](const std::vector<double>& settings) {
    if (!RestoreSurfaceGrid(settings, run)) run = choices;
  };
  cmd.compute = [&] {
    // A replay's edges come through the file-name slots.
    if (!typed) {
      run.right = r.fileNames[GridEdgeSlot::Right];
      run.upper = r.fileNames[GridEdgeSlot::Upper];
      run.left = r.fileNames[GridEdgeSlot::Left];
      run.lower = r.fileNames[GridEdgeSlot::Lower];
    }
    return true;
  };
  // Only a grid that was made is stored and recorded, so that a failed one
  // leaves the records as they were and is never replayed.
  cmd.recorded = false;
  cmd.draw = [&] {
    if (SurfaceGridOutput(c, run) != 1) return;
    StoreSurfaceGrid(r, run);
    if (RecordObject(c.list, SurfaceGridCommandId, FamilyBody, r, {}))
      c.list.objects[static_cast<size_t>(c.list.count - 1)].settings = SurfaceGridSettings(run);
  };
  cmd.save = [&] {
    if (SurfaceGridOutput(c, run) == 1) StoreSurfaceGrid(r, run);
  };
  return RunObjectCommand(c, cmd);
}

}  // namespace vx
