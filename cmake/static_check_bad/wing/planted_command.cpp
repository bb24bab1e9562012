// A fixture of the static check: one count kept in a function-local static,
// beside the forms the check lets pass.
namespace vx {

class Planted {
 public:
  static Planted& Get();
  static int Twice(int n) { return 2 * n; }
  static int Sum(int a,
                 int b);
};

int Runs() {
  static const int kFirst = 1;
  static constexpr int kStep = 1;
  static int runs = 0;
  runs += kStep;
  return kFirst + runs;
}

}  // namespace vx
