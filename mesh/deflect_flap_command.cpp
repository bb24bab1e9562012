// Object > Wing mesh > Deflected plain flap, the command: the dialog DEFLECT
// (hinge line, deflection, the two edges as a span coordinate or a point
// file, panel counts, alignment of the edges), the choices remembered
// between runs and the run through the object-command frame
// (mesh/deflect_flap.h).
#include <memory>
#include <string>

#include "display/draw.h"
#include "display/export/save_output.h"
#include "display/line_displays.h"
#include "display/listing.h"
#include "display/view.h"
#include "formats/patch_file.h"
#include "formats/text_lines.h"
#include "geometry/transform.h"
#include "mesh/commands.h"
#include "mesh/deflect_flap.h"
#include "mesh/working_dir.h"
#include "model/filenames.h"
#include "model/tokenizer.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/module_state.h"
#include "platform/prompts.h"
#include "platform/strformat.h"
#include "wing/ribs.h"
#include "wing/wing_body_int.h"
#include "wingshape/wing_lines.h"

namespace vx {
namespace {

// The longest point-file name an edge box takes, as it was read before: a
// longer one is refused whole, never cut to another file's name.
constexpr std::size_t kEdgeNameLength = 255;

namespace DeflectCtl {
enum : int {
  InboardHinge = 116, OutboardHinge = 101, Deflection = 103, InboardBl = 105, OutboardBl = 107,
  Stabilizer = 108, Chordwise = 111, Spanwise = 113, AlignInboard = 117, AlignOutboard = 118, Reverse = 119,
};
}

class CDeflectFlapDlg : public Dialog {
 public:
  CDeflectFlapDlg(Window* owner, DeflectFlapChoices* c, const Records* r, bool* cancelled)
      : Dialog("DEFLECT", owner), c_(c), r_(r), cancelled_(cancelled) {}

  bool OnInitDialog() override {
    const DeflectFlapChoices& c = *c_;
    const auto show = [&](int id, double v) { SetItemText(id, StrFormat("%.*f", r_->precision, v)); };
    show(DeflectCtl::InboardHinge, c.hinge[0]);
    show(DeflectCtl::OutboardHinge, c.hinge[1]);
    show(DeflectCtl::Deflection, c.deflection);
    shownBl_[0] = StrFormat("%.*f", r_->precision, c.limit[0]);
    shownBl_[1] = StrFormat("%.*f", r_->precision, c.limit[1]);
    SetItemText(DeflectCtl::InboardBl, shownBl_[0]);
    SetItemText(DeflectCtl::OutboardBl, shownBl_[1]);
    SetItemText(DeflectCtl::Chordwise, StrFormat("%d", c.panelsChordwise));
    SetItemText(DeflectCtl::Spanwise, StrFormat("%d", c.panelsSpanwise));
    SetCheck(DeflectCtl::Stabilizer, c.stabilizer);
    SetCheck(DeflectCtl::AlignInboard, c.align[0]);
    SetCheck(DeflectCtl::AlignOutboard, c.align[1]);
    SetCheck(DeflectCtl::Reverse, c.reverse);
    return true;
  }

  void OnOK() override {
    if (!CheckNumberBoxes(*this, {DeflectCtl::InboardHinge, DeflectCtl::OutboardHinge, DeflectCtl::Deflection}))
      return;
    // An edge box holds a span coordinate or a point file's name; one that
    // reads as a number is a number, and is refused past the bound.
    for (const int id : {DeflectCtl::InboardBl, DeflectCtl::OutboardBl})
      if (HoldsNumber(GetItemText(id)) ? !CheckNumberBox(*this, id) : !CheckTextLength(*this, id, kEdgeNameLength))
        return;
    if (CountRefused(GetItemText(DeflectCtl::Chordwise), "Panels chordwise", 1, MaxBoxCount) ||
        CountRefused(GetItemText(DeflectCtl::Spanwise), "Panels spanwise", 1, MaxBoxCount))
      return;
    DeflectFlapChoices& c = *c_;
    const auto read = [&](int id, double& v) {
      const std::string t = GetItemText(id);
      if (!t.empty()) v = TextToDouble(t);
    };
    read(DeflectCtl::InboardHinge, c.hinge[0]);
    read(DeflectCtl::OutboardHinge, c.hinge[1]);
    read(DeflectCtl::Deflection, c.deflection);
    // An edge typed as a name is that edge's point file from now on; a
    // number typed in place of the one shown is the edge's span coordinate
    // and ends the use of a stored file for it.
    const int bl[2] = {DeflectCtl::InboardBl, DeflectCtl::OutboardBl};
    for (int e = 0; e < 2; ++e) {
      const std::string t = GetItemText(bl[e]);
      if (t.empty() || t == shownBl_[e]) continue;
      if (HoldsNumber(t)) {
        ParseNumber(t, &c.limit[e]);
        c.edgeName[e].clear();
      } else {
        c.edgeName[e] = t;
      }
    }
    const std::string chord = GetItemText(DeflectCtl::Chordwise);
    ReadWholeText(chord, c.panelsChordwise);
    const std::string span = GetItemText(DeflectCtl::Spanwise);
    ReadWholeText(span, c.panelsSpanwise);
    c.stabilizer = GetCheck(DeflectCtl::Stabilizer) != 0;
    c.align[0] = GetCheck(DeflectCtl::AlignInboard) != 0;
    c.align[1] = GetCheck(DeflectCtl::AlignOutboard) != 0;
    c.reverse = GetCheck(DeflectCtl::Reverse) != 0;
    *cancelled_ = false;
    EndDialog(IDOK);
  }

 private:
  DeflectFlapChoices* c_;
  const Records* r_;
  bool* cancelled_;
  std::string shownBl_[2];
};

ModuleState<DeflectFlapChoices> g_choices;
DeflectFlapChoices& Choices() {
  return *g_choices;
}

// The stabilizer's edge files: working files in a directory of their own,
// made at the first need, which lasts as long as the choices that name
// them.
struct StabilizerFiles {
  std::unique_ptr<WorkingDir> dir;
};
ModuleState<StabilizerFiles> g_stabilizerFiles;

}  // namespace

DeflectFlapChoices& RememberedDeflectFlap() { return Choices(); }

void DeflectFlapCommand(CommandContext& context) {
  DeflectFlapChoices& choices = Choices();
  const Wing& wing = context.data.wing;
  if (!choices.seeded && !wing.breaks.empty()) {
    choices.limit[0] = SpanCoordinate(wing.breaks.front().axis, wing.spanAxis);
    choices.limit[1] = SpanCoordinate(wing.breaks.back().axis, wing.spanAxis);
    choices.panelsChordwise = context.records.ic(IntSlot::Panels) - 1;
    choices.seeded = true;
  }
  DeflectFlapMesh(context, choices, [&] {
    bool cancelled = true;
    CDeflectFlapDlg dlg(context.owner, &choices, &context.records, &cancelled);
    dlg.DoModal();
    return !cancelled;
  });
}

namespace {

// The output option that marks a stabilizer mesh from its root to its tip.
constexpr int kStabilizerOption = 95;

}  // namespace

bool WriteEdgeFile(const std::string& path, const std::vector<Point3>& points) {
  fs::ReplacingFile f(path);
  if (!f.IsOpen()) {
    ShowMessage(fs::WithMissingFolder(StrFormat("Failed to open %s", fs::ShownName(path).c_str()), path));
    return false;
  }
  for (const Point3& p : points) std::fprintf(f.Get(), "%f %f %f\n", p.x, p.y, p.z);
  std::fputs("\n", f.Get());
  return CommitReplacing(f, path) == 1;
}

namespace {

// The stabilizer's edges: its tip section and its intersection with the
// body, written as point files whose names become the edge names.
bool StabilizerEdges(CommandContext& c, DeflectFlapChoices& run) {
  if (c.data.BodyCount == 0) {
    ShowMessage("No body data");
    return false;
  }
  const Wing& wing = c.data.wing;
  std::unique_ptr<WorkingDir>& files = g_stabilizerFiles->dir;
  if (!files) files = std::make_unique<WorkingDir>("vxstab");
  if (!files->Make()) return false;
  const std::string tip = *files / "tip.tmp", root = *files / "root.tmp";
  const WingBreak& last = wing.breaks.back();
  if (!WriteEdgeFile(tip, std::vector<Point3>(last.points.begin(), last.points.end()))) return false;
  WingBodyRequest request;
  request.perSurface = run.panelsChordwise + 1;
  std::vector<Point3> curve;
  if (WingBodyInt(PartsOf(c.data), wing, c.records, c.dirs, PlatformWingPrompts(), request, &curve, {}) == 0)
    return false;
  if (!WriteEdgeFile(root, curve)) return false;
  run.edgeName[0] = root;
  run.edgeName[1] = tip;
  run.align[0] = true;
  run.align[1] = false;
  return true;
}

}  // namespace

ObjectOutcome DeflectFlapMesh(CommandContext& c, DeflectFlapChoices& choices, std::function<bool()> dialog) {
  Records& r = c.records;
  const Wing& wing = c.data.wing;
  DeflectFlapChoices run = choices;
  std::vector<std::vector<Point3>> sections;

  ObjectCommand cmd;
  cmd.commandId = DeflectFlapCommandId;
  cmd.family = FamilyWing;
  if (dialog)
    cmd.dialog = [&] {
      if (!dialog()) return false;
      run = choices;
      return true;
    };
  cmd.restore = [&](const std::vector<double>& settings) {
    if (!RestoreDeflectFlap(settings, run)) run = choices;
  };
  cmd.settings = [&] { return DeflectFlapSettings(run); };
  cmd.compute = [&] {
    for (double h : run.hinge)
      if (!(h >= 0.0 && h <= 1.0)) {
        ShowMessage("Invalid hingeline location");
        return false;
      }
    if (run.stabilizer && !c.list.replaying) {
      if (!StabilizerEdges(c, run)) return false;
      for (int e = 0; e < 2; ++e) {
        choices.edgeName[e] = run.edgeName[e];
        choices.align[e] = run.align[e];
      }
    }
    const int g = DeflectSectionSize(run.panelsChordwise);
    const WingPrompts prompts = PlatformWingPrompts();
    DeflectInput in{wing, c.dirs, prompts, {}, {}, {}, 0.0, {}, run.panelsChordwise, run.panelsSpanwise};
    for (int e = 0; e < 2; ++e)
      if (!EdgeSection(wing, c.dirs, prompts, run.edgeName[e], run.limit[e], g, in.edge[e])) return false;
    // The stations run between the limits the edge sections reach; the
    // recorded settings keep the typed limits, so that every replay cuts
    // the edges where the first run did.
    LimitsFromEdges(in.edge, wing.spanAxis, in.limit);
    for (int e = 0; e < 2; ++e) in.hinge[e] = run.hinge[e], in.align[e] = run.align[e];
    // The hinge axis runs from the first station to the last: from an
    // inboard limit beyond the outboard one it points inboard, and the
    // deflection turns the other way round it.
    in.deflection = in.limit[0] > in.limit[1] ? -run.deflection : run.deflection;

    // Built: the counts, the options and the stations are kept; a refused
    // run leaves them as they were.
    std::vector<double> stations;
    const int n = DeflectFlapSections(in, stations, sections);
    if (n <= 0) return false;
    r.ic(IntSlot::Count) = run.panelsSpanwise;
    r.ic(IntSlot::Rows) = r.ic(IntSlot::Panels) = run.panelsChordwise + 1;
    r.ic(IntSlot::StationMode) = 0;
    r.option(kStabilizerOption) = run.stabilizer ? 1 : 0;
    r.option(RibOption::Descending) = run.reverse ? 1 : 0;
    r.option(OptionSlot::Patch) = 1;
    c.stations.wing = std::move(stations);
    r.ic(IntSlot::WingStations) = n;
    return true;
  };
  cmd.draw = [&] {
    DisplayDC display(r.option(OptionSlot::PrinterPage));
    DeviceContext* dc = display.Get();
    if (dc == nullptr) return;
    if (RefitDue()) {
      std::vector<Point3> outline, axis;
      if (WingLELine(wing, BreakPointCount, outline, axis, r.c(ConstSlot::Step), r.c(ConstSlot::Tolerance), c.dirs,
                     PlatformWingPrompts()) > 0 &&
          TransformPts(outline, View().viewMatrix) != 0)
        FitViewToPoints(outline);
    }
    SectionLinks links;
    int index = 0;
    for (std::vector<Point3> s : sections) {
      if (StopRequested()) return;
      ShowOutline3(*dc, s, 0, r.option(OptionSlot::MarkPoints), LineColorOf(5));
      links.Draw(*dc, s, index++);
    }
  };
  cmd.save = [&] {
    SaveFileRequest request;
    request.form = SaveForm::Patch;
    request.extension = "PCH";
    request.keptExtension = "PCH";
    request.append = false;
    SaveFile out = OpenSaveOutput(r, SaveTargetOf(c), request);
    if (!out.file) {
      ShowMessage(fs::WithMissingFolder(StrFormat("Failed to open %s", fs::ShownName(out.path).c_str()), out.path));
      return;
    }
    // A stopped patch leaves no file, and an existing one as it was; the
    // stop is said once.
    if (!WriteDeflectedPatch(out.file.get(), sections, run.reverse, c.label, g_patchForm, r.fieldWidth,
                             r.precision)) {
      out.Discard();
      SayUserAbort();
    }
  };
  cmd.list = [&] {
    if (!c.listWindow) return;
    int index = 0;
    for (const std::vector<Point3>& s : sections)
      if (ListPoints3(s, StrFormat("Section %d", ++index), r, c.listWindow) < 0) break;
  };
  return RunObjectCommand(c, cmd);
}

}  // namespace vx
