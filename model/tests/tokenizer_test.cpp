#include "model/tokenizer.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "model/points.h"

using namespace vx;

namespace {

struct Closer {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using Stream = std::unique_ptr<std::FILE, Closer>;

// A read stream holding `text`.
Stream Text(const std::string& text) {
  Stream f(std::tmpfile());
  std::fwrite(text.data(), 1, text.size(), f.get());
  std::rewind(f.get());
  return f;
}

std::string Rest(std::FILE* f) {
  std::string rest;
  for (int c = GetTextChar(f); c != EOF; c = GetTextChar(f)) rest.push_back(static_cast<char>(c));
  return rest;
}

TEST(Tokenizer, NumbersAreFoundByPositionAndLabelsSkippedWhole) {
  // Words that start with a letter are skipped even with digits inside;
  // '+' never starts a number; "2x" and "3D" are numbers; CR is white space.
  Stream f = Text("Break1: M10B x2 +5 Fore end 12.5,3;-7\r\n2x 3D -.5 - 8");
  double d = 0;
  ASSERT_EQ(ReadDouble(f.get(), d), 1);
  EXPECT_EQ(d, 12.5);
  int i = 0;
  ASSERT_EQ(ReadInt(f.get(), i), 1);
  EXPECT_EQ(i, 3);
  ASSERT_EQ(ReadInt(f.get(), i), 1);
  EXPECT_EQ(i, -7);
  ASSERT_EQ(ReadInt(f.get(), i), 1);
  EXPECT_EQ(i, 2);
  ASSERT_EQ(ReadDouble(f.get(), d), 1);
  EXPECT_EQ(d, 3);
  ASSERT_EQ(ReadDouble(f.get(), d), 1);
  EXPECT_EQ(d, -0.5);
  ASSERT_EQ(ReadDouble(f.get(), d), 1);  // the lone '-' is passed over
  EXPECT_EQ(d, 8);
  EXPECT_EQ(ReadDouble(f.get(), d), 0);
  EXPECT_EQ(d, 8);  // untouched at the end

  // For ReadInt a word starting with '.' is a label.
  f = Text(".5 7 1e5");
  ASSERT_EQ(ReadInt(f.get(), i), 1);
  EXPECT_EQ(i, 7);
}

// ReadDouble takes an exponent that digits follow; an 'e' without them is
// no part of the number, and the next read goes on after it.
TEST(Tokenizer, RealsWithAndWithoutAnExponent) {
  struct Case {
    const char* text;
    double first, second;
  } cases[] = {
      {"1e5 7", 1e5, 7},     {"2.5E-3,7", 0.0025, 7}, {"3e+2;7", 300, 7},
      {"-.5e1 7", -5, 7},    {"2east 7", 2, 7},       {"2e-x 7", 2, 7},
      {"2e 7", 2, 7},        {"1.5.2 7", 1.5, 7},
  };
  for (const Case& c : cases) {
    Stream f = Text(c.text);
    double a = 0, b = 0;
    ASSERT_EQ(ReadDouble(f.get(), a), 1) << c.text;
    ASSERT_EQ(ReadDouble(f.get(), b), 1) << c.text;
    EXPECT_EQ(a, c.first) << c.text;
    EXPECT_EQ(b, c.second) << c.text;
  }
}

// A number is read whole, however long: none of it is left to pass for the
// next value. Integers beyond an int read as the largest of their sign.
TEST(Tokenizer, NumbersAreReadWhole) {
  struct Case {
    std::string text;
    int first, second;
  };
  for (const Case& c : {Case{"1234567 8", 1234567, 8}, Case{"-12345678 8", -12345678, 8},
                        Case{"000001 2", 1, 2}, Case{"2147483647 8", 2147483647, 8},
                        Case{"99999999999 8", INT_MAX, 8}, Case{"-99999999999 8", INT_MIN, 8},
                        Case{std::string(1 << 20, '7') + " 8", INT_MAX, 8}}) {
    Stream f = Text(c.text);
    int a = 0, b = 0;
    ASSERT_EQ(ReadInt(f.get(), a), 1) << c.text.substr(0, 20);
    ASSERT_EQ(ReadInt(f.get(), b), 1) << c.text.substr(0, 20);
    EXPECT_EQ(a, c.first) << c.text.substr(0, 20);
    EXPECT_EQ(b, c.second) << c.text.substr(0, 20);
  }
  Stream f = Text("123456789012345");
  long l = 0;
  ASSERT_EQ(ReadLong(f.get(), l), 1);
  EXPECT_EQ(l, 123456789012345L);
  double d = 0;
  f = Text(std::string(85, '1') + " 8");
  ASSERT_EQ(ReadDouble(f.get(), d), 1);
  EXPECT_DOUBLE_EQ(d, 1.1111111111111111e84);
  ASSERT_EQ(ReadDouble(f.get(), d), 1);
  EXPECT_EQ(d, 8);
}

// "nan" and "inf" where a real belongs are read as what they spell, so that
// the reader refuses them instead of taking the next number in their place;
// a longer word is still a label. ReadInt has no such value and skips them.
TEST(Tokenizer, NonFiniteWordsAreReadAsReals) {
  struct Case {
    const char* text;
    double first, second;
  } cases[] = {
      {"Wingchord: nan\n5", NAN, 5},   {"Pivot: -inf,5", -HUGE_VAL, 5}, {"INF 5", HUGE_VAL, 5},
      {"Infinity;5", HUGE_VAL, 5},     {"-NaN 5", NAN, 5},             {"nanny 4 5", 4, 5},
      {"info 4 5", 4, 5},              {"infinityx 4 5", 4, 5},        {"x-nan 4 5", 4, 5},
  };
  for (const Case& c : cases) {
    for (const bool orStop : {false, true}) {
      SCOPED_TRACE(std::string(c.text) + (orStop ? " (ReadNumberOrStop)" : " (ReadDouble)"));
      Stream f = Text(c.text);
      double a = 0, b = 0;
      const auto read = [&](double& v) { return orStop ? ReadNumberOrStop(f.get(), v, "*") : ReadDouble(f.get(), v); };
      ASSERT_EQ(read(a), 1);
      ASSERT_EQ(read(b), 1);
      if (std::isnan(c.first))
        EXPECT_TRUE(std::isnan(a)) << a;
      else
        EXPECT_EQ(a, c.first);
      EXPECT_EQ(b, c.second);
    }
  }
  // The line end after the word stays for a reader that skips the line.
  Stream f = Text("nan\n1\n");
  double d = 0;
  ASSERT_EQ(ReadDouble(f.get(), d), 1);
  EXPECT_EQ(Rest(f.get()), "\n1\n");
  f = Text("nan 3");
  int i = 0;
  ASSERT_EQ(ReadInt(f.get(), i), 1);
  EXPECT_EQ(i, 3);
}

TEST(Tokenizer, HoldsNothingBeforeItsEnd) {
  for (const std::string text : {"", " \n\t\r\n", "\x1a 1 2"}) EXPECT_TRUE(HoldsNothing(Text(text).get())) << text;
  Stream f = Text(" \n1");
  EXPECT_FALSE(HoldsNothing(f.get()));
  int i = 0;
  ASSERT_EQ(ReadInt(f.get(), i), 1);  // rewound
  EXPECT_EQ(i, 1);
}

TEST(Tokenizer, CtrlZEndsTheText) {
  Stream f = Text("1 2\x1a 3 4\n5\n");
  int i = 0;
  EXPECT_EQ(ReadInt(f.get(), i), 1);
  EXPECT_EQ(ReadInt(f.get(), i), 1);
  EXPECT_EQ(i, 2);
  EXPECT_EQ(ReadInt(f.get(), i), 0);
  EXPECT_EQ(ReadInt(f.get(), i), 0);  // and stays ended
  double d = 0;
  EXPECT_EQ(ReadNumberOrStop(f.get(), d, "*"), -1);
  std::string w;
  EXPECT_EQ(ReadWord(f.get(), w, 10), 0);
  EXPECT_EQ(SkipToChar(f.get(), '\n'), 0);
  EXPECT_EQ(CountLines(f.get()), 1);
}

// A number beyond a double reads as an infinity of its sign (a reader can
// refuse it), one too small as 0; neither is silently read as 0 and 0 alike.
TEST(Tokenizer, NumbersBeyondADouble) {
  struct Case {
    const char* text;
    double expect;
  } cases[] = {
      {"1e999", HUGE_VAL},     {"-1e999", -HUGE_VAL}, {"1e-999", 0.0},
      {"0.0001e-400", 0.0},    {"12e99999999999999999999", HUGE_VAL},
      {"1e308", 1e308},        {"-2.5e-3", -0.0025},
  };
  for (const Case& c : cases) {
    Stream f = Text(c.text);
    double d = NoVal;
    ASSERT_EQ(ReadNumberOrStop(f.get(), d, "*"), 1) << c.text;
    EXPECT_EQ(d, c.expect) << c.text;
    f = Text(c.text);
    d = NoVal;
    ASSERT_EQ(ReadDouble(f.get(), d), 1) << c.text;
    EXPECT_EQ(d, c.expect) << c.text;
  }
  Stream f = Text(std::string(400, '9') + " 0." + std::string(400, '0') + "1");
  double d = 0;
  ASSERT_EQ(ReadNumberOrStop(f.get(), d, "*"), 1);
  EXPECT_EQ(d, HUGE_VAL);
  ASSERT_EQ(ReadNumberOrStop(f.get(), d, "*"), 1);
  EXPECT_EQ(d, 0.0);
}

TEST(Tokenizer, StarLeavesThePresetValue) {
  Stream f = Text("Aft end *,* 1e5 Corner: -2.5e-1 a*b -*7 -\n9");
  double d = NoVal;
  EXPECT_EQ(ReadNumberOrStop(f.get(), d, "*"), '*');
  EXPECT_EQ(ReadNumberOrStop(f.get(), d, "*"), '*');
  EXPECT_EQ(d, NoVal);
  ASSERT_EQ(ReadNumberOrStop(f.get(), d, "*"), 1);
  EXPECT_EQ(d, 100000.0);
  ASSERT_EQ(ReadNumberOrStop(f.get(), d, "*"), 1);
  EXPECT_EQ(d, -0.25);
  EXPECT_EQ(ReadNumberOrStop(f.get(), d, "*"), '*');  // inside a skipped word
  EXPECT_EQ(ReadNumberOrStop(f.get(), d, "*"), '*');  // right after a lone '-'
  ASSERT_EQ(ReadNumberOrStop(f.get(), d, "*"), 1);
  EXPECT_EQ(d, 7.0);
  ASSERT_EQ(ReadNumberOrStop(f.get(), d, "*"), 1);  // a '-' before a line end is no sign
  EXPECT_EQ(d, 9.0);
  EXPECT_EQ(ReadNumberOrStop(f.get(), d, "*"), -1);

  // Counts: digits only, ':' is not a separator, other stops are returned.
  f = Text("3 x:4 = s 2.5 -2 99999999999");
  int n = 0;
  ASSERT_EQ(ReadCountOrStop(f.get(), n, "*Ss="), 1);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(ReadCountOrStop(f.get(), n, "*Ss="), '=');  // the ':' did not end the word
  EXPECT_EQ(ReadCountOrStop(f.get(), n, "*Ss="), 's');
  ASSERT_EQ(ReadCountOrStop(f.get(), n, "*Ss="), 1);
  EXPECT_EQ(n, 2);  // ".5" is left and skipped as a word
  ASSERT_EQ(ReadCountOrStop(f.get(), n, "*Ss="), 1);
  EXPECT_EQ(n, -2);
  ASSERT_EQ(ReadCountOrStop(f.get(), n, "*Ss="), 1);
  EXPECT_EQ(n, 2147483647);
}

TEST(Tokenizer, WordsBlanksAndLines) {
  Stream f = Text("  M10W\tCorner\r\nF -nose.seg\nlast");
  std::string w;
  ASSERT_EQ(ReadWord(f.get(), w, 4), 3);
  EXPECT_EQ(w, "M10");
  ASSERT_EQ(ReadWord(f.get(), w, 4), 1);
  EXPECT_EQ(w, "W");
  ASSERT_EQ(ReadWord(f.get(), w, 10), 6);
  EXPECT_EQ(w, "Corner");
  EXPECT_EQ(SkipBlanks(f.get()), 1);
  EXPECT_EQ(GetTextChar(f.get()), 'F');
  EXPECT_EQ(SkipToChar(f.get(), '-'), 1);
  ASSERT_EQ(ReadWord(f.get(), w, 256), 8);
  EXPECT_EQ(w, "nose.seg");
  EXPECT_EQ(SkipLines(f.get(), 1), 0);
  EXPECT_EQ(SkipLines(f.get(), 3), 0);  // "last" has no line feed: none passed
  EXPECT_EQ(SkipToChar(f.get(), 'x'), 0);

  f = Text("a\nb\nc\nd");
  EXPECT_EQ(SkipLines(f.get(), 5), 3);

  struct Case {
    const char* text;
    int lines;
  };
  for (const Case& c : {Case{"", 0}, Case{"a", 1}, Case{"a\n", 1}, Case{"a\nb", 2},
                        Case{"a\n\n", 2}, Case{"\n", 1}, Case{"a\r\nb\r\n", 2}}) {
    Stream s = Text(c.text);
    GetTextChar(s.get());
    EXPECT_EQ(CountLines(s.get()), c.lines) << c.text;
    EXPECT_EQ(std::ftell(s.get()), 0) << "rewound";
  }
}

TEST(TextHelpers, SplitAndTrim) {
  std::vector<double> v;
  EXPECT_EQ(ParseNumbers("a - b", v, 10), 1);
  EXPECT_EQ(v[0], 0.0);
  EXPECT_EQ(ParseNumbers(" 1  -2.5,.5 x3 1e5", v, 10), 6);  // 'e' splits runs
  EXPECT_EQ(v, (std::vector<double>{1, -2.5, 0.5, 3, 1, 5}));
  EXPECT_EQ(ParseNumbers("1 2 3 4", v, 3), 3);
  std::vector<int> iv;
  EXPECT_EQ(ParseInts("12 -3.7 .", iv, 5), 3);
  EXPECT_EQ(iv, (std::vector<int>{12, -3, 0}));

  EXPECT_EQ(CountFields("  a b\tc\nd e"), 3);
  EXPECT_EQ(CountNumbers("x 12 -3e5 Wire"), 3);
  EXPECT_TRUE(IsNumeric(""));
  EXPECT_TRUE(IsNumeric("-1.5e3"));
  EXPECT_FALSE(IsNumeric("1,5"));

  std::string s = "BODY+WING";
  EXPECT_EQ(CutAt(s, '+'), "BODY");
  s = "  a b \t ";
  EXPECT_EQ(TrimBlanks(s), "a b \t");
  s = "   ";
  EXPECT_EQ(TrimBlanks(s), "");
  EXPECT_EQ(TrimmedCopy("  name   rest", 8), "name");
  EXPECT_EQ(AfterChar("key:value", ':'), "value");
  EXPECT_EQ(AfterChar("novalue", ':'), "novalue");
  EXPECT_EQ(GroupThousands("-1234567.25"), "-1,234,567.25");
  EXPECT_EQ(GroupThousands("123"), "123");
}

}  // namespace

namespace {

// A '-' that no digit follows starts a word like any other character, so
// "-x12" is skipped whole as "-n12" is.
TEST(Tokenizer, AMinusBeforeALetterStartsAWord) {
  for (const char* text : {"-x12 7", "-n12 7", "x-12 7", "-- 7", "-\t7"}) {
    Stream f = Text(text);
    double d = 0;
    ASSERT_EQ(ReadDouble(f.get(), d), 1) << text;
    EXPECT_EQ(d, 7) << text;
    f = Text(text);
    int i = 0;
    ASSERT_EQ(ReadInt(f.get(), i), 1) << text;
    EXPECT_EQ(i, 7) << text;
    f = Text(text);
    ASSERT_EQ(ReadNumberOrStop(f.get(), d, "*"), 1) << text;
    EXPECT_EQ(d, 7) << text;
  }
}

// The field readers skip only as many words as the label has; a further
// word is handed back instead of the next number.
TEST(Tokenizer, FieldReadersRefuseAWordPastTheLabel) {
  enum Reader { Double, OrStop, Int, Count };
  struct Case {
    const char* text;
    int labelWords;
    int result;
    const char* token;  // the number's text, or the word refused
  } cases[] = {
      {"Fore end 12 3.5", 2, 1, "12"},         {"Fore end abc,3", 2, ValueWord, "abc"},
      {"Chord: abc\n60", 1, ValueWord, "abc"}, {"Chord: -x12 60", 1, ValueWord, "-x12"},
      {"  -7 8", 0, 1, "-7"},                  {"end", 0, ValueWord, "end"},
      {"Label", 1, 0, ""},                     {"+7 8", 0, 1, "+7"},
  };
  for (const Case& c : cases) {
    for (const Reader reader : {Double, OrStop, Int, Count}) {
      SCOPED_TRACE(std::string(c.text) + " reader " + std::to_string(reader));
      Stream f = Text(c.text);
      std::string token;
      double d = 0;
      int i = 0;
      int r = reader == Double   ? ReadDoubleField(f.get(), d, c.labelWords, token)
              : reader == OrStop ? ReadNumberOrStopField(f.get(), d, "*", c.labelWords, token)
              : reader == Int    ? ReadIntField(f.get(), i, c.labelWords, token)
                                 : ReadCountOrStopField(f.get(), i, "*", c.labelWords, token);
      if ((reader == OrStop || reader == Count) && r == -1) r = 0;  // their end of file
      EXPECT_EQ(r, c.result);
      if (r != 0) {
        EXPECT_EQ(token, c.token);
      }
    }
  }
}

// What the field readers take as one field's number, by where the field's
// token ends: a field of one value ends at white space only, so that a
// decimal comma or a second number written against the first makes the
// token no number; a row's entry ends at ',' and ';' too; an entry of a
// row whose entries touch also at the '-' of the next number. The token is
// then read whole by the number grammar: a leading '+' is taken, a real is
// bounded by +/-1e9, a whole number is sign and digits within the int
// range. A refused token is quoted whole and nothing of it is left to be
// read as the next value.
TEST(Tokenizer, FieldReadersReadTheirTokenWholeByTheNumberGrammar) {
  enum Reader { Double, OrStop, Int, Count };
  constexpr auto A = FieldEnd::Alone, L = FieldEnd::Listed, T = FieldEnd::Touching;
  constexpr auto None = NumberFault::None, Word = NumberFault::NotNumber, Range = NumberFault::OutOfRange,
                 Real = NumberFault::NotWhole;
  struct Case {
    const char* text;  // the field, then " 8" for the next value
    FieldEnd end;
    const char* token;
    NumberFault realFault, wholeFault;
    double value;  // when read
    double next;   // what is read after the field
  } cases[] = {
      {"7 8", A, "7", None, None, 7, 8},
      {"+30.0000 8", A, "+30.0000", None, Real, 30, 8},
      {"+7 8", A, "+7", None, None, 7, 8},
      {"-.5 8", A, "-.5", None, Word, -0.5, 8},
      {"2,8624 8", A, "2,8624", Word, Word, 0, 8},
      {"2,8624 8", L, "2", None, None, 2, 8624},
      {"1;5 8", A, "1;5", Word, Word, 0, 8},
      {"2-1 8", A, "2-1", Word, Word, 0, 8},
      {"0.0000-1 8", A, "0.0000-1", Word, Word, 0, 8},
      {"0.0000-1 8", L, "0.0000-1", Word, Word, 0, 8},
      {"2-1 8", T, "2", None, None, 2, -1},
      {"1e-5 8", T, "1e-5", None, Real, 1e-5, 8},
      {"3e1 8", A, "3e1", None, Real, 30, 8},
      {"1.5 8", A, "1.5", None, Real, 1.5, 8},
      {"1e9 8", A, "1e9", None, Real, 1e9, 8},
      {"2e9 8", A, "2e9", Range, Real, 0, 8},
      {"-1000000001 8", A, "-1000000001", Range, None, -1000000001, 8},
      {"2147483647 8", A, "2147483647", Range, None, 2147483647, 8},
      {"99999999999 8", A, "99999999999", Range, Range, 0, 8},
      {"99999999999999999999 8", A, "99999999999999999999", Range, Range, 0, 8},
      {"1e999 8", A, "1e999", Range, Real, 0, 8},
      {"1.2.3 8", A, "1.2.3", Word, Word, 0, 8},
      {"12x 8", A, "12x", Word, Word, 0, 8},
      {"1e 8", A, "1e", Word, Word, 0, 8},
      {"nan 8", A, "nan", Word, Word, 0, 8},
      {"-inf 8", A, "-inf", Word, Word, 0, 8},
      {"+x 8", A, "+x", Word, Word, 0, 8},
  };
  for (const Case& c : cases) {
    for (const Reader reader : {Double, OrStop, Int, Count}) {
      SCOPED_TRACE(std::string(c.text) + " end " + std::to_string(static_cast<int>(c.end)) + " reader " +
                   std::to_string(reader));
      const bool real = reader == Double || reader == OrStop;
      Stream f = Text(c.text);
      std::string text;
      double d = 0;
      int i = 0;
      NumberFault fault = NumberFault::None;
      const int r = reader == Double   ? ReadDoubleField(f.get(), d, 0, text, c.end, &fault)
                    : reader == OrStop ? ReadNumberOrStopField(f.get(), d, "*", 0, text, c.end, &fault)
                    : reader == Int    ? ReadIntField(f.get(), i, 0, text, c.end, &fault)
                                       : ReadCountOrStopField(f.get(), i, "*", 0, text, c.end, &fault);
      const NumberFault want = real ? c.realFault : c.wholeFault;
      // A whole-number reader's token starts at a digit: "-.5" is a word
      // to it, refused all the same.
      ASSERT_EQ(r, want == None ? 1 : ValueWord);
      EXPECT_EQ(fault, want);
      EXPECT_EQ(text, c.token);
      if (want == None) {
        EXPECT_EQ(real ? d : i, c.value);
      }
      // The row's next entry or the next value is what is read next.
      double next = 0;
      ASSERT_EQ(ReadNumberOrStop(f.get(), next, "*"), 1);
      EXPECT_EQ(next, c.next);
    }
  }
  EXPECT_EQ(FieldFaultText(NumberFault::OutOfRange, false), "is outside -1e+09 to 1e+09");
  EXPECT_EQ(FieldFaultText(NumberFault::OutOfRange, true), "is outside -2147483648 to 2147483647");
  EXPECT_EQ(FieldFaultText(NumberFault::NotWhole, true), "is not a whole number");
  EXPECT_EQ(FieldFaultText(NumberFault::NotNumber, false), "is not a number");
  // A row's entries that touch, as a fixed-width writer leaves them.
  for (const Reader reader : {Double, OrStop}) {
    Stream f = Text("    0.0000-1000.0000-1000.0000");
    std::string text;
    double v[3] = {};
    for (double& d : v)
      ASSERT_EQ(reader == Double ? ReadDoubleField(f.get(), d, 0, text, FieldEnd::Touching)
                                 : ReadNumberOrStopField(f.get(), d, "*", 0, text),
                1);
    EXPECT_EQ(v[0], 0.0);
    EXPECT_EQ(v[1], -1000.0);
    EXPECT_EQ(v[2], -1000.0);
  }
  // A stop character still stops, a non-finite word is refused where it
  // stands, also in a label's place, and a long word is quoted by its start.
  Stream f = Text("Aft end *,nan 5 inf 6");
  std::string token;
  double d = 0;
  EXPECT_EQ(ReadNumberOrStopField(f.get(), d, "*", 2, token), '*');
  EXPECT_EQ(ReadNumberOrStopField(f.get(), d, "*", 0, token), ValueWord);
  EXPECT_EQ(token, "nan");
  EXPECT_EQ(ReadNumberOrStopField(f.get(), d, "*", 0, token), 1);
  EXPECT_EQ(ReadDoubleField(f.get(), d, 1, token), ValueWord);
  EXPECT_EQ(token, "inf");
  EXPECT_EQ(QuotedToken(std::string(40, 'w')), std::string(32, 'w') + "...");
}

}  // namespace
