#pragma once
// The Qt 6 backend of the platform layer: the program's real windows,
// dialogs, printer and message boxes. This header names no Qt type; the
// program creates a QtApplication, which installs the backend.
#include <memory>
#include <string>

#include "platform/backend.h"

namespace vx {

// The Qt backend. A QApplication must exist while it is used.
Backend& QtBackendInstance();

// The toolkit's application object for the program: creating it installs
// the Qt backend, destroying it restores the headless one.
class QtApplication {
 public:
  QtApplication(int& argc, char** argv);
  ~QtApplication();
  QtApplication(const QtApplication&) = delete;
  QtApplication& operator=(const QtApplication&) = delete;

  // Runs the event loop until the main frame window closes; its exit code.
  int Exec();
  // The directory of the executable, with a trailing '/'.
  std::string ExecutableDir() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

namespace qt {
// Resizes a frame window so that its client area has the given size.
void ResizeClient(FramePeer& peer, ISize client);
// True once the main frame window was closed or a quit was asked for while
// busy (PumpMessages then returns 0). Tests clear it between cases.
bool Quitting();
void ClearQuitting();
}  // namespace qt

}  // namespace vx
