#pragma once
// Action > Save output, Action > Keep and File > Keep --> Save: the last
// drawn or listed object is written again into a file, in a chosen format
// and coordinate system, by replaying it in output mode 6; Keep does the
// same into a kept temporary file under a short name, and Keep --> Save
// copies a kept file to a permanent name.
#include <string>

#include "display/display_list.h"
#include "model/keep_list.h"
#include "model/records.h"
#include "platform/dialog.h"

namespace vx {

// The Save output dialog's choices, kept for the run. Format and coordinate
// codes are the characters whose codes are the OutputOptions slots they set.
namespace SaveCode {
enum : char {
  Plain = '.', Dxf = '&', Iges = 'g', Ibl = 'R', Text = '[', Patch = '1', Script = '-', Sd = 'A',
  Coords3D = '\\', TrueShape = '0', Side = '7', Top = '8', Front = '6', Norm = '<',
};
}

inline constexpr std::size_t MaxPlotLabel = 79;

struct SaveOutputChoices {
  char format = SaveCode::Plain;   // SaveFormat
  int patchForm = 2;               // SavePatchForm: 2 namelist, 19 fixed-column
  char coords = SaveCode::Coords3D;  // SaveCoords
  std::string label;               // the plot label, shared with the plot commands
};
// The choices of this run (module state).
SaveOutputChoices& SaveChoices();

// What the dialog hands back besides the choices.
struct SaveOutputRequest {
  bool skeleton = false;  // "Use skeleton format for wing"
  bool bunch = false;     // "Bunch MLs"
};

// The dialog's proposal from the last drawn or listed object: true-shape
// coordinates recorded with it propose "True" (and Plain instead of SD),
// normal coordinates "Norm" with SD.
void ProposeSaveChoices(const DisplayList& list, SaveOutputChoices& choices);

// Sets the OutputOptions of the chosen coordinates and format (steps 3 to 6
// of Save output, before the replay) and the format the replay passes on.
void ApplySaveChoices(const SaveOutputChoices& choices, const SaveOutputRequest& request, Records& records,
                      DisplayList& list);

// Copies the kept file of entry `index` to `target` (relative to the
// working directory when it has no directory). The kept file is opened
// first, so a missing one leaves the target alone; an existing target is
// replaced only after "%s exists. Overwrite?" is answered OK, and only once
// the copy is complete. Shows the outcome; true when saved.
bool SaveKeptFile(const KeepList& keep, int index, const std::string& target);

class CSaveOutputDlg : public Dialog {
 public:
  explicit CSaveOutputDlg(Window* owner = nullptr) : Dialog("SAVE", owner) {}
  void SetUp(SaveOutputChoices* choices, std::string* outputName, SaveOutputRequest* request, int* cancelled) {
    choices_ = choices, outputName_ = outputName, request_ = request, cancelled_ = cancelled;
  }
  bool OnInitDialog() override;
  void OnOK() override;
  void OnControl(int id, Notify code) override;

 private:
  void FormatChosen(int id);
  void Browse();

  SaveOutputChoices* choices_ = nullptr;
  std::string* outputName_ = nullptr;
  SaveOutputRequest* request_ = nullptr;
  int* cancelled_ = nullptr;
};

class CKeepToSaveDlg : public Dialog {
 public:
  explicit CKeepToSaveDlg(Window* owner = nullptr) : Dialog("KEEP2SAV", owner) {}
  // `chosen` receives the index of the kept entry picked, `keepName` the
  // combo text, `target` the "as" text.
  void SetUp(const KeepList* keep, int* chosen, std::string* keepName, std::string* target, int* cancelled) {
    keep_ = keep, chosen_ = chosen, keepName_ = keepName, target_ = target, cancelled_ = cancelled;
  }
  bool OnInitDialog() override;
  void OnOK() override;
  void OnControl(int id, Notify code) override;

 private:
  void ShowTarget(int index);

  const KeepList* keep_ = nullptr;
  int* chosen_ = nullptr;
  std::string* keepName_ = nullptr;
  std::string* target_ = nullptr;
  int* cancelled_ = nullptr;
};

}  // namespace vx
