// Tests may keep a function-local static: the check passes over them.
int Calls() {
  static int calls = 0;
  return ++calls;
}
