#pragma once
// The flap designer's picture of the current break, in the chord plane of
// its buttline: the wing section with its chord line and rear spar, the
// flap section, the hinge cross, and for a track flap the morph section
// (a NACA section placed at PlacePoint with chord FlapChord) with its mean
// line, distortion square, handles and their letters. Also the view fitted
// to a break, and BuildFlap, which builds the current break's flap by its
// type.
#include <span>

#include "flap/flap.h"
#include "model/wing.h"
#include "platform/dc.h"

namespace vx {

// Fits the view to the current break: from the hinge station forward of
// the trailing edge to the trailing edge, widened 1.7 times; the box is
// kept for Display > Reset; the view is the flat 2D view.
void FitFlapView(FlapState& state);
// Fits the view to a track's travel: from the flap's nested leading edge
// to the main element's trailing edge and as far again aft, down as far
// below the main element's leading edge, widened 1.1 times; `section` is
// the wing's section at the track's buttline (59 points). The box is kept
// for Display > Reset; the view is the flat 2D view.
void FitTravelView(FlapState& state, const FlapTrack& track, std::span<const Point2> section);

// The wing section (WingPts points of BreakSection) in colour `colour`, the
// chord line dashed from the leading edge to TePoint, the rear spar, over
// the scale grid.
void DrawWing(const FlapState& state, DeviceContext& dc, int colour);
// The rib's last spar as a line across the section (nothing when the rib
// has no spars); the section is a 59-point section in the rib's chord plane.
void DrawRearSpar(const WingBreak& rib, std::span<const Point2> section, int leIndex, DeviceContext& dc);

// The morph section of the working NACA values, without drawing:
// MorphUnit at unit chord (thickness distorted), MorphSection placed at
// PlacePoint with chord FlapChord and turned by MorphTurn (copied to
// FlapSectionCopy), and its mean line in MeanLine, turned with it. Returns
// 0 when the NACA values give no section (MorphSection is then unchanged).
int BuildMorphSection(FlapState& state);
// BuildMorphSection, then the section and its dotted mean line in XOR, the
// distortion square, the handles with their letters and the blend marks.
void DrawMorphSection(FlapState& state, DeviceContext& dc);
// The ghost section placed at PlacePoint (chord GhostScale, turn GhostTurn)
// into MorphSection and drawn, with the handles and blend marks.
void DrawGhostSection(FlapState& state, DeviceContext& dc);
// The distortion control square at the view's upper right (kept in DistBox).
void DrawDistBox(FlapState& state, DeviceContext& dc);
void SetHandles(FlapState& state);
void DrawHandleLetters(const FlapState& state, DeviceContext& dc, bool editingMaster);
void PlaceBlendPoints(FlapState& state);
void DrawBlendMarks(const FlapState& state, DeviceContext& dc);
// The flap section solid in the background colour and then in XOR.
void DrawFlapSection(const FlapState& state, DeviceContext& dc);
// The XOR cross at the current break's hinge.
void DrawHingeCross(const FlapState& state, DeviceContext& dc);

}  // namespace vx
