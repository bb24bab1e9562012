/*
 * Asks the user for the stations and options of normal sections and hands the answers to
 * NormalSections. The window handler fills a host with output settings and a dialog callback; that
 * callback seeds the choices, runs CNormalSecDlg, turns the answers into stations, and runs
 * AskUserSection when the section is user-defined. Both dialogs work through pointers given to
 * SetUp, which must therefore come before DoModal. They report the outcome through a cancelled
 * flag that the callers start at 1 and that only OK clears.
 */
#include "shell/normal_sections.h"

#include "platform/messages.h"
#include "platform/prompts.h"
#include "platform/strformat.h"
#include "shell/keep_commands.h"
#include "shell/lister.h"
#include "shell/main_wnd.h"

namespace vx {
namespace {

// Buffers of the fields: 10 characters for the numbers, 254 for the texts.
constexpr std::size_t kNumberField = 11;
constexpr std::size_t kTextField = 255;

// The edit ids of USERSEC, in the order of the line values.
constexpr int kUserSecIds[7] = {100, 102, 104, 106, 108, 110, 112};

}  // namespace

bool CNormalSecDlg::OnInitDialog() {
  const Records& r = *records_;
  const int p = r.precision;
  switch (*mode_) {
    case SectionMode::Specified: SetCheck(NormalSecCtl::Specified, 1); break;
    case SectionMode::UserDefined: SetCheck(NormalSecCtl::UserDefined, 1); break;
    case SectionMode::Janus: SetCheck(NormalSecCtl::Janus, 1); break;
    default: SetCheck(NormalSecCtl::Slices, 1); break;
  }
  // OK reads this text back, so a confirmed step is rounded to the display precision: at precision
  // 2, a step of 1.236 shows as 1.24 and is stored as 1.24.
  SetItemText(NormalSecCtl::Step, StrFormat("%.*f", p, r.c(ConstSlot::Step)));
  SetItemText(NormalSecCtl::Count, StrFormat("%d", r.ic(IntSlot::Count)));
  SetItemText(NormalSecCtl::Stations, *stationText_);
  SetCheck(NormalSecCtl::ShowSolid, r.option(OptionSlot::ShowSolid) ? 1 : 0);
  SetCheck(NormalSecCtl::ShowFrames, r.option(88) ? 1 : 0);
  SetItemText(NormalSecCtl::RowSpacing, StrFormat("%.*f", p, r.c(ConstSlot::RowSpacing)));
  SetItemText(NormalSecCtl::BayAxis, StrFormat("%.0f", r.c(ConstSlot::ObliqueBayAxis)));
  return true;
}

// The dialog writes to the records, the mode and the station text only from here, so a cancel
// leaves them as they were when it opened.
void CNormalSecDlg::OnOK() {
  Records& r = *records_;
  if (GetCheck(NormalSecCtl::UserDefined)) *mode_ = SectionMode::UserDefined;
  else if (GetCheck(NormalSecCtl::Specified)) *mode_ = SectionMode::Specified;
  else if (GetCheck(NormalSecCtl::Janus)) *mode_ = SectionMode::Janus;
  else *mode_ = SectionMode::Slices;

  // An empty field keeps its value.
  const auto real = [&](int id, int slot, std::size_t size) {
    const std::string t = GetItemText(id, size);
    if (!t.empty()) r.c(slot) = TextToDouble(t);
  };
  real(NormalSecCtl::Step, ConstSlot::Step, kNumberField);
  const std::string count = GetItemText(NormalSecCtl::Count, kNumberField);
  if (!count.empty()) r.ic(IntSlot::Count) = TextToInt(count);
  const std::string stations = GetItemText(NormalSecCtl::Stations, kTextField);
  if (!stations.empty()) *stationText_ = stations;
  r.option(OptionSlot::ShowSolid) = GetCheck(NormalSecCtl::ShowSolid) ? 1 : 0;
  r.option(88) = GetCheck(NormalSecCtl::ShowFrames) ? 1 : 0;
  real(NormalSecCtl::RowSpacing, ConstSlot::RowSpacing, kNumberField);
  real(NormalSecCtl::BayAxis, ConstSlot::ObliqueBayAxis, kTextField);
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
  // An empty box is not skipped as in NORMALSEC; its text is converted like the others. The seven
  // values are judged together afterwards, by AskUserSection.
  for (int i = 0; i < 7; ++i) (*values_)[static_cast<size_t>(i)] = TextToDouble(GetItemText(kUserSecIds[i], kTextField));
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
    // The copy outlives each round, so refused values appear again for correction, while the flag
    // goes back to 1 for every new dialog.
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

void CMainWnd::OnNormalSections() {
  NormalSectionChoices& choices = NormalSectionState();
  ObjectCommandContext context = ObjectContext();
  NormalSectionsHost host{context, userSection_};
  host.lineColor = CurrentLineColor();
  host.outputDir = settings_.dirs.current.output;
  host.label = SaveChoices().label;
  host.keepList = &keepList_;
  host.listWindow = ListerWindow(this);
  host.dialog = [this, &choices] {
    Records& r = records_;
    // The list restarts from the current FS each time the dialog runs, so a list typed earlier is
    // not offered again: FS 120.5 at precision 2 gives "120.50".
    choices.stationText = StrFormat("%.*f", r.precision, r.c(ConstSlot::Fs));
    // Option 88 only carries the frames choice into the dialog; the lasting value is
    // choices.showFrames, taken back after OK.
    r.option(88) = choices.showFrames;
    int cancelled = 1;
    CNormalSecDlg dlg(this);
    dlg.SetUp(&r, &choices.stationText, &choices.mode, &cancelled);
    dlg.DoModal();
    if (cancelled) return false;
    choices.showFrames = r.option(88);
    SetNormalStations(choices.mode, choices.stationText, r, stations_.body, data_.wing.spanAxis);
    // The result is not needed: cancelling USERSEC keeps the previous section and the command
    // still goes ahead.
    if (choices.mode == SectionMode::UserDefined) AskUserSection(this, userSection_, r.precision);
    SetSectionLayoutOptions(r);
    return true;
  };
  NormalSections(host);
}

}  // namespace vx
