// Edit > Patch > Modify, the command: the dialog EDPATCH, the settings kept
// between uses, and the run of EditPatch (mesh/patch_ops.h).
#include <string>
#include <utility>

#include "mesh/commands.h"
#include "mesh/patch_ops.h"
#include "model/filenames.h"
#include "platform/dialog.h"
#include "platform/file_dialogs.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/module_state.h"
#include "platform/prompts.h"
#include "platform/strformat.h"

namespace vx {
namespace {

// The longest file name the box takes, as it was read before: a longer
// one is refused whole, never cut to another file's name.
constexpr std::size_t kNameLength = 255;

namespace Ctl {
enum : int {
  Input = 101, Browse = 102, MirrorBl = 107, TranslateX = 109, TranslateY = 111, TranslateZ = 113, Degrees = 116,
  OriginX = 118, OriginY = 120, OriginZ = 122, VectorX = 124, VectorY = 126, VectorZ = 128, Output = 129, Edge = 131,
};
}

// The radio buttons, in the order of the operations.
constexpr int kOperationIds[] = {104, 105, 106, 132, 108, 114, 135, 115, 130};

ModuleState<EditPatchSettings> g_settings;
EditPatchSettings& Settings() {
  return *g_settings;
}

// The name as OK takes it: capitals, the output directory in front when it
// has no path, the extension PCH when it has none.
std::string CompletedName(const std::string& typed, const std::string& outputDir) {
  std::string name = fs::UpperName(typed);
  if (!HasPath(name)) PrependDir(name, outputDir);
  if (fs::NamePart(name).find('.') == std::string::npos) name += ".PCH";
  return name;
}

class CEditPatchDlg : public Dialog {
 public:
  CEditPatchDlg(Window* owner, EditPatchSettings* s, int precision, std::string outputDir, bool* cancelled)
      : Dialog("EDPATCH", owner), s_(s), precision_(precision), outputDir_(std::move(outputDir)), cancelled_(cancelled) {}

  bool OnInitDialog() override {
    SetItemText(Ctl::Input, s_->inputName);
    // After the input: its change notice copies it into the output field.
    SetItemText(Ctl::Output, s_->outputName);
    const auto show = [&](int id, double v) { SetItemText(id, StrFormat("%.*f", precision_, v)); };
    show(Ctl::MirrorBl, s_->mirrorBl);
    show(Ctl::TranslateX, s_->translation.x);
    show(Ctl::TranslateY, s_->translation.y);
    show(Ctl::TranslateZ, s_->translation.z);
    show(Ctl::Degrees, s_->degrees);
    show(Ctl::OriginX, s_->origin.x);
    show(Ctl::OriginY, s_->origin.y);
    show(Ctl::OriginZ, s_->origin.z);
    show(Ctl::VectorX, s_->vector.x);
    show(Ctl::VectorY, s_->vector.y);
    show(Ctl::VectorZ, s_->vector.z);
    for (const char* e : {"1", "2", "3", "4"}) ListAdd(Ctl::Edge, e);
    ListSetCurSel(Ctl::Edge, s_->edge >= 1 && s_->edge <= 4 ? s_->edge - 1 : 0);
    const int op = s_->operation >= 0 && s_->operation <= 8 ? s_->operation : PatchOp::SwapRowColumn;
    SetCheck(kOperationIds[op], 1);
    return true;
  }

  void OnControl(int id, Notify code) override {
    if (id == Ctl::Input && code == Notify::Change) {
      SetItemText(Ctl::Output, GetItemText(Ctl::Input));
    } else if (id == Ctl::Browse && code == Notify::Click) {
      std::string path = GetItemText(Ctl::Input);
      std::string ext = "pch";
      if (GetFileName(&path, "Patch files (*.pch)|*.pch||", &ext, 1)) SetItemText(Ctl::Input, path);
    } else {
      Dialog::OnControl(id, code);
    }
  }

  void OnOK() override {
    static constexpr std::pair<int, const char*> kBoxes[] = {
        {Ctl::MirrorBl, "Mirror about BL"}, {Ctl::TranslateX, "Translate X"}, {Ctl::TranslateY, "Translate Y"},
        {Ctl::TranslateZ, "Translate Z"},   {Ctl::Degrees, "Rotate deg"},     {Ctl::OriginX, "Origin X"},
        {Ctl::OriginY, "Origin Y"},         {Ctl::OriginZ, "Origin Z"},       {Ctl::VectorX, "Vector X"},
        {Ctl::VectorY, "Vector Y"},         {Ctl::VectorZ, "Vector Z"}};
    for (const auto& [id, box] : kBoxes)
      if (!CheckNumberBox(*this, id, box)) return;
    // A file name longer than the box takes is refused whole, never cut.
    if (!CheckTextLength(*this, Ctl::Input, kNameLength, "Patch file to retrieve") ||
        !CheckTextLength(*this, Ctl::Output, kNameLength, "Patch file to save as"))
      return;
    const std::string output = GetItemText(Ctl::Output);
    if (!output.empty()) s_->outputName = CompletedName(output, outputDir_);
    const std::string input = GetItemText(Ctl::Input);
    if (!input.empty()) s_->inputName = fs::UpperName(input);
    const auto read = [&](int id, double& v) {
      const std::string t = GetItemText(id);
      if (!t.empty()) v = TextToDouble(t);
    };
    read(Ctl::MirrorBl, s_->mirrorBl);
    read(Ctl::TranslateX, s_->translation.x);
    read(Ctl::TranslateY, s_->translation.y);
    read(Ctl::TranslateZ, s_->translation.z);
    read(Ctl::Degrees, s_->degrees);
    read(Ctl::OriginX, s_->origin.x);
    read(Ctl::OriginY, s_->origin.y);
    read(Ctl::OriginZ, s_->origin.z);
    read(Ctl::VectorX, s_->vector.x);
    read(Ctl::VectorY, s_->vector.y);
    read(Ctl::VectorZ, s_->vector.z);
    const int edge = ListCurSel(Ctl::Edge);
    if (edge >= 0) s_->edge = edge + 1;
    for (int op = 0; op < 9; ++op)
      if (GetCheck(kOperationIds[op])) s_->operation = op;
    *cancelled_ = false;
    EndDialog(IDOK);
  }

 private:
  EditPatchSettings* s_;
  int precision_;
  std::string outputDir_;
  bool* cancelled_;
};

}  // namespace

void EditPatchCommand(CommandContext& context) {
  EditPatchSettings& s = Settings();
  Records& r = context.records;
  bool cancelled = true;
  CEditPatchDlg dlg(context.owner, &s, r.precision, context.outputDir(), &cancelled);
  dlg.DoModal();
  if (cancelled) return;
  // The output name follows the input name as it is typed: an edge point
  // file would otherwise replace the patch file it comes from unasked.
  if (s.operation == PatchOp::GetEdge && FileExists(s.outputName) &&
      !AskOkCancel(FileNamePart(fs::ShownName(s.outputName)) + " exists. Overwrite?"))
    return;
  EditPatch(s, r.c(ConstSlot::Tolerance), {r.fieldWidth, r.precision});
}

}  // namespace vx
