#pragma once
// Object > Normal section(s): cross-sections of the loaded body parts at a
// range of stations ("Slices" at a fixed step, "Janus" at equal intervals),
// at a typed list of stations, or one section built from seven typed line
// values ("User defined"), drawn, listed, printed or saved through the
// object-command frame. This file holds what the command computes; its
// dialogs, remembered choices and run are body/normal_sections_command.cpp.
#include <array>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "display/object_command.h"

namespace vx {

inline constexpr int NormalSectionsId = 10142;

// SectionMode of the dialog.
namespace SectionMode {
enum : int { Slices = 0, Specified = 1, UserDefined = 2, Janus = 3 };
}

// The user-defined section: BW, WW, TW, MB, BK, TK, POS.
using UserSection = std::array<double, 7>;
inline constexpr UserSection DefaultUserSection{-10.0, 0.0, 10.0, 10.0, 0.70710678118654757,
                                                0.70710678118654757, 0.0};

// 1 when the values make a section: 0 < BK <= 1, 0 < TK <= 1, MB >= POS,
// WW >= BW and TW > WW.
bool UserSectionValid(const UserSection& values);

// What the command remembers between runs (not saved in vx.ini).
struct NormalSectionChoices {
  int mode = SectionMode::Slices;
  int showFrames = 0;
  std::string stationText;  // the typed stations, at most 254 characters
  UserSection userSection = DefaultUserSection;
};

// Fills the body station list for the mode chosen in the dialog and sets
// IntConstants[2]: Slices at the fixed Step from Start to Stop (Stop last),
// Janus at Count equal intervals with options 29, 23 and 54, the typed list
// in its order (FS becomes its first station), the user-defined section as
// one station with option 3. A range that cannot be stepped (Step not above
// 0, Count below 1) gives no stations and says why. With `askMany`, a range
// of more than ManyStations stations is asked about before it is made (Cancel
// gives none); true when the user accepted such a count, so that the drawing
// does not ask again.
bool SetNormalStations(int mode, const std::string& stationText, Records& records,
                       std::vector<double>& stations, int spanAxis, bool askMany = true);

// A station off the body from `fore` to `aft`, for a message: as typed,
// at the `precision` the user set unless that rounds it onto the body (FS
// 15.0000001 on a body ending at 15 is not "15.0000"), then in the shortest
// form that reads back as it.
std::string OffBodyStationText(double typed, int precision, double fore, double aft);
// The shortest text that reads back as `v`, in fixed form ("15.0000001",
// "-0.00001", "300") unless that is too wide to read ("1e-300").
std::string ShortestText(double v);

// True when each station cuts at least one loaded part. Otherwise says
// which station is off the body and the body's FS range, once, for the
// first such station: a section there has nothing to show, and the command
// refuses it before anything is drawn or recorded.
bool StationsOnBody(DataSet& set, const Records& records, std::span<const double> stations);

// Options that follow the numbers: [68] with an oblique bay axis, [26] with
// a row spacing.
void SetSectionLayoutOptions(Records& records);

// Runs the command through the object-command frame: `dialog` runs
// NORMALSEC (and USERSEC) and derives the stations, false when cancelled;
// the outputs cut the loaded parts, or `userSection` with option 3.
ObjectOutcome NormalSections(CommandContext& context, const UserSection& userSection,
                             std::function<bool()> dialog);

}  // namespace vx
