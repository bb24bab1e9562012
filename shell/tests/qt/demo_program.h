#pragma once
// What the Qt tests of the main window share: a program directory of their
// own holding the demo set and its vx.ini, and the shown main window.
#include <QApplication>
#include <QMainWindow>
#include <filesystem>
#include <string>

#include "platform/files.h"
#include "platform/script.h"

namespace vx::test {

// Copies the demo set of fixtures/pod_demo/ into `name` under the directory the test runs in and
// makes it the program's directory, with the script queue off (a person's run).
inline void UseDemoProgramDir(const char* name) {
  const std::filesystem::path dir = std::filesystem::current_path() / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  for (const auto& entry : std::filesystem::directory_iterator(std::string(VX_SOURCE_DIR) + "/fixtures/pod_demo"))
    std::filesystem::copy_file(entry.path(), dir / entry.path().filename());
  fs::SetProgramDir(dir.string() + "/");
  Script::Get().SetActive(false);
}

inline QMainWindow* ShownMainWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* main = qobject_cast<QMainWindow*>(w); main && main->isVisible()) return main;
  return nullptr;
}

}  // namespace vx::test
