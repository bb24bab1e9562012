// Edit > Body dimensions, the command: the dialog CHGDIMS, the mirror
// choice remembered between runs, and the run on the loaded parts (the
// computation is body/body_dimensions.h). Also Object > Frames, which draws
// the segment frames of the loaded parts at the current station (ShowFrames,
// display/body_display.h); neither runs on the object-command frame: they
// record nothing in the display list and do not reset the request.
#include "body/body_dimensions_command.h"

#include "body/commands.h"
#include "display/body_display.h"
#include "platform/messages.h"
#include "platform/module_state.h"
#include "platform/prompts.h"
#include "platform/strformat.h"

namespace vx {
namespace {

// The mirror choice that Edit > Body dimensions remembers for the run (not
// saved in vx.ini); the other values of the dialog start neutral each time.
struct MirrorChoice {
  bool mirror = false;
  int kind = MirrorNone;
  double plane = 0.0;
};
ModuleState<MirrorChoice> g_rememberedMirror;
MirrorChoice& RememberedMirror() {
  return *g_rememberedMirror;
}

}  // namespace

bool CChgDimsDlg::OnInitDialog() {
  const BodyDimensions& d = *values_;
  const auto show = [&](int id, double v) { SetItemText(id, StrFormat("%.*f", precision_, v)); };
  show(ChgDimsCtl::ScaleFs, d.scale.x);
  show(ChgDimsCtl::ScaleBl, d.scale.y);
  show(ChgDimsCtl::ScaleWl, d.scale.z);
  show(ChgDimsCtl::DatumFs, d.datum.x);
  show(ChgDimsCtl::DatumBl, d.datum.y);
  show(ChgDimsCtl::DatumWl, d.datum.z);
  SetCheck(ChgDimsCtl::Mirror, d.mirror ? 1 : 0);
  SetItemText(ChgDimsCtl::BlPlane, d.mirrorKind == MirrorBlPlane ? StrFormat("%.*f", precision_, d.mirrorPlane) : "");
  SetItemText(ChgDimsCtl::WlPlane, d.mirrorKind == MirrorWlPlane ? StrFormat("%.*f", precision_, d.mirrorPlane) : "");
  show(ChgDimsCtl::Roll, d.roll);
  show(ChgDimsCtl::Pitch, d.pitch);
  show(ChgDimsCtl::Yaw, d.yaw);
  return true;
}

void CChgDimsDlg::OnOK() {
  // The values are taken only when every box holds a number (an empty
  // edit keeps its value) and every scale is above 0; a refusal names the
  // box and keeps the dialog open with what was typed.
  BodyDimensions d = *values_;
  const auto read = [&](int id, const char* box, double& v) { return ReadNumberBox(*this, id, box, v); };
  const auto scale = [&](int id, const char* box, double& v) { return ReadScaleBox(*this, id, box, v); };
  double blPlane = d.mirrorPlane, wlPlane = d.mirrorPlane;
  if (!scale(ChgDimsCtl::ScaleFs, "Scale FS (X)", d.scale.x) ||
      !scale(ChgDimsCtl::ScaleBl, "Scale BL (Y)", d.scale.y) ||
      !scale(ChgDimsCtl::ScaleWl, "Scale WL (Z)", d.scale.z) ||
      !read(ChgDimsCtl::DatumFs, "Datum FS (X)", d.datum.x) ||
      !read(ChgDimsCtl::DatumBl, "Datum BL (Y)", d.datum.y) ||
      !read(ChgDimsCtl::DatumWl, "Datum WL (Z)", d.datum.z) ||
      !read(ChgDimsCtl::BlPlane, "BL plane (Y)", blPlane) || !read(ChgDimsCtl::WlPlane, "WL plane (Z)", wlPlane) ||
      !read(ChgDimsCtl::Roll, "Roll (X)", d.roll) || !read(ChgDimsCtl::Pitch, "Pitch (Y)", d.pitch) ||
      !read(ChgDimsCtl::Yaw, "Yaw (Z)", d.yaw))
    return;
  d.mirror = GetCheck(ChgDimsCtl::Mirror) != 0;
  if (!GetItemText(ChgDimsCtl::BlPlane).empty()) {
    d.mirrorPlane = blPlane;
    d.mirrorKind = MirrorBlPlane;
  } else if (!GetItemText(ChgDimsCtl::WlPlane).empty()) {
    d.mirrorPlane = wlPlane;
    d.mirrorKind = MirrorWlPlane;
  } else {
    d.mirrorKind = MirrorNone;
  }
  *values_ = d;
  *cancelled_ = 0;
  EndDialog(IDOK);
}

void CChgDimsDlg::OnCancel() { EndDialog(IDCANCEL); }

void BodyDimensionsCommand(CommandContext& context) {
  DataSet& data = context.data;
  if (data.BodyCount < 1) {
    ShowMessage("No body in use");
    return;
  }
  MirrorChoice& remembered = RememberedMirror();
  BodyDimensions d;
  d.mirror = remembered.mirror;
  d.mirrorKind = remembered.kind;
  d.mirrorPlane = remembered.plane;
  int cancelled = 1;
  CChgDimsDlg dlg(context.owner);
  dlg.SetUp(&d, context.records.precision, &cancelled);
  dlg.DoModal();
  if (cancelled) return;
  remembered = {d.mirror, d.mirrorKind, d.mirrorPlane};

  const DimsResult result = ChangeBodyDimensions(data, context.records, d);
  if (result == DimsResult::Unchanged) return;
  const int changed = result == DimsResult::Rolled ? 1 : data.BodyCount;
  for (int i = 0; i < changed; ++i) context.SetPartSaved(i, false);
  context.SetDataSaved(false);
}

void FramesCommand(CommandContext& context) {
  DataSet& data = context.data;
  if (data.BodyCount < 1) return;
  double fs = context.records.c(ConstSlot::Fs);
  if (fs == NoVal && !context.stations.body.empty()) fs = context.stations.body[0];
  for (int i = 0; i < data.BodyCount && i < MaxBodies; ++i) {
    const auto k = static_cast<std::size_t>(i);
    ShowFrames(data.parts[k], fs, data.values[k], data.frames[k], data.perLine, 0, context.records);
  }
}

}  // namespace vx
