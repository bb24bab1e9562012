// Edit > Patch > Combine, the command: the files to join (chosen in the
// multi-select file dialog, or named by one patch list), the output file,
// and the run of CombinePatchFiles (mesh/patch_list.h). Also the "Get from
// list file" button of the panel-code input dialog.
#include <string>
#include <vector>

#include "mesh/commands.h"
#include "mesh/patch_list.h"
#include "model/filenames.h"
#include "platform/file_dialogs.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/strformat.h"

namespace vx {
namespace {

bool IsPatchList(const std::string& path) {
  const std::string name = fs::UpperName(fs::NamePart(path));
  return name.size() >= 4 && name.compare(name.size() - 4, 4, ".PAL") == 0;
}

}  // namespace

void CombineCommand(CommandContext& context) {
  std::vector<std::string> inputs;
  if (GetFileNames(&inputs, "Patch files (*.pch)|*.pch|Patch lists (*.pal)|*.pal||", "PCH") <= 0) return;
  if (inputs.size() == 1 && IsPatchList(inputs.front())) {
    const std::string list = inputs.front();
    int longLine = 0;
    const int count = ReadPatchListNames(list, inputs, &longLine);
    if (count == PatchListNameTooLong) {
      ShowMessage(LongListNameMessage(list, longLine));
      return;
    }
    if (count < 0) {
      ShowMessage("Could not open patch list file");
      return;
    }
    if (inputs.empty()) return;
  }
  std::string output = "*.PCH";
  std::string ext = "PCH";
  if (!GetFileName(&output, "Patch files (*.pch)|*.pch||", &ext, 0)) return;
  output = WithExtension(output, "PCH");
  if (!HasPath(output)) PrependDir(output, context.outputDir());
  // The new file replaces the output only once it is complete, so an input
  // that is the output itself is copied whole before it is replaced.
  const int copied = CombinePatchFiles(inputs, output);
  if (copied < 0) return;
  ShowMessage(StrFormat("%d files combined into %s", copied, fs::ShownName(output).c_str()));
}

int GetPatchList(std::vector<std::string>& listBox) {
  std::string path = "*.PAL";
  std::string ext = "PAL";
  if (!GetFileName(&path, "Patch lists (*.pal)|*.pal||", &ext, 1)) return 0;
  std::vector<std::string> names;
  int longLine = 0;
  const int count = ReadPatchListNames(path, names, &longLine);
  // A name too long to be a file's is refused with the list: cut, it would
  // name another file.
  if (count == PatchListNameTooLong) {
    ShowMessage(LongListNameMessage(path, longLine));
    return 0;
  }
  if (count < 0) {
    ShowMessage("Could not open file");
    return 0;
  }
  for (const std::string& name : names) listBox.push_back(fs::UpperName(name));
  return static_cast<int>(names.size());
}

}  // namespace vx
