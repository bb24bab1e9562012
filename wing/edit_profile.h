#pragma once
// Edit > Profile, the computations: what each choice of the airfoil
// workbench makes of a section (reordered, inverted, respaced, thickened,
// deformed, dimensioned, built from raw profile points) and the writers of
// the results. No dialog: the command (wing/edit_profile_command.cpp) asks
// and passes the answers in.
#include <span>
#include <string>
#include <vector>

#include "model/points.h"
#include "model/records.h"

namespace vx {

inline constexpr int EditProfileId = 10010;

// The choices: the ids of the option radios.
namespace ProfileChoice {
enum : int {
  Invert = 103,
  Reverse = 104,
  Eppler = 105,
  StationCount = 106,
  FromPoints = 107,
  ChangeTc = 108,
  ChangeTe = 109,
  Deform = 110,
  Convert = 111,
  Revolution = 112,
};
}
// Surface, spacing and file kind radios of the conversion.
namespace ProfileRadio {
enum : int { Full = 130, Lower = 131, Upper = 132, Cosine = 134, Fixed = 135, Rib = 137, Scr = 138, Dxf = 139 };
}

// A section as read: points from the upper trailing edge round the leading
// edge (point n/2) to the lower trailing edge, with the chord, trailing-edge
// gap and T/C ratio of its file (1, 0 and 0 for a point file).
struct ProfileSection {
  std::vector<Point2> points;
  double chord = 1.0;
  double teGap = 0.0;
  double tc = 0.0;
  bool pointFile = false;
};

// A computed result: the points and the chord and T/C ratio written with
// them.
struct ProfileResult {
  std::vector<Point2> points;
  double chord = 1.0;
  double tc = 0.0;
};

// Settings of the construction from points (dialog ARCPTS).
struct PointsSettings {
  int stations = 30;
  double compression = 1.0;
  double bunching = 1.0;
  int linear = 0;
  int arcLength = 0;
  int radiusSensitive = 0;
};

// The values of a conversion to real coordinates.
struct ConvertSettings {
  double chord = 1.0;
  Point2 leadingEdge;
  bool fixed = false;
  double smallStep = 0.1;
  double largeStep = 0.5;
};

// The choices. Each returns true with the result, or false after its
// message (or silently where a routine it calls has said why).
ProfileResult InvertSection(const ProfileSection& s);
ProfileResult ReversePointOrder(const ProfileSection& s);
// Respaces to `count` stations per surface, unit chord.
bool ChangeStationCount(const ProfileSection& s, int count, bool arcLength, ProfileResult& out);
// Scales the thickness to newTc: by the file's T/C ratio, by the measured
// thickness when that is 0. Refuses a section without thickness ("Section
// has no thickness: its T/C ratio cannot be changed") and a new ratio of 0
// or less ("New T/C must be greater than 0").
bool ChangeTcRatio(const ProfileSection& s, double newTc, ProfileResult& out);
// Opens or closes the trailing edge to `thickness`, turning each surface
// about the leading edge.
ProfileResult ChangeTeThickness(const ProfileSection& s, double thickness);
// The exponential deformation; refuses an exponent of 0 or less ("Exponent
// must be greater than 0").
bool DeformSection(const ProfileSection& s, double exponent, bool foreOnly, ProfileResult& out);
// Scales a unit section to real coordinates at `stations` per surface
// (copied unchanged when it already has 59 points and stations is 30);
// "Use smaller steps" for fixed steps too large for the chord.
bool ConvertToReal(const ProfileSection& s, int stations, const ConvertSettings& settings,
                   ProfileResult& out);
// Settles the flags before the construction: linear clears the others,
// radius-sensitive bunching sets the arc-length flag, without it the
// bunching parameter becomes -1.
void SettlePointsFlags(PointsSettings& settings);
// A 59-point unit section from raw profile points (x, y): the list is turned
// to run over the upper surface first, then respaced by straight pieces
// (linear) or along its arc length or by NormAirfoil. The chord the points
// had comes back in out.chord, the T/C ratio in out.tc. Messages: "Duplicate
// point in source list", "Invalid input coordinates".
bool SectionFromPoints(std::vector<Point2> points, const PointsSettings& settings,
                       ProfileResult& out);

// The part of a converted section that the surface choice writes: the whole
// section, the upper surface (points 0 to m/2) or the lower (m/2 to m-1).
std::span<const Point2> SurfacePart(std::span<const Point2> points, int surface);

// True when two consecutive points are equal.
bool HasDuplicatePoint(std::span<const Point2> points);

}  // namespace vx
