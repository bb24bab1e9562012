// Edit > Profile, the command: the file dialog, the dialogs MODAF "Airfoil
// modifications" and ARCPTS "Make SD file from points", the settings kept
// between runs, and the flow from the chosen input to the written result.
// It draws in the main view but records no display object. The
// computations are in wing/edit_profile.h.
#include <cstdio>
#include <string>
#include <vector>

#include "display/draw.h"
#include "display/export/profile_steps.h"
#include "display/export/scripts.h"
#include "display/line_displays.h"
#include "display/view.h"
#include "formats/point_rows.h"
#include "formats/sd_file.h"
#include "formats/bor_lft.h"
#include "formats/text_lines.h"
#include "model/filenames.h"
#include "platform/dialog.h"
#include "platform/file_dialogs.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/module_state.h"
#include "platform/prompts.h"
#include "platform/strformat.h"
#include "wing/commands.h"
#include "wing/edit_profile.h"
#include "wing/rib_tools.h"

namespace vx {
namespace {

// The output name holds at most 255 characters.
constexpr std::size_t kNameLength = 255;
constexpr const char* kSdFilter = "Section data files (*.sd)|*.sd|All files (*.*)|*.*||";

namespace Ctl {
enum : int {
  OutputName = 100,
  NewTc = 115,
  NewThickness = 117,
  Exponent = 118,
  ForeOnly = 120,
  NewCount = 123,
  ArcLength = 124,
  Length = 126,
  Chord = 141,
  LeX = 143,
  LeY = 145,
  SmallStep = 147,
  LargeStep = 149,
};
namespace Points {
enum : int { Linear = 100, ArcLength = 101, RadiusSensitive = 102, Stations = 104, Compression = 106, Bunching = 108 };
}
}  // namespace Ctl

// The choices and values kept while the program runs.
struct ProfileSettings {
  std::string inputPath;
  std::string outputName;
  int option = ProfileChoice::Invert;
  int spacing = ProfileRadio::Cosine;
  int surface = ProfileRadio::Full;
  int fileKind = ProfileRadio::Rib;
  int newCount = 30;
  double exponent = 1.5;
  double length = 1.0;
  double chord = 1.0;
  double leX = 0.0;
  double leY = 0.0;
  int foreOnly = 0;
};
ModuleState<ProfileSettings> g_remembered;
ProfileSettings& Remembered() {
  return *g_remembered;
}

// The values set afresh on every run.
struct RunValues {
  double newTc = 0.0;
  double newThickness = 0.0;
  double smallStep = 0.1;
  double largeStep = 0.5;
  int arcLength = 0;  // the arc-length flag of Change station count and of ARCPTS
  PointsSettings points;
};

void ReadDouble(const Dialog& d, int id, double& v) {
  const std::string t = d.GetItemText(id);
  if (!t.empty()) v = TextToDouble(t);
}
void ReadInt(const Dialog& d, int id, int& v) {
  const std::string t = d.GetItemText(id);
  ReadWholeText(t, v);
}

class CArcPtsDlg : public Dialog {
 public:
  CArcPtsDlg(Window* owner, PointsSettings* values, int* arcLength, bool* cancelled)
      : Dialog("ARCPTS", owner), values_(values), arcLength_(arcLength), cancelled_(cancelled) {}

  bool OnInitDialog() override {
    SetCheck(Ctl::Points::Linear, 0);
    SetCheck(Ctl::Points::ArcLength, 0);
    SetCheck(Ctl::Points::RadiusSensitive, 0);
    const int decimals = DisplayDecimals();
    // The construction always gives 30 stations per surface: the count is shown only.
    SetItemText(Ctl::Points::Stations, StrFormat("%d", values_->stations));
    SetItemReadOnly(Ctl::Points::Stations, true);
    SetItemText(Ctl::Points::Compression, StrFormat("%.*f", decimals, values_->compression));
    SetItemText(Ctl::Points::Bunching, StrFormat("%.*f", decimals, values_->bunching));
    return true;
  }
  void OnOK() override {
    if (!CheckNumberBoxes(*this, {Ctl::Points::Compression, Ctl::Points::Bunching})) return;
    values_->linear = GetCheck(Ctl::Points::Linear);
    *arcLength_ = values_->arcLength = GetCheck(Ctl::Points::ArcLength);
    values_->radiusSensitive = GetCheck(Ctl::Points::RadiusSensitive);
    ReadDouble(*this, Ctl::Points::Compression, values_->compression);
    ReadDouble(*this, Ctl::Points::Bunching, values_->bunching);
    *cancelled_ = false;
    EndDialog(IDOK);
  }
  void OnCancel() override {
    *cancelled_ = true;
    EndDialog(IDCANCEL);
  }

 private:
  PointsSettings* values_;
  int* arcLength_;
  bool* cancelled_;
};

class CModafDlg : public Dialog {
 public:
  CModafDlg(Window* owner, ProfileSettings* kept, RunValues* run, bool* cancelled)
      : Dialog("MODAF", owner), kept_(kept), run_(run), cancelled_(cancelled) {}

  bool OnInitDialog() override {
    initialising_ = true;
    CheckRadioButton(ProfileChoice::Invert, ProfileChoice::Revolution, kept_->option);
    CheckRadioButton(ProfileRadio::Full, ProfileRadio::Upper, kept_->surface);
    CheckRadioButton(ProfileRadio::Cosine, ProfileRadio::Fixed, kept_->spacing);
    CheckRadioButton(ProfileRadio::Rib, ProfileRadio::Dxf, kept_->fileKind);
    SetCheck(Ctl::ForeOnly, kept_->foreOnly == 1 ? 1 : 0);
    SetCheck(Ctl::ArcLength, 0);
    SetItemText(Ctl::OutputName, kept_->outputName);
    SetItemText(Ctl::NewCount, StrFormat("%d", kept_->newCount));
    const int decimals = DisplayDecimals();
    const auto show = [&](int id, double v) { SetItemText(id, StrFormat("%.*f", decimals, v)); };
    show(Ctl::NewTc, run_->newTc);
    show(Ctl::NewThickness, run_->newThickness);
    show(Ctl::Exponent, kept_->exponent);
    show(Ctl::Length, kept_->length);
    show(Ctl::Chord, kept_->chord);
    show(Ctl::LeX, kept_->leX);
    show(Ctl::LeY, kept_->leY);
    show(Ctl::SmallStep, run_->smallStep);
    show(Ctl::LargeStep, run_->largeStep);
    initialising_ = false;
    return true;
  }

  // A click on "Create .SD file from points" asks for the construction's settings.
  void OnControl(int id, Notify code) override {
    if (id == ProfileChoice::FromPoints && code == Notify::Click && !initialising_ &&
        GetCheck(ProfileChoice::FromPoints)) {
      CArcPtsDlg points(Owner(), &run_->points, &run_->arcLength, cancelled_);
      points.DoModal();
      return;
    }
    Dialog::OnControl(id, code);
  }

  void OnOK() override {
    const int option = GetCheckedRadioButton(ProfileChoice::Invert, ProfileChoice::Revolution);
    // The new count is a whole number within its range when the section is
    // respaced (fewer than 2 stations a surface have no shape), so that the
    // message says that range; for another choice it need only be a number.
    if ((option != 0 ? option : kept_->option) == ProfileChoice::StationCount
            ? CountRefused(GetItemText(Ctl::NewCount), "New count", 2, MaxBoxCount)
            : !CheckNumberBox(*this, Ctl::NewCount))
      return;
    if (!CheckNumberBoxes(*this, {Ctl::NewTc, Ctl::NewThickness, Ctl::Exponent, Ctl::Length, Ctl::Chord, Ctl::LeX,
                                  Ctl::LeY, Ctl::SmallStep, Ctl::LargeStep}) ||
        !CheckTextLength(*this, Ctl::OutputName, kNameLength))
      return;
    kept_->foreOnly = GetCheck(Ctl::ForeOnly);
    if (option != 0) kept_->option = option;
    if (kept_->option == ProfileChoice::StationCount)
      run_->arcLength = GetCheck(Ctl::ArcLength);
    else if (kept_->option != ProfileChoice::FromPoints)
      run_->arcLength = 0;
    const auto radio = [&](int first, int last, int& v) {
      const int id = GetCheckedRadioButton(first, last);
      if (id != 0) v = id;
    };
    radio(ProfileRadio::Cosine, ProfileRadio::Fixed, kept_->spacing);
    radio(ProfileRadio::Full, ProfileRadio::Upper, kept_->surface);
    radio(ProfileRadio::Rib, ProfileRadio::Dxf, kept_->fileKind);
    const std::string name = GetItemText(Ctl::OutputName);
    if (!name.empty()) kept_->outputName = name;
    ReadInt(*this, Ctl::NewCount, kept_->newCount);
    ReadDouble(*this, Ctl::NewTc, run_->newTc);
    ReadDouble(*this, Ctl::NewThickness, run_->newThickness);
    ReadDouble(*this, Ctl::Exponent, kept_->exponent);
    ReadDouble(*this, Ctl::Length, kept_->length);
    ReadDouble(*this, Ctl::Chord, kept_->chord);
    ReadDouble(*this, Ctl::LeX, kept_->leX);
    ReadDouble(*this, Ctl::LeY, kept_->leY);
    ReadDouble(*this, Ctl::SmallStep, run_->smallStep);
    ReadDouble(*this, Ctl::LargeStep, run_->largeStep);
    *cancelled_ = false;
    EndDialog(IDOK);
  }
  void OnCancel() override {
    *cancelled_ = true;
    EndDialog(IDCANCEL);
  }

 private:
  ProfileSettings* kept_;
  RunValues* run_;
  bool* cancelled_;
  bool initialising_ = false;
};

// Runs MODAF on a copy of the kept settings: only OK changes them.
int RunModafDialog(Window* owner, ProfileSettings& kept, RunValues& run) {
  ProfileSettings edited = kept;
  RunValues values = run;
  bool cancelled = true;
  CModafDlg dlg(owner, &edited, &values, &cancelled);
  dlg.DoModal();
  if (cancelled) return 0;
  kept = edited;
  run = values;
  return kept.option;
}

void Draw(CommandContext& c, std::span<const Point2> points, bool marks) {
  DisplayDC display(0);
  if (display.Get() == nullptr) return;
  ShowSection(*display.Get(), points, 1, marks ? 1 : 0, c.lineColor);
}

std::string Shown(const std::string& path) { return fs::ShownName(path); }

// Reads the input. False after a message: the file cannot be opened, a
// section file holds no points or a repeated point, a point file a value
// that is not a number.
bool ReadInput(CommandContext& c, const std::string& path, ProfileSection& s) {
  if (!FileExists(path)) {
    ShowMessage(Shown(path) + " not found");
    return false;
  }
  const std::string name = fs::NamePart(path);
  const size_t dot = name.rfind('.');
  s.pointFile = !(dot != std::string::npos && EqualNoCase(name.substr(dot), ".sd"));
  if (!s.pointFile) {
    const int count = CountSdPoints(path);
    if (count <= 0 || ReadSd(path, s.points, &s.chord, &s.teGap, &s.tc, count) == 0) {
      ShowMessage("Failed reading file");
      return false;
    }
    if (HasDuplicatePoint(s.points)) {
      ShowMessage("Duplicate point in source list");
      return false;
    }
    return true;
  }
  std::vector<Point3> raw;
  int columns = 0;
  const int read = ReadPointFile(path, raw, columns);
  if (read < 0) return false;  // refused, with the reason shown
  if (read > 4) {
    std::vector<Point2> shown;
    for (const Point3& p : raw) shown.push_back({p.x, columns == 3 ? p.z : p.y});
    Draw(c, shown, true);
    Delay(1000);
  }
  return true;
}

// "Create .SD file from points": reads the point file again, builds the
// section and writes it under the output name.
void CreateFromPoints(CommandContext& c, const ProfileSettings& kept, RunValues& run,
                      const ProfileSection& input) {
  if (!input.pointFile) {
    ShowMessage("Error: source is .SD file\nUse \"Change station count\"");
    return;
  }
  std::vector<Point3> raw;
  int columns = 0;
  const int read = ReadPointFile(kept.inputPath, raw, columns);
  if (read < 0) return;  // refused, with the reason shown
  if (read == 0) {
    ShowMessage("Failed to read input coordinates");
    return;
  }
  if (columns != 2 && columns != 3) {
    ShowMessage("Input must be 2- or 3-dimensional");
    return;
  }
  std::vector<Point2> points;
  for (const Point3& p : raw) points.push_back({p.x, columns == 3 ? p.z : p.y});
  SettlePointsFlags(run.points);
  ProfileResult result;
  if (!SectionFromPoints(std::move(points), run.points, result)) return;
  Remembered().chord = result.chord;
  std::string name = SetExt(kept.outputName, "SD");
  if (!HasPath(name)) PrependDir(name, c.dirs.current.sd);
  if (FileExists(name) && !AskOkCancel(Shown(name) + " exists. Continue?")) return;
  if (WriteSd(name, result.points, 1.0, 0.0, result.tc) == static_cast<int>(result.points.size()))
    ShowMessage(StrFormat("%d points written to %s", static_cast<int>(result.points.size()),
                          Shown(name).c_str()));
  else
    ShowMessage(fs::WithCause("Unable to write " + name));
}

// The output name of a choice: extension and directory of its kind.
std::string OutputPath(const CommandContext& c, const ProfileSettings& kept, int option) {
  std::string name = kept.outputName;
  StripDir(name);
  switch (option) {
    case ProfileChoice::Eppler:
      return SetExt(name, "EPA");  // no directory: the current one
    case ProfileChoice::Convert: {
      const char* ext = kept.fileKind == ProfileRadio::Scr ? "SCR" : kept.fileKind == ProfileRadio::Dxf ? "DXF" : "RIB";
      return PrependDir(name = SetExt(name, ext), c.outputDir());
    }
    case ProfileChoice::Revolution:
      return PrependDir(name = SetExt(name, "lft"), c.dirs.current.lft);
    default:
      return PrependDir(name = SetExt(name, "SD"), c.dirs.current.sd);
  }
}

// Asks before an existing file is replaced; another name may be typed. A
// bare name stays in the directory of the choice. False when given up.
bool ConfirmOutput(std::string& path) {
  while (FileExists(path)) {
    if (AskOkCancel(Shown(path) + " exists. Overwrite?")) return true;
    std::string typed;
    if (!GetFnam(&typed, "New file name") || typed.empty()) return false;
    path = HasPath(typed) ? typed : fs::DirPart(path) + typed;
  }
  return true;
}

// How a write ended: the writer wrote every point, or it failed and said
// why, or it failed without a word.
enum class Written { Whole, FailedSaid, Failed };

// Writes the result.
Written WriteResult(CommandContext& c, const ProfileSettings& kept, const RunValues& run, int option,
                 const ProfileSection& input, const ProfileResult& result, const std::string& path) {
  const Records& r = c.records;
  const int n = static_cast<int>(result.points.size());
  switch (option) {
    case ProfileChoice::Eppler: {
      fs::ReplacingFile out(path);
      if (!out.IsOpen()) return Written::Failed;
      if (WriteAfBlocks(out.Get(), result.points) != n) return Written::Failed;
      return CommitReplacing(out, path) == 1 ? Written::Whole : Written::FailedSaid;
    }
    case ProfileChoice::Convert: {
      const bool lower = kept.surface == ProfileRadio::Lower;
      const bool upper = kept.surface == ProfileRadio::Upper;
      const int form = kept.fileKind == ProfileRadio::Scr ? 1 : kept.fileKind == ProfileRadio::Dxf ? 2 : 0;
      if (kept.spacing == ProfileRadio::Fixed) {
        fs::ReplacingFile out(path);
        if (!out.IsOpen()) return Written::Failed;
        const ProfileHalf half = lower ? ProfileHalf::Lower : upper ? ProfileHalf::Upper : ProfileHalf::Full;
        const int written = WriteProfileSteps(result.points, {run.smallStep, run.largeStep}, out.Get(), half,
                                              form, r.fieldWidth, r.precision);
        if (written <= 0) return Written::Failed;
        return CommitReplacing(out, path) == 1 ? Written::Whole : Written::FailedSaid;
      }
      const auto part = SurfacePart(result.points, kept.surface);
      const int count = static_cast<int>(part.size());
      return WriteSectionScript(path, form, nullptr, part.data(), count, r.fieldWidth, r.precision) == count
                 ? Written::Whole
                 : Written::Failed;
    }
    case ProfileChoice::Revolution:
      // WriteBorLft says itself which file it could not write.
      return WriteBorLft(input.points, kept.length, kept.inputPath, path, c.dirs.current.lft) > 0
                 ? Written::Whole
                 : Written::FailedSaid;
    default:
      return WriteSd(path, result.points, result.chord, 0.0, result.tc) == n ? Written::Whole : Written::Failed;
  }
}

// Carries out a choice other than the construction from points.
bool Compute(CommandContext& c, const ProfileSettings& kept, const RunValues& run, int option,
             const ProfileSection& s, ProfileResult& out) {
  switch (option) {
    case ProfileChoice::Invert:
      out = InvertSection(s);
      return true;
    case ProfileChoice::Reverse:
      out = ReversePointOrder(s);
      return true;
    case ProfileChoice::Eppler:
    case ProfileChoice::Revolution:
      out = {s.points, s.chord, s.tc};
      return true;
    case ProfileChoice::StationCount:
      return ChangeStationCount(s, kept.newCount, run.arcLength != 0, out);
    case ProfileChoice::ChangeTc:
      return ChangeTcRatio(s, run.newTc, out);
    case ProfileChoice::ChangeTe:
      out = ChangeTeThickness(s, run.newThickness);
      return true;
    case ProfileChoice::Deform:
      return DeformSection(s, kept.exponent, kept.foreOnly == 1, out);
    case ProfileChoice::Convert: {
      ConvertSettings settings;
      settings.chord = kept.chord;
      settings.leadingEdge = {kept.leX, kept.leY};
      settings.fixed = kept.spacing == ProfileRadio::Fixed;
      settings.smallStep = run.smallStep;
      settings.largeStep = run.largeStep;
      return ConvertToReal(s, c.records.ic(IntSlot::StationCount), settings, out);
    }
    default:
      return false;
  }
}

}  // namespace

void EditProfileCommand(CommandContext& c) {
  ProfileSettings& kept = Remembered();
  std::string path = c.dirs.current.sd + "*.sd";
  std::string ext = "SD";
  if (!GetFileName(&path, kSdFilter, &ext, 1)) return;
  const std::string previous = kept.inputPath;
  kept.inputPath = path;

  ProfileSection input;
  if (!ReadInput(c, path, input)) return;
  if (path != previous) {
    std::string base = fs::NamePart(path);
    kept.outputName = base.substr(0, base.rfind('.'));
  }
  if (!input.pointFile) {
    SetFitKind(0);
    Draw(c, input.points, c.records.option(OptionSlot::MarkPoints) != 0);
    Delay(1000);
  }

  RunValues run;
  run.newTc = input.tc;
  run.newThickness = input.teGap;
  const int option = RunModafDialog(c.owner, kept, run);
  if (option == 0) return;
  if (option == ProfileChoice::FromPoints) {
    CreateFromPoints(c, kept, run, input);
    return;
  }
  // Every other choice works on a section.
  if (input.pointFile) {
    ShowMessage("Input is a point file: use \"Create .SD file from points\"");
    return;
  }
  std::string output = OutputPath(c, kept, option);
  ProfileResult result;
  if (!Compute(c, kept, run, option, input, result)) return;
  if (option != ProfileChoice::Revolution) {
    Draw(c, result.points,
         option == ProfileChoice::StationCount || c.records.option(OptionSlot::MarkPoints) != 0);
    if (!AskOkCancel("Save?")) return;
  }
  if (!ConfirmOutput(output)) return;
  const Written written = WriteResult(c, kept, run, option, input, result, output);
  if (written == Written::Whole && option == ProfileChoice::Revolution && c.data.BodyCount == 0) {
    // The new body becomes the current body name. A loaded part keeps
    // its own: File > Save writes part 0 under that name, and would write
    // the loaded body over the new file.
    c.data.bodyNames[0] = fs::NamePart(output);
  }
  if (written == Written::Whole)
    ShowMessage("Section saved as " + Shown(output));
  else if (written == Written::Failed)
    ShowMessage(fs::WithCause("Unable to write " + Shown(output)));
}

}  // namespace vx
