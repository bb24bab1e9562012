#include "platform/printer.h"

#include <cctype>
#include <cstdio>

#include "platform/files.h"
#include "platform/messages.h"

namespace vx {

namespace {
std::string& Override() {
  static std::string path;
  return path;
}

bool IsPrn(const std::string& name) {
  return name.size() == 3 && std::toupper(static_cast<unsigned char>(name[0])) == 'P' &&
         std::toupper(static_cast<unsigned char>(name[1])) == 'R' &&
         std::toupper(static_cast<unsigned char>(name[2])) == 'N';
}
}  // namespace

std::string& PrinterDevice() {
  static std::string device = "PRN";
  return device;
}

void SetPrinterOverride(const std::string& path) { Override() = path; }

PrinterStream::~PrinterStream() {
  if (file_) Close();
}

bool PrinterStream::Open(const std::string& device) {
  if (file_) Close();
  if (IsPrn(device) && Override().empty()) {
    file_ = ::popen("lp -s 2>/dev/null", "w");
    pipe_ = true;
  } else {
    file_ = fs::Open(IsPrn(device) ? Override() : device, "w").release();
    pipe_ = false;
  }
  if (!file_) {
    Beep();
    std::fputs("Printer not accessible\n", stderr);
    return false;
  }
  return true;
}

bool PrinterStream::Close() {
  if (!file_) return false;
  std::fputc('\f', file_);
  bool ok;
  if (pipe_) {
    ok = ::pclose(file_) == 0;
  } else {
    ok = std::fclose(file_) == 0;
  }
  file_ = nullptr;
  if (!ok) {
    Beep();
    std::fputs("Printer not accessible\n", stderr);
  }
  return ok;
}

}  // namespace vx
