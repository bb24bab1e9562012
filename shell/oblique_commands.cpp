/*
 * Collects the input of three section commands and passes it to ObliqueSection, PanelledOblique
 * and PanelledNormal. Each window handler fills a host with output settings and a dialog callback,
 * which loads the kept choices, runs one modal dialog and returns false on cancel. The two oblique
 * commands share one plane record, so an anchor confirmed in one is where the other starts, except
 * for its x, which is taken from the FS constant each time. Their dialogs edit copies of the
 * choices and anchor that the callback stores after OK, while CPolygonDlg writes to the kept
 * choices and records itself.
 */
#include "shell/oblique_commands.h"

#include "platform/prompts.h"
#include "platform/strformat.h"
#include "shell/keep_commands.h"
#include "display/lister.h"
#include "shell/main_wnd.h"

namespace vx {
namespace {

// Field buffers: OBLIQUE reads at most 126 characters an edit, OBPOLY and
// POLYGON 254, the Step of POLYGON 10.
constexpr std::size_t kObliqueField = 127;
constexpr std::size_t kTextField = 255;
constexpr std::size_t kStepField = 11;

// Stores the number of the edit when it is not empty.
void ReadReal(const Dialog& d, int id, std::size_t size, double& value) {
  const std::string t = d.GetItemText(id, size);
  if (!t.empty()) value = TextToDouble(t);
}

// Follows the same rule as ReadReal: an empty box leaves the value alone. The number is stored as
// converted, with no range check, so limits are left to whoever uses it.
void ReadInt(const Dialog& d, int id, std::size_t size, int& value) {
  const std::string t = d.GetItemText(id, size);
  if (!t.empty()) value = TextToInt(t);
}

}  // namespace

bool CObliqueDlg::OnInitDialog() {
  const int p = records_->precision;
  // Any type other than ZCant and Curved selects YCant, the same fallback that OnOK uses when
  // neither of those buttons is checked.
  const int check = *type_ == ObliqueType::ZCant    ? ObliqueCtl::ZCant
                    : *type_ == ObliqueType::Curved ? ObliqueCtl::Curved
                                                    : ObliqueCtl::YCant;
  SetCheck(check, 1);
  SetItemText(ObliqueCtl::Fs, StrFormat("%.*f", p, anchor_->x));
  SetItemText(ObliqueCtl::Bl, StrFormat("%.*f", p, anchor_->y));
  SetItemText(ObliqueCtl::Wl, StrFormat("%.*f", p, anchor_->z));
  SetItemText(ObliqueCtl::Angle, StrFormat("%.*f", p, *angle_));
  // The radii come straight from the records, unlike the anchor, angle and type, which the handler
  // passes as copies.
  SetItemText(ObliqueCtl::XRadius, StrFormat("%.*f", p, records_->c(ConstSlot::ObliqueXRadius)));
  SetItemText(ObliqueCtl::YRadius, StrFormat("%.*f", p, records_->c(ConstSlot::ObliqueYRadius)));
  SetCheck(ObliqueCtl::TrueView, *trueView_ ? 1 : 0);
  return true;
}

void CObliqueDlg::OnOK() {
  if (GetCheck(ObliqueCtl::Curved)) *type_ = ObliqueType::Curved;
  else if (GetCheck(ObliqueCtl::ZCant)) *type_ = ObliqueType::ZCant;
  else *type_ = ObliqueType::YCant;
  ReadReal(*this, ObliqueCtl::Fs, kObliqueField, anchor_->x);
  ReadReal(*this, ObliqueCtl::Bl, kObliqueField, anchor_->y);
  ReadReal(*this, ObliqueCtl::Wl, kObliqueField, anchor_->z);
  ReadReal(*this, ObliqueCtl::Angle, kObliqueField, *angle_);
  // This writes to the live record, with no copy in between. It is still undone by a cancel in
  // effect, because nothing is stored before OK.
  ReadReal(*this, ObliqueCtl::XRadius, kObliqueField, records_->c(ConstSlot::ObliqueXRadius));
  // An empty Y radius means a circular cylinder (the X radius): it stores 0.
  records_->c(ConstSlot::ObliqueYRadius) = TextToDouble(GetItemText(ObliqueCtl::YRadius, kObliqueField));
  *trueView_ = GetCheck(ObliqueCtl::TrueView) ? 1 : 0;
  *cancelled_ = 0;
  EndDialog(IDOK);
}

bool CObPolyDlg::OnInitDialog() {
  const int p = precision_;
  // This dialog offers two types only, so a Curved type would show as YCant and be stored as YCant
  // on OK.
  SetCheck(*type_ == ObliqueType::ZCant ? ObPolyCtl::ZCant : ObPolyCtl::YCant, 1);
  SetItemText(ObPolyCtl::Fs, StrFormat("%.*f", p, anchor_->x));
  SetItemText(ObPolyCtl::Bl, StrFormat("%.*f", p, anchor_->y));
  SetItemText(ObPolyCtl::Wl, StrFormat("%.*f", p, anchor_->z));
  SetItemText(ObPolyCtl::Angle, StrFormat("%.*f", p, *angle_));
  SetItemText(ObPolyCtl::Panels, StrFormat("%d", *panels_));
  SetCheck(ObPolyCtl::TrueView, *trueView_ ? 1 : 0);
  return true;
}

// Every target here belongs to the caller's copies. The handler moves them into the kept choices
// and the plane only after it has seen the cancelled flag cleared.
void CObPolyDlg::OnOK() {
  ReadReal(*this, ObPolyCtl::Fs, kTextField, anchor_->x);
  ReadReal(*this, ObPolyCtl::Bl, kTextField, anchor_->y);
  ReadReal(*this, ObPolyCtl::Wl, kTextField, anchor_->z);
  ReadReal(*this, ObPolyCtl::Angle, kTextField, *angle_);
  ReadInt(*this, ObPolyCtl::Panels, kTextField, *panels_);
  *type_ = GetCheck(ObPolyCtl::ZCant) ? ObliqueType::ZCant : ObliqueType::YCant;
  *trueView_ = GetCheck(ObPolyCtl::TrueView) ? 1 : 0;
  *cancelled_ = 0;
  EndDialog(IDOK);
}

bool CPolygonDlg::OnInitDialog() {
  const Records& r = *records_;
  const int p = r.precision;
  SetItemText(PolygonCtl::Stations, choices_->stationText);
  // Mode 1 means a typed station list; any other value shows as slices and is stored as 0 on OK.
  SetCheck(choices_->mode == 1 ? PolygonCtl::Specified : PolygonCtl::Slices, 1);
  SetItemText(PolygonCtl::Step, StrFormat("%.*f", p, r.c(ConstSlot::Step)));
  // The record holds the bunching factor scaled by 0.3, and the box shows it unscaled: a stored
  // 0.15 appears as 0.50. OnOK applies the inverse, so the two factors must change together.
  SetItemText(PolygonCtl::Bunch, StrFormat("%.2f", r.c(ConstSlot::Bunch) / 0.3));
  SetCheck(PolygonCtl::ShowSolid, r.option(OptionSlot::ShowSolid) ? 1 : 0);
  const int style = choices_->style == PanelStyle::ForcedNodes ? PolygonCtl::ForcedNodes
                    : choices_->style == PanelStyle::Strips    ? PolygonCtl::Strips
                                                               : PolygonCtl::Automatic;
  SetCheck(style, 1);
  SetItemText(PolygonCtl::Panels, StrFormat("%d", r.ic(IntSlot::Panels)));
  SetItemText(PolygonCtl::PanelsPer, choices_->panelsPer);
  return true;
}

// No copies are used in this dialog: the choices and records change here, one field after another,
// and a cancel has nothing to restore.
void CPolygonDlg::OnOK() {
  Records& r = *records_;
  const std::string stations = GetItemText(PolygonCtl::Stations, kTextField);
  if (!stations.empty()) choices_->stationText = stations;
  choices_->mode = GetCheck(PolygonCtl::Specified) ? 1 : 0;
  ReadReal(*this, PolygonCtl::Step, kStepField, r.c(ConstSlot::Step));
  const std::string bunch = GetItemText(PolygonCtl::Bunch, kTextField);
  // Typing 0.5 stores 0.15, the inverse of the division in OnInitDialog.
  if (!bunch.empty()) r.c(ConstSlot::Bunch) = TextToDouble(bunch) * 0.3;
  r.option(OptionSlot::ShowSolid) = GetCheck(PolygonCtl::ShowSolid) ? 1 : 0;
  if (GetCheck(PolygonCtl::ForcedNodes)) choices_->style = PanelStyle::ForcedNodes;
  else if (GetCheck(PolygonCtl::Strips)) choices_->style = PanelStyle::Strips;
  else choices_->style = PanelStyle::Automatic;
  // OnPanelledOblique loads its panel count from this same slot, so a count confirmed here is the
  // one that dialog starts from.
  ReadInt(*this, PolygonCtl::Panels, kTextField, r.ic(IntSlot::Panels));
  const std::string per = GetItemText(PolygonCtl::PanelsPer, kTextField);
  // The entry is kept as typed, without being parsed or checked here.
  if (!per.empty()) choices_->panelsPer = per;
  *cancelled_ = 0;
  EndDialog(IDOK);
}

void CMainWnd::OnObliqueSection() {
  ObjectCommandContext context = ObjectContext();
  ObliqueHost host{context};
  host.lineColor = CurrentLineColor();
  host.outputDir = settings_.dirs.current.output;
  host.keepList = &keepList_;
  host.listWindow = ListerWindow(this);
  host.dialog = [this] {
    ObliqueChoices& choices = ObliqueSectionState();
    PlaneSpec& plane = ObliquePlaneRecord();
    // This is set on the shared plane before the dialog runs, so the new x stays even after a
    // cancel; y and z change only on OK.
    plane.origin.x = records_.c(ConstSlot::Fs);
    // The dialog works on copies: the choices change only on OK.
    ObliqueChoices typed = choices;
    // The angle shown is derived from the plane for the kept type and replaces the copied one, so
    // the box follows the plane rather than the last typed angle.
    typed.angle = ObliqueAngleShown(plane, choices.type);
    Point3 anchor = plane.origin;
    int cancelled = 1;
    CObliqueDlg dlg(this);
    dlg.SetUp(&anchor, &typed.angle, &typed.type, &records_, &typed.trueView, &cancelled);
    dlg.DoModal();
    if (cancelled) return false;
    choices = typed;
    // Only the origin goes back to the plane here; the confirmed angle travels in choices.angle.
    plane.origin = anchor;
    return true;
  };
  ObliqueSection(host);
}

void CMainWnd::OnPanelledOblique() {
  ObjectCommandContext context = ObjectContext();
  ObliqueHost host{context};
  host.lineColor = CurrentLineColor();
  host.outputDir = settings_.dirs.current.output;
  host.keepList = &keepList_;
  host.listWindow = ListerWindow(this);
  host.dialog = [this] {
    ObliqueChoices& choices = PanelledObliqueState();
    PlaneSpec& plane = ObliquePlaneRecord();
    // The count is refreshed from the records before the copy is made; after the copy, the dialog
    // would show the count of the previous run.
    choices.panels = records_.ic(IntSlot::Panels);
    plane.origin.x = records_.c(ConstSlot::Fs);
    ObliqueChoices typed = choices;
    typed.angle = ObliqueAngleShown(plane, choices.type);
    Point3 anchor = plane.origin;
    int cancelled = 1;
    CObPolyDlg dlg(this);
    // Precision is passed by value because this dialog has no access to the records, unlike
    // CObliqueDlg, which also edits the radii there.
    dlg.SetUp(&anchor, &typed.angle, &typed.panels, &typed.type, &typed.trueView, records_.precision,
              &cancelled);
    dlg.DoModal();
    if (cancelled) return false;
    choices = typed;
    plane.origin = anchor;
    return true;
  };
  PanelledOblique(host);
}

void CMainWnd::OnPanelledNormal() {
  ObjectCommandContext context = ObjectContext();
  PanelledNormalHost host{context};
  host.lineColor = CurrentLineColor();
  host.outputDir = settings_.dirs.current.output;
  host.label = SaveChoices().label;
  host.keepList = &keepList_;
  host.listWindow = ListerWindow(this);
  host.dialog = [this] {
    PanelledNormalChoices& choices = PanelledNormalState();
    // The station box restarts from the current FS on each run, while the mode, style and
    // panelsPer text keep what was last confirmed.
    choices.stationText = StrFormat("%.*f", records_.precision, records_.c(ConstSlot::Fs));
    int cancelled = 1;
    CPolygonDlg dlg(this);
    dlg.SetUp(&choices, &records_, &cancelled);
    dlg.DoModal();
    // Nothing is left to copy back, since OnOK has already stored the answers; the flag alone
    // tells whether to go on.
    return cancelled == 0;
  };
  PanelledNormal(host);
}

}  // namespace vx
