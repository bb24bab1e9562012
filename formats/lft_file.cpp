#include "formats/lft_file.h"

#include <algorithm>
#include <functional>
#include <cctype>
#include <cstdio>
#include <new>
#include <vector>

#include "geometry/moldline.h"
#include "platform/strformat.h"
#include "model/filenames.h"
#include "formats/file_date.h"
#include "formats/sense.h"
#include "formats/limits.h"
#include "formats/point_rows.h"
#include "formats/text_lines.h"
#include "model/number_row.h"
#include "model/tokenizer.h"
#include "platform/files.h"
#include "platform/messages.h"

namespace vx {

namespace {

const char* const kErrFile = "LFT.ERR";

bool Defined(double v) { return v != NoVal; }

// "%.4f", or "NO VAL" for an undefined value (echo file).
std::string EchoValue(double v) { return Defined(v) ? StrFormat("%.4f", v) : "NO VAL"; }

// "%.4f", or "*" for an undefined value so that it reads back undefined.
std::string FileValue(double v) { return Defined(v) ? StrFormat("%.4f", v) : "*"; }

std::string PointEntry(const Point2& p) { return FileValue(p.x) + "," + FileValue(p.y); }

const char* FileKind(BodyKind kind) {
  switch (kind) {
    case BodyKind::Fillet: return "WRF";
    case BodyKind::Axis: return "CWP";
    default: return "LFT";
  }
}

// Whether the row being read ends here: nothing but blanks and separators
// up to its line end. (The end of the file is no row end: a file cut short
// is told as such.) `blanks`, when given, counts the blanks and tabs passed
// over since the last separator.
bool RowEnds(std::FILE* f, int* blanks = nullptr) {
  int c;
  int count = 0;
  for (;;) {
    c = GetTextChar(f);
    if (c == ' ' || c == '\t') ++count;
    else if (c == ',' || c == ';') count = 0;
    else break;
  }
  UngetTextChar(c, f);
  if (blanks) *blanks = count;
  return c == '\n' || c == '\r';
}

// The length of the file name that starts a filed entry's word when the
// next entry touches it. A filed entry is one blank and "%20s" of
// "F NAME", and a point entry that fills the 20 columns after it has no
// blank before it ("F A.SEG-2000.0000,-120.0000"); the word holds a ','
// or ';' only then. `blanks` are the blanks before the 'F' and `before`
// the characters of the field ahead of the name ("F ", maybe "-"): a field
// with room to spare has 20 columns, which gives the name's length. A
// field with none (one blank before the 'F') holds a name of 20 - `before`
// characters or more, and the entry touching it fills 20 columns or more:
// the name ends within the digits of the entry's first number, no earlier
// than that and no later than 20 characters before the word's end. Where
// that leaves more than one place (a name ending in digits touching a
// positive number, as files were written before such an entry got its
// blank), the name is the one `exists` finds, else the shortest. Other
// fields end their name where the number before the first ',' or ';'
// starts. The whole word when it holds no entry.
std::size_t FiledNameLength(const std::string& word, int blanks, int before,
                            const std::function<bool(const std::string&)>& exists) {
  const std::size_t comma = word.find_first_of(",;");
  if (comma == std::string::npos) return word.size();
  const auto startsNumber = [&](std::size_t at) {
    const char c = word[at];
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
  };
  if (blanks >= 2) {
    const int length = 21 - blanks - before;
    if (length > 0 && static_cast<std::size_t>(length) < comma && startsNumber(static_cast<std::size_t>(length)))
      return static_cast<std::size_t>(length);
  }
  std::size_t at = comma;
  while (at > 0 && ((word[at - 1] >= '0' && word[at - 1] <= '9') || word[at - 1] == '.')) --at;
  const bool signed_ = at > 0 && (word[at - 1] == '-' || word[at - 1] == '+');
  if (signed_) --at;
  if (at == 0 || at >= comma) return word.size();
  if (blanks < 2 && !signed_ && before < 20 && word.size() >= 20) {
    const std::size_t shortest = std::max(at, static_cast<std::size_t>(20 - before));
    const std::size_t longest = std::min(word.size() - 20, comma - 1);
    if (shortest <= longest) {
      for (std::size_t length = shortest; length <= longest && exists; ++length)
        if (exists(word.substr(0, length))) return length;
      return shortest;
    }
  }
  return at;
}

// Whether the line being read holds nothing more: blanks and separators up
// to its end or the end of the file.
bool LineEnds(std::FILE* f) {
  int c;
  do c = GetTextChar(f);
  while (c == ' ' || c == '\t' || c == ',' || c == ';');
  UngetTextChar(c, f);
  return c == '\n' || c == '\r' || c == EOF;
}

// Reads a row's label: its characters up to white space, or up to the
// first one that starts a number. The label is right-aligned in 10
// columns and each entry in the 20 after it, so an entry that fills its
// columns touches the label ("    Corner1000.0000,-1200.0000"): the entry
// is left to be read as one.
void ReadLabel(std::FILE* f, std::string& word) {
  word.clear();
  SkipBlanks(f);
  bool label = false;  // the word started as a label, not as a number
  for (;;) {
    const int c = GetTextChar(f);
    const bool number = (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
    if (word.empty()) label = !number;
    if (c == EOF || IsWhite(c) || (number && label)) {
      UngetTextChar(c, f);
      return;
    }
    if (word.size() < 256) word.push_back(static_cast<char>(c));
  }
}

// The count of values in a token of a row whose entries may touch: split
// at ',' and ';', then where the entries' fields touch (4 decimals).
int RowValueCount(const std::string& token) {
  int count = 0;
  std::size_t from = 0;
  for (std::size_t at = 0; at <= token.size(); ++at) {
    if (at < token.size() && token[at] != ',' && token[at] != ';') continue;
    if (at > from) {
      std::vector<std::string_view> pieces;
      SplitTouching(std::string_view(token).substr(from, at - from), 4, pieces);
      count += static_cast<int>(pieces.size());
    }
    from = at + 1;
  }
  return count;
}

// The body reader: one file, one body under construction.
class LftReader {
 public:
  LftReader(std::FILE* f, const std::string& path, const DirSettings& dirs)
      : f_(f), path_(path), dirs_(dirs) {
    size_ = FileSize(f);
  }

  int Read(Body& out);

 private:
  int ReadKind();
  int ReadLine(int k);
  int ReadRows(int k, int n);
  int ReadCorners(int k);
  // Reads the next value of a row, across line ends, as RowValue's result
  // says: 1 read into `v`; '*' (consumed, `v` untouched); -1 at the end of
  // the file; ValueWord with the token in `text` when a word stands where
  // the value belongs. Up to `labelWords` words before the value are the
  // row's label and passed over.
  int RowValue(double& v, int labelWords, std::string& text);
  // Drops the numbers left of a token whose entries touched.
  void DropPending() { pending_.clear(); }
  int Complete();
  // Writes LFT.ERR with the lines up to lastLine and, when it was written,
  // points the user to it; 0.
  int FailWithEcho(int lastLine);
  std::string Name(int k) const { return LineName(k); }
  // The file's name as messages give it.
  std::string FileName() const { return FileNamePart(fs::ShownName(path_)); }
  // Refuses a file past one of the readers' limits (limits.h).
  int TooLarge(const std::string& what);
  // Refuses a word where the value of `field` belongs (moldline k, segment
  // from 1; k < 0 before the lines, segment 0 for the line's count), the
  // echo file written for a moldline; 0.
  // `why` follows the quoted word; a value RowValue refused says its own.
  int RefuseWord(const char* field, const std::string& word, int k, int segment,
                 const std::string& why = "is not a number");
  // Refuses a value `extra` after the one value of `field`'s line (moldline
  // k, or k < 0 before the lines); 0.
  int RefuseExtra(const char* field, const std::string& extra, int k);
  // Refuses a row of moldline k that holds `entries` (counted in `unit`),
  // not `what` ("a pair", "one") for each of its n segments; 0.
  int RefuseRowCount(const char* field, int entries, const char* unit, const char* what, int k, int n);
  // Counts `segments` and `filedPoints` more that line k is to hold; false
  // after the refusal when the body would hold too many.
  bool Hold(long segments, long filedPoints, int k);
  // Counts the bytes of a filed point file about to be read; false after
  // the refusal when the body's filed files are too large in all.
  bool HoldFiledFile(const std::string& path, int k);

  std::FILE* f_;
  std::string path_;
  const DirSettings& dirs_;
  long size_ = 0;
  long heldSegments_ = 0;  // copies included
  long heldFiled_ = 0;     // filed points, copies included
  long filedBytes_ = 0;    // of the filed point files read
  // The numbers of the token being read that follow the value read: the
  // entries of a row are 20-column fields, and an entry that fills its
  // field touches the one before it.
  std::vector<std::string> pending_;
  // Whether the entries of the row being read hold one value each (the
  // Curvature row), so that only white space parts them.
  bool oneValueEntries_ = false;
  // Why RowValue refused its last token ("is not a number", "is outside
  // -1e+09 to 1e+09").
  std::string refused_;
  Body body_;
  FileDate date_;
  int result_ = 1;
};

int LftReader::Read(Body& out) {
  if (!SkipToChar(f_, ':')) {
    AskOkCancel("Invalid .LFT file");
    return 0;
  }
  if (SkipToChar(f_, ':')) {
    if (std::fscanf(f_, "%d/%d/%d", &date_.month, &date_.day, &date_.year) != 3) {
      date_ = FileDate{};
    }
  }
  if (!ReadKind()) return 0;
  for (int k = 0; k < body_.lineCount(); ++k) {
    const int r = ReadLine(k);
    if (r <= 0) return 0;
    if (r == 2) break;  // a Strips file that ends early: the other lines stay undefined
  }
  // Values that read but make no sense as a line are refused before they
  // are completed into geometry.
  const std::string shown = FileName();
  if (const std::string fault = BodyValueFault(body_, shown); !fault.empty()) {
    ShowMessage(fault);
    return FailWithEcho(body_.lineCount() - 1);
  }
  if (!Complete()) return 0;
  if (const std::string fault = BodyDirectionFault(body_, shown); !fault.empty()) {
    ShowMessage(fault);
    return FailWithEcho(body_.lineCount() - 1);
  }
  out = std::move(body_);
  return result_;
}

int LftReader::ReadKind() {
  int c;
  do c = GetTextChar(f_);
  while (c != EOF && c != 'B' && c != 'S' && c != 'F' && c != 'A');
  std::string word;
  if (c != EOF) ReadWord(f_, word, 6);
  word = ToLower(word);
  auto is = [&](const char* w) { return word.compare(0, std::string(w).size(), w) == 0; };
  int lines = 0;
  if (c == 'B' && is("ottom")) {
    body_.kind = BodyKind::Bottom;
    body_.symmetric = true;
    lines = BottomLineCount;
  } else if (c == 'S' && is("trip")) {
    body_.kind = BodyKind::Strips;
    int strips = 0;
    std::string text;
    const int r = ReadIntField(f_, strips, 1, text);  // after the ':' of "Strips:"
    if (r == ValueWord) return RefuseWord("Strips", text, -1, 0);
    std::string extra;
    if (r == 1 && !LineHoldsNoMore(f_, extra)) return RefuseExtra("Strips", extra, -1);
    if (r == 1 && strips >= 1) {
      if (strips > MaxStrips)
        return TooLarge(StrFormat("too many strips (%s; at most %d)", QuotedToken(text).c_str(), MaxStrips));
      lines = LineCountFor(BodyKind::Strips, strips);
      SkipToChar(f_, ':');
      SkipBlanks(f_);
      const int yes = GetTextChar(f_);
      body_.symmetric = yes == 'Y' || yes == 'y' || yes == '1';
    }
  } else if (c == 'F' && is("illet")) {
    body_.kind = BodyKind::Fillet;
    lines = FilletLineCount;
  } else if (c == 'A' && is("xis")) {
    body_.kind = BodyKind::Axis;
    lines = AxisLineCount;
    SkipBlanks(f_);
    const int form = GetTextChar(f_);
    if (form == 'B' || form == 'b') result_ = LftAxisAlongZ;
  }
  // A kind word that is not known, a file that ends before one, and a
  // Strips count below 1 are all the same format error.
  if (lines == 0) {
    ShowMessage("File format error: Strips/Bottom/Fillet/Axis in " + FileName());
    WriteLftErr(body_, -1, date_, dirs_.current.output);
    return 0;
  }
  // Each line takes at least a few bytes of the file: a count beyond the
  // file's size cannot be genuine and would only exhaust memory.
  if (lines > size_)
    return TooLarge(StrFormat("too many moldlines (%d in a file of %ld bytes)", lines, size_));
  body_.lines.assign(static_cast<size_t>(lines), Moldline{});
  return 1;
}

// 1 read, 2 the end of a Strips file, 0 failure.
int LftReader::ReadLine(int k) {
  Moldline& line = body_.lines[static_cast<size_t>(k)];
  SkipToChar(f_, ':');
  int count = 0;
  line.copyOf = OwnSegments;
  std::string text;
  const int r = ReadCountOrStopField(f_, count, "*Ss=", 0, text);
  if (r == ValueWord) return RefuseWord("Segments", text, k, 0);
  std::string extra;
  if (r == 1 && !LineHoldsNoMore(f_, extra)) return RefuseExtra("Segments", extra, k);
  const bool strips = body_.kind == BodyKind::Strips;
  if (k == 0 && (r != 1 || count <= 0)) {
    ShowMessage(StrFormat(".%s file error: line 1 undefined in %s", FileKind(body_.kind), FileName().c_str()));
    WriteLftErr(body_, 0, date_, dirs_.current.output);
    return 0;
  }
  if (r == 1 && count > 0) {
    if (count > MaxLineSegments)
      return TooLarge(StrFormat("too many segments in %s (%s; at most %d)", Name(k).c_str(),
                                QuotedToken(text).c_str(), MaxLineSegments));
    if (count > size_)  // cannot be genuine: see ReadKind
      return TooLarge(StrFormat("too many segments in %s (%s in a file of %ld bytes)",
                                Name(k).c_str(), QuotedToken(text).c_str(), size_));
    if (!Hold(count, 0, k)) return 0;
    try {
      line.segments.assign(static_cast<size_t>(count), Segment{});
    } catch (const std::bad_alloc&) {
      ShowMessage(StrFormat("Out of memory: %d segments in %s", count, Name(k).c_str()));
      return 0;
    }
    return ReadRows(k, count);
  }
  if (r == 1 && count == 0) {
    ResetLine(body_, k);
    Segment& s = line.segments.front();
    s.linear = true;
    if (IsKLine(body_, k)) s.foreEnd.y = s.aftEnd.y = DefaultKValue;
    return 1;
  }
  if (r == '=') {
    const int next = GetTextChar(f_);
    const bool mirrored = next == '-';
    if (!mirrored) UngetTextChar(next, f_);
    std::string name;
    ReadWord(f_, name, 256);
    std::string shown = name;
    const int source = LineIndex(name);
    if (source < 0) {
      ShowMessage("Unrecognized line name: " + shown.substr(0, 4) + " in " + FileName());
      return 0;
    }
    if (source >= k) {
      ShowMessage(StrFormat("Copy error at %s: %s not yet defined in %s", Name(k).c_str(),
                             ToUpper(shown).c_str(), FileName().c_str()));
      return 0;
    }
    const std::vector<Segment>& copied = body_.lines[static_cast<size_t>(source)].segments;
    if (copied.empty()) {
      ShowMessage(StrFormat("Copy error at %s (no segments) in %s", Name(k).c_str(), FileName().c_str()));
      return 0;
    }
    // Each copy holds its own segments: a short reference can ask for many.
    long filed = 0;
    for (const Segment& s : copied) filed += s.filedCount();
    if (!Hold(static_cast<long>(copied.size()), filed, k)) return 0;
    try {
      MakeLineCopy(body_, k, source, mirrored);
    } catch (const std::bad_alloc&) {
      ShowMessage(StrFormat("Out of memory at %s (%d segments)", Name(k).c_str(),
                             body_.lines[static_cast<size_t>(source)].count()));
      return 0;
    }
    return 1;
  }
  if (strips && r != 1) return r == -1 ? 2 : 1;  // '*', 'S' or the end: an undefined line
  // Only Strips bodies may leave a line undefined; a negative count is no
  // count at all.
  ShowMessage(StrFormat(".%s file error: line %d undefined in %s", FileKind(body_.kind), k + 1, FileName().c_str()));
  WriteLftErr(body_, k, date_, dirs_.current.output);
  return 0;
}

int LftReader::RowValue(double& v, int labelWords, std::string& text) {
  // Entries are written "%.4f,%.4f" right-aligned in 20 columns with no
  // separator, so a token may hold several numbers that touch: at a sign,
  // or, for positive values, where the 4 decimals of one end.
  constexpr int kDecimals = 4;
  for (;;) {
    std::string token;
    if (!pending_.empty()) {
      token = pending_.front();
      pending_.erase(pending_.begin());
    } else {
      int c;
      do c = GetTextChar(f_);
      while (c != EOF && IsSeparator(c));
      if (c == EOF) return -1;
      if (c == '*') return '*';
      // An entry of one value ends at a blank only: a ',' in it is a
      // decimal comma or a second value, no part of the row.
      const auto ends = [&](int ch) { return oneValueEntries_ ? IsWhite(ch) : IsSeparator(ch); };
      for (; c != EOF && !ends(c) && c != '*'; c = GetTextChar(f_))
        if (token.size() < 256) token.push_back(static_cast<char>(c));
      UngetTextChar(c, f_);
    }
    if (!NumberLike(token)) {
      if (labelWords == 0) {
        text = token;
        refused_ = "is not a number";
        return ValueWord;
      }
      --labelWords;
      // A label longer than its 10 columns ("Outboard end") touches the
      // entry after it: the letters are the label, the rest a value.
      std::size_t letters = 0;
      while (letters < token.size() && std::isalpha(static_cast<unsigned char>(token[letters]))) ++letters;
      if (letters > 0 && letters < token.size() && NumberLike(token.substr(letters)))
        pending_.insert(pending_.begin(), token.substr(letters));
      continue;
    }
    std::vector<std::string_view> pieces;
    SplitTouching(token, kDecimals, pieces);
    for (std::size_t i = pieces.size(); i-- > 1;) pending_.insert(pending_.begin(), std::string(pieces[i]));
    // nan, inf and a value past the bound are refused here, where the
    // field that holds them is known.
    const NumberFault fault = ReadReal(pieces.front(), v, kNumberBound);
    if (fault != NumberFault::None) {
      text = pieces.size() > 1 && fault != NumberFault::OutOfRange ? token : std::string(pieces.front());
      refused_ = RealFaultText(fault, kNumberBound);
      pending_.clear();
      return ValueWord;
    }
    text = std::string(pieces.front());
    return 1;
  }
}

int LftReader::ReadRows(int k, int n) {
  std::vector<Segment>& segs = body_.lines[static_cast<size_t>(k)].segments;
  for (Segment& s : segs) {
    s.corner = s.foreEnd = s.aftEnd = {NoVal, NoVal};
    s.k = NoVal;
  }
  bool ended = false;
  // A row's label is two words ("Fore end", "Aft end"); a word past it
  // stands where a value belongs.
  const char* field = "Fore end";
  int segment = 0;
  std::string word;
  auto value = [&](double& v, int labelWords) {
    if (ended || !word.empty()) return;
    std::string text;
    const int r = RowValue(v, labelWords, text);
    if (r == -1) ended = true;
    if (r == ValueWord) word = text.empty() ? std::string("-") : text;
  };
  // The first segment's fore end is read; the other fore ends on its line
  // repeat the aft ends and are not read (a word after them is no value
  // either), so the rest of the line is passed over.
  value(segs[0].foreEnd.x, 2);
  value(segs[0].foreEnd.y, 0);
  if (!word.empty()) return RefuseWord(field, word, k, 1, refused_);
  // The pair read is one entry: its y ends the entry (at a blank, the line
  // end, or the next entry touching it). A y that a ',' follows is the x
  // of the next entry: a value of the first is missing.
  if (!ended && pending_.empty()) {
    const int next = GetTextChar(f_);
    UngetTextChar(next, f_);
    if (next == ',' || next == ';') {
      ShowMessage(StrFormat("%s row in %s, moldline %d: the first entry is not a pair", field,
                            FileName().c_str(), k + 1));
      return FailWithEcho(k);
    }
  }
  DropPending();
  if (!ended) SkipLines(f_, 1);
  // The aft ends: a pair for each segment, the row maybe wrapped onto more
  // lines. A value missing from it meets the "Corner" label, a word.
  field = "Aft end";
  for (Segment& s : segs) {
    ++segment;
    value(s.aftEnd.x, segment == 1 ? 2 : 0);
    const bool xRead = word.empty();
    value(s.aftEnd.y, 0);
    // The next row's label where a value belongs: the row is short of it.
    if (StartsWithNoCase(word, "corner"))
      return RefuseRowCount(field, 2 * segment - (xRead ? 1 : 2), "values", "a pair", k, n);
    if (!word.empty()) return RefuseWord(field, word, k, segment, refused_);
  }
  // Values after the last pair, left of the last token read (touching it)
  // or standing after it up to the next row's label, are too many for the
  // row: counted, and the row refused by its name.
  int extra = static_cast<int>(pending_.size());
  pending_.clear();
  // A ',' or ';' left after the last value read (",6,0000" after
  // "70,0000") separates the values after it.
  for (ReadLabel(f_, word);; ReadLabel(f_, word)) {
    if (!word.empty() && word.find_first_not_of(",;") == std::string::npos) continue;
    if (word.empty() || !StartsWithNumber(word)) break;
    extra += RowValueCount(word);
  }
  if (extra > 0) return RefuseRowCount(field, 2 * n + extra, "values", "a pair", k, n);
  for (int i = 1; i < n; ++i) segs[i].foreEnd = segs[i - 1].aftEnd;
  if (ended || !StartsWithNoCase(word, "corner")) {
    // The message quotes what stands there up to its blank (",6,0000", not
    // only the ',' that a label stops at).
    for (int c = GetTextChar(f_); c != EOF && !IsWhite(c) && word.size() < 9; c = GetTextChar(f_))
      word.push_back(static_cast<char>(c));
    ShowMessage(StrFormat("Format error before Corner %d (\"%s\") in %s", k + 1, word.substr(0, 9).c_str(),
                          FileName().c_str()));
    return FailWithEcho(k);
  }
  return ReadCorners(k);
}

int LftReader::ReadCorners(int k) {
  std::vector<Segment>& segs = body_.lines[static_cast<size_t>(k)].segments;
  const int n = static_cast<int>(segs.size());
  bool ended = false;
  for (int i = 0; i < n; ++i) {
    Segment& s = segs[i];
    // Numbers left of a token whose entries touched: the next entry is a
    // point.
    const bool touched = !pending_.empty();
    int blanks = 0;
    if (!touched && RowEnds(f_, &blanks)) return RefuseRowCount("Corner", i, "entries", "one", k, n);
    if (!touched) SkipBlanks(f_);
    const int c = touched ? '0' : GetTextChar(f_);
    if (c == 'S' || c == 's') {
      s.straight = true;
    } else if (c == 'F' || c == 'f') {
      int gap = 0;
      int sign = GetTextChar(f_);
      for (; sign != EOF && IsWhite(sign); sign = GetTextChar(f_)) ++gap;
      const bool mirrored = sign == '-';
      if (!mirrored) UngetTextChar(sign, f_);
      std::string file;
      ReadWord(f_, file, 256);
      // The next entry may touch the name: its numbers are read as the
      // next corner.
      const std::size_t length = FiledNameLength(file, blanks, 1 + gap + (mirrored ? 1 : 0), [&](const std::string& name) {
        return fs::Exists(dirs_.current.lft + name) && !fs::IsDirectory(dirs_.current.lft + name);
      });
      if (length < file.size()) {
        std::size_t from = length;
        for (std::size_t at = length; at <= file.size(); ++at) {
          if (at < file.size() && file[at] != ',' && file[at] != ';') continue;
          if (at > from) pending_.push_back(file.substr(from, at - from));
          from = at + 1;
        }
        file.resize(length);
      }
      const std::string path = dirs_.current.lft + file;
      if (!HoldFiledFile(path, k)) return 0;
      const int points = ReadFiledPoints(path, body_, k, i, IsWLLine(body_, k), mirrored);
      if (points == 0) return 0;
      if (!Hold(0, points, k)) return 0;
      s.straight = true;
      s.filedMirrored = mirrored;
      s.filedPoints.back() = s.aftEnd;
    } else {
      if (!touched) UngetTextChar(c, f_);
      std::string text;
      for (double* v : {&s.corner.x, &s.corner.y}) {
        if (v == &s.corner.y && pending_.empty() && RowEnds(f_))
          return RefuseRowCount("Corner", i, "entries", "one", k, n);
        const int r = RowValue(*v, 0, text);
        if (r == ValueWord) return RefuseWord("Corner", text, k, i + 1, refused_);
        if (r == -1) ended = true;
        if (ended) break;
      }
    }
  }
  // A number left of the last corner's token, or an entry after the last,
  // is one too many for the row: it would be read as a K factor.
  if (!pending_.empty() || (!ended && !LineEnds(f_))) return RefuseRowCount("Corner", n + 1, "entries", "one", k, n);
  // The K factors follow the row's label, "Curvature" (older files: "K
  // Factor", two words); the entry of a straight or filed segment ("S") is
  // a word and is passed over. A row that starts with a value has no label.
  // A line of straight segments reads nothing of the row.
  int words = 0;
  const bool conic = std::any_of(segs.begin(), segs.end(), [](const Segment& s) { return !s.straight; });
  if (conic && !ended) SkipBlanks(f_);
  const int next = conic && !ended ? GetTextChar(f_) : EOF;
  UngetTextChar(next, f_);
  if (next != EOF && !(next >= '0' && next <= '9') && next != '-' && next != '+' && next != '.' && next != '*') {
    std::string label;
    ReadLabel(f_, label);
    if (label == "K" || label == "k") words = 1;
  }
  // Once the label is passed, each segment has its entry on the row, a
  // straight one's word read here; a row that ends early is refused
  // rather than read on into the next moldline.
  for (int i = 0; i < n; ++i) {
    Segment& s = segs[i];
    const bool atEntry = conic && !ended && words == 0;
    if ((atEntry || (i == 0 && conic && !ended)) && RowEnds(f_))
      return RefuseRowCount("Curvature", i, "entries", "one", k, n);
    if (s.straight) {
      s.k = 0.0;
      s.linear = true;
      std::string entry;
      if (atEntry)
        ReadWord(f_, entry, 33);
      else
        ++words;
      continue;
    }
    s.linear = false;
    if (ended) continue;
    std::string text;
    oneValueEntries_ = true;
    const int r = RowValue(s.k, words, text);
    oneValueEntries_ = false;
    words = 0;
    if (r == ValueWord) return RefuseWord("Curvature", text, k, i + 1, refused_);
    if (r == -1) ended = true;
  }
  // A value after the last K factor would be dropped unseen.
  if (conic && !ended && words == 0 && (!pending_.empty() || !LineEnds(f_)))
    return RefuseRowCount("Curvature", n + 1, "entries", "one", k, n);
  DropPending();
  // A file cut short inside a line's rows would otherwise be completed from
  // the values that happen to be there and accepted.
  if (ended) {
    ShowMessage(StrFormat("Unexpected end of .%s file at moldline %d in %s", FileKind(body_.kind), k + 1,
                           FileName().c_str()));
    return FailWithEcho(k);
  }
  return 1;
}

int LftReader::Complete() {
  const std::vector<Segment>& first = body_.lines[0].segments;
  const double fore = first.front().foreEnd.x, aft = first.back().aftEnd.x;
  for (int k = 1; k < body_.lineCount(); ++k) {
    std::vector<Segment>& segs = body_.lines[static_cast<size_t>(k)].segments;
    if (segs.empty()) continue;
    segs.front().foreEnd.x = fore;
    segs.back().aftEnd.x = aft;
  }
  if (body_.kind == BodyKind::Fillet)
    for (int k = 3; k < 6; ++k)
      body_.lines[static_cast<size_t>(k)].segments.front().foreEnd.y =
          body_.lines[static_cast<size_t>(k - 3)].segments.front().foreEnd.y;
  const int last = body_.lineCount() - 1;
  for (int k = 0; k <= last; ++k) {
    Moldline& line = body_.lines[static_cast<size_t>(k)];
    if (line.segments.empty()) continue;
    if (!CompleteFrames(line, &body_, k, body_.kind, 0)) return FailWithEcho(k);
    // A value that completion could not find (the fore value of an
    // all-straight line) would be taken as a coordinate: refuse it.
    for (int i = 0; i < line.count(); ++i) {
      const Segment& s = line.segments[static_cast<size_t>(i)];
      int point = -1, coordinate = 0;
      if (!Defined(s.foreEnd.x) || !Defined(s.foreEnd.y))
        point = PointFirst, coordinate = Defined(s.foreEnd.x) ? 1 : 0;
      else if (!Defined(s.aftEnd.x) || !Defined(s.aftEnd.y))
        point = PointSecond, coordinate = Defined(s.aftEnd.x) ? 1 : 0;
      if (point < 0) continue;
      ReportInsufficientData(0, k, i, point, coordinate);
      return FailWithEcho(k);
    }
  }
  return 1;
}

int LftReader::RefuseWord(const char* field, const std::string& word, int k, int segment,
                          const std::string& why) {
  std::string where = StrFormat("%s (%s) %s in %s", field, QuotedToken(word).c_str(), why.c_str(),
                                FileName().c_str());
  if (k >= 0) where += StrFormat(", moldline %d", k + 1);
  if (segment > 0) where += StrFormat(", segment %d", segment);
  ShowMessage(where);
  if (k < 0) {
    FreeBody(body_);
    return 0;
  }
  return FailWithEcho(k);
}

int LftReader::RefuseExtra(const char* field, const std::string& extra, int k) {
  std::string where = StrFormat("%s in %s", field, FileName().c_str());
  if (k >= 0) where += StrFormat(", moldline %d", k + 1);
  ShowMessage(StrFormat("%s: \"%s\" is a value too many (the line holds one)", where.c_str(), extra.c_str()));
  if (k < 0) {
    FreeBody(body_);
    return 0;
  }
  return FailWithEcho(k);
}

int LftReader::RefuseRowCount(const char* field, int entries, const char* unit, const char* what, int k,
                              int n) {
  ShowMessage(StrFormat("%s row in %s, moldline %d: %d %s, not %s for each of %d segments", field,
                        FileName().c_str(), k + 1, entries, unit, what, n));
  return FailWithEcho(k);
}

int LftReader::TooLarge(const std::string& what) {
  ShowMessage(TooLargeMessage(path_, what));
  FreeBody(body_);
  return 0;
}

bool LftReader::Hold(long segments, long filedPoints, int k) {
  heldSegments_ += segments;
  heldFiled_ += filedPoints;
  const long segmentLimit =
      size_ > MaxBodySegments / BodySegmentsPerByte ? MaxBodySegments : BodySegmentsPerByte * size_;
  if (heldSegments_ > segmentLimit) {
    TooLarge(StrFormat("too many segments at %s (more than %ld in all, copies of lines included)",
                       Name(k).c_str(), segmentLimit));
    return false;
  }
  if (heldFiled_ > MaxFiledPoints) {
    TooLarge(StrFormat("too many filed points at %s (more than %ld in all, copies of lines "
                       "included)",
                       Name(k).c_str(), MaxFiledPoints));
    return false;
  }
  return true;
}

bool LftReader::HoldFiledFile(const std::string& path, int k) {
  fs::File f = fs::Open(path, "r");
  if (!f || fs::IsDirectory(path)) return true;  // ReadFiledPoints refuses it
  const long size = FileSize(f.get());
  if (size > MaxFiledBytes - filedBytes_) {
    TooLarge(StrFormat("filed point files too large at %s (more than %ld bytes in all)",
                       Name(k).c_str(), MaxFiledBytes));
    return false;
  }
  filedBytes_ += size;
  return true;
}

int LftReader::FailWithEcho(int lastLine) {
  const bool written = WriteLftErr(body_, lastLine, date_, dirs_.current.output);
  FreeBody(body_);
  if (written) ShowMessage("See LFT.ERR for input as read");
  return 0;
}

}  // namespace

int ReadLft(const std::string& name, Body& body, const DirSettings& dirs) {
  FreeBody(body);
  const std::string path = HasPath(name) ? name : dirs.current.lft + name;
  fs::File f = fs::Open(path, "r");
  if (!f) {
    ShowMessage(fs::ReadFailure(path, fs::ShownName(path) + " not found"));
    return 0;
  }
  LftReader reader(f.get(), path, dirs);
  return reader.Read(body);
}

bool WriteLftErr(const Body& body, int lastLine, const FileDate& date, const std::string& dir) {
  const std::string path = dir + kErrFile;
  fs::ReplacingFile out(path);
  if (!out.IsOpen()) {
    ShowMessage(fs::WithMissingFolder(StrFormat("Unable to open %s", fs::ShownName(path).c_str()), path));
    return false;
  }
  std::FILE* f = out.Get();
  std::fprintf(f, "%d/%d/%02d\n\n", date.month, date.day, date.year);
  for (int k = 0; k <= lastLine && k < body.lineCount(); ++k) {
    const std::vector<Segment>& segs = body.lines[static_cast<size_t>(k)].segments;
    std::fprintf(f, "Line %d, %d segments\n", k + 1, static_cast<int>(segs.size()));
    for (Point2 Segment::*row : {&Segment::foreEnd, &Segment::aftEnd, &Segment::corner}) {
      for (const Segment& s : segs)
        std::fprintf(f, "%s,%s   ", EchoValue((s.*row).x).c_str(),
                     EchoValue((s.*row).y).c_str());
      std::fprintf(f, "\n");
    }
    for (const Segment& s : segs) std::fprintf(f, "%s   ", EchoValue(s.k).c_str());
    std::fprintf(f, "\n\n");
  }
  return CommitReplacing(out, path) == 1;
}

int ReadFiledPoints(const std::string& path, Body& body, int k, int i, bool waterline,
                    bool mirrored) {
  fs::File f = fs::Open(path, "r");
  if (!f) {
    ShowMessage(fs::ShownName(path) + " not found");
    return 0;
  }
  Segment& seg = body.lines[static_cast<size_t>(k)].segments[static_cast<size_t>(i)];
  auto refuse = [&](int coordinate) {
    ReportInsufficientData(0, k, i, PointFiled, coordinate);
    seg.filedPoints.clear();
    return 0;
  };
  const int lines = CountLines(f.get());
  if (lines < 4) return refuse(0);
  std::string first;
  ReadTextLine(f.get(), first);
  // Three numbers to a row, their fields maybe touching, or three fields.
  double values[3];
  const int numbers = RowNumberCount(first, values, true);
  const bool three = numbers > 0 ? numbers == 3 : CountFields(first + "\n") == 3;
  std::rewind(f.get());
  std::vector<Point2> pts;
  // Lines are not points: a file of empty lines must not reserve room for them.
  pts.reserve(static_cast<size_t>(std::min(lines, 4096)));
  std::vector<Point3> rows;
  int row = 0;
  std::string text;
  // A word among the points is no end of them: the points before it would
  // be fitted to the segment's ends as the whole list.
  if (ReadPointValues(f.get(), three ? 3 : 2, lines, rows, row, text) < 0 && row > 1) {
    if (text.empty())
      ShowMessage(StrFormat("%s is defective: point %d holds fewer than %d numbers", fs::ShownName(path).c_str(),
                            row, three ? 3 : 2));
    else
      ShowMessage(StrFormat("%s is defective: point %d (%s) is not a number", fs::ShownName(path).c_str(), row,
                            QuotedToken(text).c_str()));
    seg.filedPoints.clear();
    return 0;
  }
  for (const Point3& r : rows) {
    pts.push_back({r.x, three && waterline ? r.z : r.y});
    if (mirrored) pts.back().y = -pts.back().y;
  }
  if (pts.size() < 4) return refuse(0);
  // The fit needs both ends of the segment and a list that spans some
  // abscissa; without them the points would be scaled by nothing or NoVal.
  const double run = pts.back().x - pts.front().x;
  if (!Defined(seg.foreEnd.x) || !Defined(seg.aftEnd.x) || run == 0.0) return refuse(0);
  if (!Defined(seg.foreEnd.y)) return refuse(1);
  FitPointsToEnds(pts, seg.foreEnd, seg.aftEnd.x);
  seg.filedPoints = std::move(pts);
  seg.filedPath = path;
  return seg.filedCount();
}

int WriteLft(const Body& body, const std::string& path, const FileDate* date, bool axisAlongZ) {
  fs::ReplacingFile out(path);
  if (!out.IsOpen()) {
    ShowMessage(fs::CantOpen(path, "\n"));
    return 0;
  }
  WriteLftInto(body, out.Get(), path, date, axisAlongZ);
  return CommitWithBak(out, path);
}

void WriteLftInto(const Body& body, std::FILE* f, const std::string& path, const FileDate* date, bool axisAlongZ) {
  const FileDate today = date ? *date : TodayDate();
  std::string base = FileNamePart(path);
  CutAt(base, '.');
  std::fprintf(f, "LOFT DATA SUMMARY\n\nFile name: %s\nLast revision: %d/%d/%02d\n\n",
               ToUpper(base).c_str(), today.month, today.day, today.year);
  const int n = body.lineCount();
  const bool strips = body.kind == BodyKind::Strips;
  if (strips) std::fprintf(f, "Strips: %d\nSym: %c\n\n", (n - 2) / 5, body.symmetric ? 'Y' : 'N');
  if (body.kind == BodyKind::Fillet) std::fprintf(f, "Fillet\n");
  auto code = [&](int k) { return strips ? LineName(k) : LineCode(BodyKind::Bottom, k, n); };
  auto undefined = [&](int k) { return !body.lines[static_cast<size_t>(k)].IsDefined(); };
  const bool axis = body.kind == BodyKind::Axis;
  const char* labels[4] = {axis ? "Inboard end" : "Fore end", axis ? "Outboard end" : "Aft end",
                           "Corner", "Curvature"};
  for (int k = 0; k < n; ++k) {
    const Moldline& line = body.lines[static_cast<size_t>(k)];
    std::string title = strips ? LineName(k) : LineTitle(body.kind, k, n);
    if (axis && axisAlongZ && k == 0) title = "Axis BL";
    std::fprintf(f, "\n\n%s\n\n", title.c_str());
    std::fprintf(f, "Segments: ");
    int source = 0;
    bool mirrored = false;
    if (DecodeCopy(line.copyOf, k, n, source, mirrored)) {
      std::fprintf(f, "%s%s", mirrored ? "=-" : "=", code(source).c_str());
    } else if (!line.IsDefined()) {
      const int strip = k - k % 5;
      const bool wholeStrip = strips && k % 5 >= 2 && undefined(strip + 2) &&
                              undefined(strip + 3) && undefined(strip + 4);
      std::fprintf(f, "%s", wholeStrip ? "S" : "*");
    } else {
      std::fprintf(f, "%d\n", line.count());
      // Each row is a "%10s" label and one "%20s" entry per segment, with no
      // separator: an entry as wide as its field touches its label or the
      // entry before it, and the reader splits such entries where their
      // numbers meet. A filed entry has one blank before its field.
      std::string row;
      auto startRow = [&](const char* label) { row = "\n" + StrFormat("%10s", label); };
      auto entry = [&](const std::string& text) { row += StrFormat("%20s", text.c_str()); };
      auto putRow = [&] { std::fputs(row.c_str(), f); };
      startRow(labels[0]);
      for (const Segment& s : line.segments) entry(PointEntry(s.foreEnd));
      putRow();
      startRow(labels[1]);
      for (const Segment& s : line.segments) entry(PointEntry(s.aftEnd));
      putRow();
      startRow(labels[2]);
      // A filed name that fills its field (18 characters or more) would
      // run into a corner entry that fills the next field: a name ending in
      // digits could not be told from the number. Such an entry gets one
      // blank before it, which ends the name.
      bool fullName = false;
      for (const Segment& s : line.segments) {
        if (s.IsFiled()) {
          row.push_back(' ');
          const std::string text = "F " + std::string(s.filedMirrored ? "-" : "") + FileNamePart(s.filedPath);
          entry(text);
          fullName = text.size() >= 20;
          continue;
        }
        const std::string text = s.k == 0.0 ? std::string("S") : PointEntry(s.corner);
        if (fullName && text.size() >= 20) row.push_back(' ');
        fullName = false;
        entry(text);
      }
      putRow();
      startRow(labels[3]);
      for (const Segment& s : line.segments) entry(s.k == 0.0 ? std::string("S") : FileValue(s.k));
      putRow();
    }
    std::fprintf(f, "\n\n");
  }
}

}  // namespace vx
