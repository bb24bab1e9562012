/*
 * Gives the rest of the program its current backend, falling back to the headless one while none
 * is installed. The wait cursor goes to that backend, and scripted file dialogs are answered here
 * from the script's queue without it.
 */
#include "platform/backend.h"

#include "platform/files.h"
#include "platform/headless/headless_backend.h"
#include "platform/module_state.h"

namespace vx {

namespace {
Backend* g_backend = nullptr;
ModuleState<int> g_waitDepth;
}  // namespace

Backend& CurrentBackend() { return g_backend ? *g_backend : Headless(); }

void SetBackend(Backend* backend) { g_backend = backend; }

WaitCursor::WaitCursor() {
  // Nested cursors share one depth count: going from 0 to 1 shows the cursor, and the return to 0
  // hides it.
  if ((*g_waitDepth)++ == 0) CurrentBackend().SetWaitCursor(true);
}

WaitCursor::~WaitCursor() {
  if (--*g_waitDepth == 0) CurrentBackend().SetWaitCursor(false);
}

bool ScriptedFileDialog(const FileDialogRequest& request, std::vector<std::string>& chosen) {
  const std::string what = request.title.empty() ? request.filter : request.title;
  // The answer is taken by title, or by filter when the title is empty. A queued Cancel leaves
  // `chosen` untouched.
  FileAnswer a = Script::Get().TakeFile(what);
  if (a.cancel) return false;
  if (a.paths.empty()) Script::Get().Raise("File dialog answered with no path");
  if (a.paths.size() > 1 && !request.multi) Script::Get().Raise("File dialog takes one file: " + what);
  chosen.clear();
  for (const std::string& p : a.paths) {
    std::string full = fs::Absolute(p);
    // A typed answer skips this check, as does the save form.
    if (request.open && !a.typed && !fs::Exists(full)) Script::Get().Raise("File dialog: " + full + " does not exist");
    chosen.push_back(full);
  }
  return true;
}

ISize FullScreenSize() { return CurrentBackend().FullScreenSize(); }

}  // namespace vx
