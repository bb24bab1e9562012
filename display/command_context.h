#pragma once
// What a command works on: everything it may take from the main window,
// gathered in one place. The main window builds one for each command it
// runs (CMainWnd::Context); tests build one over their own records.
//
// A command is one free function over it,
//
//   void NormalSectionsCommand(CommandContext& context);
//
// in its subsystem's folder, beside the computation it runs, and the command
// table maps its id to that function.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "display/display_list.h"
#include "display/list_window.h"
#include "formats/dirs.h"
#include "model/dataset.h"
#include "model/keep_list.h"
#include "model/records.h"

namespace vx {

class Window;
struct Patch;

struct CommandContext {
  Records& records;
  DataSet& data;
  DisplayList& list;
  RequestStations& stations;
  DirSettings& dirs;

  // The line colour objects are drawn in (palette index 1 to 10).
  int lineColor = 1;
  // The Save output label (patch name of patch files, at most 79 characters).
  std::string label{};
  // The outputs kept under short names (Action > Keep); a kept output's
  // writer stores its extension here.
  KeepList* keepList = nullptr;
  // The extension a kept output's writer stored (SaveTarget), handed to the
  // keep list by the object-command frame.
  std::string keptExtension{};
  // The list window of the listings.
  ListWindow listWindow{};
  // The window that owns the command's dialogs.
  Window* owner = nullptr;
  // The printer's X and Y plot corrections of the settings (shared by the
  // plot commands); null when the caller has none.
  std::array<double, 2>* plotCorrection = nullptr;

  // Calls back into the main window; empty ones do nothing.
  std::function<void()> resetRequest{};           // ends the request
  std::function<void(bool saved)> setDataSaved{};  // the data set's saved flag
  std::function<void(int part, bool saved)> setPartSaved{};  // a loaded body part's saved flag
  std::function<void()> redraw{};                  // draws the display list again

  // A caller that takes a mesh command's patches in memory (the
  // auto-assembly, which would only read back the patch file it had the
  // command write): when set, a command that would save its patches in the
  // namelist patch form appends them here, as read back (AsReadBack),
  // instead of writing the file.
  std::vector<Patch>* patchSink = nullptr;

  // The current output directory ('/' at its end).
  const std::string& outputDir() const { return dirs.current.output; }
  void ResetRequest() const {
    if (resetRequest) resetRequest();
  }
  void SetDataSaved(bool saved) const {
    if (setDataSaved) setDataSaved(saved);
  }
  void SetPartSaved(int part, bool saved) const {
    if (setPartSaved) setPartSaved(part, saved);
  }
  void Redraw() const {
    if (redraw) redraw();
  }
};

// A command as the command table holds it.
using CommandFunction = void (*)(CommandContext&);

}  // namespace vx
