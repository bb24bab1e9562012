/*
 * Connects the contour dialog with the contour computation. OnContours gathers the window's
 * colour, output directory and keep list into a host, adds a callback that runs the dialog, and
 * hands it to ContoursCommand. The dialog writes through pointers into ContourState, so the
 * choices made last are offered next time.
 */
#include "shell/contours_command.h"

#include "platform/prompts.h"
#include "platform/strformat.h"
#include "shell/main_wnd.h"

namespace vx {
namespace {

// The spacing field takes at most 126 characters.
constexpr std::size_t kSpacingField = 127;

}  // namespace

void CContoursDlg::SetUp(int* kind, double* spacing, int precision, int* cancelled) {
  kind_ = kind, spacing_ = spacing, precision_ = precision, cancelled_ = cancelled;
  // Corrected in the caller's variable, since OnInitDialog adds the kind to a control id: kind 2
  // checks button 103, TopWL.
  if (*kind_ < ContourKind::StarboardBL || *kind_ > ContourKind::BottomWL) *kind_ = ContourKind::StarboardBL;
}

bool CContoursDlg::OnInitDialog() {
  CheckRadioButton(ContoursCtl::StarboardBL, ContoursCtl::BottomWL, ContoursCtl::StarboardBL + *kind_);
  SetItemText(ContoursCtl::Spacing, StrFormat("%.*f", precision_, *spacing_));
  return true;
}

void CContoursDlg::OnOK() {
  if (GetCheck(ContoursCtl::BottomWL)) *kind_ = ContourKind::BottomWL;
  else if (GetCheck(ContoursCtl::PortBL)) *kind_ = ContourKind::PortBL;
  else if (GetCheck(ContoursCtl::TopWL)) *kind_ = ContourKind::TopWL;
  else *kind_ = ContourKind::StarboardBL;
  // An empty field keeps the spacing.
  const std::string text = GetItemText(ContoursCtl::Spacing, kSpacingField);
  if (!text.empty()) *spacing_ = TextToDouble(text);
  *cancelled_ = 0;
  EndDialog(IDOK);
}

void CMainWnd::OnContours() {
  ObjectCommandContext context = ObjectContext();
  ContoursHost host{context};
  host.lineColor = CurrentLineColor();
  host.outputDir = settings_.dirs.current.output;
  host.keepList = &keepList_;
  host.dialog = [this] {
    ContourChoices& choices = ContourState();
    // Starts as cancelled. OnOK alone sets it to 0, so leaving the dialog without OK makes the
    // callback return false.
    int cancelled = 1;
    CContoursDlg dlg(this);
    dlg.SetUp(&choices.kind, &choices.spacing, records_.precision, &cancelled);
    dlg.DoModal();
    return cancelled == 0;
  };
  ContoursCommand(host);
}

}  // namespace vx
