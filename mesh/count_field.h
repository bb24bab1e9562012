#pragma once
// A panel or sector count typed in a mesh dialog: an empty field keeps the
// stored value; a value below 1 is refused with a message and the stored
// value stays.
#include <string>

#include "platform/dialog.h"
#include "platform/messages.h"
#include "platform/prompts.h"
#include "platform/strformat.h"

namespace vx {

inline void ReadCountField(const Dialog& dialog, int id, const char* label, int& value) {
  const std::string t = dialog.GetItemText(id, 255);
  if (t.empty()) return;
  const int v = TextToInt(t);
  if (v >= 1) {
    value = v;
    return;
  }
  ShowMessage(StrFormat("%s must be at least 1. It stays %d.", label, value));
}

}  // namespace vx
