#pragma once
// The script queue of scripted runs. Tests fill it with the answers a person
// would give, in the order their dialogs appear: the steps for the next
// dialog of a named template, the button for the next message box, the
// path(s) for the next file dialog, OK or Cancel for the next print dialog.
// One queue holds them all: each window that asks takes the answer at the
// front, and an answer of another kind, or none at all, fails with a
// ScriptError that names both what appeared and what the script held.
#include <deque>
#include <functional>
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

// A line put into the list window: scripted runs echo it as "list: TEXT".
void EchoListLine(const std::string& line);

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
    Show,      // report what control `id` shows (see Script::Echo)
    Frame,     // play the line `text` against the active frame (see Script::PlayFrameLine)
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
  DialogAnswer& Show(int id);
  DialogAnswer& Frame(std::string line);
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
  // The name is typed into the dialog's name box: an open dialog takes it
  // whether or not such a file exists.
  bool typed = false;
};

// A message box as it was shown in a scripted run.
struct ShownMessage {
  std::string text;
  std::string caption;
  MsgButtons buttons = MsgButtons::Ok;
};

// One queued answer of any kind.
struct ScriptAnswer {
  enum class Kind { Dialog, Message, File, Print } kind = Kind::Dialog;
  DialogAnswer dialog;
  MessageAnswer message;
  FileAnswer file;
  bool printOk = true;
  std::string printPath;  // a PDF file to print to; empty: the backend's choice
  // "dialog NORMALSEC", "message box \"Quit...\"", "file dialog", "print dialog"
  std::string Describe() const;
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
  // A name typed into the next file dialog, taken as it is (see FileAnswer).
  void FileTyped(std::string path);
  // The print dialog: OK (a printer context) or Cancel.
  void Print(bool ok = true);
  // The print dialog: OK, printing to this PDF file.
  void PrintTo(std::string pdfPath);

  // Backends take the answer at the front of the queue; ScriptError when
  // there is none or it is of another kind or for another template.
  DialogAnswer TakeDialog(const std::string& templateName);
  MessageAnswer TakeMessage(const ShownMessage& shown);
  FileAnswer TakeFile(const std::string& what);
  // OK or Cancel; `pdfPath` (when given) receives the file to print to.
  bool TakePrint(std::string* pdfPath = nullptr);

  // Everything shown in message boxes since the last Clear().
  const std::vector<ShownMessage>& Messages() const { return shown_; }
  std::string LastMessage() const { return shown_.empty() ? std::string() : shown_.back().text; }
  // Answers still waiting (a test can check that all were used).
  bool Empty() const { return queue_.empty(); }
  std::string Pending() const;
  void Clear();

  // A transcript of what the person saw: every message box with the button
  // taken ("message: TEXT [OK]"), every `show` step. Scripted runs print it.
  void SetEcho(std::function<void(const std::string&)> echo) { echo_ = std::move(echo); }
  void Echo(const std::string& line) const {
    if (echo_) echo_(line);
  }

  // A `frame` step: the scripted run plays one of its own lines (a command,
  // a key, a check) against the active frame while the dialog stays open.
  void SetFramePlayer(std::function<void(const std::string&)> player) { framePlayer_ = std::move(player); }
  void PlayFrameLine(const std::string& line);

  // The first error that a handler raised while scripting was on (handlers
  // run from the event loop cannot throw to the script's caller). Empty when
  // none.
  void NoteFailure(const std::string& what) {
    if (failure_.empty()) failure_ = what;
  }
  const std::string& Failure() const { return failure_; }
  void ClearFailure() { failure_.clear(); }
  // Notes the failure and throws it as a ScriptError: a script that does
  // not fit the program fails the run even where a caller swallows errors.
  [[noreturn]] void Raise(const std::string& what);

 private:
  ScriptAnswer Take(ScriptAnswer::Kind kind, const std::string& what);

  bool active_ = true;
  std::deque<ScriptAnswer> queue_;
  std::vector<ShownMessage> shown_;
  std::function<void(const std::string&)> echo_;
  std::function<void(const std::string&)> framePlayer_;
  std::string failure_;
};

}  // namespace vx
