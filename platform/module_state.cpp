#include "platform/module_state.h"

namespace vx {

namespace {
// Constant-initialised, so owners of every file link in whatever order the
// files' own initialisation runs.
constinit ModuleStateBase* g_owners = nullptr;
}  // namespace

ModuleStateBase::ModuleStateBase() : next_(g_owners) { g_owners = this; }

ModuleStateBase::~ModuleStateBase() {
  for (ModuleStateBase** p = &g_owners; *p; p = &(*p)->next_) {
    if (*p == this) {
      *p = next_;
      break;
    }
  }
}

void ForgetModuleState() {
  for (ModuleStateBase* owner = g_owners; owner; owner = owner->next_) owner->Forget();
}

}  // namespace vx
