#pragma once
// Patch lists (.PAL): text naming a set of patch files, one item a line:
// lines before one that begins with "@pat" are passed over; after it each
// line names a patch file (a path, or a bare name taken from the current
// directory) until the first line that begins with '@' ("@end") or the end
// of the file. Names are kept whole, as long as a line is read.
#include <cstdio>
#include <string>
#include <vector>

namespace vx {

// Longest name of a patch list that is taken (the longest path a file name
// holds). A longer name is never cut, which would name another file: the
// list is refused.
inline constexpr std::size_t PatchListLineLength = 254;
// Returned by the readers for a list that names a file longer than
// PatchListLineLength.
inline constexpr int PatchListNameTooLong = -2;

// The names of a list being read from `f`, appended to `names`: each
// without the blanks around it and its line end; blank lines are passed
// over. Returns the number of names appended, or PatchListNameTooLong (the
// names before it appended) at a name longer than PatchListLineLength,
// whose line number `longLine` receives when given.
int ReadPatchListNames(std::FILE* f, std::vector<std::string>& names, int* longLine = nullptr);
// The names of the list file, replacing `names`. Returns their number, -1
// (names empty) when the file cannot be opened, or PatchListNameTooLong
// (names empty); no message, the callers say it: the open failure in their
// own words, the long name with LongListNameMessage.
int ReadPatchListNames(const std::string& path, std::vector<std::string>& names, int* longLine = nullptr);
// "Line N of LIST.PAL names a file of more than 254 characters".
std::string LongListNameMessage(const std::string& listPath, int line);

// The name with its extension replaced by `extension` (the whole file name
// kept; a name without one gets it).
std::string WithExtension(const std::string& name, const std::string& extension);

// Gives the name the extension PAL and writes "@pat", every name with its
// file-name part in lower case (the caller's strings are converted), and
// "@end", each on its own line; then shows "%d patches written to %s" with
// the count and the list's name in capitals. A file that cannot be created
// gives "Failed to open PAL file" and nothing is written. Returns 1 when
// the list was written, else 0.
int WritePatchList(const std::string& fileName, std::vector<std::string>& names);

// Copies the input files byte for byte, in order, to the end of a new
// output file, which replaces `output` once complete (so an input may be
// the output itself). An input that cannot be opened is left out. Returns
// the number of files copied, or -1 after "Unable to open %s" when the
// output cannot be created, or "Unable to read %s" when an input fails
// while it is read (a failure to complete it says so as well); the old
// output is untouched then. Each block copied pumps: Esc or a close ends
// the copy with -1 after "User abort", the old output untouched as well.
int CombinePatchFiles(const std::vector<std::string>& inputs, const std::string& output);

}  // namespace vx
