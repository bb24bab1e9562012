/*
 * Shows text lines in a modal dialog and turns the way it was closed into a bool. The dialog
 * borrows the line vector and the flag by pointer, so both must outlive DoModal, and SetUp has to
 * come first because the list is filled at init.
 */
#include "display/lister.h"

#include "platform/script.h"

namespace vx {

void CListerDlg::SetUp(const std::vector<std::string>* lines, const std::string& caption, int* cancelled) {
  lines_ = lines;
  caption_ = caption;
  cancelled_ = cancelled;
}

bool CListerDlg::OnInitDialog() {
  SetTitle(caption_);
  if (Script::Get().Active()) Script::Get().Echo("list window: " + caption_);
  if (lines_) {
    for (const std::string& line : *lines_) {
      ListAdd(ListerListId, line);
      EchoListLine(line);
    }
  }
  return true;
}

void CListerDlg::OnOK() {
  if (cancelled_) *cancelled_ = 0;
  EndDialog(IDOK);
}

void CListerDlg::OnCancel() {
  if (cancelled_) *cancelled_ = 1;
  EndDialog(IDCANCEL);
}

bool RunLister(Window* parent, const std::vector<std::string>& lines, const std::string& caption) {
  int cancelled = 0;
  CListerDlg dlg(parent);
  dlg.SetUp(&lines, caption, &cancelled);
  // A window that ended other than by OK counts as cancelled.
  return dlg.DoModal() == IDOK && cancelled == 0;
}

// The returned function keeps the bare parent pointer, so it must not outlive that window.
ListWindow ListerWindow(Window* parent) {
  return [parent](const std::vector<std::string>& lines, const std::string& caption) {
    return RunLister(parent, lines, caption);
  };
}

}  // namespace vx
