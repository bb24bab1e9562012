#pragma once
// The file dialogs in front of every command that asks for a file. Both start
// in the current output directory, list the default extension's files first
// and hand back full paths with the file-name part upper-cased.
#include <string>
#include <vector>

namespace vx {

// The folder the file dialogs start in (the output directory setting).
void SetFileDialogDir(const std::string& dir);
const std::string& FileDialogDir();

// One file. `filter` is "Desc|*.a;*.b|...||"; `ext` is the default
// extension in, the chosen file's extension out (at most 3 characters, text
// after the last '.' of the file-name part; unchanged when there is none).
// `open` 1: the file must exist; 0: the save form, which asks before
// replacing. `title` names the dialog (empty: the platform's own title).
// Returns 1, or 0 on Cancel with `path` and `ext` untouched.
int GetFileName(std::string* path, const std::string& filter, std::string* ext, int open,
                const std::string& title = {});

// Several files to open; returns their count (0 on Cancel).
int GetFileNames(std::vector<std::string>* names, const std::string& filter, const std::string& ext);

// The start pattern for an extension: "*.EXT", "*.*" for "*", "*." for "".
std::string StartPattern(const std::string& ext);

}  // namespace vx
