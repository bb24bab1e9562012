#pragma once
// Action > Import: shows a file made earlier, by this program or another, in
// the view: a patch file (.PCH), a patch list (.PAL) naming patch files, or
// a script or file of point rows (sections, lines, intersections, ribs). It
// is an object command: it records itself in the display list, so that a
// redraw or Print screen shows the file again. The replay takes the file
// name remembered from the last import, so every recorded import shows the
// file imported last.
#include <string>
#include <vector>

#include "formats/patch_file.h"
#include "mesh/patch_list.h"
#include "model/records.h"

namespace vx {

inline constexpr int ImportCommandId = 10095;

// The file dialog's filter of Import.
inline constexpr const char* ImportFilter =
    "Patch files (*.pch)|*.pch|Patch lists (*.pal)|*.pal|Script files (*.scr)|*.scr|"
    "Intersections (*.int)|*.int|Sections (*.cs, *.ob)|*.cs;*.ob|Mold/control lines (*.ml)|*.ml|"
    "Ribs (*.rib)|*.rib|All files (*.*)|*.*||";

// The import file name and its extension, kept for the run: remembered
// from one import to the next and used again by every replay.
struct ImportName {
  std::string name = "*.PCH";
  std::string extension = "PCH";
};
ImportName& RememberedImport();

// Reads a patch list (ReadPatchListNames, mesh/patch_list.h: the names
// after its "@pat" line up to the next line starting with '@'), each file
// read with the extension PCH; a relative name is taken from the list's own
// folder. The
// patches of all files are appended to `patches` in the order named; a file
// that cannot be read is skipped (its reader says why). False, after
// "Unable to open %s", when the list itself cannot be opened.
bool ReadPatchList(const std::string& path, std::vector<Patch>& patches);

// Draws the file by its extension (letter case ignored): "PCH" a patch
// file, "PAL" a patch list, anything else a script or point file in the
// pen-table colour `colour`. On the printer page while OutputOptions[102]
// is set. The view is fitted to the file when a refit is due. True when
// something was drawn.
bool ImportFile(const std::string& path, const std::string& extension, const Records& records, int colour);

}  // namespace vx
