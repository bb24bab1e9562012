#pragma once
// Line reading shared by the line-oriented readers (section files, build
// files, settings): text as the data files were written on a system whose
// text mode turned CR LF into LF and stopped at Ctrl-Z.
#include <cstdio>
#include <string>
#include <string_view>

namespace vx {

// Reads the next line into `line` without its line end (a CR before the LF
// is dropped too). False at the end of the stream or at a Ctrl-Z byte, which
// ends the text: nothing after it is read. A last line without a line feed
// is still a line.
bool ReadTextLine(std::FILE* f, std::string& line);

// True when `text` begins with `prefix`, letter case ignored (ASCII).
bool StartsWithNoCase(std::string_view text, std::string_view prefix);
// Equality of two texts with letter case ignored (ASCII).
bool EqualNoCase(std::string_view a, std::string_view b);

std::string ToUpper(std::string text);
std::string ToLower(std::string text);

// Size in bytes of the open file; its read position is kept.
long FileSize(std::FILE* f);

// True when the file-name part (after the last '/') of `path` holds a '.'.
bool NameHasDot(const std::string& path);

}  // namespace vx
