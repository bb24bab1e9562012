#include "display/print_report.h"

#include "formats/point_rows.h"
#include "model/filenames.h"
#include "model/outline_sides.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/module_state.h"
#include "platform/strformat.h"

namespace vx {

Date ReportDate() {
  const LocalTime now = LocalNow();
  return {now.month, now.day, now.year % 100};
}

std::string ReportHeading(int code, const std::string& firstName, const Date& date) {
  switch (code) {
    case ReportCode::CrossSection:
      return "CROSS-SECTION LOFT\n\n" + FileNamePart(firstName) +
             StrFormat("\nPrinted %d/%d/%02d\n\n", date.month, date.day, date.year);
    case ReportCode::Oblique: return "OBLIQUE SECTION\n\n";
    case ReportCode::WingGeometry: return "WING GEOMETRY\n\n";
    default: return {};
  }
}

std::string PrinterNotAccessibleMessage() {
  return std::string(PrinterNotAccessible) + "\n" + PrinterSetupHint +
         "\nAction > Save output writes the same data to a file.";
}

Report::~Report() {
  // A report left open (an early return) still ends with its form feed;
  // the printer's answer is not asked for then.
  if (IsOpen()) printer_.Close();
}

bool Report::Open(int code, const std::string& firstName, const Date& date) {
  failed_ = false;
  if (!printer_.Open(PrinterDevice())) {
    ShowMessage(PrinterNotAccessibleMessage());
    return false;
  }
  return Write(ReportHeading(code, firstName, date));
}

bool Report::Write(const std::string& text) {
  std::FILE* f = printer_.Get();
  if (!f) return false;
  if (std::fwrite(text.data(), 1, text.size(), f) != text.size()) failed_ = true;
  return !failed_;
}

bool Report::Close() {
  if (!IsOpen()) return false;
  const bool ok = printer_.Close() && !failed_;
  if (!ok) ShowMessage(PrinterNotAccessibleMessage());
  failed_ = false;
  return ok;
}

void Report::Abandon() {
  printer_.Abandon();
  failed_ = false;
}

namespace {
ModuleState<Report> g_reportStream;
}  // namespace

Report& ReportStream() {
  return *g_reportStream;
}

std::FILE* OpenPrinter(int code, const std::string& firstName, const Date& date) {
  Report& report = ReportStream();
  if (report.IsOpen()) report.Close();
  return report.Open(code, firstName, date) ? report.stream() : nullptr;
}

bool ClosePrinter() { return ReportStream().Close(); }

std::string PointRowsText(std::span<const Point3> first, std::span<const Point3> second, int width,
                          int decimals) {
  std::string text;
  auto row = [&](const Point3& p) {
    // Each row on its own, so that a wide number at the start of a row gets
    // no blank in front (AppendSpacedField keeps one only between fields).
    std::string line;
    AppendSpacedField(line, p.x, width, decimals);
    AppendSpacedField(line, p.y, width, decimals);
    AppendSpacedField(line, p.z, width, decimals);
    text += line;
    text.push_back('\n');
  };
  for (const Point3& p : first) row(p);
  // Sides that are one line (a cut touching the body along a line or at a
  // point) are that line once, not out and back.
  if (SidesAreOneLine(first, second)) return text;
  for (std::size_t i = second.size(); i-- > 0;) row(second[i]);
  return text;
}

int PrintPointRows(std::span<const Point3> first, std::span<const Point3> second, int width, int decimals,
                   std::FILE* stream) {
  if (!stream) return 0;
  const std::string text = PointRowsText(first, second, width, decimals);
  std::fwrite(text.data(), 1, text.size(), stream);
  return 0;
}

int PrintSections(const SectionParts& parts, std::span<const double> stations, CSecRequest& request,
                  const Records& records, const std::string& firstName) {
  Report report;
  if (!report.Open(ReportCode::CrossSection, firstName, ReportDate())) return -1;
  int printed = 0;
  bool aborted = false;
  {
    BusyScope busy;
    for (const double fs : stations) {
      if (!PumpMessages() || g_abortRequest) {
        aborted = true;
        break;
      }
      CSec sec;
      if (GetCSec(parts, fs, sec, request, false) != 1) continue;
      report.Write(PointRowsText(sec.starboard, sec.port, records.fieldWidth, records.precision));
      ++printed;
    }
  }
  // A stopped report is not sent (the printer would get the stations
  // before the stop as if they were all), and it is said once.
  if (aborted) {
    report.Abandon();
    SayUserAbort();
    return -2;
  }
  if (!report.Close()) return -1;
  return printed;
}

int Pts3To2(std::span<const Point3> points, char plane, std::vector<Point2>& out) {
  out.clear();
  if (plane != '6' && plane != '7' && plane != '8') return 0;
  out.reserve(points.size());
  for (const Point3& p : points) {
    switch (plane) {
      case '8': out.push_back({p.x, p.y}); break;
      case '6': out.push_back({p.y, p.z}); break;
      default: out.push_back({p.x, p.z}); break;
    }
  }
  return static_cast<int>(out.size());
}

}  // namespace vx
