/*
 * Plays a scenario file line by line against a frame window, answers its dialogs from a script and
 * checks what it shows, draws, prints and writes. Play queues the dialog blocks itself and hands
 * the other lines to Line, which queues an answer in the shared Script, feeds input to the target
 * frame or compares a result. Answers must stand before the input that needs them, because input
 * is handled at once. A bad line throws Abort and ends the run with code 2, while a failed check
 * records code 1 and the play goes on. Script, the clock and the program directory are
 * process-wide state.
 */
#include "tools/scenario/scenario.h"

#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/clock.h"
#include "platform/dc.h"
#include "platform/file_faults.h"
#include "platform/files.h"
#include "platform/headless/headless_backend.h"
#include "platform/messages.h"
#include "platform/printer.h"
#include "platform/resources.h"
#include "platform/script.h"

namespace vx::scenario {

namespace stdfs = std::filesystem;

namespace {

// A malformed line or a disagreement between script and program: exit 2.
struct Abort {
  // Becomes the outcome's text unchanged, so the thrower puts the line number in where there is
  // one.
  std::string why;
};

// The carriage return counts as a blank, so a scenario with CRLF line ends plays like one with LF.
// A text of blanks only comes back empty.
std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// The cast to unsigned char is needed because tolower is undefined for negative values, which a
// plain char may hold for bytes above 127.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The first word and the rest of a line.
std::pair<std::string, std::string> Split(const std::string& line) {
  // "mouse  ldown 5 7" gives {"mouse", "ldown 5 7"}. A single word gives an empty rest, which the
  // callers test for themselves.
  std::string t = Trim(line);
  size_t sp = t.find_first_of(" \t");
  if (sp == std::string::npos) return {t, {}};
  return {t.substr(0, sp), Trim(t.substr(sp))};
}

// A text argument: the rest of the line; "..." keeps blanks and allows "".
std::string TextArg(const std::string& rest) {
  // Only the outer pair of quotes goes; quotes further in stay. The size test keeps a lone quote
  // character from serving as both ends.
  if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') return rest.substr(1, rest.size() - 2);
  return rest;
}

// Knows nothing of quotes: "a b" in quotes is two words here. Verbs with a text argument therefore
// use the words for counting and take the text itself from the uncut rest.
std::vector<std::string> Words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> w;
  for (std::string x; in >> x;) w.push_back(x);
  return w;
}

// Words split at blanks, where "..." keeps blanks inside one word.
std::vector<std::string> QuotedWords(const std::string& s, int lineNo);

// stoi stops at the first character that is no digit, so comparing the used length rejects "12x".
// An empty text or a value too large for an int throws inside the try and ends in the same
// message. Signs are accepted.
int Int(const std::string& s, int lineNo) {
  try {
    size_t used = 0;
    int v = std::stoi(s, &used);
    if (used == s.size()) return v;
  } catch (...) {
  }
  throw Abort{"line " + std::to_string(lineNo) + ": not a number: " + s};
}

std::vector<std::string> QuotedWords(const std::string& s, int lineNo) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < s.size()) {
    if (s[i] == ' ' || s[i] == '\t') {
      ++i;
      continue;
    }
    // A quote counts only where a word starts, so a"b stays one plain word. The closing quote ends
    // the word even without a blank after it, and "" gives an empty word.
    if (s[i] == '"') {
      const std::size_t end = s.find('"', i + 1);
      if (end == std::string::npos) throw Abort{"line " + std::to_string(lineNo) + ": unclosed quote"};
      out.push_back(s.substr(i + 1, end - i - 1));
      i = end + 1;
    } else {
      const std::size_t end = s.find_first_of(" \t", i);
      out.push_back(s.substr(i, end == std::string::npos ? std::string::npos : end - i));
      i = end == std::string::npos ? s.size() : end;
    }
  }
  return out;
}

// Binary mode makes the comparisons exact to the byte. The flag tells only whether the file
// opened: an empty file gives "" with ok true.
std::string ReadFile(const std::string& path, bool& ok) {
  std::ifstream in(path, std::ios::binary);
  ok = static_cast<bool>(in);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A menu item's text as a person reads it: no mnemonic, no accelerator.
std::string Plain(const std::string& text) {
  // "&Open...\tCtrl+O" becomes "open...". Without a tab, find gives npos and substr keeps the
  // whole text.
  std::string out;
  for (char c : text.substr(0, text.find('\t')))
    if (c != '&') out += c;
  return Lower(Trim(out));
}

// Collects the id of each item whose own text or whole path, such as "file > open...", equals
// want. The caller must have lowered and trimmed want, since the menu texts are compared in that
// form. One command listed in two menus is found twice.
void FindItems(const std::vector<res::MenuItem>& items, const std::string& path, const std::string& want,
               std::vector<int>& found) {
  for (const auto& item : items) {
    std::string here = path.empty() ? Plain(item.text) : path + " > " + Plain(item.text);
    if (item.kind == res::MenuItem::Kind::Popup) FindItems(item.children, here, want, found);
    // A popup's children were searched just above; its own text names no command.
    if (item.kind != res::MenuItem::Kind::Item) continue;
    if (Plain(item.text) == want || here == want) found.push_back(item.id);
  }
}

// The state of a single play. The outcome, the transcript and the window choice start fresh with
// the object and are not reset, so each run needs a new Runner. Options, factory and stream are
// held by reference and must outlive it.
class Runner {
 public:
  Runner(const Options& o, const WindowFactory& make, std::ostream& out) : o_(o), make_(make), out_(out) {
    // Made absolute now, because the working directory changes once the window is up and relative
    // scenario paths must keep their meaning.
    base_ = stdfs::absolute(stdfs::path(o.file)).parent_path().string() + "/";
  }

  Outcome Play();

 private:
  void Line(const std::string& verb, const std::string& rest);
  void DialogStep(DialogAnswer& a, const std::string& verb, const std::string& rest);
  FrameWindow& Window();
  // The frame the window steps act on: the active frame (the view window:
  // an editor while one is open, else the main window), or the main window
  // after `window main`.
  FrameWindow& Target();
  std::string ActiveFrameName();
  void AfterInput();
  int CommandId(const std::string& what);
  std::string PathArg(const std::string& p) const;
  // Takes a copy, since the replacement edits the line. After each hit the search resumes 9
  // characters on, the length of "$PROGRAM/".
  void Print(std::string line) {
    // Paths under the run's own program directory print as $PROGRAM/..., so
    // that expected transcripts do not depend on the temporary directory.
    if (!programDir_.empty())
      for (size_t at = line.find(programDir_); at != std::string::npos; at = line.find(programDir_, at))
        line.replace(at, programDir_.size(), "$PROGRAM/"), at += 9;
    out_ << line << "\n";
    // Flushing each line keeps the output in step with the FAILED lines on stderr.
    out_.flush();
    transcript_ += line + "\n";
  }
  // Keeps the first failure as the outcome and returns, so later checks still run and report to
  // stderr.
  void Fail(const std::string& why) {
    std::fprintf(stderr, "FAILED: %s\n", why.c_str());
    if (outcome_.code == 0) outcome_ = {1, why};
  }
  void StartProgramDir();

  const Options& o_;
  const WindowFactory& make_;
  std::ostream& out_;
  // Both end in a slash, so paths are joined by plain concatenation. The second stays empty until
  // StartProgramDir has made the directory.
  std::string base_, programDir_;
  std::unique_ptr<FrameWindow> window_;
  Outcome outcome_;
  // Set by "window main" and in force until "window active".
  bool mainOnly_ = false;
  // Counts from 1. While a dialog's frame step plays, it is still the number of the line that
  // brought the dialog up.
  int lineNo_ = 0;
  std::string transcript_;  // what was printed: messages, shows, list lines
};

// "$PROGRAM/a.txt" loses its first 9 characters and lands in the run's directory, an absolute path
// stays as it is, and the rest is taken relative to the scenario file.
std::string Runner::PathArg(const std::string& p) const {
  if (p.rfind("$PROGRAM/", 0) == 0) return programDir_ + p.substr(9);
  if (!p.empty() && p[0] == '/') return p;
  return base_ + p;
}

void Runner::StartProgramDir() {
  // mkdtemp overwrites the X characters in place, so the pattern must be a writable string;
  // afterwards it holds the real name.
  std::string pattern = (stdfs::temp_directory_path() / "vx-scenario-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw Abort{"cannot make a program directory"};
  programDir_ = pattern + "/";
  // The run works on a copy, so what the program changes in its directory does not reach the
  // source directory.
  if (!o_.programDir.empty())
    stdfs::copy(o_.programDir, programDir_, stdfs::copy_options::recursive | stdfs::copy_options::overwrite_existing);
  // The working directory stays where the runner was started: the main
  // window moves it to the program directory, as the program does.
  fs::SetProgramDir(programDir_);
}

// Makes the window on first use, so StartProgramDir must have run before. Starting up may already
// bring up dialogs, hence the check of the script right after the factory returns.
FrameWindow& Runner::Window() {
  if (!window_) {
    window_ = make_();
    if (!window_) throw Abort{"no window to run"};
    AfterInput();
  }
  return *window_;
}

// Chosen anew for each step, because a command may open or close the view window. IsCreated is
// asked before Ui, and a view that is closed falls back to the main window.
FrameWindow& Runner::Target() {
  FrameWindow& main = Window();
  if (mainOnly_) return main;
  FrameWindow* view = ViewWindow();
  return view && view->IsCreated() && view->Ui().IsOpen() ? *view : main;
}

// Tells the frame by the name of its menu: any name that begins with "IDR_EDIT" is an editor, and
// an unlisted name is returned as it stands. It ignores "window main", so expect-window reports
// the active frame even then.
std::string Runner::ActiveFrameName() {
  FrameWindow& main = Window();
  FrameWindow* view = ViewWindow();
  if (!view || view == &main || !view->IsCreated() || !view->Ui().IsOpen()) return "main";
  const std::string menu = view->Ui().MenuName();
  if (menu.rfind("IDR_EDIT", 0) == 0) return "editor";
  if (menu == "IDR_MAKEFLAP") return "flaps";
  return menu.empty() ? "frame" : menu;
}

// A handler's failure or a pending close, after each piece of input.
void Runner::AfterInput() {
  // Looked at twice: first so that a failed script stops before the close is run, then because
  // closing can itself raise questions that the script fails to answer.
  if (!Script::Get().Failure().empty()) throw Abort{Script::Get().Failure()};
  if (window_) window_->RunPendingClose();
  if (!Script::Get().Failure().empty()) throw Abort{Script::Get().Failure()};
}

// A text of digits only is taken as the command's id without a look at the menu; anything else is
// looked up as an item text or path.
int Runner::CommandId(const std::string& what) {
  if (!what.empty() && std::all_of(what.begin(), what.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
    return std::stoi(what);
  // The item texts of the target frame's current menu.
  std::string menu = Target().Ui().MenuName();
  if (menu.empty()) menu = o_.menu;
  const res::MenuTemplate* m = res::Embedded().FindMenu(menu);
  if (!m) throw Abort{"no menu " + menu};
  std::vector<int> found;
  FindItems(m->items, "", Lower(Trim(what)), found);
  // Sorting and removing duplicates lets one command listed in two places count once: ids {5, 5}
  // give 5, while {5, 9} are ambiguous and abort.
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  if (found.empty()) throw Abort{"line " + std::to_string(lineNo_) + ": no menu item \"" + what + "\""};
  if (found.size() > 1) throw Abort{"line " + std::to_string(lineNo_) + ": \"" + what + "\" names several items"};
  return found.front();
}

// Adds one step to the queued answer and touches no dialog yet. A malformed number is therefore
// reported at its own line, before any input brings the dialog up.
void Runner::DialogStep(DialogAnswer& a, const std::string& verb, const std::string& rest) {
  std::vector<std::string> w = Words(rest);
  auto need = [&](size_t n) {
    if (w.size() < n) throw Abort{"line " + std::to_string(lineNo_) + ": " + verb + " needs " + std::to_string(n) + " values"};
  };
  if (verb == "ok") a.Ok();
  else if (verb == "cancel") a.Cancel();
  else if (verb == "text") {
    need(1);
    const std::string id = w[0];
    // Cut from the raw rest after the id, since the split words have lost the blanks between them.
    // With nothing after the id the text is empty.
    a.Text(Int(id, lineNo_), TextArg(Trim(rest.substr(rest.find(id) + id.size()))));
  } else if (verb == "check") need(2), a.Check(Int(w[0], lineNo_), Int(w[1], lineNo_) != 0);
  else if (verb == "radio") need(1), a.Radio(Int(w[0], lineNo_));
  else if (verb == "select") need(2), a.Select(Int(w[0], lineNo_), Int(w[1], lineNo_));
  else if (verb == "dblclick") need(2), a.DblClick(Int(w[0], lineNo_), Int(w[1], lineNo_));
  else if (verb == "step") need(2), a.Step(Int(w[0], lineNo_), Int(w[1], lineNo_));
  else if (verb == "track") need(2), a.Track(Int(w[0], lineNo_), Int(w[1], lineNo_));
  else if (verb == "click") need(1), a.Click(Int(w[0], lineNo_));
  else if (verb == "show") need(1), a.Show(Int(w[0], lineNo_));
  else if (verb == "escape") a.Escape();
  else if (verb == "frame") {
    if (rest.empty()) throw Abort{"line " + std::to_string(lineNo_) + ": frame LINE"};
    a.Frame(rest);
  }
  else throw Abort{"line " + std::to_string(lineNo_) + ": unknown dialog step \"" + verb + "\""};
}

// Names are matched in either case, but a single character keeps its case: "a" is 97 and "A" is
// 65.
int KeyCode(const std::string& k, int lineNo) {
  const std::string l = Lower(k);
  if (l == "esc" || l == "escape") return 27;
  if (l == "enter" || l == "return") return 13;
  if (l == "space") return ' ';
  if (k.size() == 1) return static_cast<unsigned char>(k[0]);
  throw Abort{"line " + std::to_string(lineNo) + ": unknown key \"" + k + "\""};
}

// A leading digit means a ready-made mask; otherwise names joined by '+' are combined, so
// "lbutton+shift" sets both bits. Nothing is added for the kind of event: an ldown without this
// argument passes 0.
int MouseKeys(const std::string& s, int lineNo) {
  if (s.empty()) return 0;
  if (std::isdigit(static_cast<unsigned char>(s[0]))) return Int(s, lineNo);
  int keys = 0;
  std::istringstream in(s);
  for (std::string part; std::getline(in, part, '+');) {
    const std::string p = Lower(part);
    if (p == "lbutton") keys |= MK_LBUTTON;
    else if (p == "rbutton") keys |= MK_RBUTTON;
    else if (p == "mbutton") keys |= MK_MBUTTON;
    else if (p == "shift") keys |= MK_SHIFT;
    else if (p == "control" || p == "ctrl") keys |= MK_CONTROL;
    else throw Abort{"line " + std::to_string(lineNo) + ": unknown mouse key \"" + part + "\""};
  }
  return keys;
}

// Plays one line, either from Play or from a dialog's frame step while a handler is still running.
// Verbs that give input call AfterInput, so a failure stops the run at the line that caused it.
void Runner::Line(const std::string& verb, const std::string& rest) {
  Script& script = Script::Get();
  std::vector<std::string> w = Words(rest);
  const std::string at = "line " + std::to_string(lineNo_) + ": ";
  auto need = [&](size_t n) {
    if (w.size() < n) throw Abort{at + verb + " needs " + std::to_string(n) + " values"};
  };
  if (verb == "file") {
    need(1);
    // The bare word cancels the dialog, so a file of that name must be written in quotes. The 5
    // further down is the length of "typed"; "typed" with nothing after it is an ordinary path.
    if (Lower(rest) == "cancel") script.FileCancel();
    else if (Lower(w[0]) == "typed" && w.size() > 1) script.FileTyped(PathArg(TextArg(Trim(rest.substr(rest.find(w[0]) + 5)))));
    else script.File(PathArg(TextArg(rest)));
  } else if (verb == "files") {
    // Several paths for one multi-select file dialog, each as `file` takes
    // it; a path with blanks in quotes.
    std::vector<std::string> paths;
    for (const std::string& p : QuotedWords(rest, lineNo_)) paths.push_back(PathArg(p));
    if (paths.empty()) throw Abort{at + "files needs 1 values"};
    script.Files(std::move(paths));
  } else if (verb == "answer") {
    need(1);
    const std::string a = Lower(w[0]);
    if (a == "ok") script.Message(MsgResult::Ok);
    else if (a == "cancel") script.Message(MsgResult::Cancel);
    else if (a == "yes") script.Message(MsgResult::Yes);
    else if (a == "no") script.Message(MsgResult::No);
    else throw Abort{at + "answer ok, cancel, yes or no"};
  } else if (verb == "print") {
    need(1);
    if (Lower(rest) == "cancel") script.Print(false);
    else script.PrintTo(PathArg(TextArg(rest)));
  } else if (verb == "printer") {
    // Printed reports ("PRN") go to this file instead of the printer.
    need(1);
    // Stays in force for the following lines until Play clears it at the end.
    SetPrinterOverride(PathArg(TextArg(rest)));
  } else if (verb == "fail") {
    // One step of the next file replacements fails: "fail write N" (the Nth
    // write to the disk, as a full disk), "fail flush" (the flush to disk),
    // "fail rename N [COUNT]" (the Nth rename or link, and the COUNT - 1
    // after it), "fail read N" (the Nth opening of a file for reading).
    need(1);
    // A step that needs a number but has none falls through to the usage message. Faults still
    // armed at the end are disarmed by Play.
    const std::string step = Lower(w[0]);
    if (step == "flush") fs::faults::FailFlush();
    else if (step == "write" && w.size() > 1) fs::faults::FailWrite(Int(w[1], lineNo_));
    else if (step == "read" && w.size() > 1) fs::faults::FailOpenRead(Int(w[1], lineNo_));
    else if (step == "rename" && w.size() > 1)
      fs::faults::FailRenames(Int(w[1], lineNo_), w.size() > 2 ? Int(w[2], lineNo_) : 1);
    else throw Abort{at + "fail write N, fail flush, fail rename N [COUNT] or fail read N"};
  } else if (verb == "time") {
    need(1);
    size_t colon = w[0].find(':');
    if (colon == std::string::npos) throw Abort{at + "time HH:MM"};
    // Only hour and minute come from the line; the day stays the one Play starts with. "9:05"
    // gives 9 and 5.
    SetLocalTime({2026, 1, 1, Int(w[0].substr(0, colon), lineNo_), Int(w[0].substr(colon + 1), lineNo_), 0});
  } else if (verb == "command") {
    need(1);
    const int id = CommandId(TextArg(rest));
    // A refusal is printed and not counted as a failure, so a scenario can expect it through
    // expect-output.
    if (!Target().UserCommand(id)) Print("refused: command " + std::to_string(id));
    AfterInput();
  } else if (verb == "key") {
    need(1);
    Target().InputChar(KeyCode(w[0], lineNo_));
    AfterInput();
  } else if (verb == "esc-at-pump") {
    // The main window's Esc, pressed at the Nth pump of the message queue
    // from here on: what a user's Esc does while a long command runs.
    need(1);
    if (o_.qt) throw Abort{at + "this backend cannot press Esc at a pump"};
    const int n = Int(w[0], lineNo_);
    FrameWindow& target = Target();
    // The counter lives inside the lambda, hence mutable. Equality makes the key go in once, at
    // pump n, and a further esc-at-pump line replaces the hook and counts from zero.
    Headless().onPump = [&target, n, pumps = 0]() mutable {
      if (++pumps == n) target.InputChar(27);
    };
  } else if (verb == "mouse") {
    need(3);
    // The position in this list is the kind passed to InputMouse, from move 0 to rup 4, so the
    // order must not change.
    static const std::vector<std::string> kinds = {"move", "ldown", "lup", "rdown", "rup"};
    auto it = std::find(kinds.begin(), kinds.end(), Lower(w[0]));
    if (it == kinds.end()) throw Abort{at + "mouse move, ldown, lup, rdown or rup"};
    Target().InputMouse(static_cast<int>(it - kinds.begin()), MouseKeys(w.size() > 3 ? w[3] : "", lineNo_),
                        {Int(w[1], lineNo_), Int(w[2], lineNo_)});
    AfterInput();
  } else if (verb == "tick") {
    need(1);
    // The window has to exist before the clock moves, or the timers it sets while starting would
    // miss the advance.
    Window();
    AdvanceClock(Int(w[0], lineNo_));
    AfterInput();
  } else if (verb == "resize") {
    need(2);
    if (!o_.resize) throw Abort{at + "this backend cannot resize"};
    o_.resize(Target().Ui(), {Int(w[0], lineNo_), Int(w[1], lineNo_)});
    AfterInput();
  } else if (verb == "expect-file") {
    need(2);
    const std::string path = PathArg(w[0]), expected = PathArg(w[1]);
    // Starts the program if nothing has yet, so that files written during startup can be checked.
    Window();
    bool okA = false, okE = false;
    const std::string actual = ReadFile(fs::Resolve(path).empty() ? path : fs::Resolve(path), okA);
    const std::string want = ReadFile(expected, okE);
    if (!okA) return Fail(at + path + " was not written");
    // An expected file that cannot be read counts as a difference too, and the .actual file then
    // shows what was produced.
    if (!okE || actual != want) {
      std::ofstream(expected + ".actual", std::ios::binary) << actual;
      Fail(at + w[0] + " differs from " + w[1] + " (see " + w[1] + ".actual)");
    }
  } else if (verb == "expect-drawing") {
    need(1);
    const std::string expected = PathArg(w[0]);
    const bool pictures = w.size() > 1 && Lower(w[1]) == "pictures";
    // "printer": the page of the last print job (recorded on the headless backend only).
    const bool printer = w.size() > 1 && Lower(w[1]) == "printer";
    // Headless is asked only when the Qt backend is not in use. A null record aborts with code 2,
    // since there is nothing to compare.
    auto record = pictures  ? DialogPictureRecord()
                  : printer ? (o_.qt ? nullptr : Headless().printRecord)
                            : Target().Ui().Drawing();
    if (!record) throw Abort{at + "this backend records no drawing"};
    const std::string actual = DrawingText(*record);
    bool ok = false;
    const std::string want = ReadFile(expected, ok);
    if (!ok || actual != want) {
      std::ofstream(expected + ".actual", std::ios::binary) << actual;
      Fail(at + "the drawing differs from " + w[0] + " (see " + w[0] + ".actual)");
    }
  } else if (verb == "expect-output") {
    need(1);
    const std::string expected = PathArg(w[0]);
    bool ok = false;
    const std::string want = ReadFile(expected, ok);
    // Compares everything printed since the start of the run, not just the lines since an earlier
    // check.
    if (!ok || transcript_ != want) {
      std::ofstream(expected + ".actual", std::ios::binary) << transcript_;
      Fail(at + "the printed lines differ from " + w[0] + " (see " + w[0] + ".actual)");
    }
  } else if (verb == "expect-status") {
    need(1);
    const int pane = Int(w[0], lineNo_);
    // The rest begins with the pane number, so its length marks where the text starts: "1 tick 2
    // timer 1" checks pane 1 for "tick 2 timer 1".
    const std::string want = TextArg(Trim(rest.substr(w[0].size())));
    const std::string shown = Target().Ui().StatusText(pane);
    if (shown != want) Fail(at + "status pane " + w[0] + " shows \"" + shown + "\", not \"" + want + "\"");
  } else if (verb == "expect-menu") {
    need(2);
    // The last word is the state and all before it the item, so "File > Save As enabled" needs no
    // quotes.
    const std::string state = Lower(w.back());
    const std::string item = Trim(rest.substr(0, rest.rfind(w.back())));
    const int id = CommandId(TextArg(item));
    FramePeer& ui = Target().Ui();
    bool holds = state == "enabled"    ? ui.IsMenuItemEnabled(id)
                 : state == "disabled" ? !ui.IsMenuItemEnabled(id)
                 : state == "checked"  ? ui.IsMenuItemChecked(id)
                                       : throw Abort{at + "expect-menu ID enabled|disabled|checked"};
    if (!holds) Fail(at + "menu item " + std::to_string(id) + " is not " + state);
  } else if (verb == "window") {
    need(1);
    const std::string which = Lower(w[0]);
    if (which == "main") mainOnly_ = true;
    else if (which == "active") mainOnly_ = false;
    else throw Abort{at + "window main or window active"};
  } else if (verb == "expect-window") {
    need(1);
    const std::string want = Lower(w[0]);
    if (want != "main" && want != "editor" && want != "flaps") throw Abort{at + "expect-window main|editor|flaps"};
    const std::string active = ActiveFrameName();
    if (active != want) Fail(at + "the active frame is " + active + ", not " + want);
  } else if (verb == "expect-title") {
    need(1);
    // A title that names a file of the run's program directory is written
    // with $PROGRAM/.
    std::string want = TextArg(rest);
    // The reverse of what Print does: the expected text is expanded to the real directory, and the
    // search goes on behind the inserted path.
    for (size_t at = want.find("$PROGRAM/"); at != std::string::npos; at = want.find("$PROGRAM/", at))
      want.replace(at, 9, programDir_), at += programDir_.size();
    const std::string title = Target().Ui().Title();
    if (title != want) Fail(at + "the title is \"" + title + "\", not \"" + want + "\"");
  } else if (verb == "expect-button") {
    need(2);
    const int id = Int(w[0], lineNo_);
    const std::string state = Lower(w[1]);
    FramePeer& ui = Target().Ui();
    bool holds = state == "enabled"    ? ui.IsButtonEnabled(id)
                 : state == "disabled" ? !ui.IsButtonEnabled(id)
                 : state == "pressed"  ? ui.IsButtonPressed(id)
                 : state == "released" ? !ui.IsButtonPressed(id)
                                       : throw Abort{at + "expect-button ID enabled|disabled|pressed|released"};
    if (!holds) Fail(at + "toolbar button " + w[0] + " is not " + state);
  } else if (verb == "screenshot") {
    need(1);
    // A backend without screenshots leaves a note on stderr and no failure, so the same scenario
    // can run on both.
    if (!Target().Ui().SaveScreenshot(PathArg(TextArg(rest))))
      std::fprintf(stderr, "%sno screenshot on the %s backend\n", at.c_str(), o_.qt ? "qt" : "headless");
  } else {
    throw Abort{at + "unknown command \"" + verb + "\""};
  }
}

// Both catch blocks fall through to the cleanup, so it runs after an aborted play as well. An
// Abort replaces an earlier failed check, turning code 1 into 2.
Outcome Runner::Play() {
  std::ifstream in(o_.file);
  // Returns before any process-wide state is touched, so nothing needs undoing.
  if (!in) return {2, "cannot read " + o_.file};
  Script& script = Script::Get();
  script.Clear();
  script.SetActive(true);
  script.SetEcho([this](const std::string& line) { Print(line); });
  // A dialog's `frame` step: one line played against the active frame while
  // the dialog stays open.
  script.SetFramePlayer([this](const std::string& line) {
    auto [verb, rest] = Split(line);
    const std::string v = Lower(verb);
    if (v == "dialog" || v == "frame") Script::Get().Raise("line " + std::to_string(lineNo_) + ": a frame step plays one line, not " + v);
    // An Abort is handed to the script as its failure instead of passing through the open dialog
    // and the handler beneath it.
    try {
      Line(v, rest);
    } catch (const Abort& a) {
      Script::Get().Raise(a.why);
    }
  });
  // Taken over before the window exists, so that its startup already sees the fixed noon and runs
  // repeat exactly.
  TakeOverClock(true);
  SetLocalTime({2026, 1, 1, 12, 0, 0});
  // Saved because the window moves the working directory into the temporary one.
  const std::string cwd = fs::CurrentDir();
  try {
    StartProgramDir();
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    for (size_t i = 0; i < lines.size(); ++i) {
      lineNo_ = static_cast<int>(i) + 1;
      const std::string t = Trim(lines[i]);
      // This also passes over the "#!" option lines.
      if (t.empty() || t[0] == '#') continue;
      if (std::isspace(static_cast<unsigned char>(lines[i][0])))
        throw Abort{"line " + std::to_string(lineNo_) + ": an indented step outside a dialog block"};
      auto [verb, rest] = Split(t);
      if (verb == "dialog") {
        if (rest.empty()) throw Abort{"line " + std::to_string(lineNo_) + ": dialog TEMPLATE"};
        // Queued in the script now; the indented lines below fill this same answer in place.
        DialogAnswer& a = script.Dialog(rest);
        // An empty or unindented line ends the block, while an indented comment does not.
        // Advancing i here makes the outer loop resume after the block.
        while (i + 1 < lines.size() && !lines[i + 1].empty() && std::isspace(static_cast<unsigned char>(lines[i + 1][0]))) {
          ++i;
          lineNo_ = static_cast<int>(i) + 1;
          const std::string step = Trim(lines[i]);
          if (step.empty() || step[0] == '#') continue;
          auto [sv, sr] = Split(step);
          DialogStep(a, Lower(sv), sr);
        }
        continue;
      }
      Line(Lower(verb), rest);
    }
    Window();  // a scenario of answers only still starts the program
    // A leftover answer means that something the scenario counted on never appeared.
    if (!script.Empty()) throw Abort{"answers never used: " + script.Pending()};
  } catch (const Abort& a) {
    outcome_ = {2, a.why};
  } catch (const std::exception& e) {
    outcome_ = {2, e.what()};
  }
  // These callbacks refer to this Runner and the pump hook to a frame, so they are dropped before
  // the window is destroyed.
  script.SetEcho(nullptr);
  script.SetFramePlayer(nullptr);
  if (!o_.qt) Headless().onPump = nullptr;
  window_.reset();
  SetPrinterOverride("");
  fs::faults::Disarm();
  // The temporary directory is left before it is removed.
  fs::SetCurrentDir(cwd);
  if (!programDir_.empty()) {
    // With an error code, remove_all reports trouble without throwing, so the outcome stands.
    std::error_code ec;
    stdfs::remove_all(programDir_, ec);
  }
  script.Clear();
  return outcome_;
}

}  // namespace

// Returns when the scenario is through. Because of the process-wide state, runs must follow one
// another and not overlap.
Outcome Run(const Options& options, const WindowFactory& makeWindow, std::ostream& out) {
  Runner r(options, makeWindow, out);
  return r.Play();
}

}  // namespace vx::scenario
