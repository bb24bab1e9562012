#pragma once
// Text reports to the printer device. The device is named by a string,
// "PRN" by default: "PRN" in any case spools the text to a temporary file and
// hands it to the default printer with `lp` when the report is closed; any
// other name is a file path, opened (emptied) at once and given the spooled
// text when the report is closed. Tests redirect "PRN" to a file. A report
// abandoned half way (a stopped run) sends nothing.
#include <cstdio>
#include <string>

namespace vx {

std::string& PrinterDevice();  // the device name ("PRN")
// What the user can do when the printer does not take a report: the line
// shown under the failure.
inline constexpr const char* PrinterSetupHint =
    "Set up a default printer (the one the lp command prints to) and try again.";
// When set, "PRN" writes to this file instead of the printer (tests).
void SetPrinterOverride(const std::string& path);

class PrinterStream {
 public:
  PrinterStream() = default;
  ~PrinterStream();
  PrinterStream(const PrinterStream&) = delete;
  PrinterStream& operator=(const PrinterStream&) = delete;
  // Opens the device; false (with BEL and "Printer not accessible" on
  // stderr) when it cannot be opened.
  bool Open(const std::string& device);
  std::FILE* Get() const { return file_; }
  // Ends the report with a form feed and closes; false when the printer
  // command failed (`lp` missing or refusing the job).
  bool Close();
  // Closes without sending anything: the spooled text is thrown away (a
  // file device stays as Open left it, empty).
  void Abandon();

 private:
  std::FILE* file_ = nullptr;    // the spool file
  std::FILE* device_ = nullptr;  // a file device; none for "PRN"
  std::string spool_;
};

}  // namespace vx
