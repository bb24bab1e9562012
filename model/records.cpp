/*
 * Sets the work records to their presets at three depths. A full start overwrites everything and
 * is also what the constructor runs, so a new object is never left half set. A defaults reset
 * restores the unit-dependent settings without changing the unit system, and a request reset
 * clears what belongs to one command. The first two draw on one table of values per unit system,
 * so they agree on steps, tolerance and plot area.
 */
#include "model/records.h"

namespace vx {

UnitDefaults DefaultsFor(UnitSystem units) {
  switch (units) {
    case UnitSystem::Metric: return {0.025, 0.2, 0.0000025, 5, {0.2578, 0.1981}};
    case UnitSystem::Millimetric: return {25.0, 200.0, 0.0025, 3, {257.8, 198.1}};
    case UnitSystem::English: break;
  }
  return {1.0, 5.0, 0.0001, 4, {10.15, 7.8}};
}

Records::Records(UnitSystem u) { SetStartDefaults(*this, u); }

// False has two meanings: a slot outside 0 to 19 stores nothing, while a name of 255 characters is
// stored as its first 254. A name of exactly 254 is kept whole and gives true.
bool Records::SetFileName(int slot, const std::string& name) {
  if (slot < 0 || slot >= FileNameSlots) return false;
  std::string& target = fileNames[static_cast<std::size_t>(slot)];
  target = name.substr(0, MaxFileName);
  return name.size() <= MaxFileName;
}

std::string PathTooLong(const std::string& path) {
  return "Path longer than " + std::to_string(MaxFileName) + " characters:\n" + path;
}

void SetStartDefaults(Records& r, UnitSystem units) {
  r.units = units;
  // The arrays are zeroed before the presets go in; filling later would wipe them.
  r.constants.fill(0.0);
  r.intConstants.fill(0);
  r.outputRequest.fill(0);
  r.objectFlags.fill(0);
  r.outputOptions.fill(0);

  const UnitDefaults d = DefaultsFor(units);
  r.c(ConstSlot::Step) = d.step;
  r.c(ConstSlot::Increment) = d.step / 10;
  r.c(ConstSlot::Preset12) = 10.0;
  r.c(ConstSlot::Bunch) = 0.3;
  r.c(ConstSlot::PlotScale) = d.plotScale;
  r.c(ConstSlot::Tolerance) = d.tolerance;
  r.c(ConstSlot::Ccc) = 1.0;
  r.c(ConstSlot::Preset52) = 0.06;
  r.c(ConstSlot::WakeSqueeze) = 2.0;

  r.ic(IntSlot::Count) = 10;
  r.ic(IntSlot::Rows) = 20;
  r.ic(IntSlot::RootBandsFore) = 5;
  r.ic(IntSlot::RootBandsAft) = 5;
  r.ic(IntSlot::StationCount) = 30;
  r.ic(IntSlot::WingWingPanel) = 1;
  r.ic(IntSlot::Panels) = 10;
  r.ic(IntSlot::Precision) = d.precision;
  r.ic(IntSlot::Field) = 10;
  r.ic(IntSlot::DiaphragmParam) = 4;
  r.ic(IntSlot::StationMode) = 4;

  r.option(OptionSlot::ShowSolid) = 1;

  r.fieldWidth = 10;
  r.precision = d.precision;
  r.centerOfGravity = {};
  r.plotArea = d.plotArea;
  r.fileNames.fill(std::string());
  r.outputNameGiven = false;
  r.fromSaveOutput = false;
  r.requestName = "ALL";
}

void DefaultsReset(Records& r) {
  r.c(ConstSlot::Preset12) = 10.0;
  r.c(ConstSlot::Heel) = 0.0;
  r.c(ConstSlot::Pitch) = r.c(ConstSlot::Heel);
  r.c(ConstSlot::Waterline) = 0.0;
  r.c(ConstSlot::CgWl) = r.c(ConstSlot::Waterline);
  r.c(ConstSlot::QueryBl) = 0.0;
  r.c(ConstSlot::QueryWl) = r.c(ConstSlot::QueryBl);
  r.c(ConstSlot::Fs) = r.c(ConstSlot::QueryWl);

  const UnitDefaults d = DefaultsFor(r.units);
  r.c(ConstSlot::Step) = d.step;
  // Reads Step back, so Step must be set first: 5.0 in the metric-free English units gives 0.5
  // only where Step is 5.0, and the preset 1.0 gives 0.1.
  r.c(ConstSlot::Increment) = r.c(ConstSlot::Step) / 10;
  r.c(ConstSlot::PlotScale) = d.plotScale;
  r.c(ConstSlot::Tolerance) = d.tolerance;
  r.ic(IntSlot::Precision) = d.precision;  // the precision in use stays
  r.plotArea = d.plotArea;
}

void ResetRequest(Records& r, bool bodiesLoaded) {
  // Read before the fills below, which would otherwise zero these three options.
  const int keep5 = r.option(OptionSlot::ShowSolid);
  const int keep89 = r.option(OptionSlot::MarkPoints);
  const int keep110 = r.option(OptionSlot::Kept110);
  r.objectFlags.fill(0);
  r.outputOptions.fill(0);
  r.outputRequest.fill(0);
  r.option(OptionSlot::ShowSolid) = keep5;
  r.option(OptionSlot::MarkPoints) = keep89;
  r.option(OptionSlot::Kept110) = keep110;

  r.fileNames[1].clear();
  r.outputNameGiven = false;
  r.fromSaveOutput = false;

  r.c(ConstSlot::RequestFore) = r.c(ConstSlot::RangeFore);
  r.c(ConstSlot::RequestAft) = r.c(ConstSlot::RangeAft);
  r.c(ConstSlot::ChordFrom) = 0.0;
  r.c(ConstSlot::ChordTo) = 1.0;
  if (bodiesLoaded) {
    // Infinity marks the query as not given, since 0.0 is a valid position. Without bodies the
    // earlier values stay.
    r.c(ConstSlot::QueryBl) = NoHit;
    r.c(ConstSlot::QueryWl) = NoHit;
  }
  r.c(ConstSlot::SurfaceOffset) = 0.0;

  r.ic(IntSlot::WingStations) = 0;
  r.ic(IntSlot::RequestCounter) = 0;
  r.ic(IntSlot::BodyStations) = 0;
}

void StoreFormatCopies(Records& r) {
  // Until this runs, the copies can differ from the format in use, as after a defaults reset.
  r.ic(IntSlot::Precision) = r.precision;
  r.ic(IntSlot::Field) = r.fieldWidth;
}

}  // namespace vx
