// A fixture of the static check: one count kept in a function-local
// thread_local, which keeps state as a static does.
namespace vx {

int Calls() {
  thread_local const int kFirst = 1;
  thread_local int calls = 0;
  return kFirst + ++calls;
}

}  // namespace vx
