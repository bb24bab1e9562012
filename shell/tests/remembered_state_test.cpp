// What the program remembers at file scope goes back to how the program
// started when the module state is forgotten (as before every test), and the
// names the code uses reach the same value afterwards.
#include <gtest/gtest.h>

#include <string>

#include "display/view.h"
#include "formats/patch_file.h"
#include "geometry/body_lines.h"
#include "geometry/holdbuf.h"
#include "model/body.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/module_state.h"
#include "platform/prompts.h"

namespace vx {
namespace {

TEST(RememberedState, ForgettingRestoresTheFirstValuesBehindTheirNames) {
  g_patchForm = PatchForms::FixedColumn;
  g_spacingKind = 1;
  g_busy = 1;
  g_abortRequest = 1;
  HoldMode = 1;
  InsufficientDataStop = true;
  MaxBodyLineStations = 5000;
  SetDisplayDecimals(7);
  View().viewCode = 12;
  View().zoomOutFactor = 8;
  ASSERT_EQ(OpenHolderOne(), 1);
  const std::string holder = HolderOneName();

  ForgetModuleState();
  fs::Remove(holder);

  EXPECT_EQ(g_patchForm, PatchForms::Namelist);
  EXPECT_EQ(g_spacingKind, 4);
  EXPECT_EQ(g_busy, 0);
  EXPECT_EQ(g_abortRequest, 0);
  EXPECT_EQ(HoldMode, 0);
  EXPECT_FALSE(InsufficientDataStop);
  EXPECT_EQ(MaxBodyLineStations, 2000);
  EXPECT_EQ(DisplayDecimals(), 4);
  EXPECT_EQ(View().viewCode, ViewState{}.viewCode);
  EXPECT_EQ(View().zoomOutFactor, 1);
  EXPECT_EQ(HolderOne(), nullptr);
  EXPECT_TRUE(HolderOneName().empty());

  // A busy scope still reaches the flag the frame reads.
  {
    BusyScope busy;
    EXPECT_EQ(g_busy, 1);
  }
  EXPECT_EQ(g_busy, 0);
}

}  // namespace
}  // namespace vx
