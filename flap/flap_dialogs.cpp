#include "flap/flap_dialogs.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/messages.h"
#include "platform/number_text.h"
#include "platform/prompts.h"
#include "platform/strformat.h"

namespace vx {
namespace {

// The name of a new flap: at most 255 characters.
constexpr std::size_t kFlapNameLength = 255;

// Controls of MAKEFLAP.
namespace MakeCtl {
enum : int {
  Name = 100, ChordRatio = 101, Inboard = 102, Outboard = 103, Track = 110, Offcenter = 111, Upper = 112,
  Lower = 113, Centerline = 114, HingeDistance = 117, OppositeArc = 119, UpperArc = 122, LowerArc = 124,
  Bulge = 126,
};
}

// Controls of FLAPARMS.
namespace ParmsCtl {
enum : int {
  Digits = 103, Camber = 105, CamberXC = 107, Thickness = 109, DistortX = 111, DistortY = 113, BL = 116,
  HingeX = 118, HingeY = 120, UpperArc = 122, LowerArc = 124, Bulge = 126, Offset = 128, RollerRadius = 130,
  AngleStep = 132, BLTolerance = 134, Erase = 136,
};
}

// The radio button of each flap type.
int RadioOfType(int type) {
  switch (type) {
    case FlapTypeTrack: return MakeCtl::Track;
    case FlapOffcenterHinge: return MakeCtl::Offcenter;
    case FlapUpperHinge: return MakeCtl::Upper;
    case FlapLowerHinge: return MakeCtl::Lower;
    default: return MakeCtl::Centerline;
  }
}

// Reads an edit into `value`: an empty edit keeps its value; text that is no number is refused by the
// box's name (false).
bool ReadNumber(const Dialog& d, int id, const char* box, double& value) {
  return ReadNumberBox(d, id, box, value);
}

// ReadNumber for an edit that showed `value` at `precision` decimals: text
// left as it was shown keeps the value whole, so an OK that changes nothing
// changes no value by the rounding of the shown text.
bool ReadShownNumber(const Dialog& d, int id, const char* box, double& value, int precision) {
  const std::string t = d.GetItemText(id);
  if (t == StrFormat("%.*f", precision, value)) return true;
  return ReadNumber(d, id, box, value);
}

}  // namespace

// ------------------------------------------------------------------ MAKEFLAP

void CMakeFlapDlg::SetUp(NewFlapValues* values, int precision, bool* cancelled) {
  v_ = values;
  precision_ = precision;
  cancelled_ = cancelled;
  *cancelled_ = true;
}

bool CMakeFlapDlg::OnInitDialog() {
  const int p = precision_;
  SetItemText(MakeCtl::Name, v_->name);
  SetItemText(MakeCtl::ChordRatio, StrFormat("%.*f", p, v_->chordRatio));
  SetItemText(MakeCtl::Inboard, StrFormat("%.*f", p, v_->inboard));
  SetItemText(MakeCtl::Outboard, StrFormat("%.*f", p, v_->outboard));
  SetItemText(MakeCtl::HingeDistance, StrFormat("%.*f", p, v_->hingeDistance));
  SetItemText(MakeCtl::OppositeArc, StrFormat("%.*f", p, v_->oppositeArc));
  SetItemText(MakeCtl::UpperArc, StrFormat("%.*f", p, v_->upperArc));
  SetItemText(MakeCtl::LowerArc, StrFormat("%.*f", p, v_->lowerArc));
  SetItemText(MakeCtl::Bulge, StrFormat("%.*f", p, v_->bulge));
  CheckRadioButton(MakeCtl::Track, MakeCtl::Centerline, RadioOfType(v_->type));
  return true;
}

void CMakeFlapDlg::OnOK() {
  // The values are taken only when every box holds a number; a refusal
  // names the box and keeps the dialog open with what was typed.
  NewFlapValues t = *v_;
  if (!CheckTextLength(*this, MakeCtl::Name, kFlapNameLength)) return;
  t.name = GetItemText(MakeCtl::Name);
  if (!ReadNumber(*this, MakeCtl::ChordRatio, "Flap chord ratio", t.chordRatio) ||
      !ReadNumber(*this, MakeCtl::Inboard, "Inboard", t.inboard) ||
      !ReadNumber(*this, MakeCtl::Outboard, "Outboard", t.outboard) ||
      !ReadNumber(*this, MakeCtl::HingeDistance, "Hingeline distance to surface", t.hingeDistance) ||
      !ReadNumber(*this, MakeCtl::OppositeArc, "Opposite surface arc length", t.oppositeArc) ||
      !ReadNumber(*this, MakeCtl::UpperArc, "Upper surface arc length", t.upperArc) ||
      !ReadNumber(*this, MakeCtl::LowerArc, "Lower surface arc length", t.lowerArc) ||
      !ReadNumber(*this, MakeCtl::Bulge, "Bulge", t.bulge))
    return;
  // Every flap type cuts its flap at a fraction of the chord from the
  // trailing edge: a fraction outside the chord builds nothing.
  if (!(t.chordRatio > 0.0 && t.chordRatio < 1.0)) {
    ShowMessage(StrFormat("Flap chord ratio %g: must lie between 0 and 1", t.chordRatio));
    return;
  }
  // A break is cut from the wing at its station: both stations lie on the
  // wing (to half the last shown decimal, as the preset ones are shown
  // rounded), the outboard one farther along the span than the inboard one.
  if (t.wingKnown) {
    const int p = precision_;
    const double tol = 0.5 * std::pow(10.0, -p);
    const double lo = std::min(t.wingFirst, t.wingLast), hi = std::max(t.wingFirst, t.wingLast);
    const double along = t.wingLast < t.wingFirst ? -1.0 : 1.0;
    const auto onWing = [&](double s) { return s >= lo - tol && s <= hi + tol; };
    if (!onWing(t.inboard) || !onWing(t.outboard) || !((t.outboard - t.inboard) * along > tol)) {
      const bool in = !onWing(t.inboard);
      ShowMessage(StrFormat("%s %.*f: the end stations must lie on the wing, from %.*f to %.*f, the outboard one "
                            "beyond the inboard one",
                            in ? "Inboard" : "Outboard", p, in ? t.inboard : t.outboard, p, t.wingFirst, p,
                            t.wingLast));
      return;
    }
  }
  // The first checked of the four buttons gives the type; none checked is
  // the centerline hinge.
  int type = FlapCenterlineHinge;
  if (GetCheck(MakeCtl::Track))
    type = FlapTypeTrack;
  else if (GetCheck(MakeCtl::Offcenter))
    type = FlapOffcenterHinge;
  else if (GetCheck(MakeCtl::Upper))
    type = FlapUpperHinge;
  else if (GetCheck(MakeCtl::Lower))
    type = FlapLowerHinge;
  t.type = type;
  *v_ = t;
  *cancelled_ = false;
  EndDialog(IDOK);
}

void CMakeFlapDlg::OnCancel() {
  *cancelled_ = true;
  EndDialog(IDCANCEL);
}

// ------------------------------------------------------------------ FLAPARMS

void CFlapParmsDlg::SetUp(FlapParmsValues* values, int precision, bool* cancelled) {
  v_ = values;
  precision_ = precision;
  cancelled_ = cancelled;
  *cancelled_ = true;
}

bool CFlapParmsDlg::OnInitDialog() {
  const int p = precision_;
  const auto real = [&](int id, double value) { SetItemText(id, StrFormat("%.*f", p, value)); };
  SetItemText(ParmsCtl::Digits, StrFormat("%d", v_->nacaDigits));
  real(ParmsCtl::Camber, v_->camber);
  real(ParmsCtl::CamberXC, v_->camberXC);
  real(ParmsCtl::Thickness, v_->thickness);
  real(ParmsCtl::DistortX, v_->distortX);
  real(ParmsCtl::DistortY, v_->distortY);
  real(ParmsCtl::BL, v_->bl);
  // "Hingeline X" is the hinge's x and "Hingeline Y" its y.
  real(ParmsCtl::HingeX, v_->hinge.x);
  real(ParmsCtl::HingeY, v_->hinge.y);
  real(ParmsCtl::UpperArc, v_->upperArc);
  real(ParmsCtl::LowerArc, v_->lowerArc);
  real(ParmsCtl::Bulge, v_->bulge);
  real(ParmsCtl::Offset, v_->offset);
  real(ParmsCtl::RollerRadius, v_->rollerRadius);
  real(ParmsCtl::AngleStep, v_->angleStep);
  real(ParmsCtl::BLTolerance, v_->blTolerance);
  SetCheck(ParmsCtl::Erase, v_->eraseWhileAnimating ? 1 : 0);
  return true;
}

void CFlapParmsDlg::OnOK() {
  FlapParmsValues t = *v_;
  const std::string digits = GetItemText(ParmsCtl::Digits);
  // The family of the morph section: 4 or 5 digits. An empty edit keeps
  // it, as every edit of this dialog keeps its value.
  if (!TrimNumberText(digits).empty() && CountRefused(digits, "NACA digits", 4, 5)) return;
  ReadWholeText(digits, t.nacaDigits, 4, 5);
  if (!ReadShownNumber(*this, ParmsCtl::Camber, "Camber", t.camber, precision_) ||
      !ReadShownNumber(*this, ParmsCtl::CamberXC, "Max camber x/c", t.camberXC, precision_) ||
      !ReadShownNumber(*this, ParmsCtl::Thickness, "Thickness", t.thickness, precision_) ||
      !ReadShownNumber(*this, ParmsCtl::DistortX, "X distortion", t.distortX, precision_) ||
      !ReadShownNumber(*this, ParmsCtl::DistortY, "Y distortion", t.distortY, precision_) ||
      !ReadShownNumber(*this, ParmsCtl::BL, "Buttline", t.bl, precision_) ||
      !ReadShownNumber(*this, ParmsCtl::HingeX, "Hingeline X", t.hinge.x, precision_) ||
      !ReadShownNumber(*this, ParmsCtl::HingeY, "Hingeline Y", t.hinge.y, precision_) ||
      !ReadShownNumber(*this, ParmsCtl::UpperArc, "Upper arclength", t.upperArc, precision_) ||
      !ReadShownNumber(*this, ParmsCtl::LowerArc, "Lower arclength", t.lowerArc, precision_) ||
      !ReadShownNumber(*this, ParmsCtl::Bulge, "Bulge", t.bulge, precision_) ||
      !ReadShownNumber(*this, ParmsCtl::Offset, "Surface offset", t.offset, precision_) ||
      !ReadShownNumber(*this, ParmsCtl::RollerRadius, "Roller radius", t.rollerRadius, precision_) ||
      !ReadShownNumber(*this, ParmsCtl::AngleStep, "Angle step", t.angleStep, precision_) ||
      !ReadShownNumber(*this, ParmsCtl::BLTolerance, "BL tolerance", t.blTolerance, precision_))
    return;
  t.eraseWhileAnimating = GetCheck(ParmsCtl::Erase) ? 1 : 0;
  if (state_ != nullptr) {
    const std::string fault = FlapParmsFault(*state_, t);
    if (!fault.empty()) {
      ShowMessage(fault);
      return;
    }
  }
  *v_ = t;
  *cancelled_ = false;
  EndDialog(IDOK);
}

void CFlapParmsDlg::OnCancel() {
  *cancelled_ = true;
  EndDialog(IDCANCEL);
}

FlapParmsValues FlapParmsOf(const FlapState& s) {
  const FlapBreak& b = s.Breaks[static_cast<size_t>(s.CurBreak)];
  FlapParmsValues v;
  v.nacaDigits = s.Naca.digits;
  v.camber = s.Naca.camber;
  v.camberXC = s.Naca.digits == 5 ? s.Naca.camberXC5 : s.Naca.camberXC4;
  v.thickness = s.Naca.thickness;
  v.distortX = s.Naca.distortX;
  v.distortY = s.Naca.distortY;
  v.bl = b.BL;
  v.hinge = b.Hinge;
  v.upperArc = b.UpperArc;
  v.lowerArc = b.LowerArc;
  v.bulge = b.Bulge;
  v.offset = b.Offset;
  v.rollerRadius = s.RollerRadius;
  v.angleStep = s.AngleStep;
  v.blTolerance = s.BLTolerance;
  v.eraseWhileAnimating = s.EraseWhileAnimating;
  return v;
}

namespace {

// The camber the values give in their family: a camber left as the dialog
// showed it follows a change of family (a tenth on going to four digits,
// ten times on going to five); one typed anew is taken as typed. The
// dialog shows 4 decimals at most, so a value within 1e-4 of the shown one
// was left.
double CamberAfter(const NacaWork& n, const FlapParmsValues& v) {
  const bool typed = std::fabs(v.camber - n.camber) > 1e-4;
  if (typed || v.nacaDigits == n.digits) return v.camber;
  return v.nacaDigits == 4 ? n.camber / 10.0 : n.camber * 10.0;
}

// Every value the same, compared exactly: an edit left as shown reads back
// the value it showed (ReadShownNumber).
bool SameValues(const FlapParmsValues& a, const FlapParmsValues& b) {
  return a.nacaDigits == b.nacaDigits && a.camber == b.camber && a.camberXC == b.camberXC &&
         a.thickness == b.thickness && a.distortX == b.distortX && a.distortY == b.distortY && a.bl == b.bl &&
         a.hinge.x == b.hinge.x && a.hinge.y == b.hinge.y && a.upperArc == b.upperArc &&
         a.lowerArc == b.lowerArc && a.bulge == b.bulge && a.offset == b.offset &&
         a.rollerRadius == b.rollerRadius && a.angleStep == b.angleStep && a.blTolerance == b.blTolerance &&
         a.eraseWhileAnimating == b.eraseWhileAnimating;
}

}  // namespace

std::string FlapParmsFault(const FlapState& s, const FlapParmsValues& v) {
  if (v.nacaDigits != 4 && v.nacaDigits != 5)
    return StrFormat("NACA digits %d: must be 4 or 5", v.nacaDigits);
  if (!(v.thickness > 0.0 && v.thickness <= kMaxMorphThickness))
    return StrFormat("Thickness %g: must be above 0 and at most %g", v.thickness, kMaxMorphThickness);
  const double most = v.nacaDigits == 4 ? kMaxMorphCamber4 : kMaxMorphCamber5;
  const double camber = CamberAfter(s.Naca, v);
  if (!(camber >= 0.0 && camber <= most))
    return StrFormat("Camber %g: must be from 0 to %g for %d digits", camber, most, v.nacaDigits);
  return {};
}

void ApplyFlapParms(FlapState& s, const FlapParmsValues& v) {
  if (SameValues(FlapParmsOf(s), v)) return;
  FlapBreak& b = s.Breaks[static_cast<size_t>(s.CurBreak)];
  NacaWork& n = s.Naca;
  const double camber = CamberAfter(n, v);
  s.Saved = 0;
  if (v.nacaDigits == 4 || v.nacaDigits == 5) n.digits = v.nacaDigits;
  n.camber = camber;
  b.CamberXC = n.camberXC;
  if (n.digits == 4) {
    n.camberXC4 = std::clamp(v.camberXC, 0.1, 0.9);
    n.camberXC = n.camberXC4;
  } else {
    n.camberXC5 = std::clamp(v.camberXC, 0.05, 0.25);
    n.camberXC = n.camberXC5;
  }
  n.thickness = v.thickness;
  n.distortX = v.distortX;
  n.distortY = v.distortY;
  b.BL = v.bl;
  b.Hinge = v.hinge;
  b.UpperArc = v.upperArc;
  b.LowerArc = v.lowerArc;
  b.Bulge = v.bulge;
  b.Offset = v.offset;
  s.RollerRadius = v.rollerRadius;
  s.AngleStep = v.angleStep;
  s.BLTolerance = v.blTolerance;
  s.EraseWhileAnimating = v.eraseWhileAnimating;
}

}  // namespace vx
