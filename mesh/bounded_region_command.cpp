// Object > Body mesh > Bounded region, the command: the dialog BBOUNDED (the
// two edges by keep name or file, rows, cols, the station spacing with its
// step, and the match choice), the choices remembered between runs and the
// run through the object-command frame (mesh/bounded_region.h).
#include <cmath>
#include <string>

#include "geometry/count_limit.h"
#include "mesh/bounded_region.h"
#include "mesh/commands.h"
#include "model/filenames.h"
#include "platform/dialog.h"
#include "platform/file_dialogs.h"
#include "platform/messages.h"
#include "platform/module_state.h"
#include "platform/prompts.h"
#include "platform/strformat.h"

namespace vx {
namespace {

constexpr std::size_t kKeepNameShown = 19;
// A box takes no longer name than a file name slot holds.
constexpr std::size_t kEdgeNameLength = MaxFileName;

constexpr const char* kEdgeFilter =
    "Moldline files (*.ml)|*.ml|Intersection files (*.int)|*.int|All files (*.*)|*.*||";

namespace BBoundedCtl {
enum : int {
  LowerBrowse = 101, Upper = 102, UpperBrowse = 104, Lower = 105, Rows = 108, Cols = 109, MatchUpper = 110,
  MatchLower = 111, ForeCosine = 112, AftCosine = 113, FullCosine = 114, Equal = 115, FixedStep = 116,
  Step = 118, MatchBoth = 120, ColsLabel = 209,
};
}

constexpr int kSpacingIds[] = {BBoundedCtl::ForeCosine, BBoundedCtl::AftCosine, BBoundedCtl::FullCosine,
                               BBoundedCtl::Equal, BBoundedCtl::FixedStep};

class CBBoundedDlg : public Dialog {
 public:
  explicit CBBoundedDlg(Window* owner = nullptr) : Dialog("BBOUNDED", owner) {}
  void SetUp(BoundedRegionChoices* choices, const KeepList* keep, int precision, int* cancelled) {
    choices_ = choices, keep_ = keep, precision_ = precision, cancelled_ = cancelled;
  }
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnControl(int id, Notify code) override;

 private:
  void ApplyRules();
  void Browse(int combo, std::string& ext);

  BoundedRegionChoices* choices_ = nullptr;
  const KeepList* keep_ = nullptr;
  int precision_ = 4;
  int* cancelled_ = nullptr;
  std::string lowerExt_, upperExt_;
};

int SpacingRadio(int spacing) {
  switch (spacing) {
    case 1: return BBoundedCtl::ForeCosine;
    case 2: return BBoundedCtl::AftCosine;
    case 0: return BBoundedCtl::FullCosine;
    case 3: return BBoundedCtl::Equal;
    case 4: return BBoundedCtl::FixedStep;
    default: return 0;
  }
}

bool CBBoundedDlg::OnInitDialog() {
  const BoundedRegionChoices& c = *choices_;
  lowerExt_ = c.lowerExt, upperExt_ = c.upperExt;
  // A remembered kept file shows as its keep name, without directory.
  for (const auto& [id, remembered] : {std::pair{BBoundedCtl::Lower, c.lowerName}, std::pair{BBoundedCtl::Upper, c.upperName}}) {
    std::string name = remembered;
    if (keep_ != nullptr) keep_->PathToKeptName(name);
    SetItemText(id, StripDir(name));
    if (keep_ != nullptr && keep_->count() > 0) {
      ListReset(id);
      for (const KeptFile& k : keep_->entries()) ListAdd(id, k.keepName.substr(0, kKeepNameShown));
      ListSetCurSel(id, 0);
    }
  }
  SetItemText(BBoundedCtl::Rows, StrFormat("%d", c.rows));
  SetItemText(BBoundedCtl::Cols, StrFormat("%d", c.cols));
  SetItemText(BBoundedCtl::Step, StrFormat("%.*f", precision_, c.step));
  if (const int radio = SpacingRadio(c.spacing)) SetCheck(radio, 1);
  SetCheck(BBoundedCtl::MatchUpper, c.matchUpper ? 1 : 0);
  SetCheck(BBoundedCtl::MatchLower, c.matchLower ? 1 : 0);
  SetCheck(BBoundedCtl::MatchBoth, c.matchBoth ? 1 : 0);
  ApplyRules();
  return true;
}

void CBBoundedDlg::ApplyRules() {
  if (GetCheck(BBoundedCtl::MatchBoth)) {
    // Match upper / lower now choose the side that gets the adjustment band.
    SetItemText(BBoundedCtl::MatchLower, "Adjust upper");
    SetItemText(BBoundedCtl::MatchUpper, "Adjust lower");
    if (!GetCheck(BBoundedCtl::MatchLower) && !GetCheck(BBoundedCtl::MatchUpper))
      SetCheck(BBoundedCtl::MatchLower, 1);
    EnableItem(BBoundedCtl::Cols, false);
    EnableItem(BBoundedCtl::ColsLabel, false);
    for (int id : kSpacingIds) {
      EnableItem(id, false);
      SetCheck(id, 0);
    }
    EnableItem(BBoundedCtl::Step, false);
    return;
  }
  SetItemText(BBoundedCtl::MatchLower, "Match lower");
  SetItemText(BBoundedCtl::MatchUpper, "Match upper");
  for (int id : kSpacingIds) EnableItem(id, true);
  EnableItem(BBoundedCtl::Step, GetCheck(BBoundedCtl::FixedStep) != 0);
  const bool colsOff = GetCheck(BBoundedCtl::FixedStep) || GetCheck(BBoundedCtl::MatchLower) ||
                       GetCheck(BBoundedCtl::MatchUpper);
  EnableItem(BBoundedCtl::Cols, !colsOff);
  EnableItem(BBoundedCtl::ColsLabel, !colsOff);
}

void CBBoundedDlg::Browse(int combo, std::string& ext) {
  std::string path;
  if (GetFileName(&path, kEdgeFilter, &ext, 1)) SetItemText(combo, path);
}

void CBBoundedDlg::OnControl(int id, Notify code) {
  if (code == Notify::Click) {
    switch (id) {
      case BBoundedCtl::LowerBrowse: Browse(BBoundedCtl::Lower, lowerExt_); return;
      case BBoundedCtl::UpperBrowse: Browse(BBoundedCtl::Upper, upperExt_); return;
      case BBoundedCtl::MatchUpper:
      case BBoundedCtl::MatchLower:
        // Outside Match both the two are one choice with the spacing laws.
        if (!GetCheck(BBoundedCtl::MatchBoth))
          for (int s : kSpacingIds) SetCheck(s, 0);
        SetCheck(id == BBoundedCtl::MatchUpper ? BBoundedCtl::MatchLower : BBoundedCtl::MatchUpper, 0);
        ApplyRules();
        return;
      case BBoundedCtl::MatchBoth: ApplyRules(); return;
      case BBoundedCtl::ForeCosine:
      case BBoundedCtl::AftCosine:
      case BBoundedCtl::FullCosine:
      case BBoundedCtl::Equal:
      case BBoundedCtl::FixedStep:
        SetCheck(BBoundedCtl::MatchUpper, 0);
        SetCheck(BBoundedCtl::MatchLower, 0);
        SetCheck(BBoundedCtl::MatchBoth, 0);
        ApplyRules();
        return;
      default: break;
    }
  }
  Dialog::OnControl(id, code);
}

void CBBoundedDlg::OnOK() {
  // A region needs a panel across it and an interval along it.
  // An edge name longer than its box takes is refused whole, never cut to
  // another file's name.
  if (!CheckTextLength(*this, BBoundedCtl::Lower, kEdgeNameLength) ||
      !CheckTextLength(*this, BBoundedCtl::Upper, kEdgeNameLength) || !CheckNumberBox(*this, BBoundedCtl::Step) ||
      CountRefused(GetItemText(BBoundedCtl::Rows), "Rows", 1, MaxBoxCount) ||
      (IsItemEnabled(BBoundedCtl::Cols) && CountRefused(GetItemText(BBoundedCtl::Cols), "Cols", 1, MaxBoxCount)))
    return;
  BoundedRegionChoices c = *choices_;
  {
    // Rows times columns of points: a mesh past what a run makes is refused
    // before any of it is made.
    int rows = c.rows, cols = c.cols;
    ReadWholeText(GetItemText(BBoundedCtl::Rows), rows);
    if (IsItemEnabled(BBoundedCtl::Cols)) ReadWholeText(GetItemText(BBoundedCtl::Cols), cols);
    if (const double points = (rows + 1.0) * (cols + 1.0); TooMany(points, MaxMadeMeshPoints)) {
      ShowMessage(TooManyMessage("mesh points", points, MaxMadeMeshPoints));
      return;
    }
  }
  // A step of 0 or less never reaches the end of the region.
  const std::string step = GetItemText(BBoundedCtl::Step);
  if (!step.empty()) {
    const double v = TextToDouble(step);
    if (!(v > 0.0 && std::isfinite(v))) {
      ShowMessage(StrFormat("Step must be greater than 0. It stays %.*f.", precision_, c.step));
      SetItemText(BBoundedCtl::Step, StrFormat("%.*f", precision_, c.step));
      return;
    }
    c.step = v;
  }
  if (GetCheck(BBoundedCtl::ForeCosine)) c.spacing = 1;
  else if (GetCheck(BBoundedCtl::AftCosine)) c.spacing = 2;
  else if (GetCheck(BBoundedCtl::FullCosine)) c.spacing = 0;
  else if (GetCheck(BBoundedCtl::FixedStep)) c.spacing = 4;
  else if (GetCheck(BBoundedCtl::Equal)) c.spacing = 3;
  else c.spacing = -1;
  c.matchUpper = GetCheck(BBoundedCtl::MatchUpper) ? 1 : 0;
  c.matchLower = GetCheck(BBoundedCtl::MatchLower) ? 1 : 0;
  c.matchBoth = GetCheck(BBoundedCtl::MatchBoth) ? 1 : 0;
  if (c.matchUpper || c.matchLower || c.matchBoth) c.spacing = -1;
  const std::string rows = GetItemText(BBoundedCtl::Rows);
  ReadWholeText(rows, c.rows);
  const std::string cols = GetItemText(BBoundedCtl::Cols);
  ReadWholeText(cols, c.cols);
  const std::string lower = GetItemText(BBoundedCtl::Lower);
  if (!lower.empty()) c.lowerName = lower;
  const std::string upper = GetItemText(BBoundedCtl::Upper);
  if (!upper.empty()) c.upperName = upper;
  c.lowerExt = lowerExt_, c.upperExt = upperExt_;
  *choices_ = c;
  *cancelled_ = 0;
  EndDialog(IDOK);
}

void CBBoundedDlg::OnCancel() {
  *cancelled_ = 1;
  EndDialog(IDCANCEL);
}

ModuleState<BoundedRegionChoices> g_choices;
BoundedRegionChoices& Choices() {
  return *g_choices;
}

}  // namespace

bool AskBoundedRegion(CommandContext& context, BoundedRegionChoices& choices) {
  int cancelled = 1;
  CBBoundedDlg dlg(context.owner);
  dlg.SetUp(&choices, context.keepList, context.records.precision, &cancelled);
  dlg.DoModal();
  return cancelled == 0;
}

BoundedRegionChoices& RememberedBoundedRegion() { return Choices(); }

void BoundedRegionCommand(CommandContext& context) {
  BoundedRegionChoices& choices = Choices();
  BoundedRegionMesh(context, choices, [&] { return AskBoundedRegion(context, choices); });
}

namespace {

// The run's edges, match options and counts as the records keep them: the
// edge names in their file-name slots, the counts in Count and Rows.
void StoreBoundedRegion(Records& r, const BoundedRegionChoices& run) {
  r.SetFileName(LowerEdgeSlot, run.lowerName);
  r.SetFileName(UpperEdgeSlot, run.upperName);
  r.option(RegionOption::MatchUpper) = run.matchUpper ? 1 : 0;
  r.option(RegionOption::MatchLower) = !run.matchUpper && run.matchLower ? 1 : 0;
  r.option(RegionOption::MatchBoth) = run.matchBoth ? 1 : 0;
  r.ic(IntSlot::Count) = run.cols;
  r.ic(IntSlot::Rows) = run.rows;
}

}  // namespace

ObjectOutcome BoundedRegionMesh(CommandContext& c, BoundedRegionChoices& choices, std::function<bool()> dialog) {
  Records& r = c.records;
  if (!c.list.replaying && choices.step == NoVal) choices.step = r.c(ConstSlot::Step);
  BoundedRegionChoices run = choices;
  // A run from the menu takes the edges typed; a replay those stored.
  bool typed = false;

  ObjectCommand cmd;
  cmd.commandId = BoundedRegionCommandId;
  cmd.family = FamilyBody;
  if (dialog)
    cmd.dialog = [&] {
      if (!dialog()) return false;
      // The names as a file-name slot carries them; they are stored once
      // the mesh is made.
      for (const std::string* name : {&choices.lowerName, &choices.upperName})
        if (name->size() > MaxFileName) {
          ShowMessage(PathTooLong(*name));
          return false;
        }
      run = choices;
      typed = true;
      return true;
    };
  cmd.restore = [&](const std::vector<double>& settings) {
    if (!RestoreBoundedRegion(settings, run)) run = choices;
  };
  cmd.compute = [&] {
    // A replay's edges come through the file-name slots.
    if (!typed) {
      run.lowerName = r.fileNames[LowerEdgeSlot];
      run.upperName = r.fileNames[UpperEdgeSlot];
    }
    if (run.spacing == 3 && run.rows < 2) run.rows = 2;
    return true;
  };
  // The grid draws or saves what the request asks for; only a mesh that
  // succeeded is stored and recorded, so that a failed one leaves the
  // records as they were and is never replayed.
  cmd.recorded = false;
  cmd.draw = [&] {
    if (BoundedRegionGrid(c, run) != 1) return;
    StoreBoundedRegion(r, run);
    if (RecordObject(c.list, BoundedRegionCommandId, FamilyBody, r, {}))
      c.list.objects[static_cast<size_t>(c.list.count - 1)].settings = BoundedRegionSettings(run);
  };
  cmd.save = [&] {
    if (BoundedRegionGrid(c, run) == 1) StoreBoundedRegion(r, run);
  };
  const ObjectOutcome outcome = RunObjectCommand(c, cmd);
  return outcome;
}

}  // namespace vx
