#pragma once
// The sample files the reader tests mutate: read whole, and their number
// tokens found with where each stands.
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace vx::fuzz {

inline std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A number token of a text: where it stands, where its line starts and its
// place among the number tokens of that line.
struct TokenPlace {
  size_t at, length, lineStart;
  int index;
};

// The tokens between separators (`separates`) that `isNumber` takes, in order.
template <class Separates, class IsNumber>
std::vector<TokenPlace> NumberTokenPlaces(std::string_view text, Separates separates, IsNumber isNumber) {
  std::vector<TokenPlace> places;
  size_t lineStart = 0;
  int index = 0;
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '\n') {
      lineStart = i + 1;
      index = 0;
    }
    if (separates(text[i])) {
      ++i;
      continue;
    }
    const size_t start = i;
    while (i < text.size() && !separates(text[i])) ++i;
    if (isNumber(text.substr(start, i - start))) places.push_back({start, i - start, lineStart, index++});
  }
  return places;
}

// The line that starts at `lineStart`, without its line end.
inline std::string LineAt(std::string_view text, size_t lineStart) {
  const size_t lineEnd = text.find('\n', lineStart);
  return std::string(text.substr(lineStart, lineEnd == std::string_view::npos ? std::string_view::npos : lineEnd - lineStart));
}

}  // namespace vx::fuzz
