// Object > Intersection > With wing, the command: the dialog WINGINT, the
// choices kept between runs, and the run on the object-command frame. The
// wing is the current one when the dialog names its file, else it is read
// for this run only.
#include <cstdio>
#include <string>
#include <vector>

#include "display/body_display.h"
#include "display/export/dxf.h"
#include "display/export/intersections.h"
#include "display/export/save_output.h"
#include "display/object_command.h"
#include "formats/sd_file.h"
#include "formats/wi_file.h"
#include "geometry/frames.h"
#include "model/filenames.h"
#include "platform/backend.h"
#include "platform/dialog.h"
#include "platform/file_dialogs.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/module_state.h"
#include "platform/prompts.h"
#include "platform/strformat.h"
#include "wing/commands.h"
#include "wing/wing_body_int.h"

namespace vx {
namespace {

// The wing and the line to match hold at most 255 characters.
constexpr std::size_t kNameLength = 255;

inline constexpr int WingBodyIntId = 10144;

namespace Ctl {
// The near/far, surface and order buttons must keep consecutive ids (113 to 114, 116 to 118, 119
// to 121), because CheckRadioButton is given only the first and last id of each group.
enum : int {
  Name = 101, Points = 103, Default = 105, Fixed = 106, Step = 108, Single = 109, SingleFs = 111,
  Near = 113, Far = 114, All = 116, Upper = 117, Lower = 118, ForeToAft = 119, AftToFore = 120,
  DefaultOrder = 121, Browse = 122, Match = 123, MatchBrowse = 124, MatchName = 125, PerSd = 130,
  PointsLabel = 203,
};
}

// WingIntSpacing.
enum Spacing : int { Cosine = 0, FixedStep = 1, SingleStation = 2, MatchLine = 3, PerSdFile = 4 };

// The numbers and the two names wingName and matchLine are what an object records; started,
// nameSet and browsePath only serve the command between runs.
struct WingIntSettings {
  bool started = false;
  bool nameSet = false;
  std::string wingName;
  std::string browsePath;  // the wing-file dialog's last path
  // Holds a Spacing value, which is also the index into the radio button array of OnInitDialog.
  int spacing = Cosine;
  int points = 30;
  double fixedStep = 0.0;
  double singleFs = 0.0;
  std::string matchLine;
  int nearSide = 1;
  // OnOK sets at most one of the two; both 0 keeps the whole curve.
  int upper = 0, lower = 0;
  // Both 0 is the default order. Compute looks at these only when a single surface is chosen.
  int foreToAft = 0, aftToFore = 0;
};
ModuleState<WingIntSettings> g_settings;
WingIntSettings& Settings() {
  return *g_settings;
}

// Works directly on the kept settings: OnOK stores the choices after its checks, while a wing file
// picked with Browse is stored at once and so outlasts a Cancel.
class CWingIntDlg : public Dialog {
 public:
  CWingIntDlg(Window* owner, WingIntSettings* s, const DirSettings& dirs, const KeepList* keep, int precision,
              bool* cancelled)
      : Dialog("WINGINT", owner), s_(s), dirs_(dirs), keep_(keep), precision_(precision), cancelled_(cancelled) {}

  bool OnInitDialog() override {
    SetItemText(Ctl::Name, s_->wingName);
    SetItemText(Ctl::Points, StrFormat("%d", s_->points));
    SetItemText(Ctl::Step, StrFormat("%.*f", precision_, s_->fixedStep));
    SetItemText(Ctl::SingleFs, "");
    // Listed in the order of Spacing, so that the stored value picks its button: 3 (MatchLine)
    // checks Ctl::Match. A value outside 0 to 4 falls back to the default button.
    const int radio[] = {Ctl::Default, Ctl::Fixed, Ctl::Single, Ctl::Match, Ctl::PerSd};
    for (int id : radio) SetCheck(id, 0);
    SetCheck(radio[s_->spacing >= 0 && s_->spacing <= 4 ? s_->spacing : 0], 1);
    ListReset(Ctl::MatchName);
    if (keep_)
      for (const KeptFile& k : keep_->entries()) ListAdd(Ctl::MatchName, k.keepName);
    if (ListCount(Ctl::MatchName) > 0) ListSetCurSel(Ctl::MatchName, 0);
    // A remembered match line replaces the preselected first keep name. With no keep names the
    // text is set even when it is empty.
    if (!s_->matchLine.empty() || ListCount(Ctl::MatchName) == 0) SetItemText(Ctl::MatchName, s_->matchLine);
    CheckRadioButton(Ctl::Near, Ctl::Far, s_->nearSide ? Ctl::Near : Ctl::Far);
    CheckRadioButton(Ctl::All, Ctl::Lower, s_->lower ? Ctl::Lower : s_->upper ? Ctl::Upper : Ctl::All);
    CheckRadioButton(Ctl::ForeToAft, Ctl::DefaultOrder,
                     s_->foreToAft ? Ctl::ForeToAft : s_->aftToFore ? Ctl::AftToFore : Ctl::DefaultOrder);
    // Comes after the radio buttons are set, since it reads the state of the PerSd button.
    EnablePoints();
    return true;
  }

  void OnControl(int id, Notify code) override {
    if (code == Notify::Click) {
      switch (id) {
        case Ctl::Default:
        case Ctl::Fixed:
        case Ctl::Single:
        case Ctl::Match:
        case Ctl::PerSd:
          EnablePoints();
          return;
        case Ctl::Browse:
          BrowseWing();
          return;
        case Ctl::MatchBrowse: {
          std::string path;
          std::string ext;
          if (GetFileName(&path, "All files (*.*)|*.*||", &ext, 1)) SetItemText(Ctl::MatchName, path);
          return;
        }
        default:
          break;
      }
    }
    Dialog::OnControl(id, code);
  }

  void OnOK() override {
    // 1 point a surface is the single-FS pair; fewer is no curve.
    if ((IsItemEnabled(Ctl::Points) && CountRefused(GetItemText(Ctl::Points), "Number of points", 1, MaxBoxCount)) ||
        (GetCheck(Ctl::Single) && !CheckNumberBox(*this, Ctl::SingleFs)) ||
        (!GetCheck(Ctl::Single) && GetCheck(Ctl::Fixed) && !CheckNumberBox(*this, Ctl::Step)) ||
        !CheckTextLength(*this, Ctl::Name, kNameLength) ||
        (GetCheck(Ctl::Match) && !CheckTextLength(*this, Ctl::MatchName, kNameLength)))
      return;
    // An empty box keeps the name of the previous run, as the step, single FS and match-line boxes
    // below also do.
    if (const std::string t = GetItemText(Ctl::Name); !t.empty()) s_->wingName = t;
    ReadWholeText(GetItemText(Ctl::Points), s_->points);
    // Stays in force when the Default button is checked, which has no branch of its own below.
    s_->spacing = Cosine;
    if (GetCheck(Ctl::Single)) {
      s_->spacing = SingleStation;
      if (const std::string t = GetItemText(Ctl::SingleFs); !t.empty()) s_->singleFs = TextToDouble(t);
    } else if (GetCheck(Ctl::Fixed)) {
      s_->spacing = FixedStep;
      if (const std::string t = GetItemText(Ctl::Step); !t.empty()) s_->fixedStep = TextToDouble(t);
    } else if (GetCheck(Ctl::Match)) {
      s_->spacing = MatchLine;
      if (const std::string t = GetItemText(Ctl::MatchName); !t.empty()) s_->matchLine = t;
    } else if (GetCheck(Ctl::PerSd)) {
      s_->spacing = PerSdFile;
    }
    s_->nearSide = GetCheck(Ctl::Far) ? 0 : 1;
    s_->upper = s_->lower = 0;
    // The conditional picks which field receives the 1: with Lower checked, upper stays 0 and
    // lower becomes 1. The order choice below works the same way.
    if (!GetCheck(Ctl::All)) (GetCheck(Ctl::Upper) ? s_->upper : s_->lower) = 1;
    s_->foreToAft = s_->aftToFore = 0;
    if (!GetCheck(Ctl::DefaultOrder)) (GetCheck(Ctl::ForeToAft) ? s_->foreToAft : s_->aftToFore) = 1;
    *cancelled_ = false;
    EndDialog(IDOK);
  }

  void OnCancel() override {
    *cancelled_ = true;
    EndDialog(IDCANCEL);
  }

 private:
  // With one point per section-file point the count comes from that file, so the points box is
  // disabled, and OnOK then skips its range check.
  void EnablePoints() {
    const bool on = !GetCheck(Ctl::PerSd);
    EnableItem(Ctl::Points, on);
    EnableItem(Ctl::PointsLabel, on);
  }

  void BrowseWing() {
    std::string path = s_->browsePath;
    // Without an earlier browse the dialog starts at the current name in the current wing
    // directory.
    if (path.empty()) path = dirs_.current.wi + SetExt(FileNamePart(s_->wingName), "WI");
    std::string ext = "WI";
    if (!GetFileName(&path, "Wing files (*.wi)|*.wi|All files (*.*)|*.*||", &ext, 1)) return;
    s_->browsePath = path;
    s_->wingName = fs::UpperName(path);
    SetItemText(Ctl::Name, s_->wingName);
  }

  // The command's kept settings, not a copy, so whatever is written here is there at the next run.
  WingIntSettings* s_;
  const DirSettings& dirs_;
  const KeepList* keep_;
  int precision_;
  bool* cancelled_;
};

// The wing of the run: the current one, or one read from its file.
const Wing* RunWing(CommandContext& c, const WingIntSettings& s, Wing& read) {
  std::string name = s.wingName;
  if (!HasPath(name)) name = c.dirs.current.wi + SetExt(name, "WI");
  // Only the file name parts are compared. On a match the wing in memory is used as it stands and
  // the file is not read.
  if (c.data.wing.breakCount() > 0 && FileNamePart(c.data.WingFileName) == FileNamePart(name))
    return &c.data.wing;
  MissingSections missing;
  // Two breaks are the least that will do, since Compute compares the axes of breaks 0 and 1.
  if (ReadWi(name, read, c.dirs, SectionStations(), missing) <= 0 || read.breakCount() < 2) {
    ShowMessage(StrFormat("Could not get wing data from %s", fs::ShownName(name).c_str()));
    return nullptr;
  }
  // Points into the caller's object, which must outlive every use of the result.
  return &read;
}

// What an object records of its run: the choices that are numbers, and
// the wing and match-line names.
std::vector<double> Encode(const WingIntSettings& s) {
  // Decode reads these nine values back by position, so the order here and the indexes there must
  // change together.
  return {double(s.spacing), double(s.points), s.fixedStep, s.singleFs, double(s.nearSide), double(s.upper),
          double(s.lower), double(s.foreToAft), double(s.aftToFore)};
}

void Decode(const std::vector<double>& v, WingIntSettings& s) {
  // A record that is too short changes nothing, and the run keeps the settings it was copied from.
  if (v.size() < 9) return;
  s.spacing = static_cast<int>(v[0]);
  s.points = static_cast<int>(v[1]);
  s.fixedStep = v[2];
  s.singleFs = v[3];
  s.nearSide = static_cast<int>(v[4]);
  s.upper = static_cast<int>(v[5]);
  s.lower = static_cast<int>(v[6]);
  s.foreToAft = static_cast<int>(v[7]);
  s.aftToFore = static_cast<int>(v[8]);
}

// Steps 4 to 6: the wing, the request and the finished curve of the run's
// choices `s`; 0 when no point met the body or the run failed (a failure
// has said why).
int Compute(CommandContext& c, WingIntSettings& s, std::vector<Point3>& curve) {
  Records& r = c.records;
  // Declared here because wing may point to it until WingBodyInt has returned.
  Wing read;
  const Wing* wing = RunWing(c, s, read);
  if (!wing) return 0;
  WaitCursor wait;
  WingBodyRequest request;
  request.keepList = c.keepList;
  if (s.spacing == FixedStep) r.option(WingBodyOption::FixedStep) = 1;
  if (s.spacing == PerSdFile) {
    // The first break's section file gives the count for the whole wing.
    request.sdCount = CountSdPoints(c.dirs.current.sd + wing->breaks.front().sectionFile + ".SD");
  } else if (s.points == 1 || s.spacing == SingleStation) {
    r.c(ConstSlot::Fs) = s.singleFs;
    // One point per surface is how WingBodyInt is told to make the single-FS pair. A count of 1
    // leads here from the other spacings too, except PerSdFile. Only the run's copy is changed,
    // not the kept settings.
    s.points = 1;
  }
  if (s.nearSide == 0) r.option(WingBodyOption::FarSide) = 1;
  // With span axis 0 the BL of the first two breaks decides: axis y of -20 then -90 sets the
  // option, 20 then 90 does not. request.towardPort stays unset, so this option is what counts.
  if (wing->spanAxis == -1 || (wing->spanAxis == 0 && wing->breaks[0].axis.y > wing->breaks[1].axis.y))
    r.option(WingBodyOption::TowardPort) = 1;
  if (s.upper) {
    r.option(WingBodyOption::OneSurface) = r.option(OptionSlot::FirstSurface) = 1;
    // The first surface is made from the trailing edge forward, so only fore to aft needs
    // reversing.
    if (s.foreToAft) r.option(WingBodyOption::Reversed) = 1;
  } else if (s.lower) {
    r.option(WingBodyOption::OneSurface) = r.option(OptionSlot::SecondSurface) = 1;
    // The second surface is made from the leading edge aft, so here it is aft to fore that needs
    // reversing.
    if (s.aftToFore) r.option(WingBodyOption::Reversed) = 1;
  }
  request.perSurface = s.points;
  if (s.spacing == MatchLine) request.stationFile = s.matchLine;
  request.finished = &curve;
  // The step slot of the records is only borrowed for the call. A return added before it is put
  // back would leave the dialog's step in the records.
  const double step = r.c(ConstSlot::Step);
  r.c(ConstSlot::Step) = s.fixedStep;
  // With request.finished set, the curve lands in `curve` and the empty target is never output to.
  const int n = WingBodyInt(PartsOf(c.data), *wing, r, c.dirs, PlatformWingPrompts(), request, nullptr, {});
  r.c(ConstSlot::Step) = step;
  return n;
}

// The finished curve drawn, listed or written.
void Run(CommandContext& c, const std::vector<Point3>& curve, IntersectionTarget target) {
  Records& r = c.records;
  target.toScreen = r.request(RequestSlot::Screen) || r.request(RequestSlot::PrintScreen);
  // WriteIntersections takes a list of curves; this command has just the one.
  const std::vector<Point3> curves[1] = {curve};
  WriteIntersections(curves, target, r);
}

void Save(CommandContext& c, const std::vector<Point3>& curve) {
  Records& r = c.records;
  SaveFileRequest request;
  request.form = PointLineForm(SaveFormOf(r));
  request.extension = request.form == SaveForm::Dxf ? "dxf" : request.form == SaveForm::Script ? "scr" : "INT";
  request.keptExtension = request.form == SaveForm::Dxf ? "dxf" : request.form == SaveForm::Script ? "scr" : "int";
  // The curve is already computed; the callback only writes it to the target it is handed.
  SaveIntersections(c, request, [&](const IntersectionTarget& target) { Run(c, curve, target); });
}

}  // namespace

// Fills an ObjectCommand with callbacks and hands it to RunObjectCommand. The callbacks share
// `run` and `curve` by reference: dialog or restore sets the choices, compute fills the curve, and
// draw, save and list output it. They capture locals, so they must not be called after this
// function returns.
void WingBodyIntCommand(CommandContext& c) {
  Records& r = c.records;
  WingIntSettings& s = Settings();
  // The first run takes its point count and step from the records; later runs start from what was
  // last accepted.
  if (!s.started) {
    s.points = r.ic(IntSlot::StationCount);
    s.fixedStep = r.c(ConstSlot::Step);
    s.started = true;
  }
  // A kept count of 1 would make Compute treat the next run as a single station whatever its
  // spacing, so the usual count is put back.
  if (s.points == 1) s.points = r.ic(IntSlot::StationCount);
  // The run's own choices: those accepted in the dialog, or on a replay
  // those its object recorded.
  WingIntSettings run = s;
  ObjectCommand cmd;
  cmd.commandId = WingBodyIntId;
  cmd.family = FamilyBody;
  cmd.dialog = [&] {
    // The loaded wing's name is offered once; after that the dialog shows the name last used.
    if (!s.nameSet) {
      s.wingName = FileNamePart(c.data.WingFileName);
      s.nameSet = true;
    }
    // Starts as true, so that only OnOK can turn the run into an accepted one.
    bool cancelled = true;
    CWingIntDlg dlg(c.owner, &s, c.dirs, c.keepList, r.precision, &cancelled);
    dlg.DoModal();
    run = s;
    return !cancelled;
  };
  cmd.settings = [&] { return Encode(run); };
  cmd.restore = [&](const std::vector<double>& recorded) { Decode(recorded, run); };
  cmd.texts = [&] { return std::vector<std::string>{run.wingName, run.matchLine}; };
  // Takes the names in the order texts gives them: the wing first, then the match line.
  cmd.restoreTexts = [&](const std::vector<std::string>& recorded) {
    if (recorded.size() < 2) return;
    run.wingName = recorded[0];
    run.matchLine = recorded[1];
  };
  // Drawn in the view fitted to the body, as the other objects on the body
  // are: fitted to the curve alone, the next object would be drawn in a
  // close-up of it.
  // The curve is made before any output: one that meets the body nowhere
  // is said and neither drawn, listed, written nor recorded.
  std::vector<Point3> curve;
  cmd.compute = [&] {
    // Comparing the count of message boxes tells whether the failure has already been explained,
    // so that the user does not get a second message for it.
    const long said = MessageBoxesShown();
    const std::vector<Point3>* computed = &curve;
    // The pointer lets the single curve be passed as a span of curves without a copy. A positive
    // count is not enough: the finished curve may still hold nothing but break markers.
    if (Compute(c, run, curve) > 0 && !NoPlacedPoint(std::span<const std::vector<Point3>>(computed, 1))) return true;
    if (MessageBoxesShown() == said) SayEmpty(r, "The wing does not meet the body");
    return false;
  };
  cmd.draw = [&] {
    FitViewToBodyWhenDue(c.data, r);
    Run(c, curve, {});
  };
  cmd.save = [&] { Save(c, curve); };
  cmd.list = [&] {
    IntersectionTarget target;
    target.listWindow = &c.listWindow;
    Run(c, curve, target);
  };
  RunObjectCommand(c, cmd);
}

}  // namespace vx
