#pragma once
// State a module keeps while the program runs (a command's remembered
// choices, a cache of files read, a process-wide service) lives in one named
// owner at file scope, never in a function-local static, so that one call
// can put all of it back to how the program started: tests call
// ForgetModuleState() before each test, and no test sees another's choices.
#include <functional>
#include <optional>

namespace vx {

// Puts every owner back to its first value.
void ForgetModuleState();

// The link every owner makes at its construction; owners are file-scope
// objects, so the list lives as long as the program.
class ModuleStateBase {
 public:
  ModuleStateBase(const ModuleStateBase&) = delete;
  ModuleStateBase& operator=(const ModuleStateBase&) = delete;

 protected:
  ModuleStateBase();
  ~ModuleStateBase();
  virtual void Forget() = 0;

 private:
  friend void ForgetModuleState();
  ModuleStateBase* next_ = nullptr;
};

// One module's state, of type T: `*owner` or `owner->` reach it. It starts
// as T() or as the first value given, and Forget builds it so again, in the
// same place (references to it stay good).
template <class T>
class ModuleState final : public ModuleStateBase {
 public:
  ModuleState() : first_([](std::optional<T>& v) { v.emplace(); }) { first_(value_); }
  explicit ModuleState(const T& first) : first_([first](std::optional<T>& v) { v.emplace(first); }) {
    first_(value_);
  }

  T& operator*() { return *value_; }
  T* operator->() { return &*value_; }

 private:
  void Forget() override {
    value_.reset();
    first_(value_);
  }

  std::optional<T> value_;
  std::function<void(std::optional<T>&)> first_;
};

}  // namespace vx
