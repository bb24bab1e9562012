#pragma once
// Listings: the numbers of an object shown as text lines in the modal list
// window (dialog LISTER, display/lister.h), one window per section.
//
// How an object command lists (OutputRequest[5], Action > List):
//   * The list window is a `ListWindow` (display/list_window.h); a command
//     finds it in its context (`ListerWindow(parent)` of display/lister.h
//     gives the real one). It shows the lines under the caption modally and
//     returns true after OK, false after Esc or the close box.
//   * Sections at a station list: `ListSections(parts, stations, request,
//     records, window)` computes each section with GetCSec and shows the
//     window captioned "FS %.*f"; Esc ends the listing.
//   * Any other point list: `ListPoints3` / `ListPoints2`, or build the
//     lines with `SectionLines` and call the window yourself.
//   * Sections of more than `MaxListPoints` points (both sides together)
//     are refused with "Too many points to list" (`ListTooMany`).
//   * The wing geometry listing: `WingGeomReport` (the file and printer
//     form) and `ListWingGeometry` (the list-window form).
// Printed reports (OutputRequest[4], Action > Print data) are in
// display/print_report.h.
//
// Every line is built to the length of its text: a number wider than the
// field width keeps one blank before it (formats/point_rows.h
// AppendSpacedField), so neighbouring numbers never run together on the
// screen or the page.
#include <cstdio>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "display/list_window.h"
#include "geometry/csec.h"
#include "geometry/frames.h"
#include "geometry/seclist.h"
#include "model/points.h"
#include "model/records.h"

namespace vx {

// Most points (starboard and port together, or both sides of an oblique
// section) a listing shows.
inline constexpr int MaxListPoints = 1000;
inline constexpr const char* TooManyToList = "Too many points to list";

// One point a line: "%*.*f%*.*f%*.*f" (x, y, z) or "%*.*f%*.*f" (x, y).
std::string PointLine(const Point3& p, int width, int decimals);
std::string PointLine(const Point2& p, int width, int decimals);
// A numbered line: "%4d%*.*f%*.*f%*.*f", or with twoD "%4d%*.*f%*.*f".
std::string NumberedLine(int number, const Point3& p, bool twoD, int width, int decimals);

// The lines of a section or an oblique section, numbered from 0: the first
// list in order, then the second back down to its first point. Its last
// point is left out when it is the first list's last (first + second - 1
// lines), kept when the two differ (a cut in a flat face ends on the face's
// two edges); the first list alone when the second is empty or the same
// line.
std::vector<std::string> SectionLines(std::span<const Point3> first, std::span<const Point3> second, bool twoD,
                                      int width, int decimals);

// True (after showing "Too many points to list") when a section of these
// point counts is past the listing limit.
bool ListTooMany(std::size_t firstCount, std::size_t secondCount);

// A point list, one line a point, in the window under `caption`; -1 when
// the window was cancelled, else 1.
int ListPoints3(std::span<const Point3> points, const std::string& caption, const Records& records,
                const ListWindow& window);
int ListPoints2(std::span<const Point2> points, const std::string& caption, const Records& records,
                const ListWindow& window);

// Lists the section at each station, one window per station captioned
// "FS %.*f" (Precision decimals). A station whose section fails is passed
// over without a message; one past the limit gives "Too many points to
// list" and is passed over; Esc or the close box ends the listing. Every
// station pumps messages: the main window's Esc, or its close, ends the
// listing after "User abort" (-1). `parts`
// is PartsOf(set) or, for the user-defined section (OutputOptions[3]),
// UserSectionParts(...). Returns the number of windows shown, -1 when the
// user ended the listing.
int ListSections(const SectionParts& parts, std::span<const double> stations, CSecRequest& request,
                 const Records& records, const ListWindow& window);

// The oblique-section listing and its printed form. `first` and `second`
// are the two sides of n points each (GetObSec, already turned into the
// output plane when OutputOptions[23] is set). Mode 4 prints the report
// "OBLIQUE SECTION" (with the plane heading unless OutputOptions[45] is
// set); mode 5 lists the lines in the window "Oblique section". Past the
// limit: "Too many points to list" and nothing else. Returns 1 when output
// was produced, 0 when refused or the printer failed, -1 when the window was
// cancelled.
struct ObliquePlane {
  Point3 origin;
  double aboutY = 999.0;  // degrees; 999 not given
  double aboutZ = 999.0;
};
int ListOblique(std::span<const Point3> first, std::span<const Point3> second, const ObliquePlane& plane,
                int mode, const Records& records, const ListWindow& window);
// The heading of a printed oblique section.
std::string ObliqueListHead(const ObliquePlane& plane, const Date& date, bool twoD);

// ---- Wing geometry ----------------------------------------------------------

// The values of the wing geometry listing (from the wing geometry command).
// n breaks make n - 1 panels.
struct WingGeomValues {
  Date date;                      // the wing file's date
  UnitSystem units = UnitSystem::English;
  bool fin = false;               // the span axis is not BL
  // Per panel 1 .. n-1, panel 1 first (n - 1 values each); panel areas in
  // square model units, converted for the listing.
  std::vector<double> areas, macs, leSweeps, qcSweeps, dihedrals;
  std::vector<double> twists;     // per break 0 .. n-1 (incidences)
  std::vector<double> chords;     // per break 0 .. n-1
  double averageMac = 0.0, averageLeSweep = 0.0, averageQcSweep = 0.0, averageDihedral = 0.0;
  double area = 0.0;              // one side, already converted
  double span = 0.0;              // one side, already converted
  double centroidSpan = 0.0;      // BL (wing) or WL (fin) of the centroid of lift
  double centroidFs = 0.0;
  double aspectRatio = 0.0;
  double rootTc = 0.0, tipTc = 0.0;

  int breakCount() const { return static_cast<int>(chords.size()); }
};

// The file and printer form of the listing, every line with its line end.
std::string WingGeomReport(const WingGeomValues& values);
// Writes the file and printer form to an open stream; false when a write
// fails.
bool WingGeomReport(std::FILE* stream, const WingGeomValues& values);
// The list-window form (at most five panel columns).
std::vector<std::string> WingGeomListLines(const WingGeomValues& values);
// Shows the list-window form captioned "Wing geometry"; -1 when cancelled,
// else 1.
int ListWingGeometry(const WingGeomValues& values, const ListWindow& window);

}  // namespace vx
