#pragma once
// Token readers shared by every data-file reader. Values are found by
// position: labels are skipped as words, numbers are read where they stand.
//
// Character classes (bytes, no locale):
//   white space  space, tab, LF, VT, FF, CR
//   separator    white space, ',' and ';'
//   end of file  the end of the stream, or the byte 26 (Ctrl-Z): nothing
//                after a Ctrl-Z is ever read
// Numbers are read by the field readers below, each token whole by the one
// number grammar (platform/number_text.h), and rows by the row splitter
// (model/number_row.h). "Pushed back" means returned to the stream so that
// the next read sees it again.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/number_text.h"

namespace vx {

// The byte that ends a text file like its end.
inline constexpr int CtrlZ = 26;

// What a field reader returns for a word that stands where a number belongs.
inline constexpr int ValueWord = -2;

// Reads one byte: EOF at the end of the stream or at a Ctrl-Z (which stays
// in the stream, so that every later read ends there too).
int GetTextChar(std::FILE* f);
// Pushes back one byte read by GetTextChar (EOF is ignored).
void UngetTextChar(int c, std::FILE* f);
// Reads the next line into `line` without its line end (a CR before the LF
// is dropped too). False at the end of the stream or at a Ctrl-Z byte, which
// ends the text: nothing after it is read. A last line without a line feed
// is still a line.
bool ReadTextLine(std::FILE* f, std::string& line);

bool IsWhite(int c);
bool IsSeparator(int c);  // white space, ',' and ';'

// ---- Field readers ----------------------------------------------------------
// A reader that knows its fields reads a value with these, so that a word in
// a number's place (a typo, "abc") is refused rather than skipped as a label
// and the next number taken for the value. The first `labelWords` words met
// are the field's label and are skipped; a further word ends the read with
// ValueWord, its first 32 characters in `text` (so does a word that spells a
// non-finite value where a real belongs, "nan", "inf", label or not).
//
// The number's token starts at a digit (a real's also at '.'), or at a '-'
// or '+' that one follows, and runs up to what ends it in its field
// (`end`); it is then read whole by the one number grammar
// (platform/number_text.h): a real within +/-`bound`, a whole number within
// the range of an int. A token the grammar refuses ("1,5" or "2-1" in a
// one-value field, "1.2.3", "12x", "3e1" or "1.5" where a whole number
// belongs, a value past its bound) is refused: ValueWord, the token whole
// in `text` and why in `fault` (when given; NotNumber for a word). On 1,
// `text` holds the number as the file writes it, so that a reader can
// quote a value it refuses as the file holds it.

// What ends a field's number token besides white space, the end of file,
// a stop character and, for ReadNumberOrStopField, the ':' of a label.
enum class FieldEnd {
  Alone,     // a field of one value: nothing else ("1,5", "2-1" are no number)
  Listed,    // an entry of a row written with separators: also ',' and ';'
  Touching,  // an entry of a row whose fixed-width entries may touch: as
             // Listed, and also a '-' that starts the next number
};

// 1, 0 at end of file, or ValueWord.
int ReadIntField(std::FILE* f, int& value, int labelWords, std::string& text, FieldEnd end = FieldEnd::Alone,
                 NumberFault* fault = nullptr);
// 1, 0 at end of file, or ValueWord.
int ReadDoubleField(std::FILE* f, double& value, int labelWords, std::string& text, FieldEnd end = FieldEnd::Alone,
                    NumberFault* fault = nullptr, double bound = kNumberBound);
// A row's entry, or one of the `stops` characters in its place (a stop
// character inside a skipped label word stops too; labels end at ':' as
// well): 1, a stop character (consumed; the value untouched), -1 at end of
// file, or ValueWord. Its callers read the rows of body files, whose
// entries touch.
int ReadNumberOrStopField(std::FILE* f, double& value, std::string_view stops, int labelWords,
                          std::string& text, FieldEnd end = FieldEnd::Touching, NumberFault* fault = nullptr,
                          double bound = kNumberBound);
// A whole-number twin of ReadNumberOrStopField (labels do not end at ':'):
// 1, a stop character, -1 at end of file, or ValueWord.
int ReadCountOrStopField(std::FILE* f, int& value, std::string_view stops, int labelWords,
                         std::string& text, FieldEnd end = FieldEnd::Alone, NumberFault* fault = nullptr);
// Reads the rest of the line a field's value stood on, up to its line feed
// (left to be read) or the end of the file. A line whose layout holds one value
// (or a row of a set count, all read) holds no other: a further token
// written as a number (NumberLike, split at separators), or a '*' with
// `starIsValue` (where a '*' stands for a value left undefined), is one
// too many. False with that token in `extra`; true when none stands there.
// Words are passed over: a note after a value is no value.
bool LineHoldsNoMore(std::FILE* f, std::string& extra, bool starIsValue = false);

// Why a field reader refused its token, to follow the quoted token in a
// message: "is not a number", "is not a whole number", "is outside -1e+09 to
// 1e+09" (`bound`, for a real), "is outside -2147483648 to 2147483647" (for
// a whole number).
std::string FieldFaultText(NumberFault fault, bool whole, double bound = kNumberBound);
// A token's text for a message: whole up to 32 characters, else its first
// 32 and "...".
std::string QuotedToken(std::string_view text);

// Skips white space, then reads up to the next white space or end of file,
// keeping at most size-1 characters; the character that ended the word (or
// the first that did not fit) is pushed back. Returns the length; 0 at end
// of file (word empty).
int ReadWord(std::FILE* f, std::string& word, int size);
// Skips white space; the next character is pushed back. 1, or 0 at end of file.
int SkipBlanks(std::FILE* f);
// Reads up to and including the next `c`. 1 found, 0 end of file.
int SkipToChar(std::FILE* f, int c);
// Reads past n line feeds: 0 when all were passed, else (at end of file)
// the number of whole lines passed.
int SkipLines(std::FILE* f, int n);
// True when the stream holds nothing but white space before its end; the
// stream is rewound before and after.
bool HoldsNothing(std::FILE* f);
// Rewinds, counts the lines (a last line without a line feed counts, a
// trailing line feed adds none; 0 for an empty stream), rewinds again.
int CountLines(std::FILE* f);

// ---- Text helpers -----------------------------------------------------------

// Number of white-space-separated fields before the first line feed.
int CountFields(std::string_view line);
// Ends the text at the first `c` (drops an extension, or the second of two
// names joined by '+'); returns the text.
std::string& CutAt(std::string& text, char c);
// The text after the first `c`, or the whole text when there is none.
std::string AfterChar(const std::string& text, char c);
// Removes leading and trailing spaces (the space character only).
std::string& TrimBlanks(std::string& text);
// At most n characters of the text, without leading and trailing white space.
std::string TrimmedCopy(std::string_view text, int n);
// Inserts ',' between groups of three digits of the integer part, keeping a
// leading '-' and the fraction: "-1234567.25" gives "-1,234,567.25".
std::string GroupThousands(std::string_view number);

}  // namespace vx
