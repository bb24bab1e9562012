#pragma once
// The scenario runner: starts a frame window (the real main window in the
// program's runs) with scripted answers and plays a scenario file against
// it, line by line. A test tool, built with the tests only.
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/frame.h"

namespace vx::scenario {

// What a run ends with: 0 every check held; 1 a check failed; 2 the script
// and the program disagreed (something appeared unanswered, an answer was
// never used or did not fit, a handler failed) or the file is malformed.
struct Outcome {
  int code = 0;
  std::string why;  // the first failure
};

struct Options {
  std::string file;        // the scenario
  std::string programDir;  // copied into the fresh program directory; empty: none
  bool qt = false;         // the Qt backend (the caller set it up)
  std::string menu = "IDR_LOFT";  // the menu whose item texts name commands
  // Sizes the window's client area (`resize W H`); none: not offered.
  std::function<void(FramePeer&, ISize)> resize;
};

// Makes the window under test once the program directory is ready (it is
// the current directory and fs::ProgramDir()). The runner calls it at the
// first line that needs the window.
using WindowFactory = std::function<std::unique_ptr<FrameWindow>()>;

Outcome Run(const Options& options, const WindowFactory& makeWindow, std::ostream& out);

}  // namespace vx::scenario
