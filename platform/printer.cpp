#include "platform/printer.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>

#include "platform/files.h"
#include "platform/messages.h"
#include "platform/module_state.h"

namespace vx {

namespace {
ModuleState<std::string> g_override;
std::string& Override() {
  return *g_override;
}

bool IsPrn(const std::string& name) {
  return name.size() == 3 && std::toupper(static_cast<unsigned char>(name[0])) == 'P' &&
         std::toupper(static_cast<unsigned char>(name[1])) == 'R' &&
         std::toupper(static_cast<unsigned char>(name[2])) == 'N';
}

// Hands the spool file to the default printer: `lp -s FILE`, searched on
// PATH. True when lp ran and accepted the job.
bool PrintSpool(const std::string& path) {
  std::string lp = "lp", silent = "-s";
  std::string file = path;
  char* argv[] = {lp.data(), silent.data(), file.data(), nullptr};
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return false;
  // lp's own chatter goes nowhere; the caller reports a failure.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, "lp", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The bell and the line on stderr of a printer that does not take a report.
bool NotAccessible() {
  Beep();
  std::fputs("Printer not accessible\n", stderr);
  return false;
}

ModuleState<std::string> g_printerDevice{std::string("PRN")};
}  // namespace

std::string& PrinterDevice() {
  return *g_printerDevice;
}

void SetPrinterOverride(const std::string& path) { Override() = path; }

PrinterStream::~PrinterStream() {
  if (file_) Close();
}

bool PrinterStream::Open(const std::string& device) {
  if (file_) Close();
  spool_.clear();
  // A file device is opened at once, so that one that cannot be is said
  // before any work is done for the report.
  if (!IsPrn(device) || !Override().empty()) {
    device_ = fs::Open(IsPrn(device) ? Override() : device, "w").release();
    if (!device_) return NotAccessible();
  }
  // Spooled, not piped: a pipe to an `lp` that is missing or exits at once
  // would kill the program with SIGPIPE on the first write; and a report
  // stopped half way is then not sent at all.
  spool_ = fs::UniqueTempFile("prn");
  if (!spool_.empty()) file_ = fs::Open(spool_, "w+").release();
  if (!file_) {
    if (!spool_.empty()) fs::Remove(spool_);
    spool_.clear();
    if (device_) std::fclose(device_);
    device_ = nullptr;
    return NotAccessible();
  }
  return true;
}

bool PrinterStream::Close() {
  if (!file_) return false;
  const bool toDevice = device_ != nullptr;
  bool ok = std::fputc('\f', file_) != EOF;
  if (toDevice) {
    // The spooled text to the file device, as it is.
    ok = ok && std::fflush(file_) == 0 && std::fseek(file_, 0, SEEK_SET) == 0;
    char block[8192];
    for (std::size_t n; ok && (n = std::fread(block, 1, sizeof block, file_)) > 0;)
      ok = std::fwrite(block, 1, n, device_) == n;
    ok = ok && std::ferror(file_) == 0;
    ok = std::fclose(device_) == 0 && ok;
    device_ = nullptr;
  }
  ok = std::fclose(file_) == 0 && ok;
  file_ = nullptr;
  if (!toDevice && ok) ok = PrintSpool(spool_);
  fs::Remove(spool_);
  spool_.clear();
  return ok || NotAccessible();
}

void PrinterStream::Abandon() {
  if (!file_) return;
  std::fclose(file_);
  file_ = nullptr;
  if (device_) std::fclose(device_);
  device_ = nullptr;
  fs::Remove(spool_);
  spool_.clear();
}

}  // namespace vx
