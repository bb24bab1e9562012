#pragma once
// The script queue of scripted runs. Tests fill it with the answers a person
// would give: control values and the button to press for the next dialog of
// a named template, the button for the next message box, the path(s) for the
// next file dialog. When scripting is on, every backend takes its answers
// from here, and an unexpected dialog, message box or file dialog fails with
// a ScriptError naming its template or text.
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/messages.h"

namespace vx {

class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One step a person takes in a dialog.
struct DialogAction {
  enum class Kind {
    Text,      // type `text` into control `id` (replaces its text)
    Check,     // set check box `id` to `value` (a click when it changes)
    Radio,     // click radio button `id`
    Select,    // select entry `value` of list/combo `id` (-1: none)
    SelectMany,// select entries `values` of multi-select list `id`
    DblClick,  // double-click list `id` on entry `value`
    Track,     // drag trackbar `id` to position `value`
    Step,      // click up-down `id` by `value` steps (negative: down)
    Click,     // press button `id` (1 is OK, 2 is Cancel unless the dialog says otherwise)
    Escape,    // press Esc
  } kind = Kind::Click;
  int id = 0;
  int value = 0;
  std::string text;
  std::vector<int> values;
};

struct DialogAnswer {
  std::string templateName;
  std::vector<DialogAction> actions;
  // Optional checks made before the actions run (after OnInitDialog): the
  // text each listed control must show, e.g. to verify formatting.
  std::vector<std::pair<int, std::string>> expectTexts;
  std::optional<std::string> expectTitle;

  // Builder helpers for tests: Answer("GETDBL").Text(100, "2.5").Ok()
  DialogAnswer& Text(int id, std::string t);
  DialogAnswer& Check(int id, bool on);
  DialogAnswer& Radio(int id);
  DialogAnswer& Select(int id, int index);
  DialogAnswer& SelectMany(int id, std::vector<int> indexes);
  DialogAnswer& DblClick(int id, int index);
  DialogAnswer& Track(int id, int pos);
  DialogAnswer& Step(int id, int steps);
  DialogAnswer& Click(int id);
  DialogAnswer& Ok() { return Click(1); }
  DialogAnswer& Cancel() { return Click(2); }
  DialogAnswer& Escape();
  DialogAnswer& ExpectText(int id, std::string t);
  DialogAnswer& ExpectTitle(std::string t);
};

struct MessageAnswer {
  MsgResult answer = MsgResult::Ok;
  std::string expectContains;  // empty: any text
};

struct FileAnswer {
  bool cancel = false;
  std::vector<std::string> paths;  // relative paths are taken from the current directory
};

// A message box as it was shown in a scripted run.
struct ShownMessage {
  std::string text;
  std::string caption;
  MsgButtons buttons = MsgButtons::Ok;
};

class Script {
 public:
  static Script& Get();

  // Scripting is on in tests (the headless backend always answers from here).
  // The Qt backend answers from the queue only while it is on.
  void SetActive(bool on) { active_ = on; }
  bool Active() const { return active_; }

  DialogAnswer& Dialog(std::string templateName);
  void Message(MsgResult answer = MsgResult::Ok, std::string expectContains = {});
  void File(std::string path);
  void Files(std::vector<std::string> paths);
  void FileCancel();
  // The print dialog: OK (a printer context) or Cancel.
  void Print(bool ok = true);

  // Backends take the next answer of each kind; ScriptError when there is
  // none or it is for another template.
  DialogAnswer TakeDialog(const std::string& templateName);
  MessageAnswer TakeMessage(const ShownMessage& shown);
  FileAnswer TakeFile(const std::string& what);
  bool TakePrint();

  // Everything shown in message boxes since the last Clear().
  const std::vector<ShownMessage>& Messages() const { return shown_; }
  std::string LastMessage() const { return shown_.empty() ? std::string() : shown_.back().text; }
  // Answers still waiting (a test can check that all were used).
  bool Empty() const { return dialogs_.empty() && messages_.empty() && files_.empty() && prints_.empty(); }
  std::string Pending() const;
  void Clear();

 private:
  bool active_ = true;
  std::deque<DialogAnswer> dialogs_;
  std::deque<MessageAnswer> messages_;
  std::deque<FileAnswer> files_;
  std::deque<bool> prints_;
  std::vector<ShownMessage> shown_;
};

}  // namespace vx
