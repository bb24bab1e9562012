// Misc > Wing info > Tanks, the command: the dialogs TANK (bay count, baffle
// mode, a tank file to start from), SEGMENT (one per bay), TANKOUT (the
// results, Save data, Print, rerun) with FUEL (the fuel surface of a rerun)
// and SAVEFUEL (the .tnk and .sfd files). The bays, the baffle mode, the
// fill mode and whether the wing's defaults were applied are kept while the
// program runs; the fuel surface and the tank file name for one run. The
// volumes are computed by wing/tanks.h, the .tnk file is
// formats/tank_file.h. The command draws and records nothing and ends
// with a reset of the request.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <utility>

#include "display/print_report.h"
#include "formats/tank_file.h"
#include "model/filenames.h"
#include "platform/dialog.h"
#include "platform/file_dialogs.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/module_state.h"
#include "platform/prompts.h"
#include "platform/strformat.h"
#include "wing/commands.h"
#include "wing/tanks.h"
#include "wingshape/wingsec.h"

namespace vx {
namespace {

// The longest file name the box takes, as it was read before: a longer
// one is refused whole, never cut to another file's name.
constexpr std::size_t kNameLength = 255;

constexpr const char* kTankFilter = "Tank files (*.tnk)|*.tnk|All files (*.*)|*.*||";

// What the command keeps while the program runs.
struct TankState {
  TankSet tanks;
  int baffleMode = BafflesAtFraction;
  bool full = true;
  bool firstRun = true;
  std::string saveExtension = "tnk";
};
ModuleState<TankState> g_state;
TankState& State() {
  return *g_state;
}

// The wing file's base name: no directory, no extension.
std::string WingBase(const DataSet& data) {
  std::string name = FileNamePart(data.WingFileName);
  return name.substr(0, name.find('.'));
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::string Fixed(int precision, double v) { return StrFormat("%.*f", precision, v); }

// ---- TANK ------------------------------------------------------------------

namespace TankCtl {
enum : int { Count = 101, Fraction = 103, Fs = 104, FromFile = 106 };
}

struct TankChoice {
  int count = 1;
  int baffleMode = BafflesAtFraction;
  bool fromFile = false;
  std::string file;
  bool cancelled = true;
};

class CTankDlg : public Dialog {
 public:
  CTankDlg(Window* owner, TankChoice* choice, const std::string& wingBase)
      : Dialog("TANK", owner), c_(choice), wingBase_(wingBase) {}

  bool OnInitDialog() override {
    SetItemText(TankCtl::Count, StrFormat("%d", c_->count));
    ShowMode();
    return true;
  }

  void OnControl(int id, Notify code) override {
    if (id == TankCtl::FromFile && code == Notify::Click) {
      GetDataFromFile();
      return;
    }
    Dialog::OnControl(id, code);
  }

  void OnOK() override {
    if (!CheckWholeBox(*this, TankCtl::Count, 1, MaxTankBays, "Number of bays")) return;
    ReadWholeText(GetItemText(TankCtl::Count), c_->count);
    c_->baffleMode = GetCheck(TankCtl::Fraction) ? BafflesAtFraction : BafflesAtFs;
    c_->cancelled = false;
    EndDialog(IDOK);
  }

 private:
  void ShowMode() {
    CheckRadioButton(TankCtl::Fraction, TankCtl::Fs,
                     c_->baffleMode == BafflesAtFraction ? TankCtl::Fraction : TankCtl::Fs);
  }

  // "Get data from file": the header of a .tnk file sets the bay count and
  // the baffle mode; the bays are read after the dialog.
  void GetDataFromFile() {
    std::string path, ext = "tnk";
    TankHeader header;
    std::string message = "Failed to open file";
    if (!GetFileName(&path, kTankFilter, &ext, 1) || !ReadTankHeader(path, header, message)) {
      ShowMessage(message);
      return;
    }
    if (header.nameSeen && !SameIgnoringCase(header.wingName, wingBase_) &&
        !AskYesNo("Wing file name does not match.\nContinue?")) {
      c_->cancelled = true;
      EndDialog(IDCANCEL);
      return;
    }
    c_->fromFile = true;
    c_->file = path;
    if (header.modeSeen) {
      c_->baffleMode = header.baffleMode;
      ShowMode();
    }
    if (header.countSeen) SetItemText(TankCtl::Count, StrFormat("%d", header.count));
  }

  TankChoice* c_;
  std::string wingBase_;
};

// ---- SEGMENT ---------------------------------------------------------------

namespace BayCtl {
enum : int { Inboard = 103, ForeIn = 104, AftIn = 105, Outboard = 110, ForeOut = 111, AftOut = 112, Skin = 115 };
}

class CTankBayDlg : public Dialog {
 public:
  CTankBayDlg(Window* owner, int index, TankBay* bay, int baffleMode, int precision, bool* cancelled)
      : Dialog("SEGMENT", owner),
        index_(index),
        bay_(bay),
        fs_(baffleMode == BafflesAtFs),
        precision_(precision),
        cancelled_(cancelled) {}

  bool OnInitDialog() override {
    SetTitle(StrFormat("Bay %d", index_ + 1));
    const TankBay& b = *bay_;
    const auto show = [&](int id, double v) { SetItemText(id, Fixed(precision_, v)); };
    show(BayCtl::Inboard, b.inboard);
    show(BayCtl::Outboard, b.outboard);
    show(BayCtl::ForeIn, fs_ ? b.foreFsIn : b.foreIn);
    show(BayCtl::AftIn, fs_ ? b.aftFsIn : b.aftIn);
    show(BayCtl::ForeOut, fs_ ? b.foreFsOut : b.foreOut);
    show(BayCtl::AftOut, fs_ ? b.aftFsOut : b.aftOut);
    show(BayCtl::Skin, b.skin);
    return true;
  }

  void OnOK() override {
    static constexpr std::pair<int, const char*> kBoxes[] = {
        {BayCtl::Inboard, "Inboard rib BL"},          {BayCtl::ForeIn, "Inboard rib fore baffle"},
        {BayCtl::AftIn, "Inboard rib aft baffle"},    {BayCtl::Outboard, "Outboard rib BL"},
        {BayCtl::ForeOut, "Outboard rib fore baffle"}, {BayCtl::AftOut, "Outboard rib aft baffle"},
        {BayCtl::Skin, "Average skin thickness"}};
    for (const auto& [id, box] : kBoxes)
      if (!CheckNumberBox(*this, id, box)) return;
    TankBay b = *bay_;
    // An empty edit keeps its value; a chord fraction typed as a
    // percentage is brought to 0..1 here, before it is compared or
    // interpolated.
    const auto read = [&](int id, double& v, bool fraction) {
      const std::string t = GetItemText(id);
      if (!t.empty()) v = fraction ? TypedChordFraction(TextToDouble(t)) : TextToDouble(t);
    };
    read(BayCtl::Inboard, b.inboard, false);
    read(BayCtl::Outboard, b.outboard, false);
    read(BayCtl::ForeIn, fs_ ? b.foreFsIn : b.foreIn, !fs_);
    read(BayCtl::AftIn, fs_ ? b.aftFsIn : b.aftIn, !fs_);
    read(BayCtl::ForeOut, fs_ ? b.foreFsOut : b.foreOut, !fs_);
    read(BayCtl::AftOut, fs_ ? b.aftFsOut : b.aftOut, !fs_);
    read(BayCtl::Skin, b.skin, false);
    // A bay between ribs in the wrong order would hold nothing: the bay
    // stays as it was and the dialog open.
    if (!(b.outboard > b.inboard)) {
      ShowMessage(StrFormat("Bay %d: the outboard rib (BL %s) must lie outboard of the inboard rib (BL %s)",
                            index_ + 1, Fixed(precision_, b.outboard).c_str(), Fixed(precision_, b.inboard).c_str()));
      return;
    }
    *bay_ = b;
    *cancelled_ = false;
    EndDialog(IDOK);
  }

 private:
  int index_;
  TankBay* bay_;
  bool fs_;
  int precision_;
  bool* cancelled_;
};

// ---- FUEL ------------------------------------------------------------------

namespace FuelCtl {
enum : int { Full = 100, Partial = 101, Fs = 103, Bl = 105, Wl = 107, Pitch = 109, Roll = 111 };
}

class CFuelLevelDlg : public Dialog {
 public:
  CFuelLevelDlg(Window* owner, FuelSurface* fuel, bool* full, int precision)
      : Dialog("FUEL", owner), fuel_(fuel), full_(full), precision_(precision) {}

  bool OnInitDialog() override {
    CheckRadioButton(FuelCtl::Full, FuelCtl::Partial, *full_ ? FuelCtl::Full : FuelCtl::Partial);
    SetItemText(FuelCtl::Fs, Fixed(precision_, fuel_->point.x));
    SetItemText(FuelCtl::Bl, Fixed(precision_, fuel_->point.y));
    SetItemText(FuelCtl::Wl, Fixed(precision_, fuel_->point.z));
    SetItemText(FuelCtl::Pitch, Fixed(precision_, fuel_->pitch));
    SetItemText(FuelCtl::Roll, Fixed(precision_, fuel_->roll));
    return true;
  }

  void OnOK() override {
    if (!CheckNumberBoxes(*this, {FuelCtl::Fs, FuelCtl::Bl, FuelCtl::Wl, FuelCtl::Pitch, FuelCtl::Roll})) return;
    *full_ = GetCheck(FuelCtl::Full) != 0;
    const auto read = [&](int id, double& v) {
      const std::string t = GetItemText(id);
      if (!t.empty()) v = TextToDouble(t);
    };
    read(FuelCtl::Fs, fuel_->point.x);
    read(FuelCtl::Bl, fuel_->point.y);
    read(FuelCtl::Wl, fuel_->point.z);
    read(FuelCtl::Pitch, fuel_->pitch);
    read(FuelCtl::Roll, fuel_->roll);
    if (*full_) fuel_->point.z = FullTankWl;
    EndDialog(IDOK);
  }

 private:
  FuelSurface* fuel_;
  bool* full_;
  int precision_;
};

// ---- SAVEFUEL and the files -------------------------------------------------

namespace SaveCtl {
enum : int { Browse = 101, File = 102, Loads = 103, IntervalLabel = 104, Interval = 105 };
}

struct SaveChoice {
  std::string file;
  bool loads = false;
  double interval = 0.0;
  bool cancelled = true;
};

class CSaveFuelDlg : public Dialog {
 public:
  CSaveFuelDlg(Window* owner, SaveChoice* choice, std::string* extension, int precision)
      : Dialog("SAVEFUEL", owner), c_(choice), extension_(extension), precision_(precision) {}

  bool OnInitDialog() override {
    SetItemText(SaveCtl::File, c_->file);
    SetCheck(SaveCtl::Loads, 0);
    SetItemText(SaveCtl::Interval, Fixed(precision_, c_->interval));
    EnableLoads(false);
    return true;
  }

  void OnControl(int id, Notify code) override {
    if (code == Notify::Click && id == SaveCtl::Loads) {
      EnableLoads(GetCheck(SaveCtl::Loads) != 0);
      return;
    }
    if (code == Notify::Click && id == SaveCtl::Browse) {
      std::string path, ext = *extension_;
      if (GetFileName(&path, kTankFilter, &ext, 1) && !path.empty()) {
        SetItemText(SaveCtl::File, path);
        const std::string name = FileNamePart(path);
        const std::size_t dot = name.find('.');
        if (dot != std::string::npos) *extension_ = name.substr(dot + 1);
      }
      return;
    }
    Dialog::OnControl(id, code);
  }

  void OnOK() override {
    if (GetCheck(SaveCtl::Loads) && !CheckNumberBox(*this, SaveCtl::Interval)) return;
    // A file name longer than the box takes is refused whole, never cut.
    if (!CheckTextLength(*this, SaveCtl::File, kNameLength)) return;
    c_->loads = GetCheck(SaveCtl::Loads) != 0;
    const std::string file = GetItemText(SaveCtl::File);
    if (!file.empty()) c_->file = file;
    if (c_->loads) {
      const std::string t = GetItemText(SaveCtl::Interval);
      if (!t.empty()) c_->interval = TextToDouble(t);
    }
    c_->cancelled = false;
    EndDialog(IDOK);
  }

 private:
  void EnableLoads(bool on) {
    EnableItem(SaveCtl::IntervalLabel, on);
    EnableItem(SaveCtl::Interval, on);
  }

  SaveChoice* c_;
  std::string* extension_;
  int precision_;
};

// Writes text to a file that replaces any earlier one, asking first when
// one exists. False when nothing was written.
bool WriteAsked(const std::string& path, const std::string& text, const char* failure) {
  if (FileExists(path) && !AskOkCancel(FileNamePart(fs::ShownName(path)) + " exists. Overwrite?")) return false;
  fs::ReplacingFile out(path);
  if (!out.IsOpen()) {
    ShowMessage(failure);
    return false;
  }
  if (std::fwrite(text.data(), 1, text.size(), out.Get()) != text.size()) {
    ShowMessage(failure);
    return false;
  }
  return CommitReplacing(out, path) == 1;
}

// One run of the command.
struct TankRun {
  CommandContext& context;
  TankState& state;
  FuelSurface fuel;
  std::string tankFile;
  TankResult result;
};

void SaveTankData(TankRun& run) {
  Records& r = run.context.records;
  SaveChoice choice;
  choice.file = run.tankFile;
  choice.interval = r.c(ConstSlot::Step);
  CSaveFuelDlg dlg(run.context.owner, &choice, &run.state.saveExtension, r.precision);
  dlg.DoModal();
  if (choice.cancelled) return;
  std::string name = choice.file;
  if (!HasPath(name)) {
    PrependDir(name, run.context.outputDir());
    name = SetExt(name, "tnk");
  }
  std::string loads, message;
  if (choice.loads && !LoadDistributionText(run.result.strips, choice.interval, loads, message)) {
    ShowMessage(message + ": no spanwise load file written");
    choice.loads = false;
  }
  const std::string text =
      TankFileText(run.state.tanks, run.fuel, WingBase(run.context.data), run.state.baffleMode);
  if (!WriteAsked(name, text, "Unable to open results file")) return;
  if (choice.loads) WriteAsked(SetExt(name, "sfd"), loads, "Unable to open loads file");
}

void PrintTankReport(TankRun& run) {
  std::string wing = fs::UpperName(WingBase(run.context.data));
  Report report;
  if (!report.Open(ReportCode::WingTank, wing, ReportDate())) return;
  report.Write(TankReportText(run.state.tanks, run.fuel, run.result, wing, ReportDate(), run.state.full,
                              run.state.baffleMode, run.context.records.units));
  report.Close();
}

// ---- TANKOUT -----------------------------------------------------------------

enum class Next { Done, Rerun };

class CTankOutDlg : public Dialog {
 public:
  CTankOutDlg(Window* owner, TankRun* run, Next* next) : Dialog("TANKOUT", owner), run_(run), next_(next) {}

  bool OnInitDialog() override {
    for (const std::string& line : TankResultLines(run_->state.tanks, run_->result, run_->context.records.units))
      ListAdd(kList, line);
    return true;
  }

  void OnControl(int id, Notify code) override {
    if (code != Notify::Click) return;
    switch (id) {
      case kDone:
        *next_ = Next::Done;
        EndDialog(IDOK);
        break;
      case kSave:
        SaveTankData(*run_);
        break;
      case kPrint:
        PrintTankReport(*run_);
        break;
      case kRerun:
        *next_ = Next::Rerun;
        EndDialog(IDOK);
        break;
      default:
        break;
    }
  }

  void OnCancel() override {
    *next_ = Next::Done;
    EndDialog(IDCANCEL);
  }

 private:
  static constexpr int kList = 105, kDone = 1, kSave = 2, kPrint = 3, kRerun = 4;
  TankRun* run_;
  Next* next_;
};

// The bay's defaults from the wing (bay 0 on the first run after start) or
// from the bay before it.
void SetBayDefaults(TankState& state, const Wing& wing, int i) {
  TankSet& t = state.tanks;
  TankBay& bay = t.bays[static_cast<std::size_t>(i)];
  if (i == 0) {
    if (!state.firstRun) return;
    const WingBreak& first = wing.breaks.front();
    const WingBreak& last = wing.breaks.back();
    bay.inboard = first.axis.y;
    for (int j = 0; j < t.count; ++j) t.bays[static_cast<std::size_t>(j)].outboard = last.axis.y;
    bay.foreFsIn = first.leadingEdge.x;
    bay.foreFsOut = last.leadingEdge.x;
    bay.aftFsIn = first.trailingEdge.x;
    bay.aftFsOut = last.trailingEdge.x;
    bay.foreIn = bay.foreOut = 0.0;
    bay.aftIn = bay.aftOut = 1.0;
    bay.skin = 0.0;
    state.firstRun = false;
    return;
  }
  const TankBay& prev = t.bays[static_cast<std::size_t>(i - 1)];
  bay.inboard = prev.outboard;
  bay.skin = prev.skin;
  bay.foreFsIn = bay.foreFsOut = prev.foreFsOut;
  bay.aftFsIn = bay.aftFsOut = prev.aftFsOut;
  bay.foreIn = bay.foreOut = prev.foreOut;
  bay.aftIn = bay.aftOut = prev.aftOut;
}

// The chord fraction of a baffle at fuselage station `fs` on the rib at
// `station` (0 where there is no rib). A station off the rib's chord by
// more than half the last decimal shown gives no fraction: `fault` then
// tells where the chord lies.
std::optional<double> FractionAt(const CommandContext& c, double station, double fs, std::string& fault) {
  const int shown = c.records.precision;
  // A typed "nan" or "inf" lies on no chord; every comparison with NaN is
  // false, so it is refused here rather than passed by the test below.
  if (!std::isfinite(fs)) {
    fault = StrFormat("FS %s is not a number", Fixed(shown, fs).c_str());
    return std::nullopt;
  }
  WingBreak rib;
  if (RibAt(c.data.wing, station, rib, false, true, c.dirs, PlatformWingPrompts()) <= 0 || rib.chord == 0.0) return 0.0;
  const int precision = c.records.precision;
  const double tolerance = 0.5 * std::pow(10.0, -precision);
  const double fore = std::min(rib.leadingEdge.x, rib.leadingEdge.x + rib.chord);
  const double aft = std::max(rib.leadingEdge.x, rib.leadingEdge.x + rib.chord);
  if (fs < fore - tolerance || fs > aft + tolerance) {
    fault = StrFormat("FS %s lies off the chord of the rib at BL %s (FS %s to %s)", Fixed(precision, fs).c_str(),
                      Fixed(precision, station).c_str(), Fixed(precision, fore).c_str(), Fixed(precision, aft).c_str());
    return std::nullopt;
  }
  return (fs - rib.leadingEdge.x) / rib.chord;
}

// The bay's chord fractions from its baffles' fuselage stations; false
// after saying which baffle lies off its rib's chord.
bool TakeBaffleStations(const CommandContext& c, int index, TankBay& bay) {
  const struct {
    const char* baffle;
    double station, fs;
    double* fraction;
  } baffles[] = {{"fore baffle at the inboard rib", bay.inboard, bay.foreFsIn, &bay.foreIn},
                 {"aft baffle at the inboard rib", bay.inboard, bay.aftFsIn, &bay.aftIn},
                 {"fore baffle at the outboard rib", bay.outboard, bay.foreFsOut, &bay.foreOut},
                 {"aft baffle at the outboard rib", bay.outboard, bay.aftFsOut, &bay.aftOut}};
  double fractions[4];
  for (std::size_t k = 0; k < 4; ++k) {
    std::string fault;
    const std::optional<double> f = FractionAt(c, baffles[k].station, baffles[k].fs, fault);
    if (!f) {
      ShowMessage(StrFormat("Bay %d: the %s: %s", index + 1, baffles[k].baffle, fault.c_str()));
      return false;
    }
    fractions[k] = *f;
  }
  for (std::size_t k = 0; k < 4; ++k) *baffles[k].fraction = fractions[k];
  return true;
}

// The fuselage station of a chord fraction at the rib of a station.
double FsAt(const CommandContext& c, double station, double fraction) {
  WingBreak rib;
  if (RibAt(c.data.wing, station, rib, false, true, c.dirs, PlatformWingPrompts()) <= 0) return 0.0;
  return rib.leadingEdge.x + fraction * rib.chord;
}

}  // namespace

void TanksCommand(CommandContext& context) {
  const Wing& wing = context.data.wing;
  if (wing.breakCount() == 0) {
    ShowMessage("No wing in use");
    return;
  }
  if (wing.spanAxis != 0) {
    ShowMessage("Tanks are computed in wings only: rib stations are BLs and the thickness is taken along WL");
    return;
  }
  TankState& state = State();
  TankSet& tanks = state.tanks;
  TankRun run{context, state, {}, {}, {}};
  const WingBreak& first = wing.breaks.front();
  run.fuel.point = {(first.leadingEdge.x + first.trailingEdge.x) / 2.0, 0.0, FullTankWl};

  TankChoice choice;
  choice.count = 1;
  choice.baffleMode = state.baffleMode;
  CTankDlg tankDlg(context.owner, &choice, WingBase(context.data));
  tankDlg.DoModal();
  if (choice.cancelled) return;
  tanks.count = ClampBayCount(choice.count);
  state.baffleMode = choice.baffleMode;
  bool fromFile = choice.fromFile;
  if (fromFile) {
    run.tankFile = choice.file;
    if (FileNamePart(run.tankFile).find('.') == std::string::npos) run.tankFile = SetExt(run.tankFile, "TNK");
    if (ReadTankFile(run.tankFile, tanks.count, tanks, run.fuel) == 0) {
      run.tankFile.clear();
      fromFile = false;
    } else if (state.baffleMode == BafflesAtFs) {
      // The file holds the baffles as fractions only: the fuselage
      // stations the bay dialog shows follow from them.
      for (int i = 0; i < tanks.count; ++i) {
        TankBay& b = tanks.bays[static_cast<std::size_t>(i)];
        b.foreFsIn = FsAt(context, b.inboard, b.foreIn);
        b.aftFsIn = FsAt(context, b.inboard, b.aftIn);
        b.foreFsOut = FsAt(context, b.outboard, b.foreOut);
        b.aftFsOut = FsAt(context, b.outboard, b.aftOut);
      }
    }
  }

  for (int i = 0; i < tanks.count; ++i) {
    TankBay& bay = tanks.bays[static_cast<std::size_t>(i)];
    bay.volume = 0.0;
    if (!fromFile) SetBayDefaults(state, wing, i);
    // A baffle typed off its rib's chord is said, and the bay asked again.
    for (;;) {
      bool cancelled = true;
      CTankBayDlg bayDlg(context.owner, i, &bay, state.baffleMode, context.records.precision, &cancelled);
      bayDlg.DoModal();
      if (cancelled) return;
      if (state.baffleMode != BafflesAtFs || TakeBaffleStations(context, i, bay)) break;
    }
  }

  for (;;) {
    if (!ComputeTanks(wing, tanks, run.fuel, context.records.c(ConstSlot::Increment), context.records.centerOfGravity,
                      context.dirs, PlatformWingPrompts(), run.result)) {
      if (!run.result.stopped) ShowMessage("The Increment must be above 0");
      context.ResetRequest();
      return;
    }
    if (run.result.outsideBay >= 0)
      ShowMessage(StrFormat("Bay %d reaches outside the wing: that part holds no fuel", run.result.outsideBay + 1));
    Next next = Next::Done;
    CTankOutDlg out(context.owner, &run, &next);
    out.DoModal();
    if (next == Next::Done) break;
    CFuelLevelDlg fuelDlg(context.owner, &run.fuel, &state.full, context.records.precision);
    fuelDlg.DoModal();
  }
  context.ResetRequest();
}

}  // namespace vx
