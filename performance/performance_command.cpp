// Misc > Performance, the command: the dialog PERFORM over the 15 performance
// parameters with their trackbars, the tables it shows in PERFLIST, the .per
// parameter file, and the takeoff dialog TAKEOFF. The numbers come from
// performance/perf_model.h, performance/perf_tables.h and
// performance/takeoff.h; this file only reads and writes the controls.
//
// Edits notify a change also for text written by code, so every write of an
// edit by the dialogs themselves is made with their guard on and the change
// handlers do nothing then.
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>

#include "performance/commands.h"
#include "performance/perf_model.h"
#include "performance/perf_tables.h"
#include "performance/takeoff.h"
#include "platform/clock.h"
#include "platform/dialog.h"
#include "platform/file_dialogs.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/module_state.h"
#include "platform/printer.h"
#include "platform/prompts.h"
#include "platform/strformat.h"

namespace vx {
namespace {

using namespace perf;

// Remembered for the run: the two parameter sets, the powerplant flags and
// the takeoff values.
struct PerformanceState {
  PerfParams propeller = PropellerStart();
  PerfParams jet = JetStart();
  int isJet = 0;
  int flatRated = 1;
  int constantSpeed = 1;
  TakeoffValues takeoff;
  bool takeoffStarted = false;
};

ModuleState<PerformanceState> g_state;
PerformanceState& State() {
  return *g_state;
}

namespace Ctl {
// Row i has the label Label0 + i, the edit Edit0 + i and the trackbar
// Trackbar0 + i.
constexpr int Trackbar0 = 100, Edit0 = 200, Label0 = 500;
enum : int {
  Propeller = 301,
  Jet = 302,
  NaturallyAspirated = 303,
  FlatRated = 304,
  FixedPitch = 305,
  ConstantSpeed = 306,
  Vmax = 401,
  Vmin = 402,
  MaxLD = 403,
  LDSpeed = 404,
  Range = 405,
  Endurance = 406,
  Tabulate = 600,
  GetMaxLD = 603,
  RangeEndurance = 604,
  Takeoff = 605,
  SaveData = 606,
  GetData = 607,
  CalcPropEff = 701,
  CalcSpanEff = 702,
  CalcSfc = 703,
  List = 100,
  ListSave = 601,
  ListPrint = 602,
};
}

constexpr int kDecimals[RowCount] = {0, 0, 1, 2, 3, 3, 1, 0, 3, 0, 0, 2, 3, 3, 2};

std::tm TableTime() {
  const LocalTime now = LocalNow();
  std::tm when{};
  when.tm_year = now.year - 1900;
  when.tm_mon = now.month - 1;
  when.tm_mday = now.day;
  when.tm_hour = now.hour;
  when.tm_min = now.minute;
  return when;
}

// ---- PERFLIST ---------------------------------------------------------------

class CPerfListDlg : public Dialog {
 public:
  CPerfListDlg(const TableLines& lines, bool takeoff, const std::string& outputDir, Window* owner)
      : Dialog("PERFLIST", owner), lines_(lines), takeoff_(takeoff), outputDir_(outputDir) {}
  bool OnInitDialog() override {
    for (const std::string& line : lines_) ListAdd(Ctl::List, line);
    if (takeoff_) SetTitle("Takeoff");
    return true;
  }
  void OnControl(int id, Notify code) override {
    if (code == Notify::Click && id == Ctl::ListSave) return Save();
    if (code == Notify::Click && id == Ctl::ListPrint) return Print();
    Dialog::OnControl(id, code);
  }

 private:
  void Save() {
    std::string ext = takeoff_ ? "TO" : "PER";
    std::string path = outputDir_ + (takeoff_ ? "*.to" : "*.per");
    if (!GetFileName(&path, "Performance files (*.per;*.to)|*.per;*.to|All files (*.*)|*.*||", &ext, 0)) return;
    SaveReported(SaveTableFile(path, TableTime(), lines_), path);
  }
  void Print() {
    PrinterStream printer;
    if (!printer.Open(PrinterDevice())) {
      ShowMessage(std::string("Printer not accessible\n") + PrinterSetupHint + "\nSave writes the table to a file.");
      return;
    }
    // The printer stream ends the report with its form feed.
    WriteTable(printer.Get(), TableTime(), lines_, false);
    if (!printer.Close())
      ShowMessage(std::string("Printer close error\n") + PrinterSetupHint + "\nSave writes the table to a file.");
  }

  const TableLines& lines_;
  bool takeoff_;
  std::string outputDir_;
};

// ---- TAKEOFF ----------------------------------------------------------------

namespace TakeoffCtl {
enum : int {
  FGear = 101,
  Tire = 103,
  Props = 105,
  Diameter = 107,
  Wind = 109,
  Stall = 111,
  DensityAlt = 113,
  AvgCl = 115,
  Ctcp = 117,
  Liftoff = 119,
  Surface = 121,
  Gradient = 123,
  EtaLiftoff = 125,
  Tabulate = 130,
};
}

class CTakeoffDlg : public Dialog {
 public:
  CTakeoffDlg(TakeoffSetup setup, const std::string& outputDir, Window* owner)
      : Dialog("TAKEOFF", owner), s_(setup), outputDir_(outputDir) {}
  const TakeoffValues& Values() const { return s_.t; }
  bool OnInitDialog() override {
    OpenTakeoff(s_);
    SetRange(TakeoffCtl::Surface, 0, 100);
    SetTicFreq(TakeoffCtl::Surface, 5);
    SetPos(TakeoffCtl::Surface, static_cast<int>(std::lround(s_.t.mu / 20 * 100)));
    guard_ = true;
    for (const Field& f : kFields) Write(f);
    guard_ = false;
    return true;
  }
  void OnOK() override {
    if (!BoxesHoldNumbers()) return;
    for (const Field& f : kFields) Read(f);
    EndDialog(IDOK);
  }
  void OnControl(int id, Notify code) override {
    if (id == TakeoffCtl::Surface && (code == Notify::ThumbTrack || code == Notify::ThumbPosition)) {
      s_.t.mu = GetPos(id) / 100.0 * 20;
      s_.t.avgCl = std::min(TakeoffCl(s_.p, s_.t.mu), 1.5);
      WriteGuarded(TakeoffCtl::AvgCl);
      return;
    }
    if (code == Notify::Change && !guard_) return OnLiveField(id);
    if (code == Notify::Click && id == TakeoffCtl::Tabulate) return Tabulate();
    Dialog::OnControl(id, code);
  }

 private:
  struct Field {
    int id;
    double TakeoffValues::*value;  // null for the number of propellers
    const char* format;
  };
  static constexpr Field kFields[] = {
      {TakeoffCtl::Stall, &TakeoffValues::stall, "%.1f"},
      {TakeoffCtl::Liftoff, &TakeoffValues::liftoff, "%.1f"},
      {TakeoffCtl::FGear, &TakeoffValues::fGear, "%.2f"},
      {TakeoffCtl::Tire, &TakeoffValues::tirePressure, "%.1f"},
      {TakeoffCtl::AvgCl, &TakeoffValues::avgCl, "%.3f"},
      {TakeoffCtl::Diameter, &TakeoffValues::propDiameter, "%.2f"},
      {TakeoffCtl::Ctcp, &TakeoffValues::ctcp, "%.3f"},
      {TakeoffCtl::Wind, &TakeoffValues::wind, "%.1f"},
      {TakeoffCtl::DensityAlt, &TakeoffValues::densityAlt, "%.0f"},
      {TakeoffCtl::Gradient, &TakeoffValues::gradient, "%.2f"},
      {TakeoffCtl::EtaLiftoff, &TakeoffValues::etaLiftoff, "%.2f"},
      {TakeoffCtl::Props, nullptr, "%d"},
  };
  static const Field* FieldOf(int id) {
    for (const Field& f : kFields)
      if (f.id == id) return &f;
    return nullptr;
  }
  void Write(const Field& f) {
    SetItemText(f.id, f.value ? StrFormat(f.format, s_.t.*f.value) : StrFormat("%d", s_.t.props));
  }
  void WriteGuarded(int id) {
    guard_ = true;
    Write(*FieldOf(id));
    guard_ = false;
  }
  // Whether every box holds a number (the number of propellers a whole one
  // in range); the first that does not is said, with the dialog kept.
  bool BoxesHoldNumbers() const {
    for (const Field& f : kFields)
      if (f.value ? !CheckNumberBox(*this, f.id) : !CheckWholeBox(*this, f.id, 1, MaxBoxCount)) return false;
    return true;
  }
  // Reads a field with text; an empty field, or one that holds no number
  // (yet), keeps its value.
  void Read(const Field& f) {
    const std::string text = GetItemText(f.id);
    if (f.value) ParseNumber(text, &(s_.t.*f.value));
    // Any whole number is taken here: Tabulate says "Invalid data" for a count
    // below 1, as OK refuses it.
    else ReadWholeText(text, s_.t.props, INT_MIN, MaxBoxCount);
  }
  void OnLiveField(int id) {
    TakeoffField changed;
    switch (id) {
      case TakeoffCtl::Props: changed = TakeoffField::Props; break;
      case TakeoffCtl::Liftoff: changed = TakeoffField::Liftoff; break;
      case TakeoffCtl::Stall: changed = TakeoffField::Stall; break;
      case TakeoffCtl::Diameter: changed = TakeoffField::Diameter; break;
      case TakeoffCtl::Ctcp: changed = TakeoffField::Ctcp; break;
      case TakeoffCtl::DensityAlt: changed = TakeoffField::DensityAlt; break;
      case TakeoffCtl::EtaLiftoff: changed = TakeoffField::EtaLiftoff; break;
      default: return;
    }
    guard_ = true;
    Read(*FieldOf(id));
    if (changed == TakeoffField::DensityAlt) s_.sigmaT = DensityRatio(static_cast<long>(s_.t.densityAlt));
    UpdateTakeoffDerived(s_, changed);
    if (id != TakeoffCtl::Liftoff && id != TakeoffCtl::Ctcp) {
      SetItemText(TakeoffCtl::Liftoff, StrFormat("%.2f", s_.t.liftoff));
      SetItemText(TakeoffCtl::Ctcp, StrFormat("%.2f", s_.t.ctcp));
    }
    guard_ = false;
  }
  // The table is of the values the boxes show: a box that holds no number
  // (or a number of propellers that is no whole number in range) is refused
  // as OK refuses it, not tabulated with the value read before it. (A value
  // the model derives and cannot use, shown back in its box, still says
  // "Invalid data".)
  void Tabulate() {
    if (!BoxesHoldNumbers()) return;
    for (int id : {TakeoffCtl::FGear, TakeoffCtl::Tire, TakeoffCtl::Wind, TakeoffCtl::AvgCl, TakeoffCtl::Gradient})
      Read(*FieldOf(id));
    const TableLines lines = BuildTakeoffTable(s_);
    if (lines.empty()) {
      ShowMessage("Invalid data");
      return;
    }
    CPerfListDlg list(lines, true, outputDir_, Owner());
    list.DoModal();
  }

  TakeoffSetup s_;
  std::string outputDir_;
  bool guard_ = false;
};

// ---- PERFORM ----------------------------------------------------------------

class CPerformDlg : public Dialog {
 public:
  CPerformDlg(PerformanceState& state, const std::string& outputDir, Window* owner)
      : Dialog("PERFORM", owner), state_(state), outputDir_(outputDir) {
    propSet_ = state.propeller;
    jetSet_ = state.jet;
    perf_.f.jet = state.isJet;
    perf_.f.flatRated = state.flatRated;
    perf_.f.constantSpeed = state.constantSpeed;
    perf_.p = state.isJet ? jetSet_ : propSet_;
  }
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnControl(int id, Notify code) override;

 private:
  // Trackbar scale of a row from its value.
  void SetRowScale(int i, double v);
  int ValueToTick(int i, double v) const {
    return 50 - static_cast<int>(std::lround((v - centre_[i]) * 100 / span_[i]));
  }
  double TickToValue(int i, int pos) const { return centre_[i] - (pos - 50) * span_[i] / 100; }
  void RefreshRow(int i);
  void WriteEdit(int id, const std::string& text) {
    const bool was = guard_;
    guard_ = true;
    SetItemText(id, text);
    guard_ = was;
  }
  void EnableRow(int i, bool on) {
    EnableItem(Ctl::Label0 + i, on);
    EnableItem(Ctl::Trackbar0 + i, on);
  }
  void ShowVmax();
  void ShowBreguet();
  void ShowCalcStates();
  void SetKind(bool jet, bool keepEffAndSfc);
  std::string Refusal(int row, double v) const;
  bool ConfirmRows(int typing = -1);
  void OnEdit(int row);
  void OnTrack(int row, Notify code);
  void OnCheck(int id);
  void Tabulate();
  void GetMaxLD();
  void Takeoff();
  void SaveData();
  void GetData();

  PerformanceState& state_;
  std::string outputDir_;
  Performance perf_;
  PerfParams propSet_{}, jetSet_{};
  double span_[RowCount] = {}, centre_[RowCount] = {};
  double vmax_ = 0;
  double breguetLD_ = 15;
  bool guard_ = false;
  // Per row, the refusal of a typed value that is not taken but may still
  // be on its way to an acceptable one ("0" of "0.5"); said when the user
  // next acts elsewhere: a button, or another row's edit or trackbar.
  std::array<std::string, RowCount> pending_;
};

void CPerformDlg::SetRowScale(int i, double v) {
  double span;
  switch (i) {
    case Altitude:
    case CriticalAlt: span = (v >= -500 && v <= 30000) ? 10000 : 30000; break;
    case Weight:
    case Rpm:
      span = (v >= 0 && v <= 1000) ? 1000 : (v > 1000 && v <= 10000) ? 2000 : (v > 10000 && v <= 100000) ? 20000 : 100000;
      break;
    case WingArea:
    case Power:
    case PropSpeed: span = (v >= 0 && v <= 100) ? 100 : (v >= 0 && v <= 500) ? 200 : (v >= 0 && v <= 2000) ? 1000 : 2000; break;
    case Wingspan:
    case LiftDrag: span = (v >= 0 && v <= 50) ? 20 : (v >= 0 && v <= 150) ? 50 : 100; break;
    case FlatPlate: span = (v >= 0 && v <= 1) ? 1 : (v >= 0 && v <= 5) ? 2 : (v >= 0 && v <= 20) ? 10 : 20; break;
    case CompRatio: span = 5; break;
    default: span = 0.1; break;
  }
  span_[i] = span;
  centre_[i] = i == Altitude ? std::max(v, span / 2 - 500) : std::max(v, span / 2);
}

void CPerformDlg::RefreshRow(int i) {
  const double v = perf_.p[i];
  SetRowScale(i, v);
  SetRange(Ctl::Trackbar0 + i, 0, 100);
  SetTicFreq(Ctl::Trackbar0 + i, 10);
  SetPos(Ctl::Trackbar0 + i, ValueToTick(i, v));
  WriteEdit(Ctl::Edit0 + i, StrFormat("%.*f", kDecimals[i], v));
}

void CPerformDlg::ShowVmax() {
  const VmaxResult r = FindVmax(perf_);
  vmax_ = r.vmax;
  if (r.found) {
    WriteEdit(Ctl::Vmax, StrFormat("%.1f", r.vmax));
    WriteEdit(Ctl::Vmin, StrFormat("%.0f", r.vmin));
  } else {
    WriteEdit(Ctl::Vmax, "NA");
    WriteEdit(Ctl::Vmin, "NA");
  }
}

void CPerformDlg::ShowBreguet() {
  const std::optional<double> range = BreguetRange(perf_, breguetLD_);
  const std::optional<double> endurance = BreguetEndurance(perf_);
  WriteEdit(Ctl::Range, range ? StrFormat("%.1f", *range) : "NA");
  WriteEdit(Ctl::Endurance, endurance ? StrFormat("%.1f", *endurance) : "NA");
}

// Edits and trackbars of the three computed values.
void CPerformDlg::ShowCalcStates() {
  const bool jet = perf_.f.jet != 0;
  if (perf_.f.calcSpanEff) {
    perf_.p[SpanEff] = SpanEfficiency(perf_.p[FlatPlate], perf_.p[Wingspan], perf_.p[WingArea]);
    WriteEdit(Ctl::Edit0 + SpanEff, StrFormat("%.2f", perf_.p[SpanEff]));
  }
  EnableRow(SpanEff, !perf_.f.calcSpanEff);
  const bool calcEta = perf_.f.calcPropEff && !jet;
  const bool calcSfc = perf_.f.calcSfc && !jet;
  if (calcEta) WriteEdit(Ctl::Edit0 + PropEff, "");
  EnableRow(PropEff, !jet && !calcEta);
  if (calcSfc) WriteEdit(Ctl::Edit0 + Sfc, "");
  EnableRow(Sfc, !calcSfc);
  if (!jet) {
    // The prop design speed serves the computed efficiency, the compression
    // ratio the computed sfc, the RPM either.
    EnableRow(PropSpeed, calcEta);
    EnableRow(CompRatio, calcSfc);
    EnableRow(Rpm, calcEta || calcSfc);
    if (!calcEta) WriteEdit(Ctl::Edit0 + PropSpeed, "");
    if (!calcSfc) WriteEdit(Ctl::Edit0 + CompRatio, "");
    if (!calcEta && !calcSfc) WriteEdit(Ctl::Edit0 + Rpm, "");
  }
}

// The controls of a kind, as a click on "Jet" or "Propeller" sets them: the
// kind's set of values, all 15 rows redrawn.
void CPerformDlg::SetKind(bool jet, bool keepEffAndSfc) {
  perf_.f.jet = jet;
  if (!keepEffAndSfc) {
    perf_.p = jet ? jetSet_ : propSet_;
    perf_.p[Sfc] = jet ? 0.55 : 0.42;
    if (!jet) perf_.p[PropEff] = 0.85;
  }
  perf_.SetAltitude(perf_.p[Altitude]);
  for (int id : {Ctl::ConstantSpeed, Ctl::NaturallyAspirated, Ctl::FlatRated, Ctl::CalcPropEff}) EnableItem(id, !jet);
  EnableItem(Ctl::FixedPitch, !jet && !perf_.f.flatRated);
  SetItemText(Ctl::Label0 + Power, jet ? "Rated thrust" : "Horsepower");
  for (int i = 0; i < RowCount; ++i) RefreshRow(i);
  for (int i = CriticalAlt; i <= CompRatio; ++i) {
    EnableRow(i, !jet);
    if (jet) WriteEdit(Ctl::Edit0 + i, "");
  }
  ShowCalcStates();
  ShowVmax();
  ShowBreguet();
}

bool CPerformDlg::OnInitDialog() {
  guard_ = true;
  perf_.f.calcPropEff = perf_.f.calcSpanEff = perf_.f.calcSfc = 1;
  if (perf_.f.flatRated) perf_.f.constantSpeed = 1;
  CheckRadioButton(Ctl::Propeller, Ctl::Jet, perf_.f.jet ? Ctl::Jet : Ctl::Propeller);
  CheckRadioButton(Ctl::NaturallyAspirated, Ctl::FlatRated, perf_.f.flatRated ? Ctl::FlatRated : Ctl::NaturallyAspirated);
  CheckRadioButton(Ctl::FixedPitch, Ctl::ConstantSpeed, perf_.f.constantSpeed ? Ctl::ConstantSpeed : Ctl::FixedPitch);
  SetCheck(Ctl::CalcPropEff, 1);
  SetCheck(Ctl::CalcSpanEff, 1);
  SetCheck(Ctl::CalcSfc, 1);
  breguetLD_ = perf_.p[LiftDrag];
  SetKind(perf_.f.jet != 0, false);
  // The table start speed of a Vmax the model could not find.
  if (vmax_ < 1 || vmax_ > 700) WriteEdit(Ctl::Vmin, StrFormat("%.0f", TableStart(200)));
  guard_ = false;
  return true;
}

void CPerformDlg::OnOK() {
  const bool jet = GetCheck(Ctl::Jet) != 0;
  for (int i = 0; i < RowCount; ++i)
    if (!CheckNumberBox(*this, Ctl::Edit0 + i, RowName(i, jet))) return;
  if (!ConfirmRows()) return;
  PerfParams& set = jet ? state_.jet : state_.propeller;
  for (int i = 0; i < RowCount; ++i) {
    const std::string text = GetItemText(Ctl::Edit0 + i);
    if (!text.empty()) {
      const double v = TextToDouble(text);
      if (Refusal(i, v).empty()) perf_.p[i] = v;
    }
    set[i] = perf_.p[i];
  }
  state_.isJet = jet;
  state_.flatRated = GetCheck(Ctl::FlatRated) != 0;
  state_.constantSpeed = GetCheck(Ctl::ConstantSpeed) != 0;
  EndDialog(IDOK);
}

// The values are dropped; the powerplant chosen with the radio buttons stays.
void CPerformDlg::OnCancel() {
  state_.isJet = perf_.f.jet;
  state_.flatRated = perf_.f.flatRated;
  state_.constantSpeed = perf_.f.constantSpeed;
  EndDialog(IDCANCEL);
}

// Why a typed value of a row is not taken, or empty.
std::string CPerformDlg::Refusal(int row, double v) const {
  // The span efficiency computed from F, b and S does not use its text, but
  // a text no span efficiency can be is refused all the same.
  return ParamRefusal(row, v, perf_.f.jet != 0);
}

// Says the refusals still pending, but that of the row `typing` (-1: none)
// the user goes on with, and shows the kept values in their rows; false
// when there was one.
bool CPerformDlg::ConfirmRows(int typing) {
  bool clean = true;
  for (int row = 0; row < RowCount; ++row) {
    if (row == typing || pending_[row].empty()) continue;
    const std::string why = std::move(pending_[row]);
    pending_[row].clear();
    ShowMessage(why);
    RefreshRow(row);
    clean = false;
  }
  if (!clean) ShowCalcStates();
  return clean;
}

void CPerformDlg::OnEdit(int row) {
  const std::string text = GetItemText(Ctl::Edit0 + row);
  PerfParams& p = perf_.p;
  // A refusal of what the edit held before is void now.
  pending_[row].clear();
  if (row == PropEff && text.empty()) {
    perf_.f.calcPropEff = 1;
    return;
  }
  if (text.empty()) {
    if (row == SpanEff && !perf_.f.calcSpanEff) {
      p[SpanEff] = 0.8;
      WriteEdit(Ctl::Edit0 + SpanEff, "0.80");
      ShowVmax();
    }
    return;
  }
  // A refused value is not taken, and not said yet: typing on may still
  // make it acceptable ("-" of "-5" in an altitude, "0" of "0.5"). It is
  // said when the user next acts elsewhere (ConfirmRows). Text that is no
  // number as a whole ("5000x", "1,5") is refused so, never taken as 0.
  double v = 0.0;
  if (!ParseNumber(text, &v)) {
    pending_[row] = std::string(RowName(row, perf_.f.jet != 0)) + ": " + RealRefusal(text);
    return;
  }
  pending_[row] = Refusal(row, v);
  if (!pending_[row].empty()) return;
  if (row == SpanEff) {
    if (perf_.f.calcSpanEff) p[SpanEff] = SpanEfficiency(p[FlatPlate], p[Wingspan], p[WingArea]);
    else p[SpanEff] = v;
  } else {
    p[row] = v;
  }
  SetRowScale(row, p[row]);
  SetPos(Ctl::Trackbar0 + row, ValueToTick(row, p[row]));
  const double w100 = p[Weight] / 100;
  auto newE = [&] {
    if (!perf_.f.calcSpanEff) return;
    p[SpanEff] = SpanEfficiency(p[FlatPlate], p[Wingspan], p[WingArea]);
    WriteEdit(Ctl::Edit0 + SpanEff, StrFormat("%.*f", 3, p[SpanEff]));
    SetRowScale(SpanEff, p[SpanEff]);
    SetPos(Ctl::Trackbar0 + SpanEff, ValueToTick(SpanEff, p[SpanEff]));
  };
  switch (row) {
    case Altitude: perf_.SetAltitude(v); ShowVmax(); break;
    case Weight: case CriticalAlt: case SpanEff: ShowVmax(); break;
    case WingArea: if (v > w100) ShowVmax(); break;
    case Wingspan: newE(); if (v > w100) ShowVmax(); break;
    case FlatPlate: newE(); if (v > p[WingArea] / 100) ShowVmax(); break;
    case Power: if (v > w100) ShowVmax(); break;
    case PropEff: if (v > 0.3) { ShowVmax(); ShowBreguet(); } return;
    case PropSpeed: if (v > 10) ShowVmax(); break;
    case Rpm: if (v > 500) ShowVmax(); break;
    case CompRatio: if (v > 2) ShowVmax(); break;
    case Sfc: case FuelFraction: if (v > 0.01) ShowBreguet(); return;
    case LiftDrag: if (v > 0.01) { breguetLD_ = v; ShowBreguet(); } return;
    default: break;
  }
  ShowBreguet();
}

void CPerformDlg::OnTrack(int row, Notify code) {
  double v = TickToValue(row, GetPos(Ctl::Trackbar0 + row));
  if (row == Altitude) v = std::clamp(v, kMinAltitude, kMaxAltitude);
  if (!Refusal(row, v).empty()) {
    // The end of a trackbar may reach a value the model cannot use (a
    // weight of 0): the row keeps its value, and the thumb goes back to it
    // when released.
    if (code == Notify::ThumbPosition) SetPos(Ctl::Trackbar0 + row, ValueToTick(row, perf_.p[row]));
    return;
  }
  pending_[row].clear();
  perf_.p[row] = v;
  WriteEdit(Ctl::Edit0 + row, StrFormat("%.*f", kDecimals[row], v));
  if (row == Altitude) perf_.SetAltitude(v);
  if (row == LiftDrag) breguetLD_ = v;
  else ShowVmax();
  ShowBreguet();
}

void CPerformDlg::OnCheck(int id) {
  const int on = GetCheck(id);
  PerfParams& p = perf_.p;
  if (id == Ctl::CalcPropEff) {
    perf_.f.calcPropEff = on;
    if (!on) {
      const std::string text = GetItemText(Ctl::Edit0 + PropEff);
      const double typed = text.empty() ? 0.85 : TextToDouble(text);
      p[PropEff] = Refusal(PropEff, typed).empty() ? typed : 0.85;
      RefreshRow(PropEff);
    } else {
      RefreshRow(PropSpeed);
      RefreshRow(Rpm);
    }
  } else if (id == Ctl::CalcSpanEff) {
    perf_.f.calcSpanEff = on;
    if (!on) {
      const std::string text = GetItemText(Ctl::Edit0 + SpanEff);
      const double typed = text.empty() ? 0.8 : TextToDouble(text);
      p[SpanEff] = Refusal(SpanEff, typed).empty() ? typed : 0.8;
      WriteEdit(Ctl::Edit0 + SpanEff, text.empty() || p[SpanEff] != typed ? "0.80" : text);
    }
  } else {
    perf_.f.calcSfc = on;
    if (!on) {
      const std::string text = GetItemText(Ctl::Edit0 + Sfc);
      const double kindSfc = perf_.f.jet ? 0.55 : 0.42;
      const double typed = text.empty() ? kindSfc : TextToDouble(text);
      p[Sfc] = Refusal(Sfc, typed).empty() ? typed : kindSfc;
      RefreshRow(Sfc);
    } else {
      RefreshRow(CompRatio);
      RefreshRow(Rpm);
    }
  }
  ShowCalcStates();
  ShowVmax();
  ShowBreguet();
}

void CPerformDlg::Tabulate() {
  const std::string typed = GetItemText(Ctl::Vmin);
  const std::optional<double> vmin =
      PerfTableVmin(typed.empty() ? std::nullopt : std::optional<double>(TextToDouble(typed)), vmax_);
  if (!vmin) {
    ShowMessage("Invalid data");
    return;
  }
  const TableLines lines = BuildPerfTable(perf_, *vmin);
  CPerfListDlg list(lines, false, outputDir_, Owner());
  list.DoModal();
}

void CPerformDlg::GetMaxLD() {
  const MaxLD best = MaxLiftDrag(perf_);
  if (!best.found) {
    // The search did not settle: the L/D row keeps its value.
    WriteEdit(Ctl::MaxLD, "NA");
    WriteEdit(Ctl::LDSpeed, "NA");
    return;
  }
  perf_.p[LiftDrag] = best.liftDrag;
  RefreshRow(LiftDrag);
  breguetLD_ = best.liftDrag;
  ShowBreguet();
  WriteEdit(Ctl::MaxLD, StrFormat("%.*f", kDecimals[LiftDrag], best.liftDrag));
  WriteEdit(Ctl::LDSpeed, StrFormat("%.0f", best.speed));
}

void CPerformDlg::Takeoff() {
  if (perf_.f.jet) {
    ShowMessage("Takeoff roll is computed for propeller aircraft only");
    return;
  }
  TakeoffSetup setup;
  setup.p = perf_.p;
  setup.flatRated = perf_.f.flatRated;
  setup.constantSpeed = perf_.f.constantSpeed;
  setup.t = state_.takeoff;
  CTakeoffDlg dlg(setup, outputDir_, Owner());
  if (dlg.DoModal() == IDOK) state_.takeoff = dlg.Values();
}

void CPerformDlg::SaveData() {
  std::string path = outputDir_ + "*.per";
  std::string ext = "per";
  if (!GetFileName(&path, "Performance data files (*.per)|*.per||", &ext, 0)) return;
  PerData d;
  d.flags = perf_.f;
  d.values = perf_.p;
  SaveReported(WritePerFile(path, d), path);
}

void CPerformDlg::GetData() {
  std::string path = outputDir_ + "*.per";
  std::string ext = "per";
  if (!GetFileName(&path, "Performance data files (*.per)|*.per||", &ext, 1)) return;
  const PerReadResult r = ReadPerFile(path);
  if (!r.ok) {
    ShowMessage(r.message);
    return;
  }
  guard_ = true;
  perf_.p = r.data.values;
  perf_.f = r.data.flags;
  if (perf_.f.flatRated) perf_.f.constantSpeed = 1;
  (perf_.f.jet ? jetSet_ : propSet_) = perf_.p;
  CheckRadioButton(Ctl::Propeller, Ctl::Jet, perf_.f.jet ? Ctl::Jet : Ctl::Propeller);
  CheckRadioButton(Ctl::NaturallyAspirated, Ctl::FlatRated, perf_.f.flatRated ? Ctl::FlatRated : Ctl::NaturallyAspirated);
  CheckRadioButton(Ctl::FixedPitch, Ctl::ConstantSpeed, perf_.f.constantSpeed ? Ctl::ConstantSpeed : Ctl::FixedPitch);
  SetCheck(Ctl::CalcPropEff, perf_.f.calcPropEff);
  SetCheck(Ctl::CalcSpanEff, perf_.f.calcSpanEff);
  SetCheck(Ctl::CalcSfc, perf_.f.calcSfc);
  breguetLD_ = perf_.p[LiftDrag];
  SetKind(perf_.f.jet != 0, true);
  guard_ = false;
}

void CPerformDlg::OnControl(int id, Notify code) {
  // Typing in another row, or letting go of another row's trackbar, ends
  // the typing of a row: its refused value is said then.
  if (id >= Ctl::Edit0 && id < Ctl::Edit0 + RowCount && code == Notify::Change) {
    if (guard_) return;
    ConfirmRows(id - Ctl::Edit0);
    OnEdit(id - Ctl::Edit0);
    return;
  }
  if (id >= Ctl::Trackbar0 && id < Ctl::Trackbar0 + RowCount &&
      (code == Notify::ThumbTrack || code == Notify::ThumbPosition)) {
    if (guard_) return;
    if (code == Notify::ThumbPosition) ConfirmRows(id - Ctl::Trackbar0);
    OnTrack(id - Ctl::Trackbar0, code);
    return;
  }
  if (code != Notify::Click) return Dialog::OnControl(id, code);
  // A refused value still in its edit is said before any other button acts,
  // which then acts on the values kept. OK stays open after saying it.
  if (id != IDCANCEL && id != IDOK) ConfirmRows();
  switch (id) {
    case Ctl::Propeller:
    case Ctl::Jet: SetKind(id == Ctl::Jet, false); return;
    case Ctl::NaturallyAspirated:
      perf_.f.flatRated = 0;
      perf_.p[CriticalAlt] = 0;
      WriteEdit(Ctl::Edit0 + CriticalAlt, "0");
      EnableItem(Ctl::FixedPitch, true);
      ShowVmax();
      ShowBreguet();
      return;
    case Ctl::FlatRated:
      perf_.f.flatRated = 1;
      perf_.f.constantSpeed = 1;
      CheckRadioButton(Ctl::FixedPitch, Ctl::ConstantSpeed, Ctl::ConstantSpeed);
      EnableItem(Ctl::FixedPitch, false);
      ShowVmax();
      ShowBreguet();
      return;
    case Ctl::FixedPitch:
    case Ctl::ConstantSpeed:
      perf_.f.constantSpeed = id == Ctl::ConstantSpeed;
      ShowVmax();
      ShowBreguet();
      return;
    case Ctl::CalcPropEff:
    case Ctl::CalcSpanEff:
    case Ctl::CalcSfc: OnCheck(id); return;
    case Ctl::Tabulate: Tabulate(); return;
    case Ctl::GetMaxLD: GetMaxLD(); return;
    case Ctl::RangeEndurance: ShowBreguet(); return;
    case Ctl::Takeoff: Takeoff(); return;
    case Ctl::SaveData: SaveData(); return;
    case Ctl::GetData: GetData(); return;
    default: Dialog::OnControl(id, code);
  }
}

}  // namespace

void PerformanceCommand(CommandContext& context) {
  PerformanceState& state = State();
  if (!state.takeoffStarted) {
    // F with gear down and takeoff flaps starts at 1.5 times the equivalent
    // flat plate of the kind in use.
    state.takeoff.fGear = 1.5 * (state.isJet ? state.jet : state.propeller)[FlatPlate];
    state.takeoffStarted = true;
  }
  CPerformDlg dlg(state, context.outputDir(), context.owner);
  dlg.DoModal();
}

}  // namespace vx
