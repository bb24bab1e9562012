/*
 * Turns resource text into dialog, menu and toolbar records and finds them by name. ParseResources
 * runs a Parser that takes one line at a time: NextLine splits it into words, ParseAll picks the
 * routine for the first word, and that routine reads on to its own "end". A record joins the
 * output only once it is complete, but those finished before an error stay there. Embedded()
 * parses the built-in and the registered files into one shared Resources on its first call, so
 * registering has to come earlier.
 */
#include "platform/resources.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

namespace vx::res {

// Gives the first match in declaration order; Find(-1) would give the first control without an id.
// The pointer goes into `controls` and lasts only until that vector changes.
const ControlTemplate* DialogTemplate::Find(int id) const {
  for (const auto& c : controls)
    if (c.id == id) return &c;
  return nullptr;
}

// The three lookups compare names exactly, case included. The parser uses them too, to refuse
// duplicates. Adding a template can move the others of its kind, so a pointer must not be kept
// across a parse into the same Resources.
const DialogTemplate* Resources::FindDialog(std::string_view name) const {
  for (const auto& d : dialogs)
    if (d.name == name) return &d;
  return nullptr;
}
const MenuTemplate* Resources::FindMenu(std::string_view name) const {
  for (const auto& m : menus)
    if (m.name == name) return &m;
  return nullptr;
}
const ToolbarTemplate* Resources::FindToolbar(std::string_view name) const {
  for (const auto& t : toolbars)
    if (t.name == name) return &t;
  return nullptr;
}

namespace {

// Splits a line into words; a word in double quotes may hold blanks, and
// "\n", "\t", "\"" and "\\" stand for themselves inside it.
bool SplitWords(std::string_view line, std::vector<std::string>& words, std::vector<bool>& quoted,
                std::string& error) {
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    // A '#' opens a comment only where a word would begin, so the one in "k=#FF8000" belongs to
    // the word. A pixel row that starts with '#' therefore has to be quoted.
    if (c == '#') break;
    if (c == '"') {
      std::string w;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char d = line[i++];
        if (d == '"') {
          closed = true;
          break;
        }
        // The character after a backslash is taken without testing it for the closing quote, which
        // is how \" gets in; an unlisted one such as \q gives just q. A backslash that ends the
        // line is kept, and the string then counts as unterminated.
        if (d == '\\' && i < line.size()) {
          char e = line[i++];
          w += e == 'n' ? '\n' : e == 't' ? '\t' : e;
        } else {
          w += d;
        }
      }
      if (!closed) {
        error = "unterminated string";
        return false;
      }
      // An empty string "" is still a word, so an empty caption keeps its place in the word count.
      words.push_back(w);
      quoted.push_back(true);
      continue;
    }
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    words.emplace_back(line.substr(start, i - start));
    quoted.push_back(false);
  }
  return true;
}

// On failure `v` keeps the caller's default. "12x" fails because strtol stops at the x, and an
// overflowing number comes back as a limit of long and fails the range. The empty word needs its
// own test, since strtol would read it as 0.
bool ToInt(const std::string& s, int& v) {
  if (s.empty()) return false;
  char* end = nullptr;
  long x = std::strtol(s.c_str(), &end, 10);
  if (*end != '\0' || x < -1000000 || x > 1000000) return false;
  v = static_cast<int>(x);
  return true;
}

const std::map<std::string, ControlKind>& Kinds() {
  static const std::map<std::string, ControlKind> kinds = {
      {"static", ControlKind::Static},   {"edit", ControlKind::Edit},
      {"button", ControlKind::Button},   {"check", ControlKind::Check},
      {"radio", ControlKind::Radio},     {"group", ControlKind::Group},
      {"list", ControlKind::List},       {"combo", ControlKind::Combo},
      {"trackbar", ControlKind::Trackbar}, {"updown", ControlKind::UpDown},
      {"picture", ControlKind::Picture},
  };
  return kinds;
}

class Parser {
 public:
  Parser(std::string_view text, std::string_view source, Resources& out)
      : text_(text), source_(source), out_(out) {}

  // A text named "a.txt" whose third line is a bare "menu" gives "a.txt:3: expected: menu NAME".
  bool Run(std::string& error) {
    if (!ParseAll()) {
      error = std::string(source_) + ":" + std::to_string(lineNo_) + ": " + error_;
      return false;
    }
    return true;
  }

 private:
  // Replaces words_ and quoted_, so a reference to an earlier word is dead after the call. Blank
  // and comment lines are skipped but counted, which keeps lineNo_ right for errors. False means
  // the end of the text or a bad line; failed_ tells which.
  bool NextLine() {
    while (pos_ < text_.size()) {
      size_t end = text_.find('\n', pos_);
      if (end == std::string_view::npos) end = text_.size();
      std::string_view line = text_.substr(pos_, end - pos_);
      // After a last line without a newline this is one past the size; the loop test then ends the
      // reading.
      pos_ = end + 1;
      ++lineNo_;
      words_.clear();
      quoted_.clear();
      if (!SplitWords(line, words_, quoted_, error_)) {
        failed_ = true;
        return false;
      }
      if (!words_.empty()) return true;
    }
    return false;
  }

  bool Fail(const std::string& what) {
    error_ = what;
    return false;
  }
  // The text ended inside a resource (unless a bad line already stopped it).
  bool Ended(const std::string& what) { return failed_ ? false : Fail(what); }

  bool ParseAll() {
    while (NextLine()) {
      const std::string& w = words_[0];
      bool ok = w == "dialog" ? ParseDialog() : w == "menu" ? ParseMenu() : w == "toolbar" ? ParseToolbar()
                                                                       : Fail("unknown resource kind '" + w + "'");
      if (!ok) return false;
    }
    return !failed_;
  }

  bool ParseDialog() {
    // dialog NAME "Title" [w h]
    if (words_.size() != 3 && words_.size() != 5) return Fail("expected: dialog NAME \"Title\" [w h]");
    DialogTemplate d;
    d.name = words_[1];
    d.title = words_[2];
    if (words_.size() == 5 && (!ToInt(words_[3], d.w) || !ToInt(words_[4], d.h)))
      return Fail("bad dialog size");
    // out_ also holds what earlier files put there, so the name must be new across all of them; a
    // menu may still share it. Testing before the body is read lets the error carry the header's
    // line number.
    if (out_.FindDialog(d.name)) return Fail("duplicate dialog " + d.name);
    std::set<int> ids;
    while (true) {
      if (!NextLine()) return Ended("dialog " + d.name + " has no 'end'");
      if (words_[0] == "end") break;
      ControlTemplate c;
      if (!ParseControl(c)) return false;
      // Controls without an id may repeat freely. A group box may reuse an id seen above it, and
      // Find then gives the earlier control; for the other kinds a used id is an error, even when
      // a group box used it first.
      if (c.id != -1 && !ids.insert(c.id).second && c.kind != ControlKind::Group)
        return Fail("duplicate control id " + std::to_string(c.id) + " in " + d.name);
      d.controls.push_back(std::move(c));
    }
    // Done after the whole body because a buddy may be declared below its up-down. The test for
    // negative values matters: the default -1 would otherwise match a control without an id.
    for (const auto& c : d.controls)
      if (c.kind == ControlKind::UpDown && (c.buddy < 0 || !d.Find(c.buddy)))
        return Fail("up-down " + std::to_string(c.id) + " in " + d.name + " has no buddy edit");
    out_.dialogs.push_back(std::move(d));
    return true;
  }

  bool ParseControl(ControlTemplate& c) {
    // kind id "text" [x y w h] [flags]
    auto kind = Kinds().find(words_[0]);
    if (kind == Kinds().end()) return Fail("unknown control kind '" + words_[0] + "'");
    c.kind = kind->second;
    if (words_.size() < 3 || !quoted_[2]) return Fail("expected: " + words_[0] + " ID \"text\" ...");
    // "-" leaves the id at its default of -1.
    if (words_[1] != "-" && !ToInt(words_[1], c.id)) return Fail("bad control id '" + words_[1] + "'");
    c.text = words_[2];
    size_t i = 3;
    // The rectangle is optional. In `button 1 "OK" 10 20 50 14 default` the flags start at index
    // 7; in `button 1 "OK" default` they start at 3. Four or more flags also make seven words, but
    // then ToInt refuses the first of them and c.x stays 0.
    if (words_.size() >= 7 && ToInt(words_[3], c.x)) {
      if (!ToInt(words_[4], c.y) || !ToInt(words_[5], c.w) || !ToInt(words_[6], c.h))
        return Fail("bad control rectangle");
      i = 7;
    }
    for (; i < words_.size(); ++i) {
      // Flags are not matched against the control's kind, and a later one overrides an earlier
      // one, as with "editable" and "droplist".
      const std::string& f = words_[i];
      if (f == "default") c.isDefault = true;
      else if (f == "readonly") c.readOnly = true;
      else if (f == "multi") c.multiSelect = true;
      else if (f == "nosel") c.noSelect = true;
      else if (f == "tabs") c.tabStops = true;
      else if (f == "varfont") c.varFont = true;
      else if (f == "editable") c.editable = true;
      else if (f == "droplist") c.editable = false;
      else if (f == "vertical") c.vertical = true;
      else if (f.rfind("group=", 0) == 0) {
        // "group=2" leaves "2" after the six characters of the prefix; a bare "group=" leaves an
        // empty word, which ToInt refuses.
        if (!ToInt(f.substr(6), c.group)) return Fail("bad group '" + f + "'");
      } else if (f.rfind("buddy=", 0) == 0) {
        if (!ToInt(f.substr(6), c.buddy)) return Fail("bad buddy '" + f + "'");
      } else {
        return Fail("unknown control flag '" + f + "'");
      }
    }
    // Zero is the default, so an explicit "group=0" is refused like a missing group.
    if (c.kind == ControlKind::Radio && c.group == 0) return Fail("radio " + words_[1] + " has no group=N");
    return true;
  }

  bool ParseMenu() {
    if (words_.size() != 2) return Fail("expected: menu NAME");
    MenuTemplate m;
    m.name = words_[1];
    if (out_.FindMenu(m.name)) return Fail("duplicate menu " + m.name);
    if (!ParseMenuItems(m.items)) return false;
    out_.menus.push_back(std::move(m));
    return true;
  }

  // Reads entries up to the "end" of this level, calling itself for each popup. A popup that lacks
  // its "end" takes the one of the level above, so the error shows up later, at the next resource
  // or at the end of the text.
  bool ParseMenuItems(std::vector<MenuItem>& items) {
    while (true) {
      if (!NextLine()) return Ended("menu has no 'end'");
      const std::string& w = words_[0];
      if (w == "end") return true;
      MenuItem it;
      if (w == "separator") {
        it.kind = MenuItem::Kind::Separator;
      } else if (w == "popup") {
        if (words_.size() != 2 || !quoted_[1]) return Fail("expected: popup \"text\"");
        it.kind = MenuItem::Kind::Popup;
        // Copied before the recursion, which overwrites words_.
        it.text = words_[1];
        if (!ParseMenuItems(it.children)) return false;
      } else if (w == "item") {
        if (words_.size() != 3 || !ToInt(words_[1], it.id) || !quoted_[2])
          return Fail("expected: item ID \"text\"");
        it.text = words_[2];
      } else {
        return Fail("unknown menu entry '" + w + "'");
      }
      items.push_back(std::move(it));
    }
  }

  bool ParseToolbar() {
    // toolbar NAME w h
    ToolbarTemplate t;
    if (words_.size() != 4 || !ToInt(words_[2], t.imageW) || !ToInt(words_[3], t.imageH) ||
        t.imageW <= 0 || t.imageH <= 0)
      return Fail("expected: toolbar NAME W H");
    t.name = words_[1];
    if (out_.FindToolbar(t.name)) return Fail("duplicate toolbar " + t.name);
    // Slots, palette and pixels may come in any order, and repeated "slots" or "pixels" entries
    // append. The pixels block has an "end" of its own before the toolbar's.
    while (true) {
      if (!NextLine()) return Ended("toolbar has no 'end'");
      const std::string& w = words_[0];
      if (w == "end") break;
      if (w == "slots") {
        for (size_t i = 1; i < words_.size(); ++i) {
          int id;
          if (!ToInt(words_[i], id)) return Fail("bad slot '" + words_[i] + "'");
          t.slots.push_back(id);
        }
      } else if (w == "palette") {
        for (size_t i = 1; i < words_.size(); ++i) {
          int idx;
          const std::string& p = words_[i];
          // The colour form is tried first: "k=#FF8000" is nine characters long and stores
          // 0xFF8000 for 'k'. The tests leave six hex digits, so stoul cannot throw. Anything else
          // must be an index such as "k=7".
          if (p.size() == 9 && p[1] == '=' && p[2] == '#' &&
              p.find_first_not_of("0123456789abcdefABCDEF", 3) == std::string::npos) {
            t.colors[p[0]] = static_cast<unsigned>(std::stoul(p.substr(3), nullptr, 16));
            continue;
          }
          if (p.size() < 3 || p[1] != '=' || !ToInt(p.substr(2), idx) || idx < 0 || idx > 15)
            return Fail("bad palette entry '" + p + "'");
          t.palette[p[0]] = idx;
        }
      } else if (w == "pixels") {
        while (true) {
          if (!NextLine()) return Ended("pixels have no 'end'");
          if (words_[0] == "end") break;
          t.pixels.push_back(words_[0]);
        }
      } else {
        return Fail("unknown toolbar entry '" + w + "'");
      }
    }
    // Separators take no image: slots 10 11 0 12 make three images, so at a width of 16 each row
    // needs 48 characters. This waits for the toolbar's "end" because slots may follow the pixels.
    // A toolbar without pixels skips the checks.
    size_t images = 0;
    for (int id : t.slots)
      if (id != 0) ++images;
    if (!t.pixels.empty()) {
      if (static_cast<int>(t.pixels.size()) != t.imageH) return Fail("toolbar " + t.name + ": wrong row count");
      for (const auto& row : t.pixels) {
        if (row.size() != images * static_cast<size_t>(t.imageW))
          return Fail("toolbar " + t.name + ": row width must be images x W");
        for (char ch : row) {
          if (!t.palette.count(ch) && !t.colors.count(ch)) return Fail(std::string("toolbar ") + t.name + ": pixel '" + ch + "' not in palette");
        }
      }
    }
    out_.toolbars.push_back(std::move(t));
    return true;
  }

  // These refer to the caller's data, which must outlive the parser; ParseResources keeps the
  // parser local.
  std::string_view text_, source_;
  Resources& out_;
  size_t pos_ = 0;
  int lineNo_ = 0;
  // Set when a line could not be split, so that Ended keeps that error instead of reporting a
  // missing "end".
  bool failed_ = false;
  std::vector<std::string> words_;
  // Runs parallel to words_: it tells a quoted caption from a bare word.
  std::vector<bool> quoted_;
  std::string error_;
};

}  // namespace

bool ParseResources(std::string_view text, std::string_view source, Resources& out, std::string& error) {
  Parser p(text, source, out);
  return p.Run(error);
}

namespace {
// Filled by the files' own initialisation before main and never changed
// after: constant-initialised so that it exists before the first of them.
constinit std::vector<EmbeddedFile> g_registered;
std::vector<EmbeddedFile>& Registered() { return g_registered; }
}  // namespace

// Only the two pointers are copied, so the name and the text must stay alive until Embedded() has
// parsed them.
void RegisterEmbeddedFile(const EmbeddedFile& file) { Registered().push_back(file); }

const Resources& Embedded() {
  static const Resources all = [] {
    Resources r;
    // A copy, since the registered files are appended to it. They are parsed last, so one that
    // reuses a built-in template name of the same kind is the duplicate, and that ends the
    // program.
    std::vector<EmbeddedFile> files = EmbeddedFiles();
    files.insert(files.end(), Registered().begin(), Registered().end());
    for (const auto& f : files) {
      std::string error;
      if (!ParseResources(f.text, f.name, r, error)) {
        std::fprintf(stderr, "resource error: %s\n", error.c_str());
        std::abort();
      }
    }
    return r;
  }();
  return all;
}

}  // namespace vx::res
