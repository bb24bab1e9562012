/*
 * Compares and converts text without regard to letter case, looks for a dot in a file name and
 * measures an open file.
 */
#include "formats/text_lines.h"

#include <cctype>

#include "model/tokenizer.h"
#include "platform/files.h"

namespace vx {

namespace {
// The cast to unsigned char is needed because std::tolower is undefined for negative values other
// than EOF, which a plain char can hold.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
}  // namespace

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (Lower(text[i]) != Lower(prefix[i])) return false;
  return true;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  // With equal sizes, a matching prefix covers the whole text.
  return a.size() == b.size() && StartsWithNoCase(a, b);
}

std::string ToUpper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string ToLower(std::string text) {
  for (char& c : text) c = Lower(c);
  return text;
}

bool NameHasDot(const std::string& path) {
  return fs::NamePart(path).find('.') != std::string::npos;
}

long FileSize(std::FILE* f) {
  long here = std::ftell(f);
  std::fseek(f, 0, SEEK_END);
  long size = std::ftell(f);
  // Puts the reader back where it was.
  std::fseek(f, here, SEEK_SET);
  return size;
}

}  // namespace vx
