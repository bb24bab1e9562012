#include "shell/settings_commands.h"

#include <cctype>
#include <filesystem>
#include <system_error>

#include "display/view.h"
#include "model/tokenizer.h"
#include "platform/file_dialogs.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/prompts.h"
#include "shell/main_wnd.h"

namespace vx {
namespace {

// Directory fields are read as at most 254 characters.
// A directory holds at most 254 characters.
constexpr std::size_t kDirLength = 254;

constexpr std::array<int, 4> kDirEdits{DirPathsCtl::Lft, DirPathsCtl::Wi, DirPathsCtl::Sd,
                                       DirPathsCtl::Output};

std::array<std::string*, 4> DirSlots(DataDirs& d) { return {&d.lft, &d.wi, &d.sd, &d.output}; }

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// Creates the directory and any missing parents; true when it exists after.
bool CreateDirectory(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return fs::IsDirectory(dir);
}

// The directory as the messages name it: its last name upper-cased, as file
// names are shown.
std::string ShownDirectory(std::string dir) {
  while (dir.size() > 1 && fs::IsDirSeparator(dir.back())) dir.pop_back();
  return fs::UpperName(dir);
}

}  // namespace

// ---------------------------------------------------------------- SCREEN

bool CScreenDlg::OnInitDialog() {
  SetCheck(ScreenCtl::ShowAxes, options_->showAxes ? 1 : 0);
  SetCheck(ScreenCtl::ShowGrid, options_->showGrid ? 1 : 0);
  SetCheck(ScreenCtl::MarkPoints, options_->markPoints ? 1 : 0);
  SetCheck(ScreenCtl::LoadFiles, options_->loadFiles ? 1 : 0);
  return true;
}

void CScreenDlg::OnOK() {
  options_->showAxes = GetCheck(ScreenCtl::ShowAxes) != 0;
  options_->showGrid = GetCheck(ScreenCtl::ShowGrid) != 0;
  options_->markPoints = GetCheck(ScreenCtl::MarkPoints) != 0;
  options_->loadFiles = GetCheck(ScreenCtl::LoadFiles) != 0;
  *cancelled_ = 0;
  EndDialog(IDOK);
}

void CMainWnd::OnScreen() {
  ScreenOptions o{settings_.showAxes, settings_.showGrid, records_.option(OptionSlot::MarkPoints),
                  settings_.loadFiles};
  int cancelled = 1;
  CScreenDlg dlg(this);
  dlg.SetUp(&o, &cancelled);
  dlg.DoModal();
  if (cancelled) return;
  // The grid is drawn on the axes' scale: no axes, no grid.
  if (!o.showAxes) o.showGrid = 0;
  settings_.showAxes = o.showAxes;
  settings_.showGrid = o.showGrid;
  records_.option(OptionSlot::MarkPoints) = o.markPoints;
  settings_.loadFiles = o.loadFiles;
  WriteSettingsFile();
  ViewState& view = View();
  view.axesShown = settings_.showAxes;
  view.gridShown = settings_.showGrid;
  ReadClientRect();
  SetBarBands();
}

// ---------------------------------------------------------------- CHGUNITS

bool CUnitsDlg::OnInitDialog() {
  CheckRadioButton(UnitsCtl::English, UnitsCtl::Millimetric, UnitsCtl::English + static_cast<int>(*units_));
  SetCheck(UnitsCtl::Permanent, 0);
  return true;
}

void CUnitsDlg::OnOK() {
  const int chosen = GetCheckedRadioButton(UnitsCtl::English, UnitsCtl::Millimetric);
  if (chosen != 0) *units_ = static_cast<UnitSystem>(chosen - UnitsCtl::English);
  *permanent_ = GetCheck(UnitsCtl::Permanent) != 0;
  *cancelled_ = 0;
  EndDialog(IDOK);
}

void CMainWnd::OnUnits() {
  UnitSystem units = records_.units;
  int permanent = 0, cancelled = 1;
  CUnitsDlg dlg(this);
  dlg.SetUp(&units, &permanent, &cancelled);
  dlg.DoModal();
  if (cancelled) return;
  // Only the unit system changes: the loaded data and the constants keep
  // their numbers.
  records_.units = units;
  View().units = units;
  if (permanent) WriteSettingsFile();
}

// ---------------------------------------------------------------- DIRPATHS

void CDirPathsDlg::ShowDirectories(const std::array<std::string, 4>& dirs, int box) {
  filling_ = true;
  for (size_t i = 0; i < 4; ++i) SetItemText(kDirEdits[i], dirs[i]);
  filling_ = false;
  for (int i = 0; i < 4; ++i)
    SetCheck(DirPathsCtl::PermanentLft + i, box < 0 ? values_->permanentBox[static_cast<size_t>(i)] : box);
}

bool CDirPathsDlg::OnInitDialog() {
  ShowDirectories(values_->current, -1);
  SetCheck(DirPathsCtl::Create, values_->create);
  return true;
}

void CDirPathsDlg::OnControl(int id, Notify code) {
  if (id == DirPathsCtl::Reset && code == Notify::Click) {
    ShowDirectories(values_->permanent, 1);
    return;
  }
  if (id == DirPathsCtl::Clear && code == Notify::Click) {
    ShowDirectories({}, 0);
    return;
  }
  for (size_t i = 0; i < 4; ++i)
    if (id == kDirEdits[i] && code == Notify::Change) {
      // A directory typed by hand is not its permanent value any more.
      if (!filling_) SetCheck(DirPathsCtl::PermanentLft + static_cast<int>(i), 0);
      return;
    }
  Dialog::OnControl(id, code);
}

void CDirPathsDlg::OnOK() {
  DirPathsValues& v = *values_;
  // A directory given here that does not exist is refused by its box,
  // unless it is to be created: the dialog stays open with what was typed.
  // (A directory left as it was shown is not asked about.)
  static constexpr std::array<const char*, 4> kBoxes{".LFT", ".WI", ".SD", "Misc"};
  for (size_t i = 0; i < 4; ++i)
    if (!CheckTextLength(*this, kDirEdits[i], kDirLength, std::string(kBoxes[i]) + " directory")) return;
  const bool create = GetCheck(DirPathsCtl::Create) != 0;
  for (size_t i = 0; i < 4 && !create; ++i) {
    std::string typed = GetItemText(kDirEdits[i]);
    if (typed == v.current[i]) continue;
    TrimBlanks(typed);
    if (!typed.empty() && !fs::IsDirectory(fs::Absolute(typed))) {
      ShowMessage(std::string(kBoxes[i]) + " directory " + typed +
                  " does not exist\nTick \"Create directories as needed\" to create it.");
      return;
    }
  }
  for (size_t i = 0; i < 4; ++i) {
    const std::string typed = GetItemText(kDirEdits[i]);
    if (!typed.empty())
      v.current[i] = typed;
    else if (i > 0)
      v.current[i] = v.current[0];  // an empty one follows the .LFT directory
    v.permanentBox[i] = GetCheck(DirPathsCtl::PermanentLft + static_cast<int>(i)) != 0;
  }
  v.create = GetCheck(DirPathsCtl::Create) != 0;
  *cancelled_ = 0;
  EndDialog(IDOK);
}

void ApplyDirectories(DirSettings& dirs, const DirPathsValues& values) {
  const auto current = DirSlots(dirs.current);
  const auto permanent = DirSlots(dirs.permanent);
  for (size_t i = 0; i < 4; ++i) {
    std::string dir = values.current[i];
    TrimBlanks(dir);
    // The settings file keeps whole paths (a relative one would be read back
    // from the root): a typed relative directory is taken from the working
    // directory now.
    if (!dir.empty()) dir = fs::Absolute(dir);
    if (values.create && !dir.empty() && !fs::IsDirectory(dir) && !CreateDirectory(dir)) {
      ShowMessage("Unable to create directory: " + ShownDirectory(dir));
      dir = *permanent[i];
    }
    dir = fs::WithDirSeparator(dir);
    *current[i] = dir;
    if (values.permanentBox[i]) *permanent[i] = dir;
  }
}

void CMainWnd::OnDirectories() {
  DirPathsValues v;
  const auto current = DirSlots(settings_.dirs.current);
  const auto permanent = DirSlots(settings_.dirs.permanent);
  for (size_t i = 0; i < 4; ++i) {
    v.current[i] = *current[i];
    v.permanent[i] = *permanent[i];
    v.permanentBox[i] = SameIgnoringCase(*current[i], *permanent[i]) ? 1 : 0;
  }
  int cancelled = 1;
  CDirPathsDlg dlg(this);
  dlg.SetUp(&v, &cancelled);
  dlg.DoModal();
  if (cancelled) return;
  ApplyDirectories(settings_.dirs, v);
  SetFileDialogDir(settings_.dirs.current.output);
  WriteSettingsFile();
}

}  // namespace vx
