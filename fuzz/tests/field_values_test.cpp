// Every value of the labelled-field files (body, wing, flap, travel, tank,
// performance, section headers, settings) put in turn in each form that is
// no number where the layout holds one: a word, nan, inf, "1.2.3", "12x",
// a value beyond a double or past +/-1e9, a real or a number past the int
// range in an integer field, a value deleted; and in a field of one value a
// decimal comma, a second number touching the first and a second number
// after a blank (also after the last value of a row of a set count). The
// file is refused with a message that names it; nothing is loaded. The file cut
// after each line where its layout says more must follow is refused too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <sstream>

#include "fuzz/feed.h"
#include "fuzz/tests/sample_text.h"

namespace vx::fuzz {
namespace {

bool Separates(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ','; }

bool IsNumberToken(std::string_view token) {
  if (token.starts_with('-')) token.remove_prefix(1);
  if (token.empty() || token.find_first_not_of("0123456789.") != std::string_view::npos) return false;
  return token.find_first_of("0123456789") != std::string_view::npos;
}

// One number token of a sample: where it stands and its line.
struct Token {
  size_t at, length;
  std::string line;
  int index;  // among the number tokens of its line
  std::string text;
  std::string before;  // the line before its line
};

std::vector<Token> NumberTokens(std::string_view text) {
  std::vector<Token> tokens;
  for (const TokenPlace& p : NumberTokenPlaces(text, Separates, IsNumberToken)) {
    const size_t before = p.lineStart < 2 ? 0 : text.rfind('\n', p.lineStart - 2) + 1;
    tokens.push_back({p.at, p.length, LineAt(text, p.lineStart), p.index, std::string(text.substr(p.at, p.length)),
                      std::string(text.substr(before, p.lineStart - before))});
  }
  return tokens;
}

bool Has(const std::string& line, const char* text) { return line.find(text) != std::string::npos; }

bool Never(const Token&) { return false; }

bool Blank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

struct Sample {
  const char* reader;  // the feed, by its folder name
  const char* path;    // from the source tree
  const char* shownName;
  // Numbers the reader does not read: left as they are, by any token.
  std::function<bool(const Token&)> unread = [](const Token&) { return false; };
  // Whether the file cut after this line (the whole text up to it) is
  // still one its layout allows.
  std::function<bool(const std::string& line, const std::string& rest)> cutAllowed =
      [](const std::string&, const std::string&) { return false; };
  bool accepted = false;  // a refused value leaves the default and reads on (settings)
  // The integer fields.
  std::function<bool(const Token&)> integer = [](const Token&) { return false; };
  // Whether the reader holds a field that ends its row to one value (a
  // decimal comma or a touching number there is refused); readers of rows
  // whose entries may touch do not.
  bool oneValueFields = false;
  // Whether a cut file is refused naming the file (and the field it ends
  // before), not only refused.
  bool cutNamed = false;
  // Values past +/-1e9 that the reader takes (a quantity of a larger range).
  std::function<bool(const Token&)> wideRange = [](const Token&) { return false; };
  // Fields of one value on a line of their own in a reader whose rows'
  // entries may touch (oneValueFields false).
  std::function<bool(const Token&)> lineOfOne = [](const Token&) { return false; };
  // Whether a second number after a field's value is refused as one too
  // many ("\"7\" is a value too many"), not in the reader's own words.
  bool saysTooMany = true;
};

// A token that ends its field: the last of its row or its field's only
// value, not followed by the ',' of a row.
bool EndsItsField(const std::string& input, const Token& t) {
  const size_t after = t.at + t.length;
  return after >= input.size() || input[after] != ',';
}

// The token with its point written as a decimal comma ("2,8624"), or with
// a comma and a digit after it when it has no point.
std::string DecimalComma(std::string text) {
  const size_t point = text.find('.');
  if (point == std::string::npos) return text + ",5";
  text[point] = ',';
  return text;
}

// A token on a line that holds one of the labels.
std::function<bool(const Token&)> OnLines(std::vector<const char*> labels) {
  return [labels](const Token& t) {
    for (const char* l : labels)
      if (Has(t.line, l)) return true;
    return false;
  };
}

// Whether the rest of the file after a cut is only a row of a body line's
// straight entries ("Curvature S S"), which the reader does not read.
bool OnlyStraightRowLeft(const std::string& rest) {
  const size_t start = rest.find_first_not_of(" \t\r\n");
  if (start == std::string::npos) return true;
  const size_t end = rest.find('\n', start);
  const std::string line = rest.substr(start, end - start);
  return line.starts_with("Curvature") && line.find_first_of("0123456789") == std::string::npos &&
         (end == std::string::npos || Blank(rest.substr(end)));
}

bool TravelUnread(const Token& t) {
  return Has(t.line, "ROLLER") || Has(t.line, "Segment ") || Has(t.line, "end of last segment") ||
         Has(t.line, "Nested center") || (Has(t.line, "Arc:") && t.index > 0) ||
         // the relative forms beside a value
         Has(t.line, "[") || Has(t.line, "Filed:") || Has(t.line, "Wing:") || Has(t.line, "Flap:");
}

TEST(FieldValues, EachValueThatIsNoNumberAndEachCutFileIsRefusedNamingTheFile) {
  const std::string root = VX_SOURCE_DIR;
  const Sample samples[] = {
      {"travel", "/flap/tests/scenarios/flap_travel.ft", "IN.FT",
       [](const Token& t) { return TravelUnread(t) && !(Has(t.line, "Arc:") && t.index == 0); },
       // Before the roller count, or after the last roller's end.
       [](const std::string&, const std::string& rest) {
         return Blank(rest) || (rest.find("Rollers:") != std::string::npos && rest.find("Rollers:") ==
                                                                                  rest.find_first_not_of("\n"));
       },
       false, OnLines({"Travel segments", "Rollers"}), true, true},
      {"body", "/demo/CANOPY.LFT", "IN.LFT",
       [](const Token& t) { return (Has(t.line, "Fore end") && t.index >= 2) || Has(t.line, "revision"); },
       [](const std::string&, const std::string& rest) { return OnlyStraightRowLeft(rest); }, false,
       OnLines({"Segments", "Strips"}), false, false, Never, OnLines({"Segments", "Strips"})},
      // A Strips body may end before any of its lines, not inside one.
      {"body", "/fuzz/corpus/body/strips_filed.lft", "IN.LFT",
       [](const Token& t) { return (Has(t.line, "Fore end") && t.index >= 2) || Has(t.line, "revision"); },
       [](const std::string&, const std::string& rest) {
         const std::string next = rest.substr(rest.find_first_not_of(" \t\r\n") == std::string::npos
                                                  ? rest.size()
                                                  : rest.find_first_not_of(" \t\r\n"));
         const std::string row = next.substr(0, next.find('\n'));
         return (row.starts_with("Curvature") && row.find_first_of("0123456789") == std::string::npos) ||
                !(next.starts_with("Fore") || next.starts_with("Aft") || next.starts_with("Corner") ||
                  next.starts_with("Curvature"));
       },
       false,
       OnLines({"Segments", "Strips"}), false, false, Never, OnLines({"Segments", "Strips"})},
      {"perf", "/performance/tests/scenarios/perform_plane.per", "IN.PER", Never,
       [](const std::string&, const std::string& rest) { return Blank(rest); }, false,
       OnLines({"Jet", "Flat rate", "Constant speed", "Calc"}), true, true, Never, Never, false},
      {"tank", "/fuzz/corpus/tank/two_bays.tnk", "IN.TNK", Never,
       [](const std::string&, const std::string& rest) { return Blank(rest) || rest == "@end\n"; }, false,
       [](const Token& t) { return Has(t.before, "@fseg"); }, false, false,
       // A bay's volume is in model units cubed: 1000 litres in a
       // millimetre model is 1e9.
       [](const Token& t) { return Has(t.before, "@fvol"); }},
      {"flap", "/fuzz/corpus/flap/three_breaks.fg", "IN.FG", Never,
       [](const std::string&, const std::string& rest) { return Blank(rest); }, false,
       OnLines({"Flap type", "Breaks", "Break ", "Surface", "Basis", "NACA digits"}), true, true},
      {"wing", "/fuzz/corpus/wing/demo.wi", "IN.WI", [](const Token& t) { return Has(t.line, "Date"); },
       [](const std::string&, const std::string& rest) { return Blank(rest); }, false,
       OnLines({"Breaks", "Break ", "Spars:"}), true, true},
      // The headers are checked by the readers that ask for them; the
      // wing's break reads only the coordinates.
      {"section", "/fuzz/corpus/section/NACA2412.SD", "IN.SD",
       // The coordinate rows are point rows, read to the end: only the
       // single values after a keyword are fields.
       [](const Token& t) { return !t.before.starts_with("@") || t.before.starts_with("@coo"); },
       [](const std::string&, const std::string&) { return true; }, true, Never, false, false,
       // The keyed header's values are read by the section reader's own
       // header rows, which bound them there.
       [](const Token&) { return true; }},
      {"settings", "/fuzz/corpus/settings/vx.ini", "vx.ini", [](const Token& t) { return !Has(t.line, ":"); },
       [](const std::string&, const std::string&) { return true; }, true,
       OnLines({"Chordwise stations", "Field", "Precision"}), true},
  };
  for (const Sample& sample : samples) {
    SCOPED_TRACE(sample.path);
    const Feed feed = FeedFor(sample.reader);
    ASSERT_NE(feed, nullptr);
    const std::string input = Slurp(root + sample.path);
    ASSERT_FALSE(input.empty());
    const FeedResult original = feed(input);
    ASSERT_NE(original.result, 0) << (original.messages.empty() ? "" : original.messages[0]);
    const std::string_view first = SplitParts(input, 16).front();
    const std::vector<Token> tokens = NumberTokens(first);
    ASSERT_FALSE(tokens.empty());
    auto named = [&](const FeedResult& r) {
      for (const std::string& m : r.messages)
        if (m.find(sample.shownName) != std::string::npos) return true;
      return false;
    };
    auto shown = [](const FeedResult& r) {
      std::string all;
      for (const std::string& m : r.messages) all += "\n  " + m;
      return all;
    };
    for (const Token& token : tokens) {
      if (sample.unread(token)) continue;
      std::vector<std::string> bad = {"abc", "nan", "-inf", "1.2.3", "12x", "1e999", ""};
      if (sample.integer(token))
        bad.insert(bad.end(), {"1.5", "3e1", "99999999999", "-99999999999"});
      else if (!sample.wideRange(token))
        bad.insert(bad.end(), {"2e9", "-1000000001"});
      const std::string tooMany = token.text + " 7";
      if ((sample.oneValueFields && EndsItsField(input, token)) || sample.lineOfOne(token))
        bad.insert(bad.end(), {DecimalComma(token.text), token.text + "-1", token.text + "-0.5", tooMany});
      for (const std::string& b : bad) {
        std::string text = input;
        text.replace(token.at, token.length, b);
        SCOPED_TRACE("\"" + b + "\" in place of " + token.text + " in: " + token.line);
        const FeedResult r = feed(text);
        if (!sample.accepted) {
          EXPECT_EQ(r.result, 0) << "shown:" << shown(r);
        }
        EXPECT_TRUE(named(r)) << "shown:" << shown(r);
        if (b == tooMany && sample.saysTooMany) {
          EXPECT_TRUE(std::any_of(r.messages.begin(), r.messages.end(),
                                  [](const std::string& m) { return Has(m, "\"7\" is a value too many"); }))
              << "shown:" << shown(r);
        }
      }
    }
    // Cut after each line of the file's first part.
    for (size_t at = first.find('\n'); at != std::string_view::npos && at + 1 < first.size();
         at = first.find('\n', at + 1)) {
      const std::string cut(first.substr(0, at + 1));
      const std::string rest(first.substr(at + 1));
      if (sample.cutAllowed(cut, rest)) continue;
      SCOPED_TRACE("cut before: " + rest.substr(0, rest.find('\n')));
      const std::string text = cut + std::string(input.substr(first.size()));
      const FeedResult r = feed(text);
      EXPECT_EQ(r.result, 0) << "shown:" << shown(r);
      if (sample.cutNamed) {
        EXPECT_TRUE(named(r)) << "shown:" << shown(r);
      }
    }
  }
}

// A field of a card of the patch file's fixed-column form: its line, its
// columns and the name a refusal gives it.
struct CardField {
  size_t line, at, width;
  std::string name;
  enum Kind { Whole, Real, Row } kind;
};

// The fields of the cards of a file in the fixed-column form, told apart by
// their layout: a break card has 30 blank columns first, a section card
// fills 80, a patch card holds a name after its 20 columns, the patch2 card
// holds those 20 alone, and a point row is any other line.
std::vector<CardField> CardFields(const std::vector<std::string>& lines) {
  std::vector<CardField> fields;
  int rows = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    auto add = [&](std::initializer_list<const char*> names, size_t at, size_t width, CardField::Kind kind) {
      for (const char* name : names) {
        fields.push_back({i, at, width, name, kind});
        at += width;
      }
    };
    auto patchColumns = [&](std::initializer_list<const char*> names) {
      const char* const* n = names.begin();
      fields.push_back({i, 0, 3, n[0], CardField::Whole});
      fields.push_back({i, 3, 2, n[1], CardField::Whole});
      add({n[2], n[3], n[4]}, 5, 5, CardField::Whole);
    };
    if (line.size() > 30 && Blank(line.substr(0, 30))) {
      add({"TNODE", "TNPC", "TINTC"}, 30, 5, CardField::Whole);
    } else if (line.size() >= 80) {
      rows = 0;  // rows are counted over their section, breaks and all
      add({"STX", "STY", "STZ", "SCALE", "ALF", "THETA"}, 0, 10, CardField::Real);
      add({"INMODE", "TNODS", "TNPS", "TINTS"}, 60, 5, CardField::Whole);
    } else if (line.size() > 20 && std::isalpha(static_cast<unsigned char>(line.back()))) {
      patchColumns({"IREV", "IDPAT", "MAKE", "KCOMP", "KASS"});
    } else if (line.size() == 20) {
      patchColumns({"the patch2 card's first field", "ITYP", "TNODS", "TNPS", "TINTS"});
    } else {
      ++rows;
      const std::string name = "row " + std::to_string(rows);
      add({name.c_str(), name.c_str(), name.c_str()}, 0, 10, CardField::Row);
    }
  }
  return fields;
}

// Every field of every card of a file in the fixed-column form, in turn
// holding what is no value of its kind, written within the field's columns
// (right-aligned, as the writer aligns a number): a word, a decimal comma,
// a real or an exponent where a whole number belongs, a sign touching a
// number in a field of one value, a value past +/-1e9 and values that are
// no number. The file is refused naming it and the field. A whole number
// past the int range takes more columns than any whole field has (5 at
// most), so it cannot be written in one.
TEST(FieldValues, EachCardFieldThatHoldsNoValueOfItsKindIsRefusedNamingTheFileAndTheField) {
  const Feed feed = FeedFor("patch");
  ASSERT_NE(feed, nullptr);
  const std::string input = Slurp(std::string(VX_SOURCE_DIR) + "/fuzz/corpus/patch/cards.pch");
  ASSERT_EQ(feed(input).result, 2);
  std::vector<std::string> lines;
  for (std::istringstream in(input); !in.eof();) {
    std::string line;
    if (std::getline(in, line)) lines.push_back(line);
  }
  const std::vector<CardField> fields = CardFields(lines);
  // Two patch cards, the patch2 card, two section cards, three break cards
  // and four rows.
  ASSERT_EQ(fields.size(), 2u * 5 + 5 + 2 * 10 + 3 * 3 + 4 * 3);
  const std::vector<std::string> wholes{"x", "abc", "1,5", "2.5", "3e1", "2-1", "+-1", "nan", "1e999", "1.2.3"};
  const std::vector<std::string> reals{"abc", "1,5000", "2e9", "-2e9", "1.0000-1", "2.0000+3", "nan", "-inf",
                                       "1e999", "1.2.3", "12x"};
  // A row's fields may touch: a sign between two numbers parts them.
  const std::vector<std::string> rowValues{"abc", "1,5000", "2e9", "-2e9", "nan", "1e999", "1.2.3", "12x"};
  for (const CardField& field : fields) {
    const std::vector<std::string>& bad =
        field.kind == CardField::Whole ? wholes : field.kind == CardField::Real ? reals : rowValues;
    for (const std::string& b : bad) {
      if (b.size() > field.width) continue;
      std::vector<std::string> changed = lines;
      std::string& line = changed[field.line];
      line.resize(std::max(line.size(), field.at + field.width), ' ');
      line.replace(field.at, field.width, std::string(field.width - b.size(), ' ') + b);
      std::string text;
      for (const std::string& l : changed) text += l + "\n";
      SCOPED_TRACE("\"" + b + "\" in " + field.name + " of: " + line);
      const FeedResult r = feed(text);
      EXPECT_EQ(r.result, 0);
      const bool named = std::any_of(r.messages.begin(), r.messages.end(), [&](const std::string& m) {
        return Has(m, "IN.PCH") && Has(m, field.name.c_str());
      });
      EXPECT_TRUE(named) << (r.messages.empty() ? std::string("nothing said") : r.messages.back());
    }
  }
}

}  // namespace
}  // namespace vx::fuzz
