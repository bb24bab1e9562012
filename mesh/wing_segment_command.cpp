// Object > Wing mesh > Spanwise segment, the command: the dialog WSEGMESH
// (panel counts, span limits or one panel, the spanwise and chordwise
// spacing), the choices remembered between runs and the run through the
// object-command frame (mesh/wing_segment.h).
#include <algorithm>
#include <memory>
#include <string>

#include "geometry/count_limit.h"
#include "display/export/save_output.h"
#include "display/listing.h"
#include "formats/patch_file.h"
#include "formats/text_lines.h"
#include "mesh/commands.h"
#include "mesh/skeleton_wing.h"
#include "mesh/wing_segment.h"
#include "model/request_slots.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/module_state.h"
#include "platform/prompts.h"
#include "platform/strformat.h"
#include "wing/ribs.h"

namespace vx {
namespace {

namespace SegCtl {
// The four spanwise buttons have consecutive numbers, 110 to 113, because CheckRadioButton takes
// them as a range. FromSd lies apart from the other chordwise buttons, with Reset in between.
enum : int {
  Chordwise = 101, ChordwiseLabel = 201, Spanwise = 103, Inboard = 105, Outboard = 107, Reverse = 108,
  MeshPanel = 125, PanelSpin = 126, Panel = 127,
  InboardCosine = 110, OutboardCosine = 111, SpanFull = 112, SpanEqual = 113,
  Fore = 115, Aft = 116, ChordFull = 117, ChordEqual = 118, FromSd = 123,
  Reset = 121, Starboard = 129,
};
}

// Edits the choices in place through a borrowed pointer. The caller sets the cancelled flag
// beforehand, and only an accepted OK clears it, so closing the dialog any other way counts as a
// cancel.
class CWingSegMeshDlg : public Dialog {
 public:
  CWingSegMeshDlg(Window* owner, WingSegmentChoices* c, Records* r, const Wing* w, bool* cancelled)
      : Dialog("WSEGMESH", owner), c_(c), r_(r), w_(w), cancelled_(cancelled) {}

  bool OnInitDialog() override {
    const WingSegmentChoices& c = *c_;
    SetItemText(SegCtl::Chordwise, StrFormat("%d", c.panelsChordwise));
    SetItemText(SegCtl::Spanwise, StrFormat("%d", c.panelsSpanwise));
    ShowLimits(c.inboard, c.outboard);
    SetCheck(SegCtl::Reverse, 0);
    SetCheck(SegCtl::MeshPanel, c.meshPanel);
    // The upper end is held at 1 so that a wing with fewer than two breaks still gives a valid
    // range.
    SetRange(SegCtl::PanelSpin, 1, std::max(1, w_->breakCount() - 1));
    SetItemText(SegCtl::Panel, StrFormat("%d", c.panel));
    const int span = c.spanwiseSpacing == SpanSpacing::InboardCosine    ? SegCtl::InboardCosine
                     : c.spanwiseSpacing == SpanSpacing::OutboardCosine ? SegCtl::OutboardCosine
                     : c.spanwiseSpacing == SpanSpacing::Equal          ? SegCtl::SpanEqual
                                                                        : SegCtl::SpanFull;
    CheckRadioButton(SegCtl::InboardCosine, SegCtl::SpanEqual, span);
    const int chord = c.chordwiseSpacing == ChordSpacing::ForeCosine    ? SegCtl::Fore
                      : c.chordwiseSpacing == ChordSpacing::AftCosine   ? SegCtl::Aft
                      : c.chordwiseSpacing == ChordSpacing::Equal       ? SegCtl::ChordEqual
                      : c.chordwiseSpacing == ChordSpacing::FromSection ? SegCtl::FromSd
                                                                        : SegCtl::ChordFull;
    // Set one by one, since a range from Fore to FromSd would also take in the Reset button.
    for (int id : {SegCtl::Fore, SegCtl::Aft, SegCtl::ChordFull, SegCtl::ChordEqual, SegCtl::FromSd})
      SetCheck(id, id == chord);
    SetCheck(SegCtl::Starboard, c.starboard);
    EnableItem(SegCtl::Starboard, w_->spanAxis != 0);
    EnablePanel(c.meshPanel);
    EnableChordwise();
    return true;
  }

  void OnControl(int id, Notify code) override {
    if (id == SegCtl::Reset && code == Notify::Click) {
      // Fills the two boxes from the request's start and stop constants; the choices take them
      // over only at OK.
      ShowLimits(r_->c(ConstSlot::Start), r_->c(ConstSlot::Stop));
      return;
    }
    // Ticking the box and editing the number both lead here, so the limit boxes follow the panel
    // while it is being chosen.
    if ((id == SegCtl::MeshPanel && code == Notify::Click) || (id == SegCtl::Panel && code == Notify::Change)) {
      const bool on = GetCheck(SegCtl::MeshPanel) != 0;
      EnablePanel(on);
      if (on) PanelLimits();
      else c_->meshPanel = false;
      return;
    }
    if (code == Notify::Click &&
        (id == SegCtl::Fore || id == SegCtl::Aft || id == SegCtl::ChordFull || id == SegCtl::ChordEqual ||
         id == SegCtl::FromSd)) {
      // The base class handles the click first, because EnableChordwise then reads the state of
      // the FromSd button.
      Dialog::OnControl(id, code);
      EnableChordwise();
      return;
    }
    Dialog::OnControl(id, code);
  }

  // Every check comes before the first assignment to the choices, so a refused entry leaves the
  // dialog open with OnOK having stored nothing.
  void OnOK() override {
    if (!CheckNumberBoxes(*this, {SegCtl::Inboard, SegCtl::Outboard})) return;
    if (GetCheck(SegCtl::MeshPanel) && !CheckWholeBox(*this, SegCtl::Panel, 1, LastPanel(), "Panel")) return;
    // The chordwise count is not checked when the nodes come from the section file, as its box is
    // disabled then.
    if ((GetCheck(SegCtl::FromSd) == 0 && CountRefused(GetItemText(SegCtl::Chordwise), "Panels chordwise", 1, MaxBoxCount)) ||
        CountRefused(GetItemText(SegCtl::Spanwise), "Panels spanwise", 1, MaxBoxCount))
      return;
    WingSegmentChoices& c = *c_;
    if (GetCheck(SegCtl::FromSd) == 0) {
      // Both surfaces of every span station: a mesh past what a run makes
      // is refused before any of it is made.
      int chord = c.panelsChordwise, span = c.panelsSpanwise;
      ReadWholeText(GetItemText(SegCtl::Chordwise), chord);
      ReadWholeText(GetItemText(SegCtl::Spanwise), span);
      // A section has 2 * chord + 1 points round both surfaces, and there is one section more than
      // spanwise panels: 20 by 10 panels make 41 * 11 = 451 points. The product is formed in
      // double, so large counts cannot overflow an int before the test.
      if (const double points = (2.0 * chord + 1.0) * (span + 1.0); TooMany(points, MaxMadeMeshPoints)) {
        ShowMessage(TooManyMessage("mesh points", points, MaxMadeMeshPoints));
        return;
      }
    }
    c.spanwiseSpacing = GetCheck(SegCtl::InboardCosine)    ? SpanSpacing::InboardCosine
                        : GetCheck(SegCtl::OutboardCosine) ? SpanSpacing::OutboardCosine
                        : GetCheck(SegCtl::SpanEqual)      ? SpanSpacing::Equal
                                                           : SpanSpacing::FullCosine;
    c.chordwiseSpacing = GetCheck(SegCtl::Fore)         ? ChordSpacing::ForeCosine
                         : GetCheck(SegCtl::Aft)        ? ChordSpacing::AftCosine
                         : GetCheck(SegCtl::ChordEqual) ? ChordSpacing::Equal
                         : GetCheck(SegCtl::FromSd)     ? ChordSpacing::FromSection
                                                        : ChordSpacing::FullCosine;
    c.reverse = GetCheck(SegCtl::Reverse) != 0;
    // The box is disabled on a wing that is not a fin, so the remembered answer is kept for the
    // next fin.
    if (w_->spanAxis != 0) c.starboard = GetCheck(SegCtl::Starboard) != 0;
    const std::string chord = GetItemText(SegCtl::Chordwise);
    ReadWholeText(chord, c.panelsChordwise);
    const std::string span = GetItemText(SegCtl::Spanwise);
    ReadWholeText(span, c.panelsSpanwise);
    const std::string in = GetItemText(SegCtl::Inboard), out = GetItemText(SegCtl::Outboard);
    // An empty box means no limit, and SegmentLimits then puts the wing's extent in its place.
    // ShowLimits shows NoVal as an empty box, so an unset limit survives being shown and read
    // back.
    c.inboard = in.empty() ? NoVal : TextToDouble(in);
    c.outboard = out.empty() ? NoVal : TextToDouble(out);
    c.meshPanel = GetCheck(SegCtl::MeshPanel) != 0;
    if (c.meshPanel) c.panel = PanelNumber();
    *cancelled_ = false;
    EndDialog(IDOK);
  }

 private:
  // OnOK reads the limits back from this text, so they carry only the decimals shown: with a
  // precision of 2, 12.3456 comes back as 12.35.
  void ShowLimits(double inboard, double outboard) {
    const auto show = [&](int id, double v) {
      SetItemText(id, v == NoVal ? std::string() : StrFormat("%.*f", r_->precision, v));
    };
    show(SegCtl::Inboard, inboard);
    show(SegCtl::Outboard, outboard);
  }
  // Reset is available only while no single panel is chosen, since the limits otherwise come from
  // that panel's breaks.
  void EnablePanel(bool on) {
    EnableItem(SegCtl::PanelSpin, on);
    EnableItem(SegCtl::Panel, on);
    EnableItem(SegCtl::Reset, !on);
  }
  void EnableChordwise() {
    const bool on = GetCheck(SegCtl::FromSd) == 0;
    EnableItem(SegCtl::Chordwise, on);
    EnableItem(SegCtl::ChordwiseLabel, on);
  }
  int LastPanel() const { return std::max(1, w_->breakCount() - 1); }
  // The panel number as typed, held between 1 and the last panel while it
  // is being typed (OK takes no number outside them).
  int PanelNumber() {
    // Starts at 1, so the clamp has a defined value to work on whatever the box holds. On a wing
    // with four breaks, a typed 7 gives panel 3.
    int typed = 1;
    ReadWholeText(GetItemText(SegCtl::Panel), typed);
    return std::clamp(typed, 1, LastPanel());
  }
  void PanelLimits() {
    // Without two breaks the outboard index below would lie past the end of the break list.
    if (w_->breakCount() < 2) return;
    const int n = PanelNumber();
    ShowLimits(BreakSpan(*w_, n - 1), BreakSpan(*w_, n));
  }

  WingSegmentChoices* c_;
  Records* r_;
  const Wing* w_;
  bool* cancelled_;
};

// The single set of choices behind the command. RememberedWingSegment hands out a reference to the
// same object, so a change made through it shows in the next dialog.
ModuleState<WingSegmentChoices> g_choices;
WingSegmentChoices& Choices() {
  return *g_choices;
}

}  // namespace

WingSegmentChoices& RememberedWingSegment() { return Choices(); }

void WingSegmentCommand(CommandContext& context) {
  WingSegmentChoices& choices = Choices();
  // Zero marks a count not yet set, as OK accepts nothing below 1. A station count of 21 gives 20
  // panels.
  if (choices.panelsChordwise == 0) choices.panelsChordwise = context.records.ic(IntSlot::StationCount) - 1;
  // Only when both limits are unset are they filled in. Limits remembered from an earlier wing
  // stay, and SegmentLimits holds them to the current one when the stations are made.
  if (choices.inboard == NoVal && choices.outboard == NoVal && !context.data.wing.breaks.empty())
    WingSpanExtent(context.data.wing, choices.inboard, choices.outboard);
  WingSegmentMesh(context, choices, [&] {
    bool cancelled = true;
    CWingSegMeshDlg dlg(context.owner, &choices, &context.records, &context.data.wing, &cancelled);
    dlg.DoModal();
    return !cancelled;
  });
}

// Builds the command as a set of callbacks over the locals below and lets RunObjectCommand call
// them. They capture by reference, so none may be kept or called after this function returns.
ObjectOutcome WingSegmentMesh(CommandContext& c, WingSegmentChoices& choices, std::function<bool()> dialog) {
  Records& r = c.records;
  const Wing& wing = c.data.wing;
  // The run works on its own copy, so restoring the settings of a recorded object does not
  // overwrite the remembered choices.
  WingSegmentChoices run = choices;
  std::vector<Rib> ribs;
  PlaneSpec plane{{0, 0, 0}, AngleNotGiven, AngleNotGiven, AngleNotGiven};
  RibPlaneList planes;
  RibEnd ended = RibEnd::Done;

  // Builds the job afresh at each call, since the stations, the chordwise spacing and the planes
  // may have been set since the last one.
  const auto job = [&] {
    RibJob j = RibJobOf(r, c.stations.wing, c.dirs);
    j.plane = plane;
    j.planes = planes;
    j.spacingKind = run.chordwiseSpacing;
    j.replaying = c.list.replaying != 0;
    return j;
  };
  const bool skeleton = [&] { return r.option(OptionSlot::Skeleton) && r.request(RequestSlot::Save); }();

  ObjectCommand cmd;
  cmd.commandId = WingSegmentCommandId;
  cmd.family = FamilyWing;
  // The sections are drawn open whatever Show solid says, and the recorded
  // object says so.
  cmd.unrecordedOptions = {OptionSlot::ShowSolid};
  if (dialog)
    cmd.dialog = [&] {
      // The wing may have changed since the panel was stored, so its number and limits are brought
      // up to date before the dialog shows them.
      CheckMeshPanel(wing, choices);
      if (!dialog()) return false;
      run = choices;
      return true;
    };
  cmd.restore = [&](const std::vector<double>& settings) {
    // A record that is too short leaves the run unchanged, and the remembered choices are used
    // instead.
    if (!RestoreWingSegment(settings, run)) run = choices;
  };
  cmd.settings = [&] { return WingSegmentSettings(run); };
  cmd.compute = [&] {
    // The skeleton is written straight from the wing's breaks and needs no stations, so the
    // request is left as it is.
    if (r.option(OptionSlot::Skeleton) && r.request(RequestSlot::Save)) return true;
    return SetWingSegment(run, wing, r, c.stations.wing) > 0;
  };
  cmd.draw = [&] {
    // One busy state from the first row made to the last drawn: an Esc
    // while the rows are made stops the command before the drawing, and
    // one while they are drawn before the next row.
    std::shared_ptr<void> busy;
    const RibResult made = MakeRibs(wing, job(), PlatformRibHooks(busy), [&](Rib& rib) {
      ribs.push_back(rib);
      return true;
    });
    // Taken over before the early return, because cmd.drew judges the run by this ending. Only a
    // refusal skips the drawing; a run cut short otherwise still draws the ribs it has, but does
    // not count as drawn.
    planes = made.planes;
    ended = made.end;
    if (made.end == RibEnd::Refused) return;
    DrawRibs(c, ribs, false);
  };
  // A mesh refused (too few or too many stations, or the question about
  // many sections answered Cancel) or cut short by a rib that could not be
  // made is not recorded: the object before it stays the last one.
  cmd.drew = [&ended] { return ended == RibEnd::Done; };
  cmd.save = [&] {
    if (skeleton) {
      // The root and break sections only, the first break's section as root.
      SaveFileRequest request;
      request.form = SaveForm::Patch;
      request.extension = "PCH";
      request.keptExtension = "PCH";
      request.append = false;
      SaveFile out = OpenSaveOutput(r, SaveTargetOf(c), request);
      if (!out.file) {
        ShowMessage(fs::CantOpen(out.path));
        return;
      }
      SkeletonRequest rq;
      rq.panelsSpanwise = run.panelsSpanwise;
      rq.panelsChordwise = run.panelsChordwise;
      rq.label = c.label;
      rq.form = g_patchForm;
      rq.width = r.fieldWidth;
      rq.decimals = r.precision;
      // A skeleton that could not be written leaves the old file as it was.
      if (WriteSkeletonPatch(out.file.get(), wing, rq) == 0) out.Discard();
      return;
    }
    std::string path;
    // Works from the wing and the job, not from the ribs collected for drawing, so saving does not
    // depend on cmd.draw having run.
    planes = WriteRibFile(wing, job(), PlatformRibHooks(), r, SaveTargetOf(c), path).planes;
  };
  cmd.list = [&] {
    if (!c.listWindow) return;
    // Makes the sections again and lists each as it arrives. A negative result from ListPoints3
    // goes back to the rib maker as false. Rib indexes start at 0, so the first heading reads
    // Section 1.
    planes = MakeRibs(wing, job(), PlatformRibHooks(), [&](Rib& rib) {
               return ListPoints3(rib.points, StrFormat("Section %d", rib.index + 1), r, c.listWindow) >= 0;
             }).planes;
  };
  return RunObjectCommand(c, cmd);
}

}  // namespace vx
