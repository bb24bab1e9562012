// A fixture of the static check: one count kept in a plain variable at file
// scope, beside the forms the check lets pass.
#include <functional>

#include "platform/module_state.h"

namespace vx {
namespace {

constexpr int kFirst = 1;
const char* const kName = "planted";
ModuleState<int> g_runsOwner{kFirst};
std::function<int(int)> Twice(int n);
int g_runs = 0;

}  // namespace

extern int& g_kept;
int& g_kept = *g_runsOwner;
bool operator==(const ModuleState<int>& a, int b);

int Runs() { return ++g_runs + g_kept; }

}  // namespace vx
