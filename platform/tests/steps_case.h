#pragma once
// One script through the test dialog QTTEST that every backend must end in
// the same way: the person's steps are written once, in the core.
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/script.h"

namespace vx::shared_steps {

class StepsDlg : public Dialog {
 public:
  StepsDlg() : Dialog("QTTEST") {}
  bool OnInitDialog() override {
    SetItemText(100, "3");
    SetRange(101, 1, 4);
    SetPos(101, 3);
    CheckRadioButton(110, 112, 111);
    for (const char* s : {"one", "two", "three"}) ListAdd(180, s);
    log.clear();  // from here on: what the person's steps set off
    return true;
  }
  void OnControl(int id, Notify code) override {
    std::string what = code == Notify::Change ? "change " + GetItemText(100) : code == Notify::Click ? "click" : "other";
    log.push_back(std::to_string(id) + " " + what);
    Dialog::OnControl(id, code);
  }
  void OnOK() override {
    radio = GetCheckedRadioButton(110, 112);
    EndDialog(IDOK);
  }
  std::vector<std::string> log;
  int radio = 0;
};

// The notifications, the echoed `show` lines and the radio chosen.
inline std::vector<std::string> RunSharedSteps() {
  Script& script = Script::Get();
  std::vector<std::string> out;
  script.SetEcho([&](const std::string& line) { out.push_back(line); });
  script.Dialog("QTTEST")
      .Text(100, "3")   // what it holds already: nothing fires
      .Step(101, -1)    // 3 -> 2
      .Step(101, -3)    // 1, then held at the limit; every click notifies
      .Click(110)       // a click on a radio checks it and clears 111
      .Radio(112)       // same group in the other box: 110 clears
      .Show(100)
      .Show(180)
      .Show(110)
      .Ok();
  StepsDlg d;
  d.DoModal();
  script.SetEcho(nullptr);
  std::vector<std::string> all = d.log;
  all.insert(all.end(), out.begin(), out.end());
  all.push_back("radio " + std::to_string(d.radio));
  return all;
}

inline const std::vector<std::string> kSharedStepsResult = {
    "100 change 2", "100 change 1", "100 change 1", "100 change 1", "110 click", "112 click", "1 click",
    "show 100: 1",  "show 180: one", "show 180: two", "show 180: three", "show 110: 0", "radio 112",
};

}  // namespace vx::shared_steps
