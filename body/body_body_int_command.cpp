// Object > Intersection > With second body, the command: the dialog
// BODYINT, the choices kept between runs, and the run on the object-command
// frame. The second body is read from its own file(s) into records of its
// own for the run; when it is also one of several loaded parts, that part is
// left out of the loaded parts the curves are taken against, as it is in
// memory, and nothing is reloaded. The stations of a run are recorded with
// the object, so a replay traces the same stations.
#include <algorithm>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "body/body_body_int.h"
#include "body/commands.h"
#include "display/body_display.h"
#include "display/export/intersections.h"
#include "display/export/save_output.h"
#include "display/object_command.h"
#include "display/print_report.h"
#include "geometry/count_limit.h"
#include "display/listing.h"
#include "model/filenames.h"
#include "platform/backend.h"
#include "platform/dialog.h"
#include "platform/file_dialogs.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/module_state.h"
#include "platform/prompts.h"
#include "platform/strformat.h"

namespace vx {
namespace {

// The line to match holds at most 255 characters.
constexpr std::size_t kNameLength = 255;

inline constexpr int BodyBodyIntId = 10149;

namespace Ctl {
enum : int {
  Browse = 101, Name = 102, Fore = 103, Aft = 104, Full = 105, Equal = 106, Fixed = 107, Match = 108,
  MatchBrowse = 109, MatchName = 110, Single = 111, Points = 113, Step = 115, SingleFs = 116,
  Starboard = 118, Port = 119,
};
}

struct BodyIntSettings {
  bool started = false;
  std::string secondName;
  std::string browsePath;  // the body-file dialog's last path
  std::string matchLine;
  int spacing = BodyIntFixedStep;
  int points = 10;
  double singleFs = 0.0;
  double fixedStep = 0.0;
  int side = 0;  // 0 starboard, 1 port
};
ModuleState<BodyIntSettings> g_settings;
BodyIntSettings& Settings() {
  return *g_settings;
}

// The radio of each spacing kind.
constexpr int kSpacingRadio[] = {Ctl::Full, Ctl::Fore, Ctl::Aft, Ctl::Equal, Ctl::Fixed, Ctl::Match, Ctl::Single};

class CBodyIntDlg : public Dialog {
 public:
  CBodyIntDlg(Window* owner, BodyIntSettings* s, const DirSettings& dirs, const KeepList* keep, int precision,
              bool* cancelled)
      : Dialog("BODYINT", owner), s_(s), dirs_(dirs), keep_(keep), precision_(precision), cancelled_(cancelled) {}

  bool OnInitDialog() override {
    SetItemText(Ctl::Name, s_->secondName);
    for (int id : kSpacingRadio) SetCheck(id, 0);
    SetCheck(kSpacingRadio[s_->spacing >= 0 && s_->spacing <= 6 ? s_->spacing : BodyIntFixedStep], 1);
    SetItemText(Ctl::Step, StrFormat("%.*f", precision_, s_->fixedStep));
    ListReset(Ctl::MatchName);
    if (keep_)
      for (const KeptFile& k : keep_->entries()) ListAdd(Ctl::MatchName, k.keepName);
    if (ListCount(Ctl::MatchName) > 0) ListSetCurSel(Ctl::MatchName, 0);
    SetItemText(Ctl::SingleFs, StrFormat("%.*f", precision_, s_->singleFs));
    SetItemText(Ctl::Points, StrFormat("%d", s_->points));
    CheckRadioButton(Ctl::Starboard, Ctl::Port, s_->side == 1 ? Ctl::Port : Ctl::Starboard);
    return true;
  }

  void OnControl(int id, Notify code) override {
    if (code == Notify::Click && id == Ctl::Browse) {
      BrowseBody();
      return;
    }
    if (code == Notify::Click && id == Ctl::MatchBrowse) {
      std::string path;
      std::string ext;
      if (GetFileName(&path, "All files (*.*)|*.*||", &ext, 1)) SetItemText(Ctl::MatchName, path);
      return;
    }
    Dialog::OnControl(id, code);
  }

  void OnOK() override {
    if (!CheckNumberBox(*this, Ctl::Step) || CountRefused(GetItemText(Ctl::Points), "Number of pts", 1, MaxBoxCount) ||
        (GetCheck(Ctl::Single) && !CheckNumberBox(*this, Ctl::SingleFs)) ||
        (GetCheck(Ctl::Match) && !CheckTextLength(*this, Ctl::MatchName, kNameLength)))
      return;
    // A name too long is kept as typed, to be refused whole by the run.
    if (std::string t = GetItemText(Ctl::Name); !t.empty()) s_->secondName = t;
    s_->spacing = GetCheck(Ctl::Fore)    ? BodyIntForeCosine
                  : GetCheck(Ctl::Aft)   ? BodyIntAftCosine
                  : GetCheck(Ctl::Full)  ? BodyIntFullCosine
                  : GetCheck(Ctl::Equal) ? BodyIntEqual
                  : GetCheck(Ctl::Match) ? BodyIntMatchLine
                  : GetCheck(Ctl::Single) ? BodyIntSingle
                                          : BodyIntFixedStep;
    if (const std::string t = GetItemText(Ctl::Step); !t.empty()) s_->fixedStep = TextToDouble(t);
    if (s_->spacing == BodyIntMatchLine)
      if (const std::string t = GetItemText(Ctl::MatchName); !t.empty()) s_->matchLine = t;
    if (s_->spacing == BodyIntSingle) s_->singleFs = TextToDouble(GetItemText(Ctl::SingleFs));
    ReadWholeText(GetItemText(Ctl::Points), s_->points);
    s_->side = GetCheck(Ctl::Port) ? 1 : 0;
    *cancelled_ = false;
    EndDialog(IDOK);
  }

  void OnCancel() override {
    *cancelled_ = true;
    EndDialog(IDCANCEL);
  }

 private:
  void BrowseBody() {
    std::string path = s_->browsePath;
    if (path.empty()) path = dirs_.current.lft + SetExt(FileNamePart(s_->secondName), "LFT");
    std::string ext = "LFT";
    if (!GetFileName(&path, "Body files (*.lft)|*.lft|All files (*.*)|*.*||", &ext, 1)) return;
    s_->browsePath = path;
    s_->secondName = fs::UpperName(path);
    SetItemText(Ctl::Name, s_->secondName);
  }

  BodyIntSettings* s_;
  const DirSettings& dirs_;
  const KeepList* keep_;
  int precision_;
  bool* cancelled_;
};

// The second body name of the run: the recorded one on replay.
std::string RunName(const CommandContext& c, const BodyIntSettings& s) {
  const DisplayObject* o = c.list.replayed;
  if (c.list.replaying && o != nullptr && o->commandId == BodyBodyIntId && !o->name.empty()) return o->name;
  return s.secondName;
}

// The run: checks the name, reads the second body, builds (or on replay
// takes the recorded) stations and traces the curves. false, after its
// message, when nothing is to be output or recorded.
bool Compute(CommandContext& c, BodyIntSettings& s, BodyIntCurves& result) {
  Records& r = c.records;
  const std::string name = fs::UpperName(RunName(c, s));
  const int skip = FindBodyName(c.data.bodyNames, c.data.BodyCount, name);
  if (skip >= 0 && c.data.BodyCount == 1) {
    ShowMessage(StrFormat("%s may not intersect with itself", name.c_str()));
    return false;
  }
  const std::vector<std::string> files = SecondBodyFiles(name, c.dirs.current.lft);
  // A cut path would name another body.
  for (const std::string& path : files)
    if (name.size() > MaxFileName || path.size() > MaxFileName) {
      ShowMessage(PathTooLong(name.size() > MaxFileName ? name : path));
      return false;
    }
  for (const std::string& file : files)
    if (!FileExists(file)) {
      ShowMessage(fs::ReadFailure(file, StrFormat("%s not found", fs::ShownName(file).c_str())));
      return false;
    }
  WaitCursor wait;
  BodyGroup second;
  if (ReadSecondBody(name, c.dirs, second) == 0) return false;
  BodyGroup first = LoadedPartsExcept(c.data, skip);
  if (first.count() == 0) return false;
  // The second body's name is the name the object records.
  r.SetFileName(FileSlot::LineName, name);
  r.request(RequestSlot::FromFile) = 1;

  const bool port = r.option(OptionSlot::PortOnly) != 0 && r.option(OptionSlot::StarboardOnly) == 0;
  std::vector<double> stations;
  if (c.list.replaying) {
    const int n = std::clamp(r.ic(IntSlot::BodyStations), 0, static_cast<int>(c.stations.body.size()));
    stations.assign(c.stations.body.begin(), c.stations.body.begin() + n);
  } else {
    BodyIntStationRequest request;
    request.spacing = s.spacing;
    request.points = s.points;
    request.matchLine = s.matchLine;
    request.keepList = c.keepList;
    request.outputDir = c.outputDir();
    r.c(ConstSlot::Fs) = s.singleFs;
    const double step = r.c(ConstSlot::Step);
    if (s.spacing == BodyIntFixedStep) r.c(ConstSlot::Step) = s.fixedStep;
    bool refused = false;
    stations = BodyIntStations(second, r, request, &refused);
    r.c(ConstSlot::Step) = step;
    if (refused || (s.spacing == BodyIntMatchLine && stations.empty())) return false;
    try {
      c.stations.body = stations;
    } catch (const std::bad_alloc&) {
      ShowMessage(NoMemoryMessage("stations", static_cast<double>(stations.size())));
      return false;
    }
    r.ic(IntSlot::BodyStations) = static_cast<int>(stations.size());
  }
  const bool analytic = first.count() == 1 && second.count() == 1 && first.parts[0].kind == BodyKind::Bottom &&
                        second.parts[0].kind == BodyKind::Bottom;
  result = TraceBodyBody(first, second, stations, r, analytic, c.data.SymmetricSet, port);
  if (result.stopped) return false;
  // Bodies that do not meet give no curve: said, and neither drawn, listed,
  // written nor recorded.
  if (NoPlacedPoint(result.curves)) {
    // A copy of the loaded body meets it everywhere and crosses it nowhere.
    SayEmpty(r, StrFormat(result.coincident ? "%s coincides with the loaded body: they have no line of intersection"
                                            : "%s does not meet the loaded body",
                          name.c_str()));
    return false;
  }
  return true;
}

// Draws, lists or writes the curves; a written curve file (not DXF) is
// closed by one more empty line.
void Output(const BodyIntCurves& result, const IntersectionTarget& target, const Records& r) {
  if (!result.curves.empty()) WriteIntersections(result.curves, target, r);
  if (target.file && !target.dxf) std::fputs("\n", target.file);
}

void Save(CommandContext& c, const BodyIntCurves& result) {
  SaveFileRequest request;
  request.form = PointLineForm(SaveFormOf(c.records));
  request.extension = request.form == SaveForm::Dxf ? "dxf" : request.form == SaveForm::Script ? "scr" : "INT";
  request.keptExtension = request.form == SaveForm::Dxf ? "dxf" : request.form == SaveForm::Script ? "scr" : "int";
  SaveIntersections(c, request, [&](const IntersectionTarget& target) { Output(result, target, c.records); });
}

// Print data: the curves as List shows them, each under its caption.
void Print(const BodyIntCurves& result, const Records& r) {
  Report report;
  if (!report.Open(0, "", ReportDate())) return;
  int number = 0;
  for (const std::vector<Point3>& curve : result.curves) {
    std::string text = StrFormat("Intersection %d\n", ++number);
    for (const Point3& p : curve) text += PointLine(p, r.fieldWidth, r.precision) + "\n";
    report.Write(text + "\n");
  }
  report.Close();
}

}  // namespace

void BodyBodyIntCommand(CommandContext& c) {
  Records& r = c.records;
  BodyIntSettings& s = Settings();
  if (!s.started) {
    s.fixedStep = r.c(ConstSlot::Step);
    s.singleFs = r.c(ConstSlot::Fs);
    s.started = true;
  }
  ObjectCommand cmd;
  cmd.commandId = BodyBodyIntId;
  cmd.family = FamilyBody;
  cmd.dialog = [&] {
    bool cancelled = true;
    CBodyIntDlg dlg(c.owner, &s, c.dirs, c.keepList, r.precision, &cancelled);
    dlg.DoModal();
    if (cancelled) return false;
    r.option(s.side == 1 ? OptionSlot::PortOnly : OptionSlot::StarboardOnly) = 1;
    return true;
  };
  BodyIntCurves result;
  cmd.compute = [&] { return Compute(c, s, result); };
  cmd.draw = [&] {
    // In the view fitted to the body, not to the curve alone.
    FitViewToBodyWhenDue(c.data, r);
    IntersectionTarget target;
    target.toScreen = true;
    Output(result, target, r);
  };
  cmd.save = [&] { Save(c, result); };
  cmd.list = [&] {
    IntersectionTarget target;
    target.listWindow = &c.listWindow;
    Output(result, target, r);
  };
  cmd.print = [&] { Print(result, r); };
  RunObjectCommand(c, cmd);
}

}  // namespace vx
