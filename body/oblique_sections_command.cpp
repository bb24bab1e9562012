// Object > Oblique section, Object > Panelled oblique and Object > Panelled
// normal, the commands: the dialogs OBLIQUE (the section type, the anchor
// point, the angle, the radii of the curved section and "True view"), OBPOLY
// (the same for panel nodes, with the panel count), POLYGON (the stations and
// the panelling of Panelled normal) and FORCENOD (the forced nodes of a
// panelled section), the choices remembered between runs, and the runs
// through the object-command frame. The plane and the stations are derived,
// and the oblique section cut and output, by body/oblique_sections.h.
#include <algorithm>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "body/commands.h"
#include "body/oblique_sections.h"
#include "body/normal_sections.h"
#include "body/oblique_sections_command.h"
#include "display/body_display.h"
#include "display/export/save_output.h"
#include "display/export/section_writers.h"
#include "display/listing.h"
#include "display/object_command.h"
#include "display/print_report.h"
#include "geometry/csec.h"
#include "geometry/frames.h"
#include "geometry/oblique.h"
#include "platform/dialog.h"
#include "platform/messages.h"
#include "platform/module_state.h"
#include "platform/prompts.h"
#include "platform/strformat.h"

namespace vx {
namespace {

// Control ids of OBLIQUE.
namespace ObliqueCtl {
enum : int {
  YCant = 100, ZCant = 101, Curved = 102, Fs = 106, Bl = 107, Wl = 108, Angle = 112, XRadius = 115,
  YRadius = 116, TrueView = 118,
};
}

// Control ids of OBPOLY.
namespace ObPolyCtl {
enum : int { YCant = 101, ZCant = 102, Fs = 107, Bl = 108, Wl = 109, Angle = 111, Panels = 113, TrueView = 114 };
}

// Control ids of POLYGON.
namespace PolygonCtl {
enum : int {
  Automatic = 201, Strips = 202, ForcedNodes = 203, PanelsPer = 204, Panels = 205, Stations = 206, Slices = 207,
  Step = 208, Specified = 209, ShowSolid = 210, Bunch = 211,
};
}

// Control ids of FORCENOD: the panel count and the endpoint of row i are
// PanelsRow + i and EndpointRow + i.
namespace ForcedCtl {
enum : int { PanelsRow = 200, EndpointRow = 300 };
}

// Stores the number of the edit when it is not empty.
void ReadReal(const Dialog& d, int id, double& value) {
  const std::string t = d.GetItemText(id);
  if (!t.empty()) value = TextToDouble(t);
}

void ReadInt(const Dialog& d, int id, int& value) {
  const std::string t = d.GetItemText(id);
  ReadWholeText(t, value);
}

// "Oblique section": the section type, the anchor point, the angle, the
// radii of the curved section (Constants[20] X, [19] Y) and "True view".
// The values change only on OK.
class CObliqueDlg : public Dialog {
 public:
  explicit CObliqueDlg(Window* owner = nullptr) : Dialog("OBLIQUE", owner) {}
  void SetUp(Point3* anchor, double* angle, int* type, Records* records, int* trueView, int* cancelled) {
    anchor_ = anchor, angle_ = angle, type_ = type, records_ = records, trueView_ = trueView,
    cancelled_ = cancelled;
  }
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  Point3* anchor_ = nullptr;
  double* angle_ = nullptr;
  int* type_ = nullptr;
  Records* records_ = nullptr;
  int* trueView_ = nullptr;
  int* cancelled_ = nullptr;
};

// "Panelled oblique section": the cant, the anchor point, the angle, the
// panel count and "True view".
class CObPolyDlg : public Dialog {
 public:
  explicit CObPolyDlg(Window* owner = nullptr) : Dialog("OBPOLY", owner) {}
  void SetUp(Point3* anchor, double* angle, int* panels, int* type, int* trueView, int precision,
             int* cancelled) {
    anchor_ = anchor, angle_ = angle, panels_ = panels, type_ = type, trueView_ = trueView,
    precision_ = precision, cancelled_ = cancelled;
  }
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  Point3* anchor_ = nullptr;
  double* angle_ = nullptr;
  int* panels_ = nullptr;
  int* type_ = nullptr;
  int* trueView_ = nullptr;
  int precision_ = 4;
  int* cancelled_ = nullptr;
};

// "Panelled normal section(s)": the stations, Step, Bunch (shown as
// Constants[14] / 0.3), "Show solid", the panelling style, Panels
// (IntConstants[16]) and "Panels per".
class CPolygonDlg : public Dialog {
 public:
  explicit CPolygonDlg(Window* owner = nullptr) : Dialog("POLYGON", owner) {}
  void SetUp(PanelledNormalChoices* choices, Records* records, int* cancelled) {
    choices_ = choices, records_ = records, cancelled_ = cancelled;
  }
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  PanelledNormalChoices* choices_ = nullptr;
  Records* records_ = nullptr;
  int* cancelled_ = nullptr;
};

// "Forced nodes": up to five rows of a panel count and the endpoint
// "BL,WL" of the stretch; the fields start empty.
class CForcedNodesDlg : public Dialog {
 public:
  explicit CForcedNodesDlg(Window* owner = nullptr) : Dialog("FORCENOD", owner) {}
  void SetUp(ForcedNodeRows* rows, int* cancelled) { rows_ = rows, cancelled_ = cancelled; }
  void OnOK() override;

 private:
  bool RowsAreNumbers() const;
  ForcedNodeRows* rows_ = nullptr;
  int* cancelled_ = nullptr;
};

bool CObliqueDlg::OnInitDialog() {
  const int p = records_->precision;
  const int check = *type_ == ObliqueType::ZCant    ? ObliqueCtl::ZCant
                    : *type_ == ObliqueType::Curved ? ObliqueCtl::Curved
                                                    : ObliqueCtl::YCant;
  SetCheck(check, 1);
  SetItemText(ObliqueCtl::Fs, StrFormat("%.*f", p, anchor_->x));
  SetItemText(ObliqueCtl::Bl, StrFormat("%.*f", p, anchor_->y));
  SetItemText(ObliqueCtl::Wl, StrFormat("%.*f", p, anchor_->z));
  SetItemText(ObliqueCtl::Angle, StrFormat("%.*f", p, *angle_));
  SetItemText(ObliqueCtl::XRadius, StrFormat("%.*f", p, records_->c(ConstSlot::ObliqueXRadius)));
  SetItemText(ObliqueCtl::YRadius, StrFormat("%.*f", p, records_->c(ConstSlot::ObliqueYRadius)));
  SetCheck(ObliqueCtl::TrueView, *trueView_ ? 1 : 0);
  return true;
}

void CObliqueDlg::OnOK() {
  // A box that holds no number is refused by its name, and the dialog
  // stays open with what was typed.
  Point3 anchor = *anchor_;
  double angle = *angle_, xRadius = records_->c(ConstSlot::ObliqueXRadius);
  // An empty Y radius means a circular cylinder (the X radius): it stores 0.
  double yRadius = 0.0;
  if (!ReadNumberBox(*this, ObliqueCtl::Fs, "FS", anchor.x) ||
      !ReadNumberBox(*this, ObliqueCtl::Bl, "BL", anchor.y) ||
      !ReadNumberBox(*this, ObliqueCtl::Wl, "WL", anchor.z) ||
      !ReadNumberBox(*this, ObliqueCtl::Angle, "Angle", angle) ||
      !ReadNumberBox(*this, ObliqueCtl::XRadius, "X radius", xRadius) ||
      !ReadNumberBox(*this, ObliqueCtl::YRadius, "Y radius", yRadius))
    return;
  if (GetCheck(ObliqueCtl::Curved)) *type_ = ObliqueType::Curved;
  else if (GetCheck(ObliqueCtl::ZCant)) *type_ = ObliqueType::ZCant;
  else *type_ = ObliqueType::YCant;
  *anchor_ = anchor;
  *angle_ = angle;
  records_->c(ConstSlot::ObliqueXRadius) = xRadius;
  records_->c(ConstSlot::ObliqueYRadius) = yRadius;
  *trueView_ = GetCheck(ObliqueCtl::TrueView) ? 1 : 0;
  *cancelled_ = 0;
  EndDialog(IDOK);
}

bool CObPolyDlg::OnInitDialog() {
  const int p = precision_;
  SetCheck(*type_ == ObliqueType::ZCant ? ObPolyCtl::ZCant : ObPolyCtl::YCant, 1);
  SetItemText(ObPolyCtl::Fs, StrFormat("%.*f", p, anchor_->x));
  SetItemText(ObPolyCtl::Bl, StrFormat("%.*f", p, anchor_->y));
  SetItemText(ObPolyCtl::Wl, StrFormat("%.*f", p, anchor_->z));
  SetItemText(ObPolyCtl::Angle, StrFormat("%.*f", p, *angle_));
  SetItemText(ObPolyCtl::Panels, StrFormat("%d", *panels_));
  SetCheck(ObPolyCtl::TrueView, *trueView_ ? 1 : 0);
  return true;
}

void CObPolyDlg::OnOK() {
  // A section of no panels has no nodes to place.
  if (!CheckNumberBoxes(*this, {ObPolyCtl::Fs, ObPolyCtl::Bl, ObPolyCtl::Wl, ObPolyCtl::Angle}) ||
      CountRefused(GetItemText(ObPolyCtl::Panels), "Panels", 1, MaxBoxCount))
    return;
  ReadReal(*this, ObPolyCtl::Fs, anchor_->x);
  ReadReal(*this, ObPolyCtl::Bl, anchor_->y);
  ReadReal(*this, ObPolyCtl::Wl, anchor_->z);
  ReadReal(*this, ObPolyCtl::Angle, *angle_);
  ReadInt(*this, ObPolyCtl::Panels, *panels_);
  *type_ = GetCheck(ObPolyCtl::ZCant) ? ObliqueType::ZCant : ObliqueType::YCant;
  *trueView_ = GetCheck(ObPolyCtl::TrueView) ? 1 : 0;
  *cancelled_ = 0;
  EndDialog(IDOK);
}

bool CPolygonDlg::OnInitDialog() {
  const Records& r = *records_;
  const int p = r.precision;
  SetItemText(PolygonCtl::Stations, choices_->stationText);
  SetCheck(choices_->mode == 1 ? PolygonCtl::Specified : PolygonCtl::Slices, 1);
  SetItemText(PolygonCtl::Step, StrFormat("%.*f", p, r.c(ConstSlot::Step)));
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

void CPolygonDlg::OnOK() {
  // Panels is the count every panelled section shares: none places no nodes.
  if (!CheckNumberBoxes(*this, {PolygonCtl::Step, PolygonCtl::Bunch}) ||
      CountRefused(GetItemText(PolygonCtl::Panels), "Panels", 1, MaxBoxCount) ||
      !CheckNumberListBox(*this, PolygonCtl::Stations) ||
      (GetCheck(PolygonCtl::Strips) &&
       CountListRefused(GetItemText(PolygonCtl::PanelsPer), "Panels per", 1, MaxBoxCount, MaxBoxCount)))
    return;
  Records& r = *records_;
  const std::string stations = GetItemText(PolygonCtl::Stations);
  if (!stations.empty()) choices_->stationText = stations;
  choices_->mode = GetCheck(PolygonCtl::Specified) ? 1 : 0;
  ReadReal(*this, PolygonCtl::Step, r.c(ConstSlot::Step));
  const std::string bunch = GetItemText(PolygonCtl::Bunch);
  if (!bunch.empty()) r.c(ConstSlot::Bunch) = TextToDouble(bunch) * 0.3;
  r.option(OptionSlot::ShowSolid) = GetCheck(PolygonCtl::ShowSolid) ? 1 : 0;
  if (GetCheck(PolygonCtl::ForcedNodes)) choices_->style = PanelStyle::ForcedNodes;
  else if (GetCheck(PolygonCtl::Strips)) choices_->style = PanelStyle::Strips;
  else choices_->style = PanelStyle::Automatic;
  ReadInt(*this, PolygonCtl::Panels, r.ic(IntSlot::Panels));
  const std::string per = GetItemText(PolygonCtl::PanelsPer);
  if (!per.empty()) choices_->panelsPer = per;
  *cancelled_ = 0;
  EndDialog(IDOK);
}

// The rows OnOK reads, in its order: a word in one of them is refused,
// naming the segment and the box.
bool CForcedNodesDlg::RowsAreNumbers() const {
  double ignored = 0.0;
  const auto refuse = [](int row, const char* box, const std::string& text) {
    ShowMessage(StrFormat("Segment %d %s: \"%s\" is not a number", row + 1, box, text.c_str()));
    return false;
  };
  int n = 0;
  for (; n < ForcedRows; ++n) {
    const std::string text = GetItemText(ForcedCtl::PanelsRow + n);
    if (text.empty()) break;
    if (CountRefused(text, StrFormat("Segment %d Number of panels", n + 1), 1, MaxBoxCount)) return false;
  }
  for (int i = 0; i < n; ++i) {
    const std::string text = GetItemText(ForcedCtl::EndpointRow + i);
    if (text.empty()) break;
    const size_t comma = text.find(',');
    const std::string bl = text.substr(0, comma);
    const std::string wl = comma == std::string::npos ? std::string() : text.substr(comma + 1);
    if ((!bl.empty() && !ParseNumber(bl, &ignored)) || (!wl.empty() && !ParseNumber(wl, &ignored)))
      return refuse(i, "Endpoint BL,WL", text);
  }
  return true;
}

void CForcedNodesDlg::OnOK() {
  if (!RowsAreNumbers()) return;
  ForcedNodeRows& r = *rows_;
  // The panel counts: the first empty row ends them.
  int n = 0;
  for (int i = 0; i < ForcedRows; ++i) {
    const std::string text = GetItemText(ForcedCtl::PanelsRow + i);
    if (n == i && !text.empty()) {
      ReadWholeText(text, r.panels[static_cast<size_t>(i)]);
      ++n;
    } else {
      r.panels[static_cast<size_t>(i)] = -1;
    }
  }
  // The endpoints "BL,WL" of those rows: the first empty one ends them.
  int ends = 0;
  for (int i = 0; i < ForcedRows; ++i) {
    const std::string text = i < n ? GetItemText(ForcedCtl::EndpointRow + i) : std::string();
    if (ends == i && !text.empty()) {
      const size_t comma = text.find(',');
      const std::string bl = text.substr(0, comma);
      const std::string wl = comma == std::string::npos ? std::string() : text.substr(comma + 1);
      r.endpoints[static_cast<size_t>(i)] = {TextToDouble(bl), TextToDouble(wl)};
      ++ends;
    } else {
      r.endpoints[static_cast<size_t>(i)] = {NoVal, NoVal};
    }
  }
  // A stretch needs the endpoint of the row before it.
  r.rowCount = std::min(n, ends + 1);
  *cancelled_ = 0;
  Dialog::OnOK();
}

ModuleState<ObliqueChoices> g_keptObliqueSection;

// What the commands remember between runs (not saved in vx.ini).
ObliqueChoices& KeptObliqueSection() {
  return *g_keptObliqueSection;
}

ModuleState<ObliqueChoices> g_keptPanelledOblique;
ObliqueChoices& KeptPanelledOblique() {
  return *g_keptPanelledOblique;
}

ModuleState<PanelledNormalChoices> g_keptPanelledNormal;
PanelledNormalChoices& KeptPanelledNormal() {
  return *g_keptPanelledNormal;
}

// True when the plane the typed choices make through `anchor` cuts the
// loaded body. Otherwise it says so (unless the cut said why itself), and
// the run is refused before the choices or the plane the replays derive
// from change: nothing is drawn or recorded. The plane is cut without its
// panel nodes: whether it meets the body does not depend on them, and the
// nodes' own questions and limits belong to the run itself.
bool PlaneCutsBody(CommandContext& c, const ObliqueChoices& typed, const Point3& anchor) {
  Records r = c.records;
  r.option(OptionSlot::PanelNodes) = 0;
  PlaneSpec plane = ObliquePlaneRecord();
  plane.origin = anchor;
  SetObliquePlane(typed, plane, r);
  SectionParts parts = PartsOf(c.data);
  parts.precision = r.precision;
  CSecRequest request = RequestOf(r);
  std::vector<Point3> starboard, port;
  SectionBox box{};
  const long said = MessageBoxesShown();
  // The cut pumps messages: in one busy state, an Esc (or the application
  // quitting) stops it and is still known after it, and nothing is said.
  int got = 0;
  bool stopped = false;
  {
    BusyScope busy;
    got = GetObSec(starboard, port, request, false, box, plane, parts);
    stopped = g_abortRequest != 0;
  }
  if (stopped) return false;
  if (got >= 1 && !starboard.empty() && !port.empty()) return true;
  if (MessageBoxesShown() == said)
    ShowMessage(StrFormat("The oblique plane through FS %.*f, BL %.*f, WL %.*f does not cut the body", r.precision,
                          anchor.x, r.precision, anchor.y, r.precision, anchor.z));
  return false;
}

// Runs OBPOLY like AskObliqueSection, "Panels" opening on IntConstants[16].
bool AskPanelledOblique(CommandContext& context, ObliqueChoices& choices) {
  Records& r = context.records;
  PlaneSpec& plane = ObliquePlaneRecord();
  choices.panels = r.ic(IntSlot::Panels);
  plane.origin.x = r.c(ConstSlot::Fs);
  ObliqueChoices typed = choices;
  typed.angle = ObliqueAngleShown(plane, choices.type);
  Point3 anchor = plane.origin;
  int cancelled = 1;
  CObPolyDlg dlg(context.owner);
  dlg.SetUp(&anchor, &typed.angle, &typed.panels, &typed.type, &typed.trueView, r.precision, &cancelled);
  dlg.DoModal();
  if (cancelled || !PlaneCutsBody(context, typed, anchor)) return false;
  choices = typed;
  plane.origin = anchor;
  return true;
}

// Runs POLYGON, the stations opening on FS.
bool AskPanelledNormal(CommandContext& context, PanelledNormalChoices& choices) {
  Records& r = context.records;
  choices.stationText = StrFormat("%.*f", r.precision, r.c(ConstSlot::Fs));
  int cancelled = 1;
  CPolygonDlg dlg(context.owner);
  dlg.SetUp(&choices, &r, &cancelled);
  dlg.DoModal();
  return cancelled == 0;
}

}  // namespace

bool AskObliqueSection(CommandContext& context, ObliqueChoices& choices) {
  Records& r = context.records;
  PlaneSpec& plane = ObliquePlaneRecord();
  plane.origin.x = r.c(ConstSlot::Fs);
  // The dialog works on copies: the choices change only on OK.
  ObliqueChoices typed = choices;
  typed.angle = ObliqueAngleShown(plane, choices.type);
  Point3 anchor = plane.origin;
  int cancelled = 1;
  CObliqueDlg dlg(context.owner);
  const Records before = r;
  dlg.SetUp(&anchor, &typed.angle, &typed.type, &r, &typed.trueView, &cancelled);
  dlg.DoModal();
  if (cancelled) return false;
  if (!PlaneCutsBody(context, typed, anchor)) {
    r = before;  // the radii the dialog stored
    return false;
  }
  choices = typed;
  plane.origin = anchor;
  return true;
}

bool AskForcedNodes(Window* owner, ForcedNodeRows& rows) {
  int cancelled = 1;
  CForcedNodesDlg dlg(owner);
  dlg.SetUp(&rows, &cancelled);
  dlg.DoModal();
  return cancelled == 0;
}

void ObliqueSectionCommand(CommandContext& context) {
  ObliqueChoices& choices = KeptObliqueSection();
  ObliqueSection(context, choices, [&] { return AskObliqueSection(context, choices); });
}

void PanelledObliqueCommand(CommandContext& context) {
  ObliqueChoices& choices = KeptPanelledOblique();
  PanelledOblique(context, choices, [&] { return AskPanelledOblique(context, choices); });
}

void PanelledNormalCommand(CommandContext& context) {
  PanelledNormalChoices& choices = KeptPanelledNormal();
  Window* owner = context.owner;
  PanelledNormal(
      context, choices, [&] { return AskPanelledNormal(context, choices); },
      [owner](ForcedNodeRows& rows) { return AskForcedNodes(owner, rows); });
}


namespace {

SectionParts LoadedParts(CommandContext& c) {
  SectionParts parts = PartsOf(c.data);
  parts.precision = c.records.precision;
  return parts;
}

// A body command whose dialog, once accepted, derives the records' request
// from the choices (`derive`; a replay derives it again before each output).
ObjectCommand DerivingCommand(int id, std::function<bool()> dialog, std::function<void()> derive) {
  ObjectCommand cmd;
  cmd.commandId = id;
  cmd.family = FamilyBody;
  if (dialog)
    cmd.dialog = [dialog = std::move(dialog), derive = std::move(derive)] {
      if (!dialog()) return false;
      derive();
      return true;
    };
  return cmd;
}

// The choices and the plane of one run: those accepted in the dialog, or
// on a replay those its object recorded.
struct ObliqueRun {
  ObliqueChoices choices;
  PlaneSpec plane;
};

std::vector<double> Encode(const ObliqueRun& run) {
  const ObliqueChoices& k = run.choices;
  const Point3& o = run.plane.origin;
  return {double(k.type), k.angle, double(k.trueView), double(k.panels), o.x, o.y, o.z};
}

// An object recorded without them keeps the run as it stands.
void Decode(const std::vector<double>& v, ObliqueRun& run) {
  if (v.size() < 7) return;
  run.choices.type = static_cast<int>(v[0]);
  run.choices.angle = v[1];
  run.choices.trueView = static_cast<int>(v[2]);
  run.choices.panels = static_cast<int>(v[3]);
  run.plane.origin = {v[4], v[5], v[6]};
}

ObjectOutcome RunOblique(CommandContext& c, int id, const ObliqueChoices& choices, std::function<bool()> dialog,
                         bool panelled) {
  ObliqueRun run{choices, ObliquePlaneRecord()};
  // The plane and the settings follow from the run's choices after the
  // dialog and again on every replay.
  const auto derive = [&c, &run, panelled] {
    Records& r = c.records;
    if (panelled) {
      r.option(OptionSlot::PanelNodes) = 1;
      r.ic(IntSlot::Panels) = run.choices.panels;
    }
    SetObliquePlane(run.choices, run.plane, r);
  };
  const auto replayDerive = [&c, derive] {
    if (c.list.replaying) derive();
  };
  ObjectCommand cmd = DerivingCommand(id, nullptr, nullptr);
  // An accepted run leaves its plane as the one the dialogs open on next.
  if (dialog)
    cmd.dialog = [&run, &choices, derive, dialog = std::move(dialog)] {
      if (!dialog()) return false;
      run = {choices, ObliquePlaneRecord()};
      derive();
      ObliquePlaneRecord() = run.plane;
      return true;
    };
  cmd.settings = [&run] { return Encode(run); };
  cmd.restore = [&run](const std::vector<double>& recorded) { Decode(recorded, run); };
  cmd.draw = [&c, &run, replayDerive] {
    replayDerive();
    DrawOblique(c, run.plane);
  };
  cmd.save = [&c, &run, replayDerive] {
    replayDerive();
    SaveOblique(c, run.plane);
  };
  if (c.listWindow)
    cmd.list = [&c, &run, replayDerive] {
      replayDerive();
      ListObliqueSection(c, RequestSlot::List, c.listWindow, run.plane);
    };
  cmd.print = [&c, &run, replayDerive] {
    replayDerive();
    ListObliqueSection(c, RequestSlot::PrintData, c.listWindow, run.plane);
  };
  return RunObjectCommand(c, cmd);
}

// The stations of the request: the first IntConstants[2] of the body list.
std::span<const double> Stations(const CommandContext& c) {
  const std::vector<double>& list = c.stations.body;
  const int n = std::clamp(c.records.ic(IntSlot::BodyStations), 0, static_cast<int>(list.size()));
  return std::span<const double>(list.data(), static_cast<size_t>(n));
}

}  // namespace

ObjectOutcome ObliqueSection(CommandContext& c, const ObliqueChoices& choices, std::function<bool()> dialog) {
  return RunOblique(c, ObliqueSectionId, choices, std::move(dialog), false);
}

ObjectOutcome PanelledOblique(CommandContext& c, const ObliqueChoices& choices, std::function<bool()> dialog) {
  return RunOblique(c, PanelledObliqueId, choices, std::move(dialog), true);
}

namespace {

// What a Panelled normal object records: its choices (the texts apart) and
// the forced-node rows it was drawn with.
std::vector<double> EncodePanelled(const PanelledNormalChoices& k, const ForcedNodeRows& rows) {
  std::vector<double> v{double(k.mode), double(k.style), double(rows.rowCount)};
  for (int p : rows.panels) v.push_back(p);
  for (const Point2& e : rows.endpoints) v.insert(v.end(), {e.x, e.y});
  return v;
}

constexpr std::size_t kPanelledSettings = 3 + 3 * ForcedRows;

void DecodePanelled(const std::vector<double>& v, PanelledNormalChoices& k, ForcedNodeRows& rows) {
  if (v.size() < kPanelledSettings) return;
  k.mode = static_cast<int>(v[0]);
  k.style = static_cast<int>(v[1]);
  rows.rowCount = static_cast<int>(v[2]);
  for (std::size_t i = 0; i < ForcedRows; ++i) {
    rows.panels[i] = static_cast<int>(v[3 + i]);
    rows.endpoints[i] = {v[3 + ForcedRows + 2 * i], v[4 + ForcedRows + 2 * i]};
  }
}

}  // namespace

ObjectOutcome PanelledNormal(CommandContext& c, PanelledNormalChoices& choices, std::function<bool()> dialog,
                             ForcedNodesAsk askForcedNodes) {
  // The run's own choices and forced-node rows: those accepted in the
  // dialog (the rows the drawing asked for), or on a replay those its
  // object recorded. Null rows: the rows kept from the last run.
  PanelledNormalChoices run = choices;
  ForcedNodeRows recordedRows;
  const ForcedNodeRows* rows = nullptr;
  const auto derive = [&c, &run] {
    // A replay redraws what the user accepted: only the drawing asks again.
    c.stations.manyAccepted =
        SetPanelledNormal(run, c.records, c.stations.body, c.data.wing.spanAxis, !c.list.replaying);
  };
  const auto replayDerive = [&c, derive] {
    if (c.list.replaying) derive();
  };
  ObjectCommand cmd = DerivingCommand(PanelledNormalId, nullptr, derive);
  // The choices before this run: a run whose sections fail gives them back,
  // so that a replay of the object drawn before derives what it drew.
  const PanelledNormalChoices before = choices;
  bool drawn = true;
  // Stations that cannot be derived, or that miss the body, refuse the run
  // before anything is drawn or recorded; the choices and the records go
  // back to what they were, so the object drawn before stays the last one.
  if (dialog)
    cmd.dialog = [&c, &choices, &run, derive, dialog = std::move(dialog)] {
      const PanelledNormalChoices kept = choices;
      const Records before = c.records;
      if (!dialog()) return false;
      run = choices;
      derive();
      const std::vector<double>& list = c.stations.body;
      const int n = std::clamp(c.records.ic(IntSlot::BodyStations), 0, static_cast<int>(list.size()));
      if (n > 0 && StationsOnBody(c.data, c.records, std::span<const double>(list.data(), static_cast<size_t>(n)))) {
        choices.stripPanels = run.stripPanels;
        return true;
      }
      choices = kept;
      c.records = before;
      c.stations.manyAccepted = false;
      return false;
    };
  cmd.settings = [&run] { return EncodePanelled(run, KeptForcedNodeRows()); };
  cmd.texts = [&run] { return std::vector<std::string>{run.stationText, run.panelsPer}; };
  cmd.restoreTexts = [&run](const std::vector<std::string>& recorded) {
    if (recorded.size() < 2) return;
    run.stationText = recorded[0];
    run.panelsPer = recorded[1];
  };
  cmd.restore = [&run, &recordedRows, &rows](const std::vector<double>& recorded) {
    if (recorded.size() < kPanelledSettings) return;
    DecodePanelled(recorded, run, recordedRows);
    rows = &recordedRows;
  };
  // Only the drawing asks for forced nodes; a replay of it, and the other
  // outputs, take the rows of the object replayed.
  cmd.draw = [&c, &run, &rows, &askForcedNodes, replayDerive, &drawn] {
    replayDerive();
    BodyDisplayRequest rq{c.data, c.records, c.stations.body};
    rq.lineColor = c.lineColor;
    rq.lineMarks = c.data.perLine;
    rq.stripPanels = run.stripPanels;
    rq.replaying = c.list.replaying != 0;
    rq.askForcedNodes = askForcedNodes;
    rq.forcedRows = rows;
    rq.manyAccepted = std::exchange(c.stations.manyAccepted, false);
    drawn = ShowBody(rq);
  };
  // Sections that failed are not recorded: the object before them stays
  // the one that List, Save output, Print data and a redraw take up.
  cmd.drew = [&c, &choices, &before, &drawn] {
    if (!drawn && !c.list.replaying) choices = before;
    return drawn;
  };
  cmd.save = [&c, &run, &rows, replayDerive] {
    replayDerive();
    SectionParts parts = LoadedParts(c);
    SectionWriteSetup setup;
    setup.target = SaveTargetOf(c);
    setup.stripPanels = run.stripPanels;
    setup.replaying = true;
    setup.forcedRows = rows;
    WriteSections(parts, c.stations.body, c.records, setup);
  };
  if (c.listWindow)
    cmd.list = [&c, &run, &rows, replayDerive] {
      replayDerive();
      SectionParts parts = LoadedParts(c);
      CSecRequest request = RequestOf(c.records, run.stripPanels, true);
      request.forcedRows = rows;
      ListSections(parts, Stations(c), request, c.records, c.listWindow);
    };
  cmd.print = [&c, &run, &rows, replayDerive] {
    replayDerive();
    SectionParts parts = LoadedParts(c);
    CSecRequest request = RequestOf(c.records, run.stripPanels, true);
    request.forcedRows = rows;
    PrintSections(parts, Stations(c), request, c.records, c.records.fileNames[FileSlot::Input]);
  };
  return RunObjectCommand(c, cmd);
}

}  // namespace vx
