#include "platform/script.h"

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
  actions.push_back(Act(DialogAction::Kind::Escape, 0));
  return *this;
}
DialogAnswer& DialogAnswer::ExpectText(int id, std::string t) {
  expectTexts.emplace_back(id, std::move(t));
  return *this;
}
DialogAnswer& DialogAnswer::ExpectTitle(std::string t) {
  expectTitle = std::move(t);
  return *this;
}

Script& Script::Get() {
  static Script script;
  return script;
}

DialogAnswer& Script::Dialog(std::string templateName) {
  dialogs_.emplace_back();
  dialogs_.back().templateName = std::move(templateName);
  return dialogs_.back();
}

void Script::Message(MsgResult answer, std::string expectContains) {
  messages_.push_back({answer, std::move(expectContains)});
}

void Script::File(std::string path) { files_.push_back({false, {std::move(path)}}); }
void Script::Files(std::vector<std::string> paths) { files_.push_back({false, std::move(paths)}); }
void Script::FileCancel() { files_.push_back({true, {}}); }

DialogAnswer Script::TakeDialog(const std::string& templateName) {
  if (dialogs_.empty()) throw ScriptError("Unexpected dialog " + templateName);
  if (dialogs_.front().templateName != templateName)
    throw ScriptError("Unexpected dialog " + templateName + " (the script answers " +
                      dialogs_.front().templateName + ")");
  DialogAnswer a = std::move(dialogs_.front());
  dialogs_.pop_front();
  return a;
}

MessageAnswer Script::TakeMessage(const ShownMessage& shown) {
  shown_.push_back(shown);
  if (messages_.empty()) throw ScriptError("Unexpected message box: " + shown.text);
  MessageAnswer a = std::move(messages_.front());
  messages_.pop_front();
  if (!a.expectContains.empty() && shown.text.find(a.expectContains) == std::string::npos)
    throw ScriptError("Message box \"" + shown.text + "\" where the script expects \"" + a.expectContains + "\"");
  bool valid = shown.buttons == MsgButtons::Ok       ? a.answer == MsgResult::Ok
               : shown.buttons == MsgButtons::OkCancel ? (a.answer == MsgResult::Ok || a.answer == MsgResult::Cancel)
                                                       : (a.answer == MsgResult::Yes || a.answer == MsgResult::No);
  if (!valid) throw ScriptError("The script's answer does not fit the buttons of: " + shown.text);
  return a;
}

FileAnswer Script::TakeFile(const std::string& what) {
  if (files_.empty()) throw ScriptError("Unexpected file dialog: " + what);
  FileAnswer a = std::move(files_.front());
  files_.pop_front();
  return a;
}

void Script::Print(bool ok) { prints_.push_back(ok); }

bool Script::TakePrint() {
  if (prints_.empty()) throw ScriptError("Unexpected print dialog");
  bool ok = prints_.front();
  prints_.pop_front();
  return ok;
}

std::string Script::Pending() const {
  std::string s;
  for (const auto& d : dialogs_) s += "dialog " + d.templateName + "; ";
  for (const auto& m : messages_) s += "message box" + (m.expectContains.empty() ? "" : " \"" + m.expectContains + "\"") + "; ";
  for (size_t i = 0; i < files_.size(); ++i) s += "file dialog; ";
  for (size_t i = 0; i < prints_.size(); ++i) s += "print dialog; ";
  return s;
}

void Script::Clear() {
  dialogs_.clear();
  messages_.clear();
  files_.clear();
  prints_.clear();
  shown_.clear();
}

}  // namespace vx
