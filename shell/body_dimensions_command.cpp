/*
 * Rescales, shifts, mirrors and turns the loaded body, and draws the frames of the loaded parts.
 * ChgDims fills a BodyDimensions, the dialog edits it in place through the pointer given to SetUp,
 * and ChangeBodyDimensions applies it to the data. SetUp has to run before DoModal, because
 * OnInitDialog and OnOK dereference that pointer. Only the mirror choice carries over from one use
 * of the command to the next.
 */
#include "shell/body_dimensions_command.h"

#include "display/body_display.h"
#include "platform/messages.h"
#include "platform/prompts.h"
#include "platform/strformat.h"
#include "shell/file_commands.h"
#include "shell/main_wnd.h"

namespace vx {
namespace {

// Each edit is read as at most 62 characters.
constexpr std::size_t kField = 63;

}  // namespace

MirrorChoice& BodyDimensionsMirror() {
  static MirrorChoice choice;
  return choice;
}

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
  // At most one plane box is filled, the one matching mirrorKind, since both kinds share the
  // single mirrorPlane value.
  SetItemText(ChgDimsCtl::BlPlane, d.mirrorKind == MirrorBlPlane ? StrFormat("%.*f", precision_, d.mirrorPlane) : "");
  SetItemText(ChgDimsCtl::WlPlane, d.mirrorKind == MirrorWlPlane ? StrFormat("%.*f", precision_, d.mirrorPlane) : "");
  show(ChgDimsCtl::Roll, d.roll);
  show(ChgDimsCtl::Pitch, d.pitch);
  show(ChgDimsCtl::Yaw, d.yaw);
  return true;
}

void CChgDimsDlg::OnOK() {
  BodyDimensions& d = *values_;
  // An empty edit keeps its value.
  const auto read = [&](int id, double& v) {
    const std::string t = GetItemText(id, kField);
    if (!t.empty()) v = TextToDouble(t);
  };
  // A scale that is not above 0 would fold or collapse the body.
  const auto scale = [&](int id, double& v) {
    read(id, v);
    // The negated test also catches NaN, which fails every comparison: typed scales of 0, -2 or
    // NaN all become 1.
    if (!(v > 0.0)) v = 1.0;
  };
  scale(ChgDimsCtl::ScaleFs, d.scale.x);
  scale(ChgDimsCtl::ScaleBl, d.scale.y);
  scale(ChgDimsCtl::ScaleWl, d.scale.z);
  read(ChgDimsCtl::DatumFs, d.datum.x);
  read(ChgDimsCtl::DatumBl, d.datum.y);
  read(ChgDimsCtl::DatumWl, d.datum.z);
  d.mirror = GetCheck(ChgDimsCtl::Mirror) != 0;
  const std::string bl = GetItemText(ChgDimsCtl::BlPlane, kField);
  const std::string wl = GetItemText(ChgDimsCtl::WlPlane, kField);
  // BL wins when both boxes are filled. With both empty only the kind is reset, and mirrorPlane
  // keeps its old number.
  if (!bl.empty()) {
    d.mirrorPlane = TextToDouble(bl);
    d.mirrorKind = MirrorBlPlane;
  } else if (!wl.empty()) {
    d.mirrorPlane = TextToDouble(wl);
    d.mirrorKind = MirrorWlPlane;
  } else {
    d.mirrorKind = MirrorNone;
  }
  read(ChgDimsCtl::Roll, d.roll);
  read(ChgDimsCtl::Pitch, d.pitch);
  read(ChgDimsCtl::Yaw, d.yaw);
  *cancelled_ = 0;
  EndDialog(IDOK);
}

void CChgDimsDlg::OnCancel() { EndDialog(IDCANCEL); }

void CMainWnd::ChgDims() {
  if (data_.BodyCount < 1) {
    ShowMessage("No body in use");
    return;
  }
  MirrorChoice& remembered = BodyDimensionsMirror();
  BodyDimensions d;
  d.mirror = remembered.mirror;
  d.mirrorKind = remembered.kind;
  d.mirrorPlane = remembered.plane;
  // Starts as cancelled, and only OnOK clears it, so closing the dialog any other way changes
  // nothing.
  int cancelled = 1;
  CChgDimsDlg dlg(this);
  dlg.SetUp(&d, records_.precision, &cancelled);
  dlg.DoModal();
  if (cancelled) return;
  // Stored before the change is applied, so the choice is remembered even when the result is
  // Unchanged.
  remembered = {d.mirror, d.mirrorKind, d.mirrorPlane};

  const DimsResult result = ChangeBodyDimensions(data_, records_, d);
  if (result == DimsResult::Unchanged) return;
  // A Rolled result marks part 0 alone as unsaved; other changes mark every loaded part.
  const int changed = result == DimsResult::Rolled ? 1 : data_.BodyCount;
  for (int i = 0; i < changed; ++i) SetPartSaved(i, 0);
  SetDataSaved(false);
}

void CMainWnd::ObjectFrames() {
  if (data_.BodyCount < 1) return;
  double fs = records_.c(ConstSlot::Fs);
  // The fallback station goes into a local copy, so the FS constant stays unset.
  if (fs == NoVal && !stations_.body.empty()) fs = stations_.body[0];
  for (int i = 0; i < data_.BodyCount && i < MaxBodies; ++i) {
    const auto k = static_cast<std::size_t>(i);
    ShowFrames(data_.parts[k], fs, data_.values[k], data_.frames[k], data_.perLine, 0, records_);
  }
}

}  // namespace vx
