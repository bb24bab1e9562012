#include "shell/new_data_commands.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "editor/commands.h"
#include "formats/break_sections.h"
#include "formats/limits.h"
#include "formats/wi_file.h"
#include "model/filenames.h"
#include "model/tokenizer.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/module_state.h"
#include "platform/prompts.h"
#include "platform/strformat.h"
#include "shell/data_load.h"
#include "shell/main_wnd.h"
#include "shell/range_reset.h"
#include "wingshape/wing_extents.h"

namespace vx {
namespace {

// Fields are read as at most 63 characters.

constexpr const char* kTempWing = "tempwing.wi";
constexpr const char* kNewName = "NEW";

bool Finite(const Point3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

ModuleState<NewBodyShape> g_newBodySettings;
}  // namespace

NewBodyShape& NewBodySettings() {
  return *g_newBodySettings;
}

namespace {
ModuleState<NewWingShape> g_newWingSettings;
}  // namespace

NewWingShape& NewWingSettings() {
  return *g_newWingSettings;
}

// ---------------------------------------------------------------- NSTRIPS

bool CNStripsDlg::OnInitDialog() {
  const NewBodyShape& s = *shape_;
  const auto put = [&](int id, double v) { SetItemText(id, StrFormat("%.4f", v)); };
  put(NStripsCtl::ForeFs, s.fore.x);
  put(NStripsCtl::ForeBl, s.fore.y);
  put(NStripsCtl::ForeWl, s.fore.z);
  put(NStripsCtl::AftFs, s.aft.x);
  put(NStripsCtl::AftBl, s.aft.y);
  put(NStripsCtl::AftWl, s.aft.z);
  SetItemText(NStripsCtl::Strips, StrFormat("%d", s.strips));
  CheckRadioButton(NStripsCtl::AType, NStripsCtl::BType, s.bType ? NStripsCtl::BType : NStripsCtl::AType);
  SetCheck(NStripsCtl::Symmetric, s.symmetric ? 1 : 0);
  EnableATypeFields(!s.bType);
  return true;
}

void CNStripsDlg::EnableATypeFields(bool aType) {
  for (int id : {NStripsCtl::Strips, NStripsCtl::ForeBl, NStripsCtl::AftBl, NStripsCtl::StripsLabel,
                 NStripsCtl::ForeBlLabel, NStripsCtl::AftBlLabel, NStripsCtl::Symmetric})
    EnableItem(id, aType);
}

void CNStripsDlg::OnControl(int id, Notify code) {
  if ((id == NStripsCtl::AType || id == NStripsCtl::BType) && code == Notify::Click) {
    EnableATypeFields(GetCheck(NStripsCtl::AType) != 0);
    return;
  }
  Dialog::OnControl(id, code);
}

void CNStripsDlg::OnOK() {
  const auto text = [&](int id) { return GetItemText(id); };
  // An empty box takes its default; one that holds no number is refused by
  // its name, and the dialog stays open with what was typed.
  bool refused = false;
  const auto number = [&](int id, const char* box, double empty) {
    double v = empty;
    refused = refused || !ReadNumberBox(*this, id, box, v);
    return v;
  };
  NewBodyShape s = *shape_;
  s.fore.x = number(NStripsCtl::ForeFs, "Fore end FS", 0.0);
  s.fore.z = number(NStripsCtl::ForeWl, "Fore end WL", 0.0);
  if (!refused) s.aft.x = number(NStripsCtl::AftFs, "Aft end FS", s.fore.x + DefaultNewBodyLength(units_));
  if (!refused) s.aft.z = number(NStripsCtl::AftWl, "Aft end WL", 0.0);
  s.bType = GetCheck(NStripsCtl::AType) == 0;
  if (!s.bType && !refused) {
    const std::string strips = text(NStripsCtl::Strips);
    // Strip names run to M999B.
    if (CountRefused(strips, "Strips", 1, MaxStrips)) return;
    ReadWholeText(strips, s.strips);
    s.fore.y = number(NStripsCtl::ForeBl, "Fore end BL", 0.0);
    if (!refused) s.aft.y = number(NStripsCtl::AftBl, "Aft end BL", 0.0);
    s.symmetric = GetCheck(NStripsCtl::Symmetric) != 0;
  }
  if (refused) return;
  // The lines run from the fore end to the aft end: a body of no length or
  // running backwards has no sections.
  if (!Finite(s.fore) || !Finite(s.aft) || !(s.aft.x > s.fore.x)) {
    ShowMessage("The aft end FS must be greater than the fore end FS");
    return;
  }
  *shape_ = s;
  *cancelled_ = 0;
  EndDialog(IDOK);
}

void CNStripsDlg::OnCancel() {
  *cancelled_ = 1;
  EndDialog(IDCANCEL);
}

// ---------------------------------------------------------------- NEWWING

bool CNewWingDlg::OnInitDialog() {
  const NewWingShape& s = *shape_;
  SetItemText(NewWingCtl::Axis, StrFormat("%.4f,%.4f,%.4f", s.axis.x, s.axis.y, s.axis.z));
  SetItemText(NewWingCtl::Length, StrFormat("%.4f", s.length));
  SetItemText(NewWingCtl::RootChord, StrFormat("%.4f", s.rootChord));
  SetItemText(NewWingCtl::AxisChord, StrFormat("%.4f", s.axisChord));
  SetItemText(NewWingCtl::Dihedral, StrFormat("%.4f", s.dihedral));
  SetItemText(NewWingCtl::Taper, StrFormat("%.4f", s.taper));
  SetItemText(NewWingCtl::Panels, StrFormat("%d", s.breaks));
  return true;
}

void CNewWingDlg::OnOK() {
  const auto text = [&](int id) { return GetItemText(id); };
  NewWingShape s = *shape_;
  // The axis takes its three numbers (an empty box is the origin); any
  // other text is refused, naming what does not read.
  s.axis = {};
  const std::string axisText = text(NewWingCtl::Axis);
  std::vector<double> axis;
  std::string bad;
  if (!ParseNumberList(axisText, axis, &bad)) {
    ShowMessage("Axis inboard x,y,z: \"" + bad + "\" is not a number");
    return;
  }
  if (!axis.empty() && axis.size() != 3) {
    ShowMessage("Axis inboard x,y,z takes 3 numbers: \"" + axisText + "\" was typed");
    return;
  }
  if (axis.size() == 3) s.axis = {axis[0], axis[1], axis[2]};
  // An empty box keeps its value; one that holds no number is refused by
  // its name, and the dialog stays open with what was typed.
  if (!ReadNumberBox(*this, NewWingCtl::Length, "Length", s.length) ||
      !ReadNumberBox(*this, NewWingCtl::RootChord, "Root chord", s.rootChord) ||
      !ReadNumberBox(*this, NewWingCtl::AxisChord, "Axis x/c", s.axisChord) ||
      !ReadNumberBox(*this, NewWingCtl::Dihedral, "Dihedral", s.dihedral) ||
      !ReadNumberBox(*this, NewWingCtl::Taper, "Taper ratio", s.taper) ||
      CountRefused(text(NewWingCtl::Panels), "Number of panels", 2, MaxWingBreaks))
    return;
  ReadWholeText(text(NewWingCtl::Panels), s.breaks);
  // Breaks of no chord have no section to place.
  const bool finite = Finite(s.axis) && std::isfinite(s.length) && std::isfinite(s.rootChord) &&
                      std::isfinite(s.axisChord) && std::isfinite(s.dihedral) && std::isfinite(s.taper);
  if (!finite || !(s.rootChord > 0.0) || !(s.taper > 0.0)) {
    ShowMessage("Root chord and taper ratio must be greater than 0");
    return;
  }
  *shape_ = s;
  *cancelled_ = 0;
  EndDialog(IDOK);
}

// ---------------------------------------------------------------- routines

int NewBody(Records& records, Body& body, Window* owner, const std::function<void()>& resetRange) {
  NewBodyShape& shape = NewBodySettings();
  shape.fore.x = records.c(ConstSlot::RangeFore);
  shape.aft.x = records.c(ConstSlot::RangeAft);
  int cancelled = 1;
  CNStripsDlg dlg(owner);
  dlg.SetUp(&shape, records.units, &cancelled);
  dlg.DoModal();
  int lines = 0;
  if (!cancelled) {
    body = BuildNewBody(shape, records.c(ConstSlot::Tolerance));
    lines = body.lineCount();
    records.option(OptionSlot::ATypeBody) = shape.bType ? 0 : 1;
    records.option(OptionSlot::BTypeBody) = shape.bType ? 1 : 0;
  }
  records.c(ConstSlot::RangeFore) = shape.fore.x;
  records.c(ConstSlot::RangeAft) = shape.aft.x;
  if (resetRange) resetRange();
  return lines;
}

bool WriteNewWingFile(const std::string& path, const NewWingShape& shape) {
  // An older file of the name is replaced only by the complete text.
  fs::ReplacingFile f(path);
  if (!f.IsOpen()) {
    ShowMessage("Failed to open temporary file");
    return false;
  }
  // Today from the platform's clock, which scripted runs can set.
  const LocalTime now = LocalNow();
  const std::string text = NewWingText(shape, {now.month, now.day, now.year % 100});
  std::fputs(text.c_str(), f.Get());
  // A write or a rename that fails is said as such.
  return CommitReplacing(f, path) == 1;
}

int NewWing(CMainWnd& wnd) {
  NewWingShape& shape = NewWingSettings();
  int cancelled = 1;
  CNewWingDlg dlg(&wnd);
  dlg.SetUp(&shape, &cancelled);
  dlg.DoModal();
  if (cancelled) return 0;

  DataSet& set = wnd.data();
  const DirSettings& dirs = wnd.settings().dirs;
  std::string path = kTempWing;
  PrependDir(path, dirs.current.output);
  if (!WriteNewWingFile(path, shape)) return 0;
  FreeWing(set.wing);
  const std::vector<double> stations = SectionStations();
  const int breaks = ReadWi(path, set.wing, dirs, stations, wnd.missingSections());
  if (breaks > 0) set.WingFileName = kNewName;
  return breaks;
}

// ---------------------------------------------------------------- commands

void CMainWnd::OnNewBody() {
  DataSet& set = data_;
  records_.option(OptionSlot::BTypeBody) = 1;
  if (set.BodyCount > 0) {
    ShowMessage("Discard current body data before creating a new body");
    records_.option(OptionSlot::ATypeBody) = records_.option(OptionSlot::BTypeBody) = 0;
    return;
  }
  const std::string oldName = set.bodyNames[0];
  set.bodyNames[0] = kNewName;
  const double fore = records_.c(ConstSlot::RangeFore), aft = records_.c(ConstSlot::RangeAft);
  Body& part = set.parts[0];
  const int lines = NewBody(records_, part, this, [this] { ResetRange(data_, records_); });
  records_.option(OptionSlot::ATypeBody) = records_.option(OptionSlot::BTypeBody) = 0;
  if (lines == 0) {
    records_.c(ConstSlot::RangeFore) = fore;
    records_.c(ConstSlot::RangeAft) = aft;
    // A name that names no loaded part would go into the settings file.
    set.bodyNames[0] = oldName;
    return;
  }
  set.BodyCount = 1;
  ResetPartSides(set);
  SetSinglePart(set, 0);
  records_.c(ConstSlot::Start) = records_.c(ConstSlot::RangeResetStart) = records_.c(ConstSlot::RangeFore);
  records_.c(ConstSlot::Stop) = records_.c(ConstSlot::RangeResetStop) = records_.c(ConstSlot::RangeAft);
  records_.c(ConstSlot::RequestFore) = records_.c(ConstSlot::RangeFore);
  records_.c(ConstSlot::RequestAft) = records_.c(ConstSlot::RangeAft);
  PrepareWorkArrays(set, 0);
  set.perLine.assign(static_cast<size_t>(part.lineCount() + 2), 0);
  set.BodyPresent = 1;
  set.SymmetricSet = BodySetSymmetric(set);
  set.primaryPath = set.primaryBase = kNewName;
  dataSaved_ = false;
  // The new body opens in the line editor.
  CommandContext context = Context();
  EditNewBody(context);
}

void CMainWnd::OnNewWing() {
  DataSet& set = data_;
  if (set.wing.breakCount() > 0) {
    ShowMessage("Discard current wing data before creating a new wing");
    return;
  }
  set.WingFileName = kNewName;
  if (NewWing(*this) == 0) {
    FreeWing(set.wing);
    set.WingFileName.clear();
    ShowMessage("No wing data loaded");
    return;
  }
  // The new wing is the data set's wing: it is saved under its name.
  set.wingNames[0] = kNewName;
  set.WingNameCount = std::max(set.WingNameCount, 1);
  WingExtents(set.wing, records_, set.BodyCount > 0);
  set.wingRefAxis = set.wingRefAxisCopy = set.wing.breaks[0].axis;
  set.wingRefRibAngles = set.wing.breaks[0].ribAngles;
  set.BodyPresent = 1;
  dataSaved_ = false;
  // The new wing opens in the line editor.
  CommandContext context = Context();
  EditNewWing(context);
}

}  // namespace vx
