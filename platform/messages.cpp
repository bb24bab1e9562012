#include "platform/messages.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace vx {

int g_busy = 0;
int g_abortRequest = 0;

namespace {
std::string& TitleStorage() {
  static std::string title = "VANTROSE";
  return title;
}
}  // namespace

void SetAppTitle(const std::string& title) { TitleStorage() = title; }
const std::string& AppTitle() { return TitleStorage(); }

MsgResult MessageBoxEx(const std::string& text, const std::string&, MsgButtons buttons, MsgIcon) {
  std::fprintf(stderr, "%s\n", text.c_str());
  return buttons == MsgButtons::YesNo ? MsgResult::Yes : MsgResult::Ok;
}

int ShowMessage(const std::string& text) {
  MessageBoxEx(text, AppTitle(), MsgButtons::Ok, MsgIcon::Exclamation);
  return 1;
}
bool AskOkCancel(const std::string& text) {
  return MessageBoxEx(text, AppTitle(), MsgButtons::OkCancel, MsgIcon::Exclamation) != MsgResult::Cancel;
}
bool AskYesNo(const std::string& text) {
  return MessageBoxEx(text, AppTitle(), MsgButtons::YesNo, MsgIcon::Question) != MsgResult::No;
}
int PumpMessages() { return 1; }
void Delay(unsigned ms) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) std::this_thread::yield();
}
void Beep() {
  std::fputc(7, stdout);
  std::fflush(stdout);
}
bool HasPath(const std::string& name) {
  return name.find_first_of("/\\:") != std::string::npos;
}

}  // namespace vx
