#pragma once
// The main window's Esc for the tests of long computations: it raises the
// abort request at the chosen pump, as Esc does while busy, and counts the
// pumps. The pump hook is cleared when it goes.
#include "platform/headless/headless_backend.h"
#include "platform/messages.h"

namespace vx::test {

class EscAtPump {
 public:
  // 0 never raises it: the pumps are only counted.
  explicit EscAtPump(int at) {
    Headless().onPump = [this, at] {
      if (++pumps == at && g_busy) g_abortRequest = 1;
    };
  }
  ~EscAtPump() { Headless().onPump = nullptr; }
  EscAtPump(const EscAtPump&) = delete;
  EscAtPump& operator=(const EscAtPump&) = delete;

  int pumps = 0;
};

}  // namespace vx::test
