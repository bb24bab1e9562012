#pragma once
// The list window: the modal dialog LISTER, a scrolling list of text lines
// in the order given, with an OK button. The listings of display/listing.h
// reach it through a `ListWindow`:
//
//   ListSections(parts, stations, request, wnd.records(), ListerWindow(&wnd));
//
// In scripted runs every line shown is echoed as "list: TEXT", after a line
// "list window: CAPTION".
#include <string>
#include <vector>

#include "display/listing.h"
#include "platform/dialog.h"

namespace vx {

class Window;

inline constexpr const char* ListerTemplate = "LISTER";
inline constexpr int ListerListId = 100;

class CListerDlg : public Dialog {
 public:
  explicit CListerDlg(Window* parent) : Dialog(ListerTemplate, parent) {}
  // The lines (owned by the caller), the caption and the caller's cancelled
  // flag: 0 after OK, 1 after Esc or the close box.
  void SetUp(const std::vector<std::string>* lines, const std::string& caption, int* cancelled);

  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  const std::vector<std::string>* lines_ = nullptr;
  std::string caption_;
  int* cancelled_ = nullptr;
};

// Runs the list window over `lines`; true after OK, false after Esc or the
// close box.
bool RunLister(Window* parent, const std::vector<std::string>& lines, const std::string& caption);
// The list window as the listings take it.
ListWindow ListerWindow(Window* parent);

}  // namespace vx
