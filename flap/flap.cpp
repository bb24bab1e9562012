/*
 * Sets up, empties and releases the flap designer's FlapState. InitFlapState replaces the whole
 * record, so BuffersReady is back at 0 until AllocFlapBuffers sizes the work sections.
 * FreeFlapBuffers and FreeTravelWork both release FlapWing, so after either one the flap's own
 * wing must be allocated or read again before use.
 */
#include "flap/flap.h"

#include <utility>

namespace vx {

void FlapDefaults(FlapState& state) {
  state.Naca = NacaWork{};
  state.MorphTurn = 0.0;
}

void InitFlapState(FlapState& state, const Wing& wing, const std::string& buildTravelName) {
  state = FlapState{};
  // Both end records exist although BreakCount stays 0, so Breaks[0] and Breaks[1] can be indexed
  // before any break is in use.
  state.Breaks.assign(2, FlapBreak{});
  FlapDefaults(state);
  if (!wing.breaks.empty()) {
    state.Breaks[0].BL = SpanCoordinate(wing.breaks.front().axis, wing.spanAxis);
    state.Breaks[1].BL = SpanCoordinate(wing.breaks.back().axis, wing.spanAxis);
  }
  state.FlapWing.spanAxis = wing.spanAxis;
  if (!buildTravelName.empty()) {
    state.TravelName = buildTravelName;
    state.TravelNamed = 1;
  }
}

void AllocFlapBuffers(FlapState& state) {
  state.BreakCount = 0;
  // Uses assign, not resize, so a repeated call also zeroes points left from an earlier flap.
  for (auto* buffer : {&state.MorphUnit, &state.MorphSection, &state.FlapSection, &state.BreakSection,
                       &state.GhostSection, &state.GhostWork, &state.FlapSectionCopy})
    buffer->assign(FlapSecPts, Point2{});
  state.MorphHalfThick.assign(FlapSecPts, 0.0);
  state.MorphHalfThickDist.assign(FlapSurfPts, 0.0);
  state.MeanLineUnit.assign(FlapSurfPts, Point2{});
  state.MeanLine.assign(FlapSurfPts, Point2{});
  state.BreakSection3.assign(FlapSecPts, Point3{});
  state.FlapWing.breaks.assign(2, WingBreak{});
  state.BuffersReady = 1;
}

void FreeFlapBuffers(FlapState& state) {
  // Clearing sets the sizes to 0, so indexing a buffer is invalid until AllocFlapBuffers has run
  // again.
  for (auto* buffer : {&state.MorphUnit, &state.MorphSection, &state.FlapSection, &state.BreakSection,
                       &state.GhostSection, &state.GhostWork, &state.FlapSectionCopy})
    buffer->clear();
  state.MorphHalfThick.clear();
  state.MorphHalfThickDist.clear();
  state.MeanLineUnit.clear();
  state.MeanLine.clear();
  state.BreakSection3.clear();
  FreeWing(state.FlapWing);
  state.BreakCount = 0;
  state.BuffersReady = 0;
}

void FreeTravelWork(FlapState& state) {
  FreeWing(state.FlapWing);
  // Swapped with empty records so that the memory goes, not only the size.
  FlapTravel().swap(state.Travel);
  // The old view track moves into this local and is released when the function returns.
  FlapTrack none;
  std::swap(state.ViewTrack, none);
  FreeRollers(state);
  state.TravelDefined = 0;
  state.TravelSaved = 0;
  state.TravelWorkReady = 0;
}

void FreeRollers(FlapState& state) {
  std::vector<FlapRoller>().swap(state.WorkRollers);
  state.WorkRollersHeld = 0;
  state.RollersChanged = 0;
}

void TravelEdited(FlapState& state) { state.TravelSaved = 0; }

}  // namespace vx
