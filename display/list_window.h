#pragma once
// The list window as the listings and the commands take it: it shows the
// lines under the caption modally and returns true after OK, false after Esc
// or the close box (display/lister.h gives the real one).
#include <functional>
#include <string>
#include <vector>

namespace vx {

using ListWindow = std::function<bool(const std::vector<std::string>& lines, const std::string& caption)>;

}  // namespace vx
