#pragma once
// Flap geometry files (.FG): a header naming the wing, the flap and its
// travel file, then one block of labelled values per break. Every real is
// written "%.4f" (angles in radians too); the morph thickness is not
// stored. The flap's own wing (one wing break per flap break) is a wing
// file of its own beside it, named after the flap.
#include <span>
#include <string>

#include "flap/flap.h"
#include "formats/break_sections.h"
#include "formats/dirs.h"
#include "model/wing.h"

namespace vx {

// What a .FG file is read and written against besides the flap itself.
struct FgContext {
  const DirSettings& dirs;
  // The current wing file (its path or name); the header names it.
  std::string wingFileName;
  // Stations and missing-section list for reading the flap's own wing.
  std::span<const double> stations;
  MissingSections* missing = nullptr;
  // Stands in for today's date when writing (tests).
  const FileDate* date = nullptr;
};

// The path of a .FG file: a name without a directory is put in the current
// .WI directory; the extension becomes FG.
std::string FgPath(const std::string& name, const DirSettings& dirs);

// The flap's own wing file for a flap name: the current .WI directory and
// the name, cut at its first '.', with the extension "wi" (an 8-character
// base name, as every data file).
std::string FlapWingPath(const std::string& flapName, const DirSettings& dirs);

// Writes the flap's BreakCount breaks, each break's SdName upper-cased in
// the record. The travel line names `travelName` when state.TravelNamed.
// An existing file is replaced only after "%s exists. Overwrite?" is
// answered OK. Returns 1 when written, 0 otherwise (after "Failed to open
// %s" when it cannot be written).
int SaveFG(FlapState& state, const std::string& name, const std::string& travelName,
           const FgContext& context);
// SaveFG's writing, with no question, to the .FG path itself.
int WriteFG(FlapState& state, const std::string& path, const std::string& travelName, const FgContext& context);
// The text SaveFG writes (each break's SdName upper-cased in the record).
std::string FgText(FlapState& state, const std::string& travelName, const FgContext& context);

// Reads a .FG file into the flap: its own wing into FlapWing (FlapName is
// left holding that wing file's path), the breaks into Breaks and
// BreakCount, each section name upper-cased, every break accepted and of
// the header's flap type, the travel file's name into `travelName` (a
// non-empty one sets TravelNamed). A file made for another wing asks
// "This flap was not designed\nfor the current wing. Continue?"; Cancel
// reads nothing.
// Returns the number of breaks, 0 after a message: "%s not found", "%s not
// found or content not valid" (the flap's wing), or a break count that is
// below 2, above the limit of wing breaks or of the file's size, or not
// that of the flap's wing. A failure after the question leaves FlapName
// and FlapWing changed.
int ReadFG(FlapState& state, const std::string& name, std::string& travelName,
           const FgContext& context);

}  // namespace vx
