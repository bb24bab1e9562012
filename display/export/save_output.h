#pragma once
// Save output: where a command's writer puts the file of the request and how
// a kept output's extension gets back to the keep list.
#include <string>

#include "display/command_context.h"

namespace vx {

// What every writer of Save output needs beside the data and the records.
struct SaveTarget {
  std::string outputDir;  // the current output directory ('/' at its end)
  std::string label;      // the Save output label (patch name, at most 79 characters)
  // With option 97 (a kept output, whose name stays as the keep list made
  // it) the writer stores its format's extension here; the object-command
  // frame hands it to the keep list.
  std::string* keptExtension = nullptr;
};

// The target of the context's command.
SaveTarget SaveTargetOf(CommandContext& context);

}  // namespace vx
