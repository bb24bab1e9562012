#pragma once
// The wing model: a wing (a wing, a tail surface or a fin) is a list of
// spanwise breaks. Each break carries its axis point, where the axis lies
// along the chord, chord, incidence, cant, thickness ratio, spars and an
// airfoil section, placed in space as 59 points. Between two breaks the wing
// is interpolated; a pair of breaks may instead bound a curved panel whose
// properties follow the lines of an axis body (kind Axis).
#include <array>
#include <string>
#include <vector>

#include "model/points.h"
#include "model/body.h"

namespace vx {

// Placed section points of a break: 30 per surface, the leading edge shared
// at index 29, indexes 0 and 58 at the trailing edge.
inline constexpr int BreakPointCount = 59;
inline constexpr int BreakLeadingEdge = 29;
// Section file base names are at most 8 characters.
inline constexpr int SectionNameLength = 8;
// Curved-panel forms: 9 the span coordinate is y, 8 it is z.
inline constexpr int CurvedFormY = 9;
inline constexpr int CurvedFormZ = 8;

// One spanwise break. Angles in degrees, lengths in the current units.
struct WingBreak {
  Point3 axis;             // the axis point (FS, BL, WL)
  double axisChord = 0.0;  // axis position along the chord, a fraction from the leading edge
  Point3 leadingEdge;      // placed from axis, chord, incidence and cant
  Point3 trailingEdge;
  double chord = 0.0;
  double tc = 0.0;  // thickness ratio
  // 1 for every break read from a file; the thickness factor of a rib
  // interpolated in a curved panel.
  double thicknessFactor = 1.0;
  double incidence = 0.0;  // positive puts the leading edge above the trailing edge
  double cant = 0.0;       // angle of the break's plane about x (90: vertical)
  std::vector<double> spars;  // chord fraction of each spar
  std::string sectionFile;    // base name of the airfoil section file
  // 1 when the panel from this break to the next runs more along z than
  // along y; 0 for the last break.
  int panelVertical = 0;
  std::array<Point3, BreakPointCount> points{};
  // The plane of a rib in the panel from this break to the next, as the
  // three angles of a PlaneSpec (one of them 999, not given); the last
  // break holds a copy of the previous break's.
  std::array<double, 3> ribAngles{};
  int curved = 0;          // 1: the panel to the next break is a curved panel
  std::string curvedName;  // base name of its axis file (.CWP)
  int curvedIndex = 0;     // its axis body in Wing::curvedPanelBodies
  int curvedForm = CurvedFormY;

  int sparCount() const { return static_cast<int>(spars.size()); }
};

// Month, day and two-digit year, as file headers carry them.
struct FileDate {
  int month = 0;
  int day = 0;
  int year = 0;
};

// The current wing: its breaks and what lies beside them.
struct Wing {
  std::vector<WingBreak> breaks;
  std::vector<Body> curvedPanelBodies;  // Axis bodies of the curved panels
  // Direction of the span: 0 along BL (y), +1 along +z, -1 along -z (a fin).
  int spanAxis = 0;
  FileDate date;  // of the wing file, as read

  int breakCount() const { return static_cast<int>(breaks.size()); }
};

// The span coordinate of a point: y when the span runs along BL, else z.
inline double SpanCoordinate(const Point3& p, int spanAxis) { return spanAxis == 0 ? p.y : p.z; }

// Releases the curved-panel bodies and the breaks; the wing is left empty.
inline void FreeWing(Wing& wing) {
  wing.curvedPanelBodies.clear();
  wing.breaks.clear();
}

}  // namespace vx
