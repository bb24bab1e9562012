#pragma once
// The flap records: one FlapBreak per spanwise break of a flap, and the
// flap designer's state record, which holds the breaks, the flap's own
// wing (one wing break per flap break), its names and the work sections.
// The designer's window keeps one FlapState; the file readers and writers,
// the section routines and the travel work on it without a window.
//
// All geometry of a break lies in the chord plane of its buttline: x aft,
// y up, in the current length units. Angles in the records are degrees,
// incidence positive trailing edge down, unless a field says radians.
#include <array>
#include <string>
#include <vector>

#include "flap/flap_travel.h"
#include "model/points.h"
#include "model/wing.h"

namespace vx {

// Flap types, the same for every break of a flap.
enum FlapType {
  FlapTypeTrack = 0,       // "External hinge or track": blended from a morph or ghost section
  FlapUpperHinge = 1,      // "Upper-surface hinge"
  FlapLowerHinge = 2,      // "Lower-surface hinge"
  FlapOffcenterHinge = 3,  // "Offcenter internal hinge"
  FlapCenterlineHinge = 4  // "Centerline hinge"
};

// What an accepted contour was based on.
inline constexpr int BasisGhost = 5;
inline constexpr int BasisMorph = 6;

// Section names of a break are at most 8 characters.
inline constexpr int FlapSectionNameLength = 8;

// Points of a flap or wing section at a break: 30 per surface on the 30
// cosine fractions, index 29 the leading edge or nose.
inline constexpr int FlapSecPts = 59;
inline constexpr int FlapSurfPts = 30;
inline constexpr int FlapLeIndex = FlapSecPts / 2;
inline constexpr int FlapLastIndex = FlapSecPts - 1;

// One break of a flap.
struct FlapBreak {
  int Accepted = 0;  // 1 once accepted (or read from a .FG file)
  int FlapType = 0;
  double BL = 0.0;  // spanwise station: the buttline, the waterline of a vertical wing
  Point2 Hinge;
  double UpperArc = 0.0;  // arc lengths of the nose, degrees
  double LowerArc = 0.0;
  double Bulge = 0.0;  // bulge of the nose conic
  int Surface = 0;     // carried through the file unchanged
  double Offset = 0.0;  // the hinge line's distance inside its surface
  double HingeXC = 0.0;  // hinge x, a fraction of the wing chord from the leading edge
  double HingeYC = 0.0;  // hinge height above the trailing edge, a fraction of the chord
  double HingeHeightRatio = 0.0;  // between the lower (0) and upper (1) surface at the hinge x
  Point2 UpperLip;
  Point2 LowerLip;
  double WingChord = 0.0;
  std::string SdName;  // base name of the break's flap section file
  double MorphCamber = 0.0;
  double CamberXC = 0.0;
  double Thickness = 0.0;  // thickness ratio of the morph section (not filed)
  Point2 Distortion;       // X and Y distortion of the morph section's thickness
  int NacaDigits = 0;      // 4 or 5
  double MorphAngle = 0.0;  // radians
  double GhostAngle = 0.0;  // radians
  Point2 TrailingEdge;      // of the wing section at the break (x, z)
  std::string GhostSd;      // base name of the ghost section file; empty when none
  int Basis = BasisMorph;
};

// The morph section's parameters while a break is worked on.
struct NacaWork {
  int digits = 4;
  double thickness = 0.15;
  double camber = 0.2;
  double camberXC4 = 0.4;   // position of maximum camber, four digits
  double camberXC5 = 0.15;  // ... five digits
  double camberXC = 0.4;    // the position in use
  double distortX = 0.6;
  double distortY = 0.8;
};

// The flap designer's state.
struct FlapState {
  int Saved = 0;  // the flap's files hold it: saved or opened since the last change

  // Index 0 the inboard end break, 1 the outboard end break, intermediate
  // breaks from 2 in the order they were added. BreakCount is the number
  // in use; Breaks may hold more records.
  std::vector<FlapBreak> Breaks;
  int BreakCount = 0;
  int CurBreak = 0;

  // Section work buffers (FlapSecPts points each), allocated by
  // AllocFlapBuffers. MorphSection is the basis section of a track flap
  // placed at the break; while a travel is shown it holds the flap's own
  // section at the shown buttline instead, laid flat with its nose at the
  // origin, which the travel picture places at each setting.
  std::vector<Point2> MorphUnit, MorphSection, FlapSection, BreakSection, GhostSection, GhostWork,
      FlapSectionCopy;
  std::vector<double> MorphHalfThick;       // 59
  std::vector<double> MorphHalfThickDist;   // 30, distorted
  std::vector<Point2> MeanLineUnit, MeanLine;  // 30 each
  std::vector<Point3> BreakSection3;        // 59, the wing section at the break in space

  std::string FlapName;  // empty, the name typed for a new flap, or its file path
  std::string SdPath;

  int SecPts = FlapSecPts;
  int WingPts = FlapSecPts;
  int SurfPts = FlapSurfPts;
  int LeIndex = FlapLeIndex;
  int LastIndex = FlapLastIndex;

  int UseMorph = 0;
  int UseGhost = 0;
  int GhostLoaded = 0;
  int ShowSetting = 0;
  int BasisColor = 6;
  int UpperBlendSet = 0;
  int LowerBlendSet = 0;

  NacaWork Naca;
  double MorphTurn = 0.0;  // radians

  double FlapChord = 0.0;
  double FlapTeGap = 0.0;
  double GhostChordAngle = 0.0;  // radians
  double GhostThick = 0.0;
  double UpperBlendXC = 0.0;
  double LowerBlendXC = 0.0;
  double GhostScale = 0.0;
  double GhostTurn = 0.0;  // radians
  double TickSpacing = 0.0;
  Point2 TePoint;     // the wing section's trailing edge: the midpoint of its end points
  Point2 PlacePoint;  // where the morph and ghost sections are placed
  Point2 UpperBlend, LowerBlend;
  std::vector<std::array<double, 2>> LipRadii;  // per break: hinge to upper and to lower lip

  // The flap's own wing, one break per flap break (its span axis is the
  // current wing's), and the rib of the wing at the current break.
  Wing FlapWing;
  WingBreak Rib;
  int FlapWingCount() const { return FlapWing.breakCount(); }

  std::string TravelName;
  int TravelNamed = 0;
  std::string UnderlayName;
  int UnderlayOn = 0;

  // Travel stations preset from the flap's own wing.
  std::array<double, 2> TrackBLs{};
  std::array<double, 2> LipSetbacks{};

  int BuffersReady = 0;
  int TravelWorkReady = 0;
  int Drawn = 0;

  // The break last shown and the bulge of the hinged break being edited.
  int LastBreak = 0;
  double BulgeWork = 0.0;
  // Handles of the morph or ghost section (SetHandles).
  Point2 NoseHandle, TeHandle, ThickHandle, CamberHandle, DistHandle;
  // The view fitted to the current break (yMax, yMin, xMin, xMax) and its
  // copy for Display > Reset.
  std::array<double, 4> FitBox{}, ResetBox{};
  // The distortion control square: centre x, y, half size, size, margin,
  // lower-left corner x, y.
  std::array<double, 7> DistBox{};
  // Display > Plot's scale, kept between uses (above 1 taken as 1/scale).
  double PlotScale = 1.0;
  // Keyboard steps and the travel animation's settings.
  double StraightStep = 0.0025;
  double AngleStep = 1.0;  // degrees per key
  double RollerRadius = 0.25;
  double BLTolerance = 0.01;
  int EraseWhileAnimating = 0;

  // The flap's travel (flap/travel_commands.cpp): the two tracks, the track
  // shown (a copy of the edited one, or the travel at a viewed buttline),
  // the working rollers at ViewBL while in roller mode, and the current
  // setting the Travel commands take.
  FlapTravel Travel;
  FlapTrack ViewTrack;
  int TravelDefined = 0;
  int TravelSaved = 0;
  int RollersChanged = 0;
  double ViewBL = 0.0;
  std::vector<FlapRoller> WorkRollers;
  // Whether WorkRollers hold the master's rollers at WorkRollersBL, taken
  // when a track or buttline was shown: only then are they stored back.
  int WorkRollersHeld = 0;
  double WorkRollersBL = 0.0;
  Point2 RollerCentre;
  Point2 FlapLE;
  double FlapIncidence = 0.0;
  // Whether the actuator is drawn with the flap at its setting, and whether
  // the flap is shown on its travel (the keys + - E act then).
  int ShowActuator = 0;
  int TravelShown = 0;
};

// The morph defaults: NACA digits 4 and the values of NacaWork, no turn.
void FlapDefaults(FlapState& state);

// A new designer's state on `wing`: two zeroed breaks, none in use, the end
// breaks' BL at the wing's first and last break (z for a wing whose span
// runs along z), the morph defaults, the travel file of the build file when
// it names one.
void InitFlapState(FlapState& state, const Wing& wing, const std::string& buildTravelName);

// Allocates the section work buffers and the flap's own wing for two
// breaks; no break in use.
void AllocFlapBuffers(FlapState& state);
// Frees them and the flap's own wing (left empty); no break in use.
void FreeFlapBuffers(FlapState& state);

// The travel work of a flap: FreeTravelWork drops the travel (both tracks
// with their segments and rollers, the view track, the working rollers and
// the travel flags), releases the flap's own wing as well and clears
// TravelWorkReady.
void FreeTravelWork(FlapState& state);
// Releases the working rollers of roller mode.
void FreeRollers(FlapState& state);
// Every change of the travel (a setting added, replaced, deleted or dragged,
// the actuator moved, rollers stored) goes through here: the travel is no
// longer the one last saved.
void TravelEdited(FlapState& state);

}  // namespace vx
