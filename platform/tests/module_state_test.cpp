#include "platform/module_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vx {
namespace {

// A state that can be neither copied nor assigned, as a report with its
// printer is.
struct Unassignable {
  Unassignable() = default;
  Unassignable(const Unassignable&) = delete;
  Unassignable& operator=(const Unassignable&) = delete;
  int pages = 0;
};

TEST(ModuleState, ForgettingPutsEveryOwnerBackToItsFirstValueInPlace) {
  ModuleState<std::vector<int>> plain;
  ModuleState<std::string> named{std::string("PRN")};
  ModuleState<Unassignable> report;
  std::string* const where = &*named;

  plain->push_back(7);
  *named = "LPT2";
  report->pages = 3;
  ForgetModuleState();

  EXPECT_TRUE(plain->empty());
  EXPECT_EQ(*named, "PRN");
  EXPECT_EQ(report->pages, 0);
  EXPECT_EQ(&*named, where);
}

TEST(ModuleState, AnOwnerGoneLeavesTheOthersToForget) {
  ModuleState<int> kept{5};
  {
    ModuleState<int> gone{1};
    *gone = 2;
  }
  *kept = 6;
  ForgetModuleState();
  EXPECT_EQ(*kept, 5);
}

}  // namespace
}  // namespace vx
