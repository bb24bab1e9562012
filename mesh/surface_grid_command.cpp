// Object > Body mesh > Surface grid from 4 edges, the command: the dialog
// BGRID (the four edges by keep name or file, the side and the surface), the
// choices remembered between runs and the run through the object-command
// frame (mesh/surface_grid.h).
#include <array>
#include <string>

#include "mesh/commands.h"
#include "mesh/surface_grid.h"
#include "model/filenames.h"
#include "platform/dialog.h"
#include "platform/file_dialogs.h"
#include "platform/module_state.h"

namespace vx {
namespace {

// An edge name is read whole: as long as a file-name slot can carry it.
constexpr std::size_t kEdgeField = MaxFileName + 1;
constexpr std::size_t kKeepNameShown = 19;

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
  SurfaceGridChoices c = *choices_;
  for (size_t k = 0; k < kFields.size(); ++k) {
    const std::string text = GetItemText(kFields[k].combo, kEdgeField);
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

}  // namespace vx
