#include "platform/backend.h"

#include "platform/headless/headless_backend.h"

namespace vx {

namespace {
Backend* g_backend = nullptr;
int g_waitDepth = 0;
}  // namespace

Backend& CurrentBackend() { return g_backend ? *g_backend : Headless(); }

void SetBackend(Backend* backend) { g_backend = backend; }

WaitCursor::WaitCursor() {
  if (g_waitDepth++ == 0) CurrentBackend().SetWaitCursor(true);
}

WaitCursor::~WaitCursor() {
  if (--g_waitDepth == 0) CurrentBackend().SetWaitCursor(false);
}

ISize FullScreenSize() { return CurrentBackend().FullScreenSize(); }

}  // namespace vx
