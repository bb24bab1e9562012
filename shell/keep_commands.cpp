#include "shell/keep_commands.h"

#include <cctype>
#include <cstdio>

#include "formats/patch_file.h"
#include "model/filenames.h"
#include "platform/file_dialogs.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/module_state.h"
#include "platform/prompts.h"
#include "platform/strformat.h"
#include "shell/main_wnd.h"

namespace vx {

namespace {

// Controls of the SAVE template.
namespace Save {
enum : int {
  FileName = 101,
  Label = 115,
  LabelCaption = 131,
  Browse = 130,
  FormatFirst = 103,  // Plain .. SD
  PlainButton = 103,
  PatchButton = 108,
  SdButton = 110,
  FormatLast = 110,
  CoordFirst = 117,  // 3D, True, Side, Top, Front, Norm
  Coord3D = 117,
  CoordTrue = 118,
  CoordNorm = 122,
  CoordLast = 122,
  PatchGroup = 132,
  Tirel = 112,
  Vsaero = 113,
  Skeleton = 124,
  Bunch = 133,
};
}

// Controls of the KEEP2SAV template.
namespace Keep2Sav {
enum : int { Names = 101, Target = 103 };
}

// Longest keep name the KEEP2SAV list shows.
constexpr std::size_t kShownKeepName = 19;

constexpr char kFormatCodes[] = {SaveCode::Plain, SaveCode::Dxf,   SaveCode::Iges,   SaveCode::Ibl,
                                 SaveCode::Text,  SaveCode::Patch, SaveCode::Script, SaveCode::Sd};
constexpr char kCoordCodes[] = {SaveCode::Coords3D, SaveCode::TrueShape,  SaveCode::Side,
                                SaveCode::Top,      SaveCode::Front, SaveCode::Norm};

int ButtonOf(const char* codes, int n, int first, char code, int fallback) {
  for (int i = 0; i < n; ++i)
    if (codes[i] == code) return first + i;
  return fallback;
}
int FormatButton(char code) { return ButtonOf(kFormatCodes, 8, Save::FormatFirst, code, Save::PlainButton); }
int CoordButton(char code) { return ButtonOf(kCoordCodes, 6, Save::CoordFirst, code, Save::Coord3D); }

// The controls that only the Patch format uses.
constexpr int kPatchOnly[] = {Save::PatchGroup, Save::Tirel,        Save::Vsaero, Save::Skeleton,
                              Save::Label,      Save::LabelCaption, Save::Bunch};

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

ModuleState<SaveOutputChoices> g_saveChoices;
}  // namespace

SaveOutputChoices& SaveChoices() {
  return *g_saveChoices;
}

void ProposeSaveChoices(const DisplayList& list, SaveOutputChoices& choices) {
  for (int i = list.count - 1; i >= 0; --i) {
    const DisplayObject& o = list.objects[static_cast<std::size_t>(i)];
    if (o.outputKind != OutputKindDrawn && o.outputKind != OutputKindListed) continue;
    // "True" and "Norm" grey out the other coordinates: an object that
    // records neither starts from 3D again (SD goes with "Norm" only), so
    // that the choice is not locked for the rest of the run.
    if (choices.coords == SaveCode::TrueShape || choices.coords == SaveCode::Norm) {
      choices.coords = SaveCode::Coords3D;
      if (choices.format == SaveCode::Sd) choices.format = SaveCode::Plain;
    }
    for (uint8_t index : o.optionIndexes) {
      if (index == 0) break;
      if (index == OptionSlot::TrueCoords) {
        choices.coords = SaveCode::TrueShape;
        if (choices.format == SaveCode::Sd) choices.format = SaveCode::Plain;
      } else if (index == OptionSlot::NormalCoords) {
        choices.coords = SaveCode::Norm;
        choices.format = SaveCode::Sd;
      }
    }
    return;
  }
}

void ApplySaveChoices(const SaveOutputChoices& choices, const SaveOutputRequest& request, Records& records,
                      DisplayList& list) {
  auto set = [&records](int slot, int value = 1) { records.option(slot) = value; };
  switch (choices.coords) {
    case SaveCode::TrueShape: set(OptionSlot::TrueCoords), set(OptionSlot::LeadingEdgeOrigin); break;
    case SaveCode::Side: set(OptionSlot::Projection), set(OptionSlot::SideView); break;
    case SaveCode::Top: set(OptionSlot::Projection), set(OptionSlot::TopView); break;
    case SaveCode::Front: set(OptionSlot::Projection), set(OptionSlot::FrontView); break;
    case SaveCode::Norm:
      set(OptionSlot::NormalCoords), set(OptionSlot::TrueCoords), set(OptionSlot::LeadingEdgeOrigin);
      break;
    default: set(OptionSlot::Coords3D); break;
  }
  list.lastOutputFormat = static_cast<unsigned char>(choices.format);
  g_patchForm = choices.patchForm;
  set(OptionSlot::BunchLines, request.bunch ? 1 : 0);

  // A body segment mesh shown as a mesh is written as a polygon mesh.
  if (records.option(OptionSlot::MeshDisplay) && !records.option(OptionSlot::Projection) &&
      !records.option(OptionSlot::Plain)) {
    set(32);
    records.objectFlags[FlagSlot::ScriptRows] = 1;
  }

  switch (choices.format) {
    case SaveCode::Dxf: set(OptionSlot::Dxf); break;
    case SaveCode::Iges: set(OptionSlot::Iges); break;
    case SaveCode::Ibl: set(OptionSlot::Ibl); break;
    case SaveCode::Text: set(OptionSlot::TextFormat); break;
    case SaveCode::Patch: set(OptionSlot::Patch), set(OptionSlot::Skeleton, request.skeleton ? 1 : 0); break;
    case SaveCode::Script: set(OptionSlot::Script); break;
    case SaveCode::Sd: set(OptionSlot::SdFormat), set(OptionSlot::NormalCoords); break;
    default: set(OptionSlot::Plain), set(OptionSlot::SdFormat, 0); break;
  }
}

bool SaveKeptFile(const KeepList& keep, int index, const std::string& target) {
  const KeptFile& kept = keep[index];
  const std::string keepName = Upper(kept.keepName);
  const std::string shownTarget = fs::ShownName(target);
  // The kept file first: when it cannot be read, the target is not touched.
  fs::File in = fs::Open(kept.path, "rb");
  if (!in) {
    ShowMessage(StrFormat("Failed to open %s (%s)", keepName.c_str(), fs::ShownName(kept.path).c_str()));
    return false;
  }
  if (fs::Exists(target) && !AskOkCancel(StrFormat("%s exists. Overwrite?", shownTarget.c_str()))) return false;
  // Written beside the target and put in its place when complete.
  fs::ReplacingFile out(target);
  if (!out.IsOpen()) {
    ShowMessage(fs::WithMissingFolder(StrFormat("Failed to open %s", shownTarget.c_str()), target));
    return false;
  }
  char buffer[8192];
  bool ok = true;
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, in.get())) > 0;)
    if (std::fwrite(buffer, 1, n, out.Get()) != n) {
      ok = false;
      break;
    }
  if (std::ferror(in.get())) ok = false;
  if (!ok) {
    ShowMessage(StrFormat("Failed to write %s", shownTarget.c_str()));
    return false;
  }
  if (!CommitReplacing(out, target)) return false;
  ShowMessage(StrFormat("%s saved as %s", keepName.c_str(), shownTarget.c_str()));
  return true;
}

// ---------------------------------------------------------------- CSaveOutputDlg

bool CSaveOutputDlg::OnInitDialog() {
  const SaveOutputChoices& c = *choices_;
  CheckRadioButton(Save::FormatFirst, Save::FormatLast, FormatButton(c.format));
  CheckRadioButton(Save::Tirel, Save::Vsaero,
                   c.patchForm == PatchForms::FixedColumn ? Save::Vsaero : Save::Tirel);
  CheckRadioButton(Save::CoordFirst, Save::CoordLast, CoordButton(c.coords));
  SetCheck(Save::Skeleton, 0);
  SetCheck(Save::Bunch, 0);
  SetItemText(Save::FileName, *outputName_);
  SetItemText(Save::Label, c.label);
  FormatChosen(FormatButton(c.format));
  if (c.coords == SaveCode::TrueShape) {
    // True shape: no projection, and no format that needs the 3D points.
    for (int id : {117, 119, 120, 121, 122, 107, 108, 110, static_cast<int>(Save::Bunch)})
      EnableItem(id, false);
  } else if (c.coords == SaveCode::Norm) {
    for (int id = Save::CoordFirst; id < Save::CoordNorm; ++id) EnableItem(id, false);
    for (int id = Save::FormatFirst + 1; id < Save::SdButton; ++id) EnableItem(id, false);
    EnableItem(Save::Bunch, false);
  }
  return true;
}

void CSaveOutputDlg::FormatChosen(int id) {
  if (id == Save::PatchButton) {
    for (int b = Save::CoordTrue; b <= Save::CoordLast; ++b) SetCheck(b, 0), EnableItem(b, false);
    SetCheck(Save::Coord3D, 1);
    EnableItem(Save::Coord3D, true);
    for (int c : kPatchOnly) EnableItem(c, true);
  } else if (id == Save::SdButton) {
    for (int b = Save::CoordFirst; b < Save::CoordNorm; ++b) SetCheck(b, 0), EnableItem(b, false);
    SetCheck(Save::CoordNorm, 1);
    EnableItem(Save::CoordNorm, true);
    for (int c : kPatchOnly) EnableItem(c, false);
  } else {
    const int coord = GetCheckedRadioButton(Save::CoordFirst, Save::CoordLast);
    if (coord != Save::CoordTrue && coord != Save::CoordNorm)
      for (int b = Save::CoordFirst; b <= Save::CoordLast; ++b) EnableItem(b, true);
    for (int c : kPatchOnly) EnableItem(c, false);
  }
}

void CSaveOutputDlg::Browse() {
  const bool patch = GetCheck(Save::PatchButton) != 0;
  std::string path = patch ? "*.pch" : "*.*";
  std::string ext = patch ? "PCH" : "*";
  const char* filter = patch ? "Patch files (*.pch)|*.pch||" : "All files (*.*)|*.*||";
  // Cancel leaves the name typed before.
  if (GetFileName(&path, filter, &ext, 0)) SetItemText(Save::FileName, path);
}

void CSaveOutputDlg::OnControl(int id, Notify code) {
  if (code == Notify::Click && id >= Save::FormatFirst && id <= Save::FormatLast) return FormatChosen(id);
  if (code == Notify::Click && id == Save::Browse) return Browse();
  Dialog::OnControl(id, code);
}

// True when the name's file part holds a name before its extension: blanks
// alone, or an extension alone (".dxf"), would write a hidden file.
static bool HasFileName(const std::string& path) {
  const std::string part = fs::NamePart(path);
  const std::string stem = part.substr(0, part.rfind('.'));
  // A stem of dots and blanks alone ("..dxf", ". .dxf", "..") names no file:
  // it would be a hidden file or the folder above.
  return stem.find_first_not_of(" \t.") != std::string::npos;
}

void CSaveOutputDlg::OnOK() {
  // A name without a file part would write a hidden ".DXF" (or the like)
  // in the output directory: refused with the dialog kept open, so that the
  // form chosen stays chosen.
  if (IsItemEnabled(Save::Label) && !CheckTextLength(*this, Save::Label, MaxPlotLabel)) return;
  // A name longer than its slot holds is refused whole, with the dialog
  // kept, never cut to another file's name.
  if (!CheckTextLength(*this, Save::FileName, MaxFileName)) return;
  const std::string name = GetItemText(Save::FileName);
  if (!HasFileName(name.empty() ? *outputName_ : name)) {
    ShowMessage("No destination file specified");
    return;
  }
  SaveOutputChoices& c = *choices_;
  c.format = SaveCode::Plain;
  for (int id = Save::FormatFirst + 1; id <= Save::FormatLast; ++id)
    if (GetCheck(id)) {
      c.format = kFormatCodes[id - Save::FormatFirst];
      break;
    }
  c.patchForm = GetCheck(Save::Vsaero) ? PatchForms::FixedColumn : PatchForms::Namelist;
  c.coords = SaveCode::Coords3D;
  for (int id = Save::CoordTrue; id <= Save::CoordLast; ++id)
    if (GetCheck(id)) {
      c.coords = kCoordCodes[id - Save::CoordFirst];
      break;
    }
  request_->skeleton = GetCheck(Save::Skeleton) != 0;
  request_->bunch = GetCheck(Save::Bunch) != 0;
  if (!name.empty()) *outputName_ = name;
  const std::string label = GetItemText(Save::Label);
  if (!label.empty()) c.label = label;
  *cancelled_ = 0;
  EndDialog(IDOK);
}

// ---------------------------------------------------------------- CKeepToSaveDlg

void CKeepToSaveDlg::ShowTarget(int index) {
  if (index < 0 || index >= keep_->count()) return;
  const KeptFile& k = (*keep_)[index];
  SetItemText(Keep2Sav::Target, SetExt(k.keepName, k.extension));
}

bool CKeepToSaveDlg::OnInitDialog() {
  ListReset(Keep2Sav::Names);
  for (const KeptFile& k : keep_->entries())
    ListAdd(Keep2Sav::Names, Lower(k.keepName.substr(0, kShownKeepName)));
  ListSetCurSel(Keep2Sav::Names, 0);
  ShowTarget(0);
  return true;
}

void CKeepToSaveDlg::OnControl(int id, Notify code) {
  if (id == Keep2Sav::Names && code == Notify::SelChange) return ShowTarget(ListCurSel(Keep2Sav::Names));
  Dialog::OnControl(id, code);
}

void CKeepToSaveDlg::OnOK() {
  // The entry is taken by its place in the list: the list shows names cut
  // to 19 characters, which a longer keep name would not be found by.
  if (!CheckTextLength(*this, Keep2Sav::Target, MaxFileName, "File to save as")) return;
  // Blanks or an extension alone would write a hidden file.
  if (!HasFileName(GetItemText(Keep2Sav::Target))) {
    ShowMessage("No destination file specified");
    return;
  }
  *chosen_ = ListCurSel(Keep2Sav::Names);
  *keepName_ = *chosen_ >= 0 ? ListText(Keep2Sav::Names, *chosen_) : std::string();
  *target_ = GetItemText(Keep2Sav::Target);
  *cancelled_ = 0;
  EndDialog(IDOK);
}

// ---------------------------------------------------------------- commands

void CMainWnd::OnSaveOutput() {
  // Nothing is asked for an object that cannot be replayed.
  if (displayList_.lastUnrecorded) {
    ShowMessage(UnrecordedLastMessage);
    ResetRequest();
    return;
  }
  SaveOutputChoices& choices = SaveChoices();
  ProposeSaveChoices(displayList_, choices);
  SaveOutputRequest request;
  std::string name = records_.fileNames[FileSlot::Output];
  int cancelled = 1;
  CSaveOutputDlg dlg(this);
  dlg.SetUp(&choices, &name, &request, &cancelled);
  dlg.DoModal();
  if (!cancelled) {
    // A cut name would write another file.
    if (!records_.SetFileName(FileSlot::Output, name)) {
      ShowMessage(PathTooLong(name));
    } else {
      records_.outputNameGiven = true;
      records_.fromSaveOutput = true;
      ApplySaveChoices(choices, request, records_, displayList_);
      Replay(ReplayMode::Save);
    }
  }
  ResetRequest();
}

void CMainWnd::OnKeep() {
  if (displayList_.lastUnrecorded) {
    ShowMessage(UnrecordedLastMessage);
  } else if (displayList_.count > 0) {
    std::string name;
    if (GetFnam(&name, "Keep as...") && !name.empty()) {
      const int k = keepList_.Keep(Lower(name));
      if (k < 0) {
        ShowMessage(StrFormat("Unable to make a file to keep %s in", Upper(name).c_str()));
      } else {
        records_.SetFileName(FileSlot::Output, keepList_[k].path);
        records_.option(OptionSlot::Plain) = 1;
        for (int slot : {OptionSlot::Dxf, OptionSlot::Script, OptionSlot::Patch, OptionSlot::Ibl})
          records_.option(slot) = 0;
        records_.option(OptionSlot::Kept) = 1;
        Replay(ReplayMode::Save);
      }
    }
  }
  ResetRequest();
}

void CMainWnd::OnKeepToSave() {
  if (keepList_.count() == 0) {
    ShowMessage("No lines are being kept");
    return;
  }
  int chosen = -1, cancelled = 1;
  std::string keepName, target;
  CKeepToSaveDlg dlg(this);
  dlg.SetUp(&keepList_, &chosen, &keepName, &target, &cancelled);
  dlg.DoModal();
  if (cancelled) return;
  const int index = chosen >= 0 ? chosen : keepList_.FindKept(keepName);
  if (index < 0) {
    ShowMessage(StrFormat("%s was not found", Upper(keepName).c_str()));
    return;
  }
  SaveKeptFile(keepList_, index, target);
}

}  // namespace vx
