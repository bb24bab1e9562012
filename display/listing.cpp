/*
 * Turns points, sections and wing figures into rows of fixed-width text and hands them to a list
 * window, a report or a stream. SectionLines joins the two sides of a section into one numbered
 * run, for ListSections as well as for the window branch of ListOblique. The wing helpers feed
 * both WingGeomReport and WingGeomListLines, so a changed row shows in both. Listings that open a
 * window give -1 when it returns false.
 */
#include "display/listing.h"

#include <algorithm>

#include "display/print_report.h"
#include "formats/point_rows.h"
#include "model/outline_sides.h"
#include "platform/messages.h"
#include "platform/strformat.h"

namespace vx {

std::string PointLine(const Point3& p, int width, int decimals) {
  std::string line;
  AppendSpacedField(line, p.x, width, decimals);
  AppendSpacedField(line, p.y, width, decimals);
  AppendSpacedField(line, p.z, width, decimals);
  return line;
}

std::string PointLine(const Point2& p, int width, int decimals) {
  std::string line;
  AppendSpacedField(line, p.x, width, decimals);
  AppendSpacedField(line, p.y, width, decimals);
  return line;
}

// No projection happens here: twoD just leaves out z, so x and y must already be the coordinates
// meant for a flat listing.
std::string NumberedLine(int number, const Point3& p, bool twoD, int width, int decimals) {
  std::string line;
  AppendField(line, number, 4);
  AppendSpacedField(line, p.x, width, decimals);
  AppendSpacedField(line, p.y, width, decimals);
  if (!twoD) AppendSpacedField(line, p.z, width, decimals);
  return line;
}

// Numbers run on from 0 through both sides, first forwards and then second backwards, so the rows
// go out along one side and back along the other. With four points in first and SecondSideBack
// giving 3, rows 0 to 3 come from first, and rows 4, 5 and 6 are second[2], second[1] and
// second[0]. A count of 0 adds nothing, since i is tested before it is lowered.
std::vector<std::string> SectionLines(std::span<const Point3> first, std::span<const Point3> second, bool twoD,
                                      int width, int decimals) {
  std::vector<std::string> lines;
  lines.reserve(first.size() + second.size());
  int number = 0;
  for (const Point3& p : first) lines.push_back(NumberedLine(number++, p, twoD, width, decimals));
  // The second list back: its last point, where it meets the first list's
  // last, once; a plane in a flat face ends on both of the face's edges;
  // sides that are one line are that line once.
  for (std::size_t i = SecondSideBack(first, second); i-- > 0;)
    lines.push_back(NumberedLine(number++, second[i], twoD, width, decimals));
  return lines;
}

// True tells the caller to drop the listing; the user has had the message by then. The sum takes
// both sides whole, before SectionLines leaves out shared points, and a sum of exactly
// MaxListPoints still passes.
bool ListTooMany(std::size_t firstCount, std::size_t secondCount) {
  if (firstCount + secondCount <= static_cast<std::size_t>(MaxListPoints)) return false;
  ShowMessage(TooManyToList);
  return true;
}

// An empty span still opens the window, just without rows.
int ListPoints3(std::span<const Point3> points, const std::string& caption, const Records& records,
                const ListWindow& window) {
  std::vector<std::string> lines;
  lines.reserve(points.size());
  for (const Point3& p : points) lines.push_back(PointLine(p, records.fieldWidth, records.precision));
  return window(lines, caption) ? 1 : -1;
}

int ListPoints2(std::span<const Point2> points, const std::string& caption, const Records& records,
                const ListWindow& window) {
  std::vector<std::string> lines;
  lines.reserve(points.size());
  for (const Point2& p : points) lines.push_back(PointLine(p, records.fieldWidth, records.precision));
  return window(lines, caption) ? 1 : -1;
}

// Shows one window per station, in turn. The result is the number of windows confirmed, 0 when no
// station gave a section to show, or -1 as soon as the user stops: Esc in the third window gives
// -1, not 2. A station with too many points is passed over after its message and the next one is
// tried.
int ListSections(const SectionParts& parts, std::span<const double> stations, CSecRequest& request,
                 const Records& records, const ListWindow& window) {
  int shown = 0;
  // Every station pumps messages, also one passed over without a section:
  // Esc in the main window, or its close, ends the listing there once said
  // ("User abort"). A list window opened meanwhile takes its own Esc, which
  // ends the listing silently.
  BusyScope busy;
  for (const double fs : stations) {
    if (StopRequested()) {
      SayUserAbort();
      return -1;
    }
    CSec sec;
    // The list window shows what the lists hold: no spill to the holder.
    if (GetCSec(parts, fs, sec, request, false) != 1) continue;
    if (sec.starboard.empty() && sec.port.empty()) continue;
    if (ListTooMany(sec.starboard.size(), sec.port.size())) continue;
    const std::vector<std::string> lines =
        SectionLines(sec.starboard, sec.port, false, records.fieldWidth, records.precision);
    ++shown;
    if (!window(lines, "FS " + ShownFixed(fs, records.precision))) return -1;
  }
  return shown;
}

// The cant is given about one axis: Y, unless aboutY is exactly 0 or 999, when Z is printed
// instead. An aboutY of 15 gives "Y=15.0000" whatever aboutZ holds, and a plane with both at 0
// reads "Z=0.0000".
std::string ObliqueListHead(const ObliquePlane& plane, const Date& date, bool twoD) {
  std::string head = StrFormat("Plane point: FS=%.4f BL=%.4f WL=%.4f\n", plane.origin.x, plane.origin.y,
                               plane.origin.z);
  if (plane.aboutY == 0.0 || plane.aboutY == 999.0)
    head += StrFormat("Plane cant: Z=%.4f\n", plane.aboutZ);
  else
    head += StrFormat("Plane cant: Y=%.4f\n", plane.aboutY);
  head += StrFormat("Date: %d/%d/%02d\n\n", date.month, date.day, date.year);
  head += twoD ? "     X           Y\n\n" : "     FS         BL         WL\n\n";
  return head;
}

// Returns 1 when listed or printed, -1 when the window was not ended by OK, and 0 when there are
// no points, too many points, or a report that fails to open or close. Both checks on the points
// come before the mode is looked at, so they hold for printing too.
int ListOblique(std::span<const Point3> first, std::span<const Point3> second, const ObliquePlane& plane,
                int mode, const Records& records, const ListWindow& window) {
  if (first.empty() && second.empty()) return 0;
  if (ListTooMany(first.size(), second.size())) return 0;
  const bool twoD = records.option(OptionSlot::Projection) != 0;
  if (mode == RequestSlot::PrintData) {
    const Date date = ReportDate();
    Report report;
    if (!report.Open(ReportCode::Oblique, records.fileNames[FileSlot::Input], date)) return 0;
    // With the Script option set the report holds the point rows alone.
    if (!records.option(OptionSlot::Script)) report.Write(ObliqueListHead(plane, date, twoD));
    report.Write(PointRowsText(first, second, records.fieldWidth, records.precision));
    return report.Close() ? 1 : 0;
  }
  const std::vector<std::string> lines =
      SectionLines(first, second, twoD, records.fieldWidth, records.precision);
  return window(lines, "Oblique section") ? 1 : -1;
}

// ---- Wing geometry ----------------------------------------------------------

namespace {

// Brings a panel area to the unit it is listed in: 7200 under English shows as 50.00, and 2500000
// under Millimetric as 2.50. Metric areas are divided by 1 and so stay as they are.
double AreaDivisor(UnitSystem units) {
  switch (units) {
    case UnitSystem::English: return 144.0;
    case UnitSystem::Millimetric: return 1000000.0;
    case UnitSystem::Metric: break;
  }
  return 1.0;
}

// The value at `i`, or 0 when the caller gave fewer.
double At(const std::vector<double>& v, std::size_t i) { return i < v.size() ? v[i] : 0.0; }

// The lines of the listing up to and including the twist row, without line
// ends, over the first `panels` panels.
struct WingRows {
  std::string date, panel, area, mac, le, qc, dihedral, twist;
};

// Twists belong to the breaks, not the panels, so a panel's twist is the difference between its
// two ends and twists needs one entry more than there are panels: 0, -1, -3 gives -1.00 and -2.00.
// The labels from area down are all ten characters long to keep the columns in line, so a new row
// needs a label of that length.
WingRows PanelRows(const WingGeomValues& v, int panels) {
  WingRows r;
  r.date = StrFormat("File date: %d/%d/%02d", v.date.month, v.date.day, v.date.year);
  r.panel = "Panel   ";
  r.area = "Area:     ";
  r.mac = "M. A. C.: ";
  r.le = "LE sweep: ";
  r.qc = "QC sweep: ";
  r.dihedral = "Dihedral: ";
  r.twist = "Twist:    ";
  const double divisor = AreaDivisor(v.units);
  for (int i = 1; i <= panels; ++i) {
    const std::size_t p = static_cast<std::size_t>(i - 1);
    AppendField(r.panel, i, 10);
    AppendField(r.area, At(v.areas, p) / divisor, 10, 2);
    AppendField(r.mac, At(v.macs, p), 10, 2);
    AppendField(r.le, At(v.leSweeps, p), 10, 2);
    AppendField(r.qc, At(v.qcSweeps, p), 10, 2);
    AppendField(r.dihedral, At(v.dihedrals, p), 10, 2);
    AppendField(r.twist, At(v.twists, p + 1) - At(v.twists, p), 10, 2);
  }
  return r;
}

// The %c picks the letter before the L: a fin's centroid is placed by WL, any other surface's by
// BL.
std::string CentroidLine(const WingGeomValues& v) {
  return StrFormat("Centroid of Lift:      %cL %.2f, FS %.2f", v.fin ? 'W' : 'B', v.centroidSpan, v.centroidFs);
}

std::vector<std::string> AverageLines(const WingGeomValues& v) {
  return {StrFormat("Average M. A. C.:      %4.2f", v.averageMac),
          StrFormat("Average LE sweep:      %4.2f", v.averageLeSweep),
          StrFormat("Average QC sweep:      %4.2f", v.averageQcSweep),
          StrFormat("Average Dihedral:      %4.2f", v.averageDihedral)};
}

std::vector<std::string> AreaSpanLines(const WingGeomValues& v) {
  if (v.fin)
    return {StrFormat("Area:                  %4.2f", v.area), StrFormat("Span:                  %4.2f", v.span)};
  return {StrFormat("Area:                  %4.2f   (%.2f)", v.area, 2.0 * v.area),
          StrFormat("Span:                  %4.2f   (%.2f)", v.span, 2.0 * v.span)};
}

// A ratio of wing dimensions; 0 for a zero denominator (a pointed tip has
// chord 0), never inf or nan in the report.
double Ratio(double a, double b) { return b != 0.0 ? a / b : 0.0; }

// Each taper is tip over root with its inverse in brackets: a root chord of 100 and a tip chord of
// 40 read "0.40   (2.50)", and a tip chord of 0 reads 0.00 in both places. Root and tip are the
// first and last entries, so chords and twists must be ordered from root to tip.
std::vector<std::string> RatioLines(const WingGeomValues& v) {
  const std::size_t n = v.chords.size();
  const double rootChord = At(v.chords, 0), tipChord = n ? v.chords[n - 1] : 0.0;
  const double firstTwist = At(v.twists, 0), lastTwist = v.twists.empty() ? 0.0 : v.twists.back();
  return {StrFormat("Aspect ratio:          %4.2f", v.aspectRatio),
          StrFormat("Geometric twist:       %4.2f", lastTwist - firstTwist),
          StrFormat("Planform taper ratio:  %4.2f   (%.2f)", Ratio(tipChord, rootChord),
                    Ratio(rootChord, tipChord)),
          StrFormat("T/C taper ratio:       %4.2f   (%.2f)", Ratio(v.tipTc, v.rootTc), Ratio(v.rootTc, v.tipTc))};
}

// Panels lie between breaks, so four breaks make three panels. Without breaks the result is 0
// rather than -1, and the rows are then bare labels.
int PanelCount(const WingGeomValues& v) { return std::max(0, v.breakCount() - 1); }

}  // namespace

std::string WingGeomReport(const WingGeomValues& v) {
  const WingRows r = PanelRows(v, PanelCount(v));
  std::string text = r.date + "\n\n" + r.panel + "\n\n" + r.area + "\n" + r.mac + "\n" + r.le + "\n" + r.qc +
                     "\n" + r.dihedral + "\n" + r.twist + "\n\n" + CentroidLine(v) + "\n";
  // Averages are given from two panels up, that is from three breaks.
  if (v.breakCount() > 2) {
    for (const std::string& line : AverageLines(v)) text += line + "\n";
    text += "\n";
  }
  for (const std::string& line : AreaSpanLines(v)) text += line + "\n";
  for (const std::string& line : RatioLines(v)) text += line + "\n";
  text += "\n";
  return text;
}

// True means the stream took every byte. The stream is neither flushed nor closed here, so that
// stays with the caller.
bool WingGeomReport(std::FILE* stream, const WingGeomValues& values) {
  if (!stream) return false;
  const std::string text = WingGeomReport(values);
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
}

std::vector<std::string> WingGeomListLines(const WingGeomValues& v) {
  // The list window is narrow: at most five panel columns.
  const WingRows r = PanelRows(v, std::min(PanelCount(v), 5));
  std::vector<std::string> lines = {r.date, " ", r.panel, r.area, r.mac, r.le, r.qc, r.dihedral, r.twist, " "};
  // The test uses the real break count, not the capped panel count. With eight panels the columns
  // stop at the fifth, while the averages and ratios below still speak for the whole wing.
  if (v.breakCount() > 2)
    for (std::string& line : AverageLines(v)) lines.push_back(std::move(line));
  lines.push_back(" ");
  for (std::string& line : AreaSpanLines(v)) lines.push_back(std::move(line));
  lines.push_back(CentroidLine(v));
  for (std::string& line : RatioLines(v)) lines.push_back(std::move(line));
  return lines;
}

int ListWingGeometry(const WingGeomValues& values, const ListWindow& window) {
  return window(WingGeomListLines(values), "Wing geometry") ? 1 : -1;
}

}  // namespace vx
