// Object > Body mesh > Body segment, the command: the dialog BODSEGMESH (panel
// count or strip list, bands, bunch, limits, step, increment, the panelling
// mode, the band spacing and the side), the choices remembered between runs
// and the run through the object-command frame (mesh/body_segment.h).
#include <cmath>
#include <string>
#include <vector>

#include "geometry/count_limit.h"
#include "display/body_display.h"
#include "display/export/section_writers.h"
#include "mesh/body_segment.h"
#include "mesh/commands.h"
#include "model/tokenizer.h"
#include "platform/number_text.h"
#include "platform/dialog.h"
#include "platform/messages.h"
#include "platform/module_state.h"
#include "platform/prompts.h"
#include "platform/strformat.h"

namespace vx {
namespace {


// The dialog shows Bunch in units of this factor.
constexpr double kBunchUnit = 0.3;

namespace BodSegCtl {
enum : int {
  Panels = 105, Bands = 106, Bunch = 107, Fore = 108, Aft = 109, Automatic = 110, Strips = 111,
  ForeCosine = 112, AftCosine = 113, FullCosine = 114, Equal = 115, FixedStep = 116, Step = 118,
  Starboard = 120, Port = 121, Increment = 124, ResetLimits = 126,
};
}

class CBodSegMeshDlg : public Dialog {
 public:
  explicit CBodSegMeshDlg(Window* owner = nullptr) : Dialog("BODSEGMESH", owner) {}
  // `strips`: the strips of the loaded body (0 without one).
  void SetUp(BodySegmentChoices* choices, Records* records, int* cancelled, int strips) {
    choices_ = choices, records_ = records, cancelled_ = cancelled, strips_ = strips;
  }
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnControl(int id, Notify code) override;

 private:
  BodySegmentChoices* choices_ = nullptr;
  Records* records_ = nullptr;
  int* cancelled_ = nullptr;
  int strips_ = 0;
};

int RadioOfSpacing(int spacing) {
  switch (spacing) {
    case PanelSpacing::ForeCosine: return BodSegCtl::ForeCosine;
    case PanelSpacing::AftCosine: return BodSegCtl::AftCosine;
    case PanelSpacing::FullCosine: return BodSegCtl::FullCosine;
    case PanelSpacing::FixedStep: return BodSegCtl::FixedStep;
    default: return BodSegCtl::Equal;
  }
}

bool CBodSegMeshDlg::OnInitDialog() {
  const BodySegmentChoices& c = *choices_;
  const Records& r = *records_;
  const int p = r.precision;
  SetItemText(BodSegCtl::Panels, c.mode == 1 ? c.stripList : StrFormat("%d", c.panels));
  SetItemText(BodSegCtl::Bands, StrFormat("%d", c.bands));
  SetItemText(BodSegCtl::Bunch, StrFormat("%.*f", p, r.c(ConstSlot::Bunch) / kBunchUnit));
  SetItemText(BodSegCtl::Fore, c.fore == NoVal ? std::string() : StrFormat("%.*f", p, c.fore));
  SetItemText(BodSegCtl::Aft, c.aft == NoVal ? std::string() : StrFormat("%.*f", p, c.aft));
  SetItemText(BodSegCtl::Step, StrFormat("%.*f", p, c.step));
  SetItemText(BodSegCtl::Increment, StrFormat("%.*f", p, c.increment));
  CheckRadioButton(BodSegCtl::Automatic, BodSegCtl::Strips, c.mode == 1 ? BodSegCtl::Strips : BodSegCtl::Automatic);
  CheckRadioButton(BodSegCtl::ForeCosine, BodSegCtl::FixedStep, RadioOfSpacing(c.spacing));
  CheckRadioButton(BodSegCtl::Starboard, BodSegCtl::Port, c.side == 1 ? BodSegCtl::Starboard : BodSegCtl::Port);
  return true;
}

void CBodSegMeshDlg::OnControl(int id, Notify code) {
  if (id == BodSegCtl::ResetLimits && code == Notify::Click) {
    const Records& r = *records_;
    SetItemText(BodSegCtl::Fore, StrFormat("%.*f", r.precision, r.c(ConstSlot::Start)));
    SetItemText(BodSegCtl::Aft, StrFormat("%.*f", r.precision, r.c(ConstSlot::Stop)));
    return;
  }
  Dialog::OnControl(id, code);
}

void CBodSegMeshDlg::OnOK() {
  Records& r = *records_;
  // The dialog ends only on values the mesh can use: a step or increment of
  // 0 or less would give no stations or no nodes, so it is refused as the
  // Constants dialog refuses it, and the dialog stays open.
  const auto positive = [&](int id, const char* name, double current, double& out) {
    out = current;
    const std::string t = GetItemText(id);
    if (t.empty()) return true;
    const double v = TextToDouble(t);
    if (v > 0.0 && std::isfinite(v)) {
      out = v;
      return true;
    }
    ShowMessage(StrFormat("%s must be greater than 0. It stays %.*f.", name, r.precision, current));
    SetItemText(id, StrFormat("%.*f", r.precision, current));
    return false;
  };
  if (!CheckNumberBoxes(*this, {BodSegCtl::Step, BodSegCtl::Increment, BodSegCtl::Fore, BodSegCtl::Aft,
                                BodSegCtl::Bunch}))
    return;
  if (CountRefused(GetItemText(BodSegCtl::Bands), "Bands", 1, MaxBoxCount) ||
      (!GetCheck(BodSegCtl::Strips) && CountRefused(GetItemText(BodSegCtl::Panels), "Panels", 1, MaxBoxCount)) ||
      (GetCheck(BodSegCtl::Strips) &&
       CountListRefused(GetItemText(BodSegCtl::Panels), "Panels", 1, MaxBoxCount, MaxBoxCount)))
    return;
  BodySegmentChoices c = *choices_;
  {
    // Bands times panels of points: a mesh past what a run makes is refused
    // before any of it is made. In Strips mode the panels across are those
    // of every strip, as the run deals the list out to the body's strips
    // (the last entry repeated); without a body, the sum of the list.
    int bands = c.bands;
    ReadWholeText(GetItemText(BodSegCtl::Bands), bands);
    double panels = c.panels;
    if (GetCheck(BodSegCtl::Strips)) {
      std::string list = GetItemText(BodSegCtl::Panels);
      if (list.empty()) list = c.stripList;
      int strips = strips_;
      if (strips <= 0) {
        // Without a body, one strip an entry of the list.
        std::vector<int> given;
        ReadWholeList(list, given);
        strips = static_cast<int>(given.size());
      }
      std::vector<int> counts;
      panels = StripPanelCounts(list, strips, counts);
    } else {
      int typed = c.panels;
      ReadWholeText(GetItemText(BodSegCtl::Panels), typed);
      panels = typed;
    }
    if (const double points = (panels + 1.0) * (bands + 1.0); TooMany(points, MaxMadeMeshPoints)) {
      ShowMessage(TooManyMessage("mesh points", points, MaxMadeMeshPoints));
      return;
    }
  }
  double step = c.step, increment = c.increment;
  const bool stepOk = positive(BodSegCtl::Step, "Step", c.step, step);
  const bool incrementOk = positive(BodSegCtl::Increment, "Increment", c.increment, increment);
  if (!stepOk || !incrementOk) return;
  c.step = step, c.increment = increment;

  c.mode = GetCheck(BodSegCtl::Strips) ? 1 : 0;
  c.side = GetCheck(BodSegCtl::Starboard) ? 1 : 0;
  if (GetCheck(BodSegCtl::ForeCosine)) c.spacing = PanelSpacing::ForeCosine;
  else if (GetCheck(BodSegCtl::AftCosine)) c.spacing = PanelSpacing::AftCosine;
  else if (GetCheck(BodSegCtl::FullCosine)) c.spacing = PanelSpacing::FullCosine;
  else if (GetCheck(BodSegCtl::FixedStep)) c.spacing = PanelSpacing::FixedStep;
  else c.spacing = PanelSpacing::EqualIntervals;

  const std::string panels = GetItemText(BodSegCtl::Panels);
  if (c.mode == 1) {
    c.stripList = panels;
  } else if (!panels.empty()) {
    ReadWholeText(panels, c.panels);
  }
  const std::string bands = GetItemText(BodSegCtl::Bands);
  if (!bands.empty()) ReadWholeText(bands, c.bands);
  else if (c.bands < 1) c.bands = 10;
  const std::string bunch = GetItemText(BodSegCtl::Bunch);
  const std::string fore = GetItemText(BodSegCtl::Fore);
  c.fore = fore.empty() ? NoVal : TextToDouble(fore);
  const std::string aft = GetItemText(BodSegCtl::Aft);
  c.aft = aft.empty() ? NoVal : TextToDouble(aft);

  // Limits that hold no part of the body's FS range leave no station with a
  // section to mesh.
  const double bodyFore = r.c(ConstSlot::RangeFore), bodyAft = r.c(ConstSlot::RangeAft);
  if (double first = 0.0, last = 0.0; bodyAft > bodyFore && (SegmentEnds(c, r, first, last), !(last > first))) {
    const int p = r.precision;
    ShowMessage(StrFormat("Fore limit %.*f, Aft limit %.*f: the limits must hold part of the body, FS %.*f to "
                          "%.*f",
                          p, c.fore == NoVal ? r.c(ConstSlot::Start) : c.fore, p,
                          c.aft == NoVal ? r.c(ConstSlot::Stop) : c.aft, p, bodyFore, p, bodyAft));
    return;
  }
  if (!bunch.empty()) r.c(ConstSlot::Bunch) = TextToDouble(bunch) * kBunchUnit;
  *choices_ = c;
  *cancelled_ = 0;
  EndDialog(IDOK);
}

void CBodSegMeshDlg::OnCancel() {
  *cancelled_ = 1;
  EndDialog(IDCANCEL);
}

ModuleState<BodySegmentChoices> g_choices;

// What the command remembers between runs (not saved in vx.ini).
BodySegmentChoices& Choices() {
  return *g_choices;
}

}  // namespace

bool AskBodySegment(CommandContext& context, BodySegmentChoices& choices) {
  int cancelled = 1;
  CBodSegMeshDlg dlg(context.owner);
  const DataSet& set = context.data;
  dlg.SetUp(&choices, &context.records, &cancelled, set.BodyCount > 0 ? SegmentStripCount(set.parts[0]) : 0);
  dlg.DoModal();
  return cancelled == 0;
}

BodySegmentChoices& RememberedBodySegment() { return Choices(); }

void BodySegmentCommand(CommandContext& context) {
  BodySegmentChoices& choices = Choices();
  BodySegmentMesh(context, choices, [&] { return AskBodySegment(context, choices); });
}

ObjectOutcome BodySegmentMesh(CommandContext& c, BodySegmentChoices& choices, std::function<bool()> dialog) {
  // The run's settings: the choices after the dialog, or on replay the
  // settings the object was recorded with, so that a replay spaces and
  // panels the mesh as it was drawn.
  BodySegmentChoices run = choices;
  std::vector<int> stripPanels;
  bool ran = false;
  bool drawn = true;
  if (!c.list.replaying) SeedBodySegment(choices, c.records);

  ObjectCommand cmd;
  cmd.commandId = BodySegmentCommandId;
  cmd.family = FamilyBody;
  if (dialog)
    cmd.dialog = [&] {
      if (!dialog()) return false;
      run = choices;
      return true;
    };
  cmd.restore = [&](const std::vector<double>& settings) {
    if (!RestoreBodySegment(settings, run)) run = choices;
  };
  cmd.compute = [&] {
    ran = true;
    SetBodySegment(run, c.data, c.records, c.stations.body, stripPanels);
    return true;
  };
  cmd.settings = [&] { return BodySegmentSettings(run); };
  cmd.draw = [&] {
    BodyDisplayRequest rq{c.data, c.records, c.stations.body};
    rq.lineColor = c.lineColor;
    rq.lineMarks = c.data.perLine;
    rq.stripPanels = stripPanels;
    rq.replaying = c.list.replaying != 0;
    drawn = ShowBody(rq);
  };
  // A mesh whose sections failed is not recorded: the object before it
  // stays the one that List, Save output and a redraw take up.
  cmd.drew = [&drawn] { return drawn; };
  cmd.save = [&] {
    SectionParts parts = PartsOf(c.data);
    parts.precision = c.records.precision;
    SectionWriteSetup setup;
    setup.target = SaveTargetOf(c);
    setup.stripPanels = stripPanels;
    setup.replaying = true;
    WriteSections(parts, c.stations.body, c.records, setup);
  };
  const ObjectOutcome outcome = RunObjectCommand(c, cmd);
  if (ran) {
    // Start and Stop keep the limits as typed, before the clamping.
    Records& r = c.records;
    if (run.fore != NoVal) r.c(ConstSlot::Start) = run.fore;
    if (run.aft != NoVal) r.c(ConstSlot::Stop) = run.aft;
    r.c(ConstSlot::Increment) = run.increment;
    r.c(ConstSlot::Step) = run.step;
  }
  return outcome;
}

}  // namespace vx
