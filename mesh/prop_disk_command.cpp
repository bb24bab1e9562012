// Object > Body mesh > Prop disk, the command: the dialog PROPDISK (FS,
// Radius, Sectors, Radial panels, kept in the records once a disk is built
// from them) and the run on the object-command frame. The disk is drawn on the screen and on Print screen
// and written by a Save output in the patch form; List and Print data
// replays pass over it.
#include <array>
#include <cmath>
#include <string>

#include "geometry/count_limit.h"
#include "display/body_display.h"
#include "display/draw.h"
#include "display/export/save_output.h"
#include "display/export/section_writers.h"
#include "display/line_displays.h"
#include "display/object_command.h"
#include "display/view.h"
#include "geometry/frames.h"
#include "mesh/commands.h"
#include "mesh/prop_disk.h"
#include "platform/dialog.h"
#include "platform/messages.h"
#include "platform/prompts.h"
#include "platform/strformat.h"

namespace vx {
namespace {

namespace Ctl {
enum : int { Fs = 101, Radius = 106, Sectors = 107, Radial = 108 };
}


class CPropDiskDlg : public Dialog {
 public:
  CPropDiskDlg(Window* owner, PropDiskSetup* typed, int precision, bool* cancelled)
      : Dialog("PROPDISK", owner), typed_(typed), precision_(precision), cancelled_(cancelled) {}

  bool OnInitDialog() override {
    SetItemText(Ctl::Fs, StrFormat("%.*f", precision_, typed_->fs));
    SetItemText(Ctl::Radius, StrFormat("%.*f", precision_, typed_->radius));
    SetItemText(Ctl::Sectors, StrFormat("%d", typed_->sectors));
    SetItemText(Ctl::Radial, StrFormat("%d", typed_->radial));
    return true;
  }

  // The typed values serve this run; the command stores them once the disk
  // is built from them.
  void OnOK() override {
    // A count below 1 would leave the disk without a sector or a panel.
    if (!CheckNumberBoxes(*this, {Ctl::Fs, Ctl::Radius}) ||
        !CheckWholeBox(*this, Ctl::Sectors, 1, MaxBoxCount, "Sectors") ||
        !CheckWholeBox(*this, Ctl::Radial, 1, MaxBoxCount, "Radial panels"))
      return;
    {
      // Sectors times rings of points: a disk past what a run makes is
      // refused before any of it is made.
      int sectors = typed_->sectors, radial = typed_->radial;
      ReadWholeText(GetItemText(Ctl::Sectors), sectors);
      ReadWholeText(GetItemText(Ctl::Radial), radial);
      if (const double points = (sectors + 1.0) * (radial + 1.0); TooMany(points, MaxMadeMeshPoints)) {
        ShowMessage(TooManyMessage("mesh points", points, MaxMadeMeshPoints));
        return;
      }
    }
    if (const std::string t = GetItemText(Ctl::Fs); !t.empty()) typed_->fs = TextToDouble(t);
    if (const std::string t = GetItemText(Ctl::Radius); !t.empty()) typed_->radius = TextToDouble(t);
    ReadWholeText(GetItemText(Ctl::Sectors), typed_->sectors);
    ReadWholeText(GetItemText(Ctl::Radial), typed_->radial);
    *cancelled_ = false;
    EndDialog(IDOK);
  }

  void OnCancel() override {
    *cancelled_ = true;
    EndDialog(IDCANCEL);
  }

 private:
  PropDiskSetup* typed_;
  int precision_;
  bool* cancelled_;
};

void Draw(CommandContext& c, PropDiskShape& disk) {
  Records& r = c.records;
  DisplayDC display(r.option(OptionSlot::PrinterPage));
  DeviceContext* dc = display.Get();
  if (dc == nullptr) return;
  FitViewToBodyWhenDue(c.data, r);
  const Pen old = dc->SelectPen(Pen{LineColorOf(5), PenStyle::Solid, 1});
  ShowMesh(*dc, disk.fore);
  ShowMesh(*dc, disk.aft);
  dc->SelectPen(old);
}

void Save(CommandContext& c, const PropDiskShape& disk) {
  Records& r = c.records;
  SaveFileRequest request;
  request.form = SaveForm::Patch;
  request.extension = "pch";
  request.keptExtension = "PCH";
  SaveFile file = OpenSaveOutput(r, SaveTargetOf(c), request);
  if (!file.file) {
    ShowMessage("Failed to open destination file");
    return;
  }
  // A disk stopped while written is not put in place: an older file stays.
  if (!WritePropDisk(file.file.get(), disk, g_patchForm, {r.fieldWidth, r.precision})) {
    file.Discard();
    SayUserAbort();
  }
}

}  // namespace

void PropDiskCommand(CommandContext& c) {
  Records& r = c.records;
  PropDiskShape disk;
  // A replay builds from the stored values; a run from the menu from those
  // typed.
  PropDiskSetup setup = StoredPropDisk(r);
  ObjectCommand cmd;
  cmd.commandId = PropDiskCommandId;
  cmd.family = FamilyBody;
  cmd.dialog = [&] {
    bool cancelled = true;
    CPropDiskDlg dlg(c.owner, &setup, r.precision, &cancelled);
    dlg.DoModal();
    return !cancelled;
  };
  const auto build = [&] {
    SectionParts parts = PartsOf(c.data);
    parts.precision = r.precision;
    if (BuildPropDisk(parts, r, setup, disk) != 1) return false;
    StorePropDisk(r, setup);
    return true;
  };
  // The disk is built before any output: one that cannot be built has said
  // why and is neither drawn nor recorded. Only the patch form holds the
  // disk; nothing is computed for another.
  cmd.compute = [&] {
    if (r.request(RequestSlot::Save) && SaveFormOf(r) != SaveForm::Patch) {
      ShowMessage("Prop disk may only be saved as a patch");
      return false;
    }
    return build();
  };
  cmd.draw = [&] { Draw(c, disk); };
  cmd.save = [&] { Save(c, disk); };
  RunObjectCommand(c, cmd);
}

}  // namespace vx
