#pragma once
// The questions and messages of the wing's cuts and ribs, passed in by the
// caller so that the computation asks no one itself.
#include <functional>
#include <string>

namespace vx {

// The questions and messages of a rib at a station.
struct WingPrompts {
  std::function<bool(const std::string&)> ask;   // an OK/Cancel question: true on OK
  std::function<void(const std::string&)> show;  // a message with an OK button
};
// The platform's message boxes (AskOkCancel, ShowMessage).
WingPrompts PlatformWingPrompts();

}  // namespace vx
