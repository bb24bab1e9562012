// Object > Body mesh > Diaphragm, the command: the dialog DIAFRAM, the
// choices kept between runs, the settings kept in the records once a disc
// is made from them, and the run on the object-command frame. The
// disc (mesh/diaphragm.h) is drawn, or written by Save output as one patch
// or one DXF polygon mesh; only a disc that was made is recorded.
#include <algorithm>
#include <string>
#include <vector>

#include "geometry/count_limit.h"
#include "display/body_display.h"
#include "display/export/line_writers.h"
#include "display/export/save_output.h"
#include "display/object_command.h"
#include "display/patch_display.h"
#include "geometry/frames.h"
#include "model/filenames.h"
#include "model/request_slots.h"
#include "mesh/commands.h"
#include "mesh/diaphragm.h"
#include "mesh/prop_disk.h"
#include "platform/dialog.h"
#include "platform/file_dialogs.h"
#include "platform/messages.h"
#include "platform/module_state.h"
#include "platform/prompts.h"
#include "platform/strformat.h"

namespace vx {
namespace {

// A box takes no longer name than a file name slot holds.
constexpr std::size_t kStoredNameLength = MaxFileName;

// The request options of the run: the outline from the stored section, and
// an inlet (else an outlet).

constexpr std::size_t kKeepNameShown = 19;

namespace Ctl {
enum : int {
  Inlet = 101, Outlet = 102, Fs = 104, Panels = 106, Rings = 108, UseStored = 110, Browse = 111, Stored = 112,
  NoTriangles = 115, Core = 117,
};
}

struct DiaphragmChoices {
  int rings = 4;
  int inlet = 1;
  int useStored = 0;
  std::string storedName;
  int noTriangles = 0;
  double core = 0.1;
  std::string browseExt = "cs";
};

ModuleState<DiaphragmChoices> g_choices;
DiaphragmChoices& Choices() {
  return *g_choices;
}

// The settings of a disc the records keep: FS, Panels, the ring count, an
// inlet, and the outline from the stored section (file name slot 2). A run
// makes its disc from those typed and stores them only once the disc is
// made, so a refused request leaves the records as they were; a replay
// makes it from those stored.
struct DiaphragmSetup {
  double fs = 0.0;
  int panels = 0;
  int rings = 0;
  int inlet = 0;
  int stored = 0;
  std::string storedName;

  static DiaphragmSetup Of(const Records& r) {
    return {r.c(ConstSlot::Fs), r.ic(IntSlot::Panels), r.ic(IntSlot::DiaphragmParam), r.option(OptionSlot::DiaphragmInlet),
            r.option(OptionSlot::DiaphragmStored), r.fileNames[FileSlot::LineName]};
  }
  void Store(Records& r) const {
    r.c(ConstSlot::Fs) = fs;
    r.ic(IntSlot::Panels) = panels;
    r.ic(IntSlot::DiaphragmParam) = rings;
    r.option(OptionSlot::DiaphragmInlet) = inlet;
    r.option(OptionSlot::DiaphragmStored) = stored;
    if (stored) r.SetFileName(FileSlot::LineName, storedName);
  }
};

class CDiaframDlg : public Dialog {
 public:
  CDiaframDlg(Window* owner, DiaphragmChoices* c, DiaphragmSetup* typed, int precision, const KeepList* keep,
              bool* cancelled)
      : Dialog("DIAFRAM", owner), c_(c), typed_(typed), precision_(precision), keep_(keep), cancelled_(cancelled) {}

  bool OnInitDialog() override {
    CheckRadioButton(Ctl::Inlet, Ctl::Outlet, c_->inlet ? Ctl::Inlet : Ctl::Outlet);
    SetItemText(Ctl::Fs, StrFormat("%.*f", precision_, typed_->fs));
    SetItemText(Ctl::Panels, StrFormat("%d", typed_->panels));
    SetItemText(Ctl::Rings, StrFormat("%d", c_->rings));
    SetCheck(Ctl::UseStored, c_->useStored);
    // The box shows the stored name; the keep names are offered in its list
    // only, so that an unchanged OK keeps the name.
    ListReset(Ctl::Stored);
    if (keep_ != nullptr)
      for (const KeptFile& k : keep_->entries()) ListAdd(Ctl::Stored, k.keepName.substr(0, kKeepNameShown));
    SetItemText(Ctl::Stored, c_->storedName);
    SetCheck(Ctl::NoTriangles, c_->noTriangles);
    SetItemText(Ctl::Core, StrFormat("%.2f", c_->core));
    ext_ = c_->browseExt;
    return true;
  }

  void OnControl(int id, Notify code) override {
    if (code == Notify::Click && id == Ctl::Browse) {
      std::string path;
      if (GetFileName(&path,
                      "Normal section files (*.cs)|*.cs|Oblique section files (*.ob)|*.ob|All files (*.*)|*.*||",
                      &ext_, 1) &&
          !path.empty())
        SetItemText(Ctl::Stored, path);
      return;
    }
    Dialog::OnControl(id, code);
  }

  void OnOK() override {
    // Counts below 1 would leave the outline without a panel or the disc
    // without a ring.
    // A section name longer than the box takes is refused whole, never cut
    // to another file's name.
    if (!CheckTextLength(*this, Ctl::Stored, kStoredNameLength, "Stored section") ||
        !CheckNumberBoxes(*this, {Ctl::Fs, Ctl::Core}) ||
        !CheckWholeBox(*this, Ctl::Panels, 1, MaxBoxCount, "Panels") ||
        !CheckWholeBox(*this, Ctl::Rings, 1, MaxBoxCount, "Number of rings"))
      return;
    {
      // Panels round the outline times rings of points: a disc past what a
      // run makes is refused before any of it is made.
      int panels = typed_->panels, rings = c_->rings;
      ReadWholeText(GetItemText(Ctl::Panels), panels);
      ReadWholeText(GetItemText(Ctl::Rings), rings);
      if (const double points = (panels + 1.0) * (rings + 1.0); TooMany(points, MaxMadeMeshPoints)) {
        ShowMessage(TooManyMessage("mesh points", points, MaxMadeMeshPoints));
        return;
      }
    }
    // The typed FS and panel count serve this run; the command stores them
    // once the disc is made.
    if (const std::string t = GetItemText(Ctl::Fs); !t.empty()) typed_->fs = TextToDouble(t);
    ReadWholeText(GetItemText(Ctl::Panels), typed_->panels);
    ReadWholeText(GetItemText(Ctl::Rings), c_->rings);
    if (const std::string t = GetItemText(Ctl::Stored); !t.empty()) c_->storedName = t;
    if (const std::string t = GetItemText(Ctl::Core); !t.empty()) c_->core = TextToDouble(t);
    c_->useStored = GetCheck(Ctl::UseStored) ? 1 : 0;
    c_->noTriangles = GetCheck(Ctl::NoTriangles) ? 1 : 0;
    c_->inlet = GetCheck(Ctl::Inlet) ? 1 : 0;
    c_->browseExt = ext_;
    *cancelled_ = false;
    EndDialog(IDOK);
  }

  void OnCancel() override {
    c_->browseExt = ext_;
    *cancelled_ = true;
    EndDialog(IDCANCEL);
  }

 private:
  DiaphragmChoices* c_;
  DiaphragmSetup* typed_;
  int precision_;
  const KeepList* keep_;
  bool* cancelled_;
  std::string ext_;
};

// What the disc is made of in one run: the dialog's choices, and on a
// replay the recorded core.
struct DiaphragmRun {
  int noTriangles = 0;
  double core = 0.1;
  std::vector<double> Encode() const { return {double(noTriangles), core}; }
  void Decode(const std::vector<double>& v) {
    if (v.size() < 2) return;
    noTriangles = v[0] != 0.0 ? 1 : 0;
    core = v[1];
  }
};

}  // namespace

void DiaphragmCommand(CommandContext& c) {
  Records& r = c.records;
  DiaphragmChoices& choices = Choices();
  DiaphragmRun run{choices.noTriangles, choices.core};
  DiaphragmSetup setup = DiaphragmSetup::Of(r);
  std::vector<Patch> disc(1);

  ObjectCommand cmd;
  cmd.commandId = DiaphragmCommandId;
  cmd.family = FamilyBody;
  cmd.recorded = false;
  cmd.dialog = [&] {
    bool cancelled = true;
    CDiaframDlg dlg(c.owner, &choices, &setup, r.precision, c.keepList, &cancelled);
    dlg.DoModal();
    if (cancelled) return false;
    if (choices.useStored && choices.storedName.size() > MaxFileName) {
      ShowMessage(PathTooLong(choices.storedName));
      return false;
    }
    setup.stored = choices.useStored ? 1 : 0;
    if (choices.useStored) setup.storedName = choices.storedName;
    setup.inlet = choices.inlet ? 1 : 0;
    setup.rings = choices.rings;
    run = {choices.noTriangles, choices.core};
    return true;
  };
  cmd.restore = [&](const std::vector<double>& recorded) { run.Decode(recorded); };
  cmd.compute = [&] {
    // Only the patch forms hold the disc; nothing else is done for another.
    const SaveForm form = SaveFormOf(r);
    if (r.request(RequestSlot::Save) && form != SaveForm::Patch && form != SaveForm::Dxf) {
      ShowMessage("Diaphragm may only be saved as a patch");
      return false;
    }
    // The stored section's open or closed form serves this disc only; the
    // body set keeps its own symmetry.
    DiaphragmOutline outline;
    if (setup.stored) {
      if (!ReadStoredOutline(setup.storedName, c.keepList, c.outputDir(), outline)) return false;
    } else {
      SectionParts parts = PartsOf(c.data);
      parts.precision = r.precision;
      CSec sec;
      const double fs = setup.fs;
      if (MeshModeSection(parts, r, fs, setup.panels, sec) < 1 || sec.spilled) return false;
      outline.starboard = std::move(sec.starboard);
      outline.port = std::move(sec.port);
      outline.symmetric = c.data.SymmetricSet != 0;
      outline.fs = fs;
    }
    if (outline.starboard.empty()) return false;
    const double core = run.noTriangles ? run.core : 0.0;
    disc[0] = DiaphragmDisc(outline, setup.rings, core, r.c(ConstSlot::Ccc));
    if (disc[0].sections.empty()) return false;
    disc[0].name = c.label;
    setup.Store(r);
    return true;
  };
  cmd.draw = [&] {
    FitViewToBodyWhenDue(c.data, r);
    ShowPatches(disc, c.lineColor, c.lineColor, 1, r.option(OptionSlot::PrinterPage), 0);
    if (RecordObject(c.list, DiaphragmCommandId, FamilyBody, r, {}))
      c.list.objects[static_cast<size_t>(c.list.count - 1)].settings = run.Encode();
  };
  cmd.save = [&] {
    const bool dxf = SaveFormOf(r) == SaveForm::Dxf;
    SaveFileRequest request;
    request.form = dxf ? SaveForm::Dxf : SaveForm::Patch;
    request.extension = dxf ? "dxf" : "pch";
    request.keptExtension = dxf ? "DXF" : "PCH";
    const std::string path = SaveOutputPath(r, SaveTargetOf(c), request);
    if (!MayReplaceSaveOutput(r, dxf ? SetExt(path, "DXF") : path)) return;
    WritePatches(disc, path, dxf, g_patchForm, r.option(OptionSlot::DiaphragmInlet) ? -1 : 0, false, {r.fieldWidth, r.precision});
  };
  RunObjectCommand(c, cmd);
}

}  // namespace vx
