// Object > Normal section(s), the command: the dialogs NORMALSEC (the
// stations: slices at a step, Janus intervals, a typed list, or a
// user-defined section, and the display options) and USERSEC (the seven line
// values of a user-defined section), the choices remembered between runs,
// and the run through the object-command frame, whose outputs draw, list,
// print or save the sections. The stations are derived by
// body/normal_sections.h.
#include <algorithm>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "body/commands.h"
#include "body/normal_sections.h"
#include "display/body_display.h"
#include "display/export/section_writers.h"
#include "display/listing.h"
#include "display/object_command.h"
#include "display/print_report.h"
#include "geometry/count_limit.h"
#include "geometry/csec.h"
#include "platform/dialog.h"
#include "platform/messages.h"
#include "platform/module_state.h"
#include "platform/prompts.h"
#include "platform/strformat.h"

namespace vx {
namespace {

// The edit ids of USERSEC, in the order of the line values.
constexpr int kUserSecIds[7] = {100, 102, 104, 106, 108, 110, 112};


// Control ids of NORMALSEC.
namespace NormalSecCtl {
enum : int {
  Specified = 100, Slices = 101, Janus = 102, UserDefined = 103, ShowSolid = 104, ShowFrames = 105,
  Stations = 111, Step = 113, Count = 115, RowSpacing = 117, BayAxis = 119,
};
}

class CNormalSecDlg : public Dialog {
 public:
  explicit CNormalSecDlg(Window* owner = nullptr) : Dialog("NORMALSEC", owner) {}
  // Step, Count, Row spacing, Oblique bay axis and options 5 and 88 are read
  // from and written to `records`.
  void SetUp(Records* records, std::string* stationText, int* mode, int* cancelled) {
    records_ = records, stationText_ = stationText, mode_ = mode, cancelled_ = cancelled;
  }
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  Records* records_ = nullptr;
  std::string* stationText_ = nullptr;
  int* mode_ = nullptr;
  int* cancelled_ = nullptr;
};

class CUserSecDlg : public Dialog {
 public:
  explicit CUserSecDlg(Window* owner = nullptr) : Dialog("USERSEC", owner) {}
  void SetUp(UserSection* values, int precision, int* cancelled) {
    values_ = values, precision_ = precision, cancelled_ = cancelled;
  }
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  UserSection* values_ = nullptr;
  int precision_ = 4;
  int* cancelled_ = nullptr;
};

// Runs USERSEC until the values are valid ("Invalid parameter" and the
// dialog again otherwise) or the user cancels; `values` change only when
// valid values were confirmed. True when they were.
bool AskUserSection(Window* owner, UserSection& values, int precision);

bool CNormalSecDlg::OnInitDialog() {
  const Records& r = *records_;
  const int p = r.precision;
  switch (*mode_) {
    case SectionMode::Specified: SetCheck(NormalSecCtl::Specified, 1); break;
    case SectionMode::UserDefined: SetCheck(NormalSecCtl::UserDefined, 1); break;
    case SectionMode::Janus: SetCheck(NormalSecCtl::Janus, 1); break;
    default: SetCheck(NormalSecCtl::Slices, 1); break;
  }
  SetItemText(NormalSecCtl::Step, StrFormat("%.*f", p, r.c(ConstSlot::Step)));
  SetItemText(NormalSecCtl::Count, StrFormat("%d", r.ic(IntSlot::Count)));
  SetItemText(NormalSecCtl::Stations, *stationText_);
  SetCheck(NormalSecCtl::ShowSolid, r.option(OptionSlot::ShowSolid) ? 1 : 0);
  SetCheck(NormalSecCtl::ShowFrames, r.option(OptionSlot::ShowFrames) ? 1 : 0);
  SetItemText(NormalSecCtl::RowSpacing, StrFormat("%.*f", p, r.c(ConstSlot::RowSpacing)));
  SetItemText(NormalSecCtl::BayAxis, StrFormat("%.0f", r.c(ConstSlot::ObliqueBayAxis)));
  return true;
}

void CNormalSecDlg::OnOK() {
  // Count is the equal intervals of Janus, one station more than intervals:
  // up to the stations a run makes (a count past 1000 is asked about before
  // its stations are made); 2^31 stations could not be.
  if (!CheckNumberBoxes(*this, {NormalSecCtl::Step, NormalSecCtl::RowSpacing, NormalSecCtl::BayAxis}) ||
      !CheckWholeBox(*this, NormalSecCtl::Count, 1, MaxMadeCount - 1, "Count") ||
      !CheckNumberListBox(*this, NormalSecCtl::Stations))
    return;
  // An empty list would leave no station to cut: the dialog stays open.
  if (std::vector<double> typed;
      GetCheck(NormalSecCtl::Specified) && ParseNumberList(GetItemText(NormalSecCtl::Stations), typed) &&
      typed.empty()) {
    ShowMessage("Specified station(s): type one station or more");
    return;
  }
  Records& r = *records_;
  if (GetCheck(NormalSecCtl::UserDefined)) *mode_ = SectionMode::UserDefined;
  else if (GetCheck(NormalSecCtl::Specified)) *mode_ = SectionMode::Specified;
  else if (GetCheck(NormalSecCtl::Janus)) *mode_ = SectionMode::Janus;
  else *mode_ = SectionMode::Slices;

  // An empty field keeps its value.
  const auto real = [&](int id, int slot) {
    const std::string t = GetItemText(id);
    if (!t.empty()) r.c(slot) = TextToDouble(t);
  };
  real(NormalSecCtl::Step, ConstSlot::Step);
  const std::string count = GetItemText(NormalSecCtl::Count);
  ReadWholeText(count, r.ic(IntSlot::Count));
  const std::string stations = GetItemText(NormalSecCtl::Stations);
  if (!stations.empty()) *stationText_ = stations;
  r.option(OptionSlot::ShowSolid) = GetCheck(NormalSecCtl::ShowSolid) ? 1 : 0;
  r.option(OptionSlot::ShowFrames) = GetCheck(NormalSecCtl::ShowFrames) ? 1 : 0;
  real(NormalSecCtl::RowSpacing, ConstSlot::RowSpacing);
  real(NormalSecCtl::BayAxis, ConstSlot::ObliqueBayAxis);
  *cancelled_ = 0;
  EndDialog(IDOK);
}

void CNormalSecDlg::OnCancel() {
  *cancelled_ = 1;
  EndDialog(IDCANCEL);
}

bool CUserSecDlg::OnInitDialog() {
  for (int i = 0; i < 7; ++i)
    SetItemText(kUserSecIds[i], StrFormat("%.*f", precision_, (*values_)[static_cast<size_t>(i)]));
  return true;
}

void CUserSecDlg::OnOK() {
  for (const int id : kUserSecIds)
    if (!CheckNumberBox(*this, id)) return;
  for (int i = 0; i < 7; ++i) (*values_)[static_cast<size_t>(i)] = TextToDouble(GetItemText(kUserSecIds[i]));
  *cancelled_ = 0;
  EndDialog(IDOK);
}

void CUserSecDlg::OnCancel() {
  *cancelled_ = 1;
  EndDialog(IDCANCEL);
}

bool AskUserSection(Window* owner, UserSection& values, int precision) {
  // The dialog works on a copy, so that a cancel after refused values
  // keeps the section the user had before.
  UserSection typed = values;
  for (;;) {
    int cancelled = 1;
    CUserSecDlg dlg(owner);
    dlg.SetUp(&typed, precision, &cancelled);
    dlg.DoModal();
    if (cancelled) return false;
    if (UserSectionValid(typed)) {
      values = typed;
      return true;
    }
    ShowMessage("Invalid parameter");
  }
}

// True when the dialog's stations were derived and all of them cut the body
// (each failure has said why).
bool StationsDerived(CommandContext& c) {
  const int n = std::clamp(c.records.ic(IntSlot::BodyStations), 0, static_cast<int>(c.stations.body.size()));
  if (n == 0) return false;
  return StationsOnBody(c.data, c.records, std::span<const double>(c.stations.body.data(), static_cast<size_t>(n)));
}

ModuleState<NormalSectionChoices> g_choices;

// What the command remembers between runs (not saved in vx.ini).
NormalSectionChoices& Choices() {
  return *g_choices;
}

}  // namespace

void NormalSectionsCommand(CommandContext& context) {
  NormalSectionChoices& choices = Choices();
  Records& r = context.records;
  NormalSections(context, choices.userSection, [&] {
    choices.stationText = StrFormat("%.*f", r.precision, r.c(ConstSlot::Fs));
    r.option(OptionSlot::ShowFrames) = choices.showFrames;
    int cancelled = 1;
    // The dialog stores its numbers as typed, and the stations set FS;
    // stations that cannot be derived, or that miss the body, refuse the
    // request and put the records back: nothing is drawn or recorded, and
    // the object drawn before stays the last one.
    const Records before = r;
    CNormalSecDlg dlg(context.owner);
    dlg.SetUp(&r, &choices.stationText, &choices.mode, &cancelled);
    dlg.DoModal();
    if (cancelled) return false;
    choices.showFrames = r.option(OptionSlot::ShowFrames);
    context.stations.manyAccepted =
        SetNormalStations(choices.mode, choices.stationText, r, context.stations.body, context.data.wing.spanAxis);
    if (choices.mode != SectionMode::UserDefined && !StationsDerived(context)) {
      r = before;
      context.stations.manyAccepted = false;
      return false;
    }
    if (choices.mode == SectionMode::UserDefined) AskUserSection(context.owner, choices.userSection, r.precision);
    SetSectionLayoutOptions(r);
    return true;
  });
}

namespace {

// The parts the outputs cut: the loaded set, or the user-defined section.
struct OutputParts {
  StationValues userValues;
  CSecFrame userFrame;
  SectionParts parts;

  OutputParts(DataSet& set, const Records& r, const UserSection& user)
      : userValues(user.begin(), user.end()) {
    parts = r.option(OptionSlot::UserSection) ? UserSectionParts(userValues, userFrame, set.SymmetricSet)
                                              : PartsOf(set);
    parts.precision = r.precision;
  }
};

// The stations of the request: the first IntConstants[2] of the body list
// (the one user-defined section at the first).
std::span<const double> Stations(const CommandContext& c) {
  const std::vector<double>& list = c.stations.body;
  int n = std::clamp(c.records.ic(IntSlot::BodyStations), 0, static_cast<int>(list.size()));
  if (c.records.option(OptionSlot::UserSection)) n = std::min(n, 1);
  return std::span<const double>(list.data(), static_cast<size_t>(n));
}

bool Draw(CommandContext& c, const UserSection& user) {
  BodyDisplayRequest rq{c.data, c.records, c.stations.body};
  rq.userSection = user;
  rq.lineColor = c.lineColor;
  rq.lineMarks = c.data.perLine;
  rq.replaying = c.list.replaying != 0;
  rq.manyAccepted = std::exchange(c.stations.manyAccepted, false);
  return ShowBody(rq);
}

void Save(CommandContext& c, const UserSection& user) {
  OutputParts out(c.data, c.records, user);
  SectionWriteSetup setup;
  setup.target = SaveTargetOf(c);
  setup.replaying = true;
  WriteSections(out.parts, c.stations.body, c.records, setup);
}

void List(CommandContext& c, const UserSection& user) {
  OutputParts out(c.data, c.records, user);
  CSecRequest request = RequestOf(c.records, {}, true);
  ListSections(out.parts, Stations(c), request, c.records, c.listWindow);
}

// The printed report "CROSS-SECTION LOFT", named after the request's input
// file, or the primary body file when the request names none (the request
// reset empties the input name, and a report should still say what it shows).
void Print(CommandContext& c, const UserSection& user) {
  OutputParts out(c.data, c.records, user);
  CSecRequest request = RequestOf(c.records, {}, true);
  const std::string& input = c.records.fileNames[FileSlot::Input];
  PrintSections(out.parts, Stations(c), request, c.records, input.empty() ? c.data.primaryPath : input);
}

}  // namespace

ObjectOutcome NormalSections(CommandContext& c, const UserSection& remembered, std::function<bool()> dialog) {
  // The user-defined section of this run: the one the dialog leaves
  // remembered, or on a replay the one its object recorded, so that a later
  // section typed or refused changes no object drawn before.
  UserSection user = remembered;
  ObjectCommand cmd;
  cmd.commandId = NormalSectionsId;
  cmd.family = FamilyBody;
  if (dialog)
    cmd.dialog = [&user, &remembered, dialog = std::move(dialog)] {
      if (!dialog()) return false;
      user = remembered;
      return true;
    };
  cmd.settings = [&user] { return std::vector<double>(user.begin(), user.end()); };
  cmd.restore = [&user](const std::vector<double>& recorded) {
    if (recorded.size() == user.size()) std::copy(recorded.begin(), recorded.end(), user.begin());
  };
  bool drawn = true;
  cmd.draw = [&] { drawn = Draw(c, user); };
  // Sections that failed are not recorded: the object before them stays.
  cmd.drew = [&drawn] { return drawn; };
  cmd.save = [&] { Save(c, user); };
  if (c.listWindow) cmd.list = [&] { List(c, user); };
  cmd.print = [&] { Print(c, user); };
  return RunObjectCommand(c, cmd);
}

}  // namespace vx
