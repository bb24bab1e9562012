// Object > Flap: opens the flap designer over the main window on the
// current wing. The designer is modeless: the command returns once it is
// open, and it lives until its Done.
#include "flap/commands.h"
#include "flap/flap_window.h"
#include "platform/messages.h"
#include "platform/module_state.h"

namespace vx {

namespace {
ModuleState<std::string> g_buildTravel;
std::string& BuildTravel() {
  return *g_buildTravel;
}
}  // namespace

void SetBuildTravelName(const std::string& name) { BuildTravel() = name; }
const std::string& BuildTravelName() { return BuildTravel(); }

void FlapCommand(CommandContext& context) {
  if (context.data.wing.breakCount() < 2) {
    ShowMessage("No wing data loaded");
    return;
  }
  OpenFlapWindow(context);
}

}  // namespace vx
