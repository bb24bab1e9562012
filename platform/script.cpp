/*
 * Keeps a queue of prepared answers and hands them out, front first, to the dialogs, message
 * boxes, file dialogs and print dialogs that ask for one. The queueing calls append at the back;
 * for a dialog the caller then chains the steps to play onto the queued answer. Each Take call
 * checks that the next answer fits the question, and a mismatch goes through Raise, which notes
 * the failure and throws ScriptError. The order of queueing must therefore match the order in
 * which the windows open.
 */
#include "platform/script.h"

#include "platform/module_state.h"

namespace vx {

namespace {
DialogAction Act(DialogAction::Kind k, int id, int value = 0, std::string text = {}) {
  DialogAction a;
  a.kind = k;
  a.id = id;
  a.value = value;
  a.text = std::move(text);
  return a;
}
}  // namespace

// The steps are stored in the order of the calls, and returning *this lets them be chained. The
// Expect calls below store their values apart from the steps, so their place in the chain carries
// no meaning.
DialogAnswer& DialogAnswer::Text(int id, std::string t) {
  actions.push_back(Act(DialogAction::Kind::Text, id, 0, std::move(t)));
  return *this;
}
DialogAnswer& DialogAnswer::Check(int id, bool on) {
  actions.push_back(Act(DialogAction::Kind::Check, id, on ? 1 : 0));
  return *this;
}
DialogAnswer& DialogAnswer::Radio(int id) {
  actions.push_back(Act(DialogAction::Kind::Radio, id));
  return *this;
}
DialogAnswer& DialogAnswer::Select(int id, int index) {
  actions.push_back(Act(DialogAction::Kind::Select, id, index));
  return *this;
}
DialogAnswer& DialogAnswer::SelectMany(int id, std::vector<int> indexes) {
  // The indexes travel in `values`; the single `value` stays 0.
  DialogAction a = Act(DialogAction::Kind::SelectMany, id);
  a.values = std::move(indexes);
  actions.push_back(std::move(a));
  return *this;
}
DialogAnswer& DialogAnswer::DblClick(int id, int index) {
  actions.push_back(Act(DialogAction::Kind::DblClick, id, index));
  return *this;
}
DialogAnswer& DialogAnswer::Track(int id, int pos) {
  actions.push_back(Act(DialogAction::Kind::Track, id, pos));
  return *this;
}
DialogAnswer& DialogAnswer::Step(int id, int steps) {
  actions.push_back(Act(DialogAction::Kind::Step, id, steps));
  return *this;
}
DialogAnswer& DialogAnswer::Click(int id) {
  actions.push_back(Act(DialogAction::Kind::Click, id));
  return *this;
}
DialogAnswer& DialogAnswer::Escape() {
  // Escape addresses no control, so its id is a plain 0, as for Frame.
  actions.push_back(Act(DialogAction::Kind::Escape, 0));
  return *this;
}
DialogAnswer& DialogAnswer::Show(int id) {
  actions.push_back(Act(DialogAction::Kind::Show, id));
  return *this;
}
DialogAnswer& DialogAnswer::Frame(std::string line) {
  actions.push_back(Act(DialogAction::Kind::Frame, 0, 0, std::move(line)));
  return *this;
}
DialogAnswer& DialogAnswer::ExpectText(int id, std::string t) {
  expectTexts.emplace_back(id, std::move(t));
  return *this;
}
DialogAnswer& DialogAnswer::ExpectTitle(std::string t) {
  // A second call replaces the title, whereas ExpectText collects its pairs.
  expectTitle = std::move(t);
  return *this;
}

namespace {
const char* ButtonName(MsgResult r) {
  switch (r) {
    case MsgResult::Ok: return "OK";
    case MsgResult::Cancel: return "Cancel";
    case MsgResult::Yes: return "Yes";
    case MsgResult::No: return "No";
  }
  return "?";
}
}  // namespace

// Names the answer for error texts and for Pending, for example: dialog GETDBL.
std::string ScriptAnswer::Describe() const {
  switch (kind) {
    case Kind::Dialog: return "dialog " + dialog.templateName;
    case Kind::Message:
      return message.expectContains.empty() ? "message box" : "message box \"" + message.expectContains + "\"";
    case Kind::File: return "file dialog";
    case Kind::Print: return "print dialog";
  }
  return {};
}

namespace {
ModuleState<Script> g_script;
}  // namespace

Script& Script::Get() {
  return *g_script;
}

// The reference points into the queue: finish chaining before the answer is taken or the script
// cleared, as either destroys it.
DialogAnswer& Script::Dialog(std::string templateName) {
  ScriptAnswer a;
  a.kind = ScriptAnswer::Kind::Dialog;
  a.dialog.templateName = std::move(templateName);
  queue_.push_back(std::move(a));
  // A deque keeps references to its elements valid when it grows at the end.
  return queue_.back().dialog;
}

void Script::Message(MsgResult answer, std::string expectContains) {
  ScriptAnswer a;
  a.kind = ScriptAnswer::Kind::Message;
  a.message = {answer, std::move(expectContains)};
  queue_.push_back(std::move(a));
}

void Script::File(std::string path) { Files({std::move(path)}); }

void Script::Files(std::vector<std::string> paths) {
  ScriptAnswer a;
  a.kind = ScriptAnswer::Kind::File;
  a.file = {false, std::move(paths)};
  queue_.push_back(std::move(a));
}

void Script::FileTyped(std::string path) {
  ScriptAnswer a;
  a.kind = ScriptAnswer::Kind::File;
  a.file.paths = {std::move(path)};
  a.file.typed = true;
  queue_.push_back(std::move(a));
}

void Script::FileCancel() {
  ScriptAnswer a;
  a.kind = ScriptAnswer::Kind::File;
  a.file.cancel = true;
  queue_.push_back(std::move(a));
}

void Script::Print(bool ok) {
  ScriptAnswer a;
  a.kind = ScriptAnswer::Kind::Print;
  a.printOk = ok;
  queue_.push_back(std::move(a));
}

void Script::PrintTo(std::string pdfPath) {
  // Print has just put its answer at the back, so that is the one to receive the path.
  Print(true);
  queue_.back().printPath = std::move(pdfPath);
}

void EchoListLine(const std::string& line) {
  if (Script::Get().Active()) Script::Get().Echo("list: " + line);
}

void Script::PlayFrameLine(const std::string& line) {
  if (!framePlayer_) Raise("A frame step (" + line + ") in a run that plays no frame lines");
  framePlayer_(line);
}

// Does not return. Callers rely on that: Take would otherwise read the front of an empty queue,
// and PlayFrameLine would call an empty player.
void Script::Raise(const std::string& what) {
  NoteFailure(what);
  throw ScriptError(what);
}

// `what` only words the error. An answer of the wrong kind stays in the queue, so Pending still
// lists it after the throw.
ScriptAnswer Script::Take(ScriptAnswer::Kind kind, const std::string& what) {
  if (queue_.empty()) Raise("Unexpected " + what + ": no answer queued");
  if (queue_.front().kind != kind)
    Raise("Unexpected " + what + ": the script answers " + queue_.front().Describe() + " next");
  ScriptAnswer a = std::move(queue_.front());
  queue_.pop_front();
  return a;
}

DialogAnswer Script::TakeDialog(const std::string& templateName) {
  const std::string what = "dialog " + templateName;
  // Only a dialog answer for another template is caught here; an empty queue or another kind is
  // left to Take. With GETDBL queued and NORMALSEC opening, the error is "Unexpected dialog
  // NORMALSEC: the script answers dialog GETDBL next".
  if (!queue_.empty() && queue_.front().kind == ScriptAnswer::Kind::Dialog &&
      queue_.front().dialog.templateName != templateName)
    Raise("Unexpected " + what + ": the script answers " + queue_.front().Describe() + " next");
  return Take(ScriptAnswer::Kind::Dialog, what).dialog;
}

MessageAnswer Script::TakeMessage(const ShownMessage& shown) {
  // Recorded before the answer is taken, so a message box nobody expected is listed too.
  shown_.push_back(shown);
  MessageAnswer a = Take(ScriptAnswer::Kind::Message, "message box \"" + shown.text + "\"").message;
  // The expected text may stand anywhere in the message, and an empty one accepts any. By now the
  // answer has left the queue, so a mismatch here or in the buttons uses it up, unlike a wrong
  // dialog name.
  if (!a.expectContains.empty() && shown.text.find(a.expectContains) == std::string::npos)
    Raise("Message box \"" + shown.text + "\" where the script expects \"" + a.expectContains + "\"");
  // An Ok box takes only Ok, an OkCancel box Ok or Cancel, and any other set is treated as Yes and
  // No.
  bool valid = shown.buttons == MsgButtons::Ok       ? a.answer == MsgResult::Ok
               : shown.buttons == MsgButtons::OkCancel ? (a.answer == MsgResult::Ok || a.answer == MsgResult::Cancel)
                                                       : (a.answer == MsgResult::Yes || a.answer == MsgResult::No);
  if (!valid) Raise("The script's answer does not fit the buttons of: " + shown.text);
  // Echoed only after the checks have passed, for example: message: Save? [Yes]
  Echo("message: " + shown.text + " [" + ButtonName(a.answer) + "]");
  return a;
}

FileAnswer Script::TakeFile(const std::string& what) {
  return Take(ScriptAnswer::Kind::File, "file dialog (" + what + ")").file;
}

bool Script::TakePrint(std::string* pdfPath) {
  ScriptAnswer a = Take(ScriptAnswer::Kind::Print, "print dialog");
  // Set whether or not printing was accepted; an answer queued by Print alone carries no path of
  // its own.
  if (pdfPath) *pdfPath = a.printPath;
  return a.printOk;
}

std::string Script::Pending() const {
  std::string s;
  // In queue order, each followed by "; ", as in "dialog GETDBL; print dialog; ". An empty result
  // means that every answer was used.
  for (const auto& a : queue_) s += a.Describe() + "; ";
  return s;
}

// Drops the answers, the recorded messages and the failure; the frame player stays set.
void Script::Clear() {
  queue_.clear();
  shown_.clear();
  failure_.clear();
}

}  // namespace vx
