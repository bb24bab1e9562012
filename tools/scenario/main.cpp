// vantrose-scenario: plays a scenario file against the main window on the
// headless backend, or with --qt on the Qt backend (offscreen). A test tool.
//
//   vantrose-scenario FILE [--program-dir DIR] [--qt] [--test-frame]
//
// Lines "#! OPTIONS" at the top of the file add options of the same form
// (paths relative to the file), "#! also-qt" has CTest run the file on the
// Qt backend too, and "#! expect-exit CODE TEXT" turns an expected failure
// into a pass: the run must end with CODE, naming TEXT.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/headless/headless_backend.h"
#include "platform/messages.h"
#ifdef VX_SCENARIO_QT
#include "platform/qt/qt_backend.h"
#endif
#include "shell/clock.h"
#include "shell/main_wnd.h"
#include "tools/scenario/scenario.h"
#include "tools/scenario/test_frame.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: vantrose-scenario FILE [--program-dir DIR] [--qt] [--test-frame]\n");
  return 2;
}

struct Args {
  vx::scenario::Options options;
  bool testFrame = false;
  int expectExit = 0;
  std::string expectText;
};

// Options from the command line or from the file's "#!" lines.
bool Parse(const std::vector<std::string>& words, const std::string& base, Args& args) {
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    if (w == "--qt") args.options.qt = true;
    else if (w == "also-qt") continue;  // CTest runs the file on Qt too
    else if (w == "--test-frame") args.testFrame = true;
    else if (w == "--program-dir" && i + 1 < words.size()) {
      std::string dir = words[++i];
      args.options.programDir = dir[0] == '/' ? dir : base + dir;
    } else if (w == "expect-exit" && i + 1 < words.size()) {
      args.expectExit = std::atoi(words[++i].c_str());
      std::string text;
      while (++i < words.size()) text += (text.empty() ? "" : " ") + words[i];
      args.expectText = text;
    } else if (args.options.file.empty() && w[0] != '-') args.options.file = w;
    else return false;
  }
  return true;
}


}  // namespace

int main(int argc, char** argv) {
  Args args;
  if (!Parse(std::vector<std::string>(argv + 1, argv + argc), "", args) || args.options.file.empty()) return Usage();
  {
    const std::string base = std::filesystem::absolute(args.options.file).parent_path().string() + "/";
    std::ifstream in(args.options.file);
    for (std::string line; std::getline(in, line) && line.rfind("#!", 0) == 0;) {
      std::istringstream words(line.substr(2));
      std::vector<std::string> w;
      for (std::string x; words >> x;) w.push_back(x);
      Args fromFile;
      fromFile.options.file = args.options.file;
      if (!Parse(w, base, fromFile)) return Usage();
      args.options.qt = args.options.qt || fromFile.options.qt;
      args.testFrame = args.testFrame || fromFile.testFrame;
      if (args.options.programDir.empty()) args.options.programDir = fromFile.options.programDir;
      if (fromFile.expectExit) args.expectExit = fromFile.expectExit, args.expectText = fromFile.expectText;
    }
  }

#ifdef VX_SCENARIO_QT
  std::unique_ptr<vx::QtApplication> app;
  if (args.options.qt) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    app = std::make_unique<vx::QtApplication>(argc, argv);
    args.options.resize = [](vx::FramePeer& peer, vx::ISize size) { vx::qt::ResizeClient(peer, size); };
  } else {
#else
  if (args.options.qt) {
    std::fprintf(stderr, "vantrose-scenario: built without Qt\n");
    return 2;
  }
  {
#endif
    args.options.resize = [](vx::FramePeer& peer, vx::ISize size) {
      static_cast<vx::HeadlessFramePeer&>(peer).SetClientSize(size);
    };
  }
  if (args.testFrame) args.options.menu = "IDR_TEST";
  vx::SetAppTitle("vantrose");

  vx::scenario::WindowFactory make = [&]() -> std::unique_ptr<vx::FrameWindow> {
    if (args.testFrame) return vx::scenario::MakeTestFrame();
    auto window = std::make_unique<vx::CMainWnd>();
    window->InitInstance();
    return window;
  };
  const vx::scenario::Outcome outcome = vx::scenario::Run(args.options, make, std::cout);
#ifdef VX_SCENARIO_QT
  app.reset();
#endif

  if (outcome.code != 0) std::fprintf(stderr, "vantrose-scenario: %s\n", outcome.why.c_str());
  if (args.expectExit != 0) {
    const bool as = outcome.code == args.expectExit && outcome.why.find(args.expectText) != std::string::npos;
    std::fprintf(stderr, "vantrose-scenario: %s\n", as ? "failed as expected" : "did not fail as expected");
    return as ? 0 : 1;
  }
  return outcome.code;
}
