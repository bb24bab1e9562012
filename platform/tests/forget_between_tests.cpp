// Linked into every test binary: each test starts from the state the program
// starts with, whatever ran before it in the same process (the whole binary
// at once, or shuffled).
#include <gtest/gtest.h>

#include "platform/module_state.h"

namespace {

class ForgetBetweenTests : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { vx::ForgetModuleState(); }
};

// Installed before main, so it serves gtest's own main and the Qt tests' one.
[[maybe_unused]] const bool installed = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new ForgetBetweenTests);
  return true;
}();

}  // namespace
