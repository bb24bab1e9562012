#pragma once
// Body files: one text format for fuselage bodies (.LFT, kinds Bottom and
// Strips), wing-root fillets (.WRF, kind Fillet) and curved wing-panel axes
// (.CWP, kind Axis). Values are read by position with the tokenizer; only
// the kind word and the word "Corner" are checked. A failed read leaves what
// it had read in "LFT.ERR" in the current output directory. Numbers are
// written with 4 decimals whatever the global precision.
#include <cstdio>
#include <string>

#include "model/body.h"
#include "formats/dirs.h"
#include "model/wing.h"

namespace vx {

// Result of ReadLft for an Axis file whose first title reads "Axis B..."
// (a curved panel whose span coordinate is z).
inline constexpr int LftAxisAlongZ = 2;

// Reads a body file into `body`. A name without a directory is looked for
// in the current .LFT directory; filed point files are always looked for
// there. Returns 1, LftAxisAlongZ, or 0 after a message, with `body` left
// empty.
int ReadLft(const std::string& name, Body& body, const DirSettings& dirs);

// Writes the body; an existing file is first kept as .BAK. Entries stand in
// 20-column fields; one wider than its field keeps a blank before it. `date` stands in
// for today's date (tests). An Axis body of a panel whose span coordinate
// is z (axisAlongZ) gets the first title "Axis BL", so that it reads back
// as such. Returns 1, or 0 after "Can't open %s\n".
int WriteLft(const Body& body, const std::string& path, const FileDate* date = nullptr,
             bool axisAlongZ = false);
// WriteLft's text written into `f`, the file that is to become `path` (its
// base name is the text's file name); the caller puts it in place.
void WriteLftInto(const Body& body, std::FILE* f, const std::string& path, const FileDate* date = nullptr,
                  bool axisAlongZ = false);

// Writes "LFT.ERR" into `dir`: the date read and lines 0 .. lastLine of the
// body as read, replacing an older one only when complete. True when it is
// in place; else the failure was said ("Unable to open/write/replace %s").
bool WriteLftErr(const Body& body, int lastLine, const FileDate& date, const std::string& dir);

// Reads the filed points of segment i of line k from `path` (two columns,
// or three of which the waterline flag picks the third), negated when
// mirrored, and fits them to the segment's ends. Returns their count, or 0
// after "%s not found" or an insufficient-data report.
int ReadFiledPoints(const std::string& path, Body& body, int k, int i, bool waterline,
                    bool mirrored);

}  // namespace vx
