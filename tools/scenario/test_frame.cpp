/*
 * Provides a small frame window and dialog with which scenarios can exercise the runner and the
 * backends without the real main window. Commands open the dialog, ask a question, draw, close the
 * frame or throw. Input handlers write what they received to the status panes and the dialog
 * echoes its notifications, so a scenario can check both.
 */
#include "tools/scenario/test_frame.h"

#include <stdexcept>
#include <string>

#include "platform/dialog.h"
#include "platform/file_dialogs.h"
#include "platform/messages.h"
#include "platform/script.h"

namespace vx::scenario {

namespace {

// QTTEST as a command's dialog: every notification goes to the list window
// hook, and OK reports the choices in a message box.
class TestDialog : public Dialog {
 public:
  TestDialog() : Dialog("QTTEST") {}
  bool OnInitDialog() override {
    SetItemText(100, "3");
    SetRange(101, 1, 4);
    SetPos(101, 3);
    CheckRadioButton(110, 112, 111);
    for (const char* s : {"one", "two", "three"}) ListAdd(180, s);
    SetRange(150, 0, 100);
    return true;
  }
  void OnControl(int id, Notify code) override {
    // Indexed by the value of Notify, so the order must follow that enumeration.
    static const char* names[] = {"change", "selchange", "dblclick", "click", "thumbtrack", "thumbposition"};
    EchoListLine(std::to_string(id) + " " + names[static_cast<int>(code)] + " " + GetItemText(100));
    if (id == 2 && code == Notify::Click) {
      // "Save": asks for a file while the dialog stays open.
      std::string path, ext = "*";
      if (GetFileName(&path, "All files (*.*)|*.*||", &ext, 0)) ShowMessage("Saved as " + fs_name(path));
      // Returns before the base class sees the click, which keeps the dialog open.
      return;
    }
    Dialog::OnControl(id, code);
  }
  void OnOK() override {
    ShowMessage("value " + GetItemText(100) + ", radio " + std::to_string(GetCheckedRadioButton(110, 112)) +
                ", track " + std::to_string(GetPos(150)));
    EndDialog(IDOK);
  }

 private:
  // Without a slash, npos + 1 wraps to 0 and the whole path is kept.
  static std::string fs_name(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }
};

class TestFrame : public FrameWindow {
 public:
  TestFrame() {
    SetCommand(10001, [] {
      TestDialog d;
      d.DoModal();
    });
    SetCommand(10002, [] {
      if (AskYesNo("Close the test?")) ShowMessage("Closed");
    });
    SetCommand(10005, [this] { Ui().Destroy(); });
    SetCommand(10020, [this] {
      auto dc = Ui().GetDC();
      dc->SetMapMode(MapMode::Isotropic);
      // The negative height makes y grow upwards from the bottom left. In a 400 by 200 client area
      // the common scale is 0.1, so the line runs from (0, 199) to (100, 99).
      dc->SetWindowExt(2000, -2000);
      dc->SetViewportExt(Ui().ClientSize().cx, Ui().ClientSize().cy);
      dc->SetViewportOrg(0, Ui().ClientSize().cy - 1);
      dc->MoveTo(0, 0);
      dc->LineTo(1000, 1000);
    });
    // Gives scenarios a handler that fails.
    SetCommand(10010, [] { throw std::runtime_error("Help is not there"); });
    Create("Scenario test frame", "IDR_TEST");
    SetViewWindow(this);
    Ui().SetToolbar("TEST");
    Ui().SetStatusPanes({100, 200, -1});
    Ui().SetTimer(1, 1000);
    Ui().Show(false);
  }
  ~TestFrame() override {
    // Another frame may have become the view window meanwhile and must stay so.
    if (ViewWindow() == this) SetViewWindow(nullptr);
  }
  void OnTimer(int id) override { Ui().SetStatusText(1, "tick " + std::to_string(++ticks_) + " timer " + std::to_string(id)); }
  void OnChar(int ch) override { Ui().SetStatusText(0, "key " + std::to_string(ch)); }
  void OnLButtonDown(int keys, IPoint pt) override {
    Ui().SetStatusText(0, "ldown " + std::to_string(pt.x) + " " + std::to_string(pt.y) + " keys " + std::to_string(keys));
  }

 private:
  int ticks_ = 0;
};

}  // namespace

std::unique_ptr<FrameWindow> MakeTestFrame() { return std::make_unique<TestFrame>(); }

}  // namespace vx::scenario
