// The program: the main frame window with its menu, toolbar, status bar and
// clock. The commands come with the shell.
#include <ctime>
#include <string>

#include "platform/backend.h"
#include "platform/files.h"
#include "platform/frame.h"
#include "platform/messages.h"
#include "platform/qt/qt_backend.h"
#include "platform/resources.h"
#include "platform/script.h"

namespace {

constexpr int kClockTimer = 1;
constexpr int kCmdExit = 10005;

class MainFrame : public vx::FrameWindow {
 public:
  void OnTimer(int id) override {
    if (id != kClockTimer) return;
    std::time_t now = std::time(nullptr);
    char text[32];
    std::strftime(text, sizeof text, "%H:%M", std::localtime(&now));
    Ui().SetStatusText(1, text);
  }
  void OnSize(vx::ISize client) override {
    Ui().SetStatusPanes({static_cast<int>(0.92 * client.cx), static_cast<int>(0.96 * client.cx), -1});
    OnTimer(kClockTimer);
  }
  void OnClose() override { SendCommand(kCmdExit); }
};

std::string BaseName(const char* path) {
  std::string s = path ? path : "vantrose";
  size_t slash = s.rfind('/');
  return slash == std::string::npos ? s : s.substr(slash + 1);
}

}  // namespace

int main(int argc, char** argv) {
  vx::QtApplication app(argc, argv);
  vx::fs::SetProgramDir(app.ExecutableDir());
  vx::SetAppTitle(BaseName(argv[0]));
  vx::Script::Get().SetActive(false);

  const auto& res = vx::res::Embedded();
  const std::string menu = res.FindMenu("IDR_LOFT") ? "IDR_LOFT" : "IDR_TEST";
  const std::string toolbar = res.FindToolbar("200") ? "200" : "TEST";

  MainFrame frame;
  frame.SetCommand(kCmdExit, [&frame] {
    frame.Ui().KillTimer(kClockTimer);
    frame.Ui().Destroy();
  });
  frame.Create("VANTROSE Version 4.4.5", menu);
  vx::SetViewWindow(&frame);
  frame.Ui().SetToolbar(toolbar);
  frame.Ui().ShowBars(true, true);
  frame.Ui().SetStatusPanes({0, 0, -1});
  frame.Ui().SetTimer(kClockTimer, 1000);
  frame.Ui().Show(true);
  int result = app.Exec();
  vx::SetViewWindow(nullptr);
  return result;
}
