#pragma once
// Printed reports: plain text sent to the printer device (PrinterDevice(),
// "PRN" by default, platform/printer.h) as a line printer would receive it:
// a heading, the rows, and a form feed at the end.
//
// How an object command prints (OutputRequest[4], Action > Print data):
//   * Sections at a station list: `PrintSections(parts, stations, request,
//     records, firstName)` does it all (heading "CROSS-SECTION LOFT", the
//     file name, the printed date, starboard rows forward then port rows
//     backward per station, form feed).
//   * Any other report: open a `Report` with its code, write into
//     `report.stream()` (e.g. with `PrintPointRows`), then `report.Close()`;
//     or the same through the one module-level report: `OpenPrinter`,
//     write, `ClosePrinter`.
//     Open and Close show "Printer not accessible" when the printer cannot
//     take the report, so nothing is lost silently.
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "geometry/csec.h"
#include "geometry/frames.h"
#include "geometry/seclist.h"
#include "model/points.h"
#include "model/records.h"
#include "platform/printer.h"

namespace vx {

// Report codes: the heading each opens with.
namespace ReportCode {
enum : int {
  CrossSection = 3,   // "CROSS-SECTION LOFT", the file name, "Printed m/d/yy"
  Oblique = 5,        // "OBLIQUE SECTION"
  Pattern = 36,       // no heading
  WingGeometry = 40,  // "WING GEOMETRY"
  WingTank = 41,      // no heading: the tank report writes its own
};
}

// Today's date as reports print it (month, day, two-digit year), by the
// program's clock (platform/clock.h), so that scripted runs print a fixed
// date.
Date ReportDate();

// The message shown when the printer cannot take a report, and the lines
// under it that say what the user can do.
inline constexpr const char* PrinterNotAccessible = "Printer not accessible";
std::string PrinterNotAccessibleMessage();

// The heading of a report code: "CROSS-SECTION LOFT\n\n" + the file-name
// part of `firstName` + "\nPrinted %d/%d/%02d\n\n" for code 3; "OBLIQUE
// SECTION\n\n" for 5; "WING GEOMETRY\n\n" for 40; nothing for others.
std::string ReportHeading(int code, const std::string& firstName, const Date& date);

// One report on the printer device.
class Report {
 public:
  Report() = default;
  ~Report();
  Report(const Report&) = delete;
  Report& operator=(const Report&) = delete;

  // Opens PrinterDevice() and writes the heading. False (after the bell and
  // "Printer not accessible") when the device cannot be opened.
  bool Open(int code, const std::string& firstName, const Date& date);
  bool IsOpen() const { return printer_.Get() != nullptr; }
  std::FILE* stream() const { return printer_.Get(); }
  // Writes text as it is; false when the report is not open or a write fails.
  bool Write(const std::string& text);
  // Ends the report with a form feed and closes it. False (after
  // "Printer not accessible") when the printer did not take it.
  bool Close();
  // Ends the report without sending any of it (a stopped run).
  void Abandon();

 private:
  PrinterStream printer_;
  bool failed_ = false;
};

// The one open report of the program (module-level), for callers that open
// and close it in different places.
Report& ReportStream();
// Opens ReportStream() with the heading of the code (closing a report left
// open first); its stream, or nullptr when the printer cannot be opened
// ("Printer not accessible" shown).
std::FILE* OpenPrinter(int code, const std::string& firstName, const Date& date);
// Ends ReportStream() with a form feed and closes it; false (after
// "Printer not accessible") when the printer did not take it.
bool ClosePrinter();

// The rows of a printed section: the first list in order, then the second
// from its last point to its first, one row "%*.*f%*.*f%*.*f\n" a point;
// the second list not at all when it is the first, point for point (a cut
// that touches the body along a line or at a point is that line once).
std::string PointRowsText(std::span<const Point3> first, std::span<const Point3> second, int width,
                          int decimals);
// Writes PointRowsText to the stream; 0 (as the report writers expect).
int PrintPointRows(std::span<const Point3> first, std::span<const Point3> second, int width, int decimals,
                   std::FILE* stream);

// Prints the cross-section of every station as one report of code 3 named
// after `firstName` (the request's first file name), dated today. A station
// whose section fails is left out. Nothing when the printer cannot be
// opened. Returns the number of sections printed, -1 when the printer
// failed, -2 after "User abort" when Esc or a close stopped it (a station
// pumps messages before its section; nothing is then sent to the printer).
int PrintSections(const SectionParts& parts, std::span<const double> stations, CSecRequest& request,
                  const Records& records, const std::string& firstName);

// Plane codes of the projection: '8' top (x, y), '6' front (y, z), '7'
// side (x, z).
// Copies the plane's two coordinates of every point into `out` (resized);
// returns the count, or 0 for any other code (out emptied).
int Pts3To2(std::span<const Point3> points, char plane, std::vector<Point2>& out);

}  // namespace vx
