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

TEST(Tokenizer, HoldsNothingBeforeItsEnd) {
  for (const std::string text : {"", " \n\t\r\n", "\x1a 1 2"}) EXPECT_TRUE(HoldsNothing(Text(text).get())) << text;
  Stream f = Text(" \n1");
  EXPECT_FALSE(HoldsNothing(f.get()));
  int i = 0;
  std::string text;
  ASSERT_EQ(ReadIntField(f.get(), i, 0, text), 1);  // rewound
  EXPECT_EQ(i, 1);
}

TEST(Tokenizer, CtrlZEndsTheText) {
  Stream f = Text("1 2\x1a 3 4\n5\n");
  int i = 0;
  std::string text;
  EXPECT_EQ(ReadIntField(f.get(), i, 0, text), 1);
  EXPECT_EQ(ReadIntField(f.get(), i, 0, text), 1);
  EXPECT_EQ(i, 2);
  EXPECT_EQ(ReadIntField(f.get(), i, 0, text), 0);
  EXPECT_EQ(ReadIntField(f.get(), i, 0, text), 0);  // and stays ended
  double d = 0;
  EXPECT_EQ(ReadNumberOrStopField(f.get(), d, "*", 0, text), -1);
  std::string w;
  EXPECT_EQ(ReadWord(f.get(), w, 10), 0);
  EXPECT_EQ(SkipToChar(f.get(), '\n'), 0);
  EXPECT_EQ(CountLines(f.get()), 1);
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
  EXPECT_EQ(CountFields("  a b\tc\nd e"), 3);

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
      ASSERT_EQ(ReadNumberOrStopField(f.get(), next, "*", 0, text), 1);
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
