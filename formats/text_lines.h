#pragma once
// Line reading shared by the line-oriented readers (section files, build
// files, settings): text as the data files were written on a system whose
// text mode turned CR LF into LF and stopped at Ctrl-Z.
#include <cstdio>
#include <string>
#include <string_view>

#include "model/tokenizer.h"

namespace vx {

// ReadTextLine (model/tokenizer.h) reads the next line of such a text.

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
