#pragma once
// File-name helpers used wherever a command builds a path. '/' separates
// directories; the helpers never change letter case. Opening follows the
// file policy of platform/files.h: a name that does not exist exactly is
// matched case-insensitively in its directory.
#include <span>
#include <string>

#include "platform/files.h"

namespace vx {

// True when a file of that name (in any letter case) is there, whether or
// not it can be read.
bool FileExists(const std::string& path);

// The path with an 8.3 name: the directory part, the base name up to its
// first '.' or blank (at most 8 characters), then '.' and the extension
// (a leading '.' dropped, up to a blank, at most 3 characters). An empty
// extension gives a name without a dot. "data/LONGFILENAME.TXT" with "LFT"
// gives "data/LONGFILE.LFT"; "WING1" with ".wi" gives "WING1.wi".
std::string SetExt(const std::string& path, const std::string& extension);

// name = directory + name (the directory ends with its separator); returns name.
std::string& PrependDir(std::string& name, const std::string& directory);

// Removes the directory part (up to and including the last '/'); returns path.
std::string& StripDir(std::string& path);

// The part after the last '/' (the whole path when there is none); empty
// when the path ends with the separator.
std::string FileNamePart(const std::string& path);

// Renames the file to its ".BAK" name (SetExt), deleting an existing backup
// first. True when the rename succeeded. A file that already carries the
// backup name is left alone (false). Writers do not use it: between its
// rename and a new file in place the file would be missing (CommitWithBak).
bool MakeBak(const std::string& path);

// Puts a data file written beside its target in place (fs::ReplacingFile)
// and says which step failed: "Can't open %s\n" when the file could not be
// created (so a writer may hand it an unopened file to say that), "Unable
// to write %s" when a write, the flush
// or the close failed (a full disk), "Unable to replace %s" when the
// complete file could not take the target's place; the target is then as
// it was. 1 when the new text is in place, else 0. The name shown is the
// target's, upper-cased.
int CommitReplacing(fs::ReplacingFile& out, const std::string& path);
// The same for a file that keeps its previous version as its ".BAK" name
// (SetExt): FILE becomes the new text and FILE.BAK the old one in one step.
// A backup that cannot be made is said ("%s was saved; the previous version
// could not be kept as %s"), and the result is still 1.
int CommitWithBak(fs::ReplacingFile& out, const std::string& path);
// Two files that belong together put in place so that both hold the new
// text or both the old: both are completed before either takes its place,
// and when the second cannot take its place the first is put back. The
// first keeps its previous version as its ".BAK" name (CommitWithBak); the
// second keeps none. The messages are those above, naming the file whose
// step failed. When the second cannot take its place and the first cannot
// be put back either, the message names both: the second as it was, the
// first with the new text and its previous version as the ".BAK" file.
// 1 when both are in place, else 0.
int CommitPairWithBak(fs::ReplacingFile& first, const std::string& firstPath, fs::ReplacingFile& second,
                      const std::string& secondPath);
// Any number of files that belong together (a patch and its tangency
// lines) put in place so that all hold the new text or all the old, as
// CommitSetWithBak does, keeping no previous versions.
int CommitSet(std::span<fs::ReplacingFile* const> files, std::span<const std::string> paths);
// Any number of files that belong together (a wing and its curved panels'
// axis files), each keeping its previous version as its ".BAK" name: all
// are completed before any takes its place, and when one cannot take its
// place those put in place before it are put back. The messages are those
// of CommitPairWithBak, each file that cannot be put back named with where
// its two versions are. 1 when all are in place, else 0.
int CommitSetWithBak(std::span<fs::ReplacingFile* const> files, std::span<const std::string> paths);

// Copies a file byte for byte. True when every block was written whole;
// false when either file cannot be opened or a read or write fails.
bool FileCopy(const std::string& source, const std::string& destination);

// A numbered 8-character file name: the first min(8 - d, base length up to
// its first '.') characters of the base's file-name part, padded with '_' to
// 8 - d characters, then the d digits of the number ("WING", 3 gives
// "WING___3"; "LONGWINGNAME", 12 gives "LONGWI12"). The base's directory is
// kept in front. With an extension whose length + 9 < size, '.' and the
// extension (a leading '.' dropped) follow. Nothing is done when size < 8
// (returns false).
bool NumberedName(const std::string& base, std::string& destination, int number,
                  const std::string& extension, int size);

}  // namespace vx
