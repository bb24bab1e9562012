/*
 * Joins a file's shown name and the reason for refusing it.
 */
#include "formats/limits.h"

#include "platform/files.h"

namespace vx {

std::string TooLargeMessage(const std::string& path, const std::string& what) {
  return fs::ShownName(path) + ": " + what;
}

}  // namespace vx
