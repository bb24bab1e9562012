#pragma once
// A small frame for the runner's own scenarios (--test-frame): the test menu
// IDR_TEST, whose items open the test dialog QTTEST, ask questions, draw,
// and fail, so that the platform's scripted behaviour is tested through the
// runner on either backend without the main window.
#include <memory>

#include "platform/frame.h"

namespace vx::scenario {

std::unique_ptr<FrameWindow> MakeTestFrame();

}  // namespace vx::scenario
