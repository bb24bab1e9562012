#include "shell/import_command.h"

#include <cctype>
#include <cstdio>

#include "display/display_list.h"
#include "display/patch_display.h"
#include "display/underlay.h"
#include "platform/file_dialogs.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/module_state.h"
#include "platform/strformat.h"
#include "shell/main_wnd.h"

namespace vx {

namespace {

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

ModuleState<ImportName> g_rememberedImport;
}  // namespace

ImportName& RememberedImport() {
  return *g_rememberedImport;
}

bool ReadPatchList(const std::string& path, std::vector<Patch>& patches) {
  fs::File file = fs::Open(path, "r");
  if (!file) {
    ShowMessage(fs::WithMissingFolder(StrFormat("Unable to open %s", fs::ShownName(path).c_str()), path));
    return false;
  }
  // Relative names are sought from the list's folder, so that the list
  // shows the same files whatever folder the program was last pointed at.
  const std::string listDir = fs::DirPart(path);
  std::vector<std::string> names;
  int longLine = 0;
  if (ReadPatchListNames(file.get(), names, &longLine) == PatchListNameTooLong) {
    ShowMessage(LongListNameMessage(path, longLine));
    return false;
  }
  std::vector<Patch> read;
  for (std::string& name : names) {
    if (name[0] != '/') name = listDir + name;
    if (ReadPatchFile(PatchFileName(name), read) <= 0) continue;
    for (const Patch& p : read) {
      patches.emplace_back();
      CopyPatch(p, patches.back());
    }
    read.clear();
  }
  return true;
}

bool ImportFile(const std::string& path, const std::string& extension, const Records& records, int colour) {
  const int printer = records.option(OptionSlot::PrinterPage);
  const std::string ext = Upper(extension);
  if (ext == "PCH") return ShowPatchFile(path, printer) > 0;
  if (ext == "PAL") {
    std::vector<Patch> patches;
    if (!ReadPatchList(path, patches) || patches.empty()) return false;
    FitViewToPatches(patches);
    ShowPatches(patches, PatchFileColor, PatchFileColor, 1, printer, 1);
    return true;
  }
  return ShowScript(path, records, colour) == 1;
}

void CMainWnd::OnImport() {
  ImportName& remembered = RememberedImport();
  const bool replaying = displayList_.replaying != 0;
  if (!replaying) {
    std::string path = remembered.name;
    std::string ext = remembered.extension;
    if (!GetFileName(&path, ImportFilter, &ext, 1)) {
      ResetRequest();
      return;
    }
    records_.request(RequestSlot::Screen) = 1;
    // A keep name stands for the kept output, which is shown by the
    // extension its writer stored (point rows when none), not by the one
    // left in the dialog.
    const int kept = keepList_.FindKept(path);
    if (kept >= 0) {
      path = keepList_[kept].path;
      ext = keepList_[kept].extension;
    }
    remembered.name = path;
    remembered.extension = ext;
  }
  // Import has only a picture to give: a replay for a listing, a report or
  // an output file finds nothing to draw.
  bool shown = false;
  if (records_.request(RequestSlot::Screen)) {
    // One busy state over the reading and the drawing: a file stopped by
    // Esc (or the application quitting) part way is not recorded, so that
    // no redraw takes it as shown whole.
    BusyScope busy;
    shown = ImportFile(remembered.name, remembered.extension, records_, CurrentLineColor()) && !g_abortRequest;
  }
  // A file that showed nothing is not recorded, so that later redraws do
  // not repeat its error.
  if (shown) RecordObject(displayList_, ImportCommandId, FamilyBody, records_, {});
  ResetRequest();
}

}  // namespace vx
