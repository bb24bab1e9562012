#pragma once
// Wing files (.WI): the breaks of a wing, values taken by position, '*' for
// a value to be completed from the neighbouring breaks. A curved panel is
// named in its break's header ("Break 2    [NAME]") and its axis lies in
// NAME.CWP beside the wing file (a body file of kind Axis).
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "formats/break_sections.h"
#include "formats/dirs.h"
#include "model/wing.h"
#include "platform/files.h"

namespace vx {

// Reads a wing file into `wing` (released first). A name without a
// directory is looked for in the current .WI directory; the extension is
// always WI. Undefined values are completed, edges placed and the section
// of every break read and placed at the section stations. Returns the
// number of breaks (at least 2), or 0 after a message with `wing` empty.
int ReadWi(const std::string& name, Wing& wing, const DirSettings& dirs,
           std::span<const double> stations, MissingSections& missing);

// Writes the wing; an existing file is first kept as .BAK. Each curved
// panel's axis is written as NAME.CWP in the current .WI directory, NAME
// numbered from the wing file's base name and the break's index (the break
// keeps that name); section names are upper-cased in the breaks. `date`
// stands in for today's date (tests). Returns 1, or 0 after "Can't open %s\n".
int WriteWi(Wing& wing, const std::string& path, const DirSettings& dirs,
            const FileDate* date = nullptr);

// A curved panel's axis file written with its wing, not yet in place.
struct WiAxisFile {
  std::string path;
  std::unique_ptr<fs::ReplacingFile> out;
};

// WriteWi's text written into `out`, a file that replaces `path`, opened by
// the caller, who puts it in place (alone, or together with a file that
// goes with it). The curved panels' axis files are written into `axes` for
// the caller to put in place with the .WI; without `axes` each is put in
// place at once. Returns 1, or 0 after a message when an axis file could
// not be written.
int WriteWiInto(Wing& wing, fs::ReplacingFile& out, const std::string& path, const DirSettings& dirs,
                const FileDate* date = nullptr, std::vector<WiAxisFile>* axes = nullptr);

}  // namespace vx
