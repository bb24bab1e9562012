#include "model/tokenizer.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>
#include <limits>

#include "model/number_row.h"
#include "platform/number_text.h"

namespace vx {

int GetTextChar(std::FILE* f) {
  const int c = std::getc(f);
  if (c == CtrlZ) {
    std::ungetc(c, f);  // keep the end mark for every later read
    return EOF;
  }
  return c;
}

void UngetTextChar(int c, std::FILE* f) {
  if (c != EOF) std::ungetc(c, f);
}

bool ReadTextLine(std::FILE* f, std::string& line) {
  line.clear();
  int c = GetTextChar(f);
  if (c == EOF) return false;
  for (; c != EOF && c != '\n'; c = GetTextChar(f)) line.push_back(static_cast<char>(c));
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

bool IsWhite(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsSeparator(int c) { return IsWhite(c) || c == ',' || c == ';'; }

namespace {

bool IsDigit(int c) { return c >= '0' && c <= '9'; }

// Appends characters accepted by `accept` to `text` until it holds `limit`
// characters; the first other character (or the first that does not fit) is
// pushed back.
template <typename Accept>
void Collect(std::FILE* f, std::string& text, std::size_t limit, Accept accept) {
  for (;;) {
    const int c = GetTextChar(f);
    if (c == EOF) return;
    if (text.size() >= limit || !accept(c)) {
      UngetTextChar(c, f);
      return;
    }
    text.push_back(static_cast<char>(c));
  }
}

// A word that from_chars reads as a non-finite double: "nan", "inf" or
// "infinity" in any case, after an optional '-'.
bool IsNonFiniteWord(std::string_view word) {
  if (word.starts_with('-')) word.remove_prefix(1);
  const auto is = [&](std::string_view spelled) {
    return word.size() == spelled.size() &&
           std::equal(word.begin(), word.end(), spelled.begin(),
                      [](char a, char b) { return (a | 0x20) == b; });
  };
  return is("nan") || is("inf") || is("infinity");
}

// How many characters of a skipped word are kept: enough for
// IsNonFiniteWord (its longest word and one more, so that a longer word does
// not pass for one) and to quote a word refused in a number's place.
constexpr std::size_t kKeptWordLength = 32;

// The word being skipped: its first characters, kept to tell whether it
// spells a non-finite value, or to quote it, once it ends.
struct SkippedWord {
  bool open = false;
  std::string text;
  void Start(int c) {
    open = true;
    text.assign(1, static_cast<char>(c));
  }
  void Add(int c) {
    if (text.size() < kKeptWordLength) text.push_back(static_cast<char>(c));
  }
};

// The characters that start a number token: a digit, or for a real also
// a '.'.
bool StartsNumber(int c, bool allowPoint) { return IsDigit(c) || (allowPoint && c == '.'); }

// The longest token a field reader collects; a longer one is no number of
// any field (it is consumed whole all the same).
constexpr std::size_t kLongestToken = 1024;

// The scan of a field reader: words up to its number token, then the token
// read whole. Label words end at a separator (':' too with
// `colonSeparates`); the first `labelWords` words are skipped, a further
// one (or a word that spells a non-finite value where a real belongs)
// ends the scan with ValueWord, its start in `token`. A stop character
// met outside a number, also inside a word, is returned consumed. A number
// token starts at a digit (a real's also at '.'), or at a '-' or '+' that
// one follows; it runs up to what ends it in its field (`end`): white
// space, a stop character, the end of file (and ':' with
// `colonSeparates`); in a row also ',' and ';'; in a row whose entries
// touch also a '-' that starts the next number. The end is pushed back. Returns 1 with the
// token, a stop character, `atEnd` at end of file, or ValueWord.
int ScanField(std::FILE* f, std::string_view stops, bool colonSeparates, bool allowPoint, FieldEnd end,
              int labelWords, int atEnd, std::string& token) {
  const auto isStop = [&](int c) { return c != EOF && stops.find(static_cast<char>(c)) != std::string_view::npos; };
  SkippedWord word;
  token.clear();
  for (;;) {
    const int c = GetTextChar(f);
    const bool separates = c == EOF || IsSeparator(c) || (colonSeparates && c == ':');
    if (separates && word.open) {
      word.open = false;
      if (labelWords > 0 && !(allowPoint && IsNonFiniteWord(word.text))) {
        --labelWords;
      } else {
        token = word.text;
        UngetTextChar(c, f);
        return ValueWord;
      }
    }
    if (c == EOF) return atEnd;
    if (isStop(c)) return c;
    if (separates) continue;
    if (word.open) {
      word.Add(c);
      continue;
    }
    if (c == '-' || c == '+') {
      const int next = GetTextChar(f);
      UngetTextChar(next, f);
      if (!StartsNumber(next, allowPoint)) {
        // A lone sign starts a word; the character after it is looked at
        // again, so that a separator ends the word and a stop stops.
        word.Start(c);
        continue;
      }
    } else if (!StartsNumber(c, allowPoint)) {
      word.Start(c);
      continue;
    }
    token.push_back(static_cast<char>(c));
    break;
  }
  const bool row = end != FieldEnd::Alone;
  for (;;) {
    const int c = GetTextChar(f);
    bool ends = c == EOF || IsWhite(c) || isStop(c) || (colonSeparates && c == ':') ||
                (row && (c == ',' || c == ';'));
    if (!ends && end == FieldEnd::Touching && c == '-' && token.back() != 'e' && token.back() != 'E') {
      const int next = GetTextChar(f);
      UngetTextChar(next, f);
      ends = StartsNumber(next, allowPoint);
    }
    if (ends) {
      UngetTextChar(c, f);
      return 1;
    }
    if (token.size() < kLongestToken) token.push_back(static_cast<char>(c));
  }
}

// Reads a field's token as a real or a whole number; 1, or ValueWord with
// the fault stored (when asked for). `token` is the field's text either way.
int ReadFieldReal(const std::string& token, double& value, double bound, NumberFault* fault) {
  double v = 0.0;
  const NumberFault why = token.size() >= kLongestToken ? NumberFault::NotNumber : ReadReal(token, v, bound);
  if (fault) *fault = why;
  if (why != NumberFault::None) return ValueWord;
  value = v;
  return 1;
}

int ReadFieldWhole(const std::string& token, int& value, NumberFault* fault) {
  int v = 0;
  const NumberFault why = token.size() >= kLongestToken ? NumberFault::NotNumber : ReadWhole(token, v);
  if (fault) *fault = why;
  if (why != NumberFault::None) return ValueWord;
  value = v;
  return 1;
}

}  // namespace

int ReadIntField(std::FILE* f, int& value, int labelWords, std::string& text, FieldEnd end, NumberFault* fault) {
  if (fault) *fault = NumberFault::NotNumber;
  const int r = ScanField(f, {}, false, false, end, labelWords, 0, text);
  return r == 1 ? ReadFieldWhole(text, value, fault) : r;
}

int ReadDoubleField(std::FILE* f, double& value, int labelWords, std::string& text, FieldEnd end,
                    NumberFault* fault, double bound) {
  if (fault) *fault = NumberFault::NotNumber;
  const int r = ScanField(f, {}, false, true, end, labelWords, 0, text);
  return r == 1 ? ReadFieldReal(text, value, bound, fault) : r;
}

int ReadNumberOrStopField(std::FILE* f, double& value, std::string_view stops, int labelWords,
                          std::string& text, FieldEnd end, NumberFault* fault, double bound) {
  if (fault) *fault = NumberFault::NotNumber;
  const int r = ScanField(f, stops, true, true, end, labelWords, -1, text);
  return r == 1 ? ReadFieldReal(text, value, bound, fault) : r;
}

int ReadCountOrStopField(std::FILE* f, int& value, std::string_view stops, int labelWords,
                         std::string& text, FieldEnd end, NumberFault* fault) {
  if (fault) *fault = NumberFault::NotNumber;
  const int r = ScanField(f, stops, false, false, end, labelWords, -1, text);
  return r == 1 ? ReadFieldWhole(text, value, fault) : r;
}

bool LineHoldsNoMore(std::FILE* f, std::string& extra, bool starIsValue) {
  extra.clear();
  std::string token;
  bool found = false;
  const auto check = [&] {
    if (!found && (NumberLike(token) || (starIsValue && token == "*"))) {
      extra = QuotedToken(token);
      found = true;
    }
    token.clear();
  };
  for (;;) {
    const int c = GetTextChar(f);
    if (c == EOF || c == '\n') {
      UngetTextChar(c, f);
      check();
      return !found;
    }
    if (IsSeparator(c)) {
      check();
    } else if (token.size() < kLongestToken) {
      token.push_back(static_cast<char>(c));
    }
  }
}

std::string FieldFaultText(NumberFault fault, bool whole, double bound) {
  if (fault == NumberFault::OutOfRange)
    return whole ? WholeFaultText(fault, INT_MIN, INT_MAX) : RealFaultText(fault, bound);
  if (fault == NumberFault::NotWhole) return WholeFaultText(fault, INT_MIN, INT_MAX);
  return "is not a number";
}

std::string QuotedToken(std::string_view text) {
  constexpr std::size_t kShown = 32;
  if (text.size() <= kShown) return std::string(text);
  return std::string(text.substr(0, kShown)) + "...";
}

int ReadWord(std::FILE* f, std::string& word, int size) {
  word.clear();
  int c;
  do {
    c = GetTextChar(f);
  } while (c != EOF && IsWhite(c));
  if (c == EOF) return 0;
  UngetTextChar(c, f);
  const std::size_t limit = size > 1 ? static_cast<std::size_t>(size - 1) : 0;
  Collect(f, word, limit, [](int ch) { return !IsWhite(ch); });
  return static_cast<int>(word.size());
}

int SkipBlanks(std::FILE* f) {
  int c;
  do {
    c = GetTextChar(f);
  } while (c != EOF && IsWhite(c));
  if (c == EOF) return 0;
  UngetTextChar(c, f);
  return 1;
}

int SkipToChar(std::FILE* f, int wanted) {
  for (;;) {
    const int c = GetTextChar(f);
    if (c == EOF) return 0;
    if (c == wanted) return 1;
  }
}

int SkipLines(std::FILE* f, int n) {
  int passed = 0;
  while (passed < n) {
    const int c = GetTextChar(f);
    if (c == EOF) return passed;
    if (c == '\n') ++passed;
  }
  return 0;
}

bool HoldsNothing(std::FILE* f) {
  std::rewind(f);
  const bool nothing = SkipBlanks(f) == 0;
  std::rewind(f);
  return nothing;
}

int CountLines(std::FILE* f) {
  std::rewind(f);
  int lines = 0;
  bool lineStart = true;
  for (int c = GetTextChar(f); c != EOF; c = GetTextChar(f)) {
    if (lineStart) ++lines;
    lineStart = c == '\n';
  }
  std::rewind(f);
  return lines;
}

// ---- Text helpers -----------------------------------------------------------

int CountFields(std::string_view line) {
  line = line.substr(0, line.find('\n'));
  int fields = 0;
  bool inField = false;
  for (const char c : line) {
    const bool white = IsWhite(static_cast<unsigned char>(c));
    if (!white && !inField) ++fields;
    inField = !white;
  }
  return fields;
}

std::string& CutAt(std::string& text, char c) {
  const std::size_t at = text.find(c);
  if (at != std::string::npos) text.erase(at);
  return text;
}

std::string AfterChar(const std::string& text, char c) {
  const std::size_t at = text.find(c);
  return at == std::string::npos ? text : text.substr(at + 1);
}

std::string& TrimBlanks(std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) {
    text.clear();
    return text;
  }
  text.erase(text.find_last_not_of(' ') + 1);
  text.erase(0, first);
  return text;
}

std::string TrimmedCopy(std::string_view text, int n) {
  if (n < 0) n = 0;
  text = text.substr(0, static_cast<std::size_t>(n));
  std::size_t b = 0, e = text.size();
  while (b < e && IsWhite(static_cast<unsigned char>(text[b]))) ++b;
  while (e > b && IsWhite(static_cast<unsigned char>(text[e - 1]))) --e;
  return std::string(text.substr(b, e - b));
}

std::string GroupThousands(std::string_view number) {
  std::string sign;
  if (number.starts_with('-')) {
    sign = "-";
    number.remove_prefix(1);
  }
  std::size_t end = 0;
  while (end < number.size() && IsDigit(static_cast<unsigned char>(number[end]))) ++end;
  std::string grouped;
  for (std::size_t i = 0; i < end; ++i) {
    if (i > 0 && (end - i) % 3 == 0) grouped.push_back(',');
    grouped.push_back(number[i]);
  }
  return sign + grouped + std::string(number.substr(end));
}

}  // namespace vx
