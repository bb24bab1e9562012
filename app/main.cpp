// The program: the Qt backend and the main window.
#include <string>

#include "platform/files.h"
#include "platform/messages.h"
#include "platform/qt/qt_backend.h"
#include "platform/script.h"
#include "shell/main_wnd.h"

namespace {

// Message boxes carry the program file's base name as their caption.
std::string BaseName(const char* path) {
  std::string s = path ? path : "vantrose";
  size_t slash = s.rfind('/');
  return slash == std::string::npos ? s : s.substr(slash + 1);
}

}  // namespace

int main(int argc, char** argv) {
  vx::QtApplication app(argc, argv);
  vx::fs::SetProgramDir(app.ExecutableDir());
  // What killed runs left in the temporary directory goes at a start.
  vx::fs::RemoveStalePrivateDirs();
  vx::SetAppTitle(BaseName(argv[0]));
  vx::Script::Get().SetActive(false);

  vx::CMainWnd window;
  window.InitInstance();
  return app.Exec();
}
