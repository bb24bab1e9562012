/*
 * Checks a typed count in two steps, number first and range second, showing at most one message
 * and storing nothing.
 */
#include "mesh/typed_count.h"

#include "platform/messages.h"
#include "platform/prompts.h"
#include "platform/strformat.h"

namespace vx {

bool CountRefused(const std::string& text, const char* what) {
  if (double v = 0.0; !text.empty() && !ParseNumber(text, &v)) {
    ShowMessage(StrFormat("%s: \"%s\" is not a number", what, text.c_str()));
    return true;
  }
  // Empty text skips the parse above and is accepted here, before TextToInt sees it.
  if (text.empty() || TextToInt(text) >= 1) return false;
  ShowMessage(StrFormat("%s must be at least 1: %s was typed", what, text.c_str()));
  return true;
}

}  // namespace vx
