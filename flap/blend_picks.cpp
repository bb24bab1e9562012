// Define flap > Mark blend points, its two clicks: the first places the
// upper blend point on the wing section's upper surface, the second the
// lower one on its lower surface; the basis section (morph or ghost) is then
// blended into the wing contour between them and offered for acceptance.
#include <algorithm>
#include <array>
#include <memory>
#include <span>
#include <vector>

#include "display/draw.h"
#include "display/view.h"
#include "flap/flap_breaks.h"
#include "flap/flap_picture.h"
#include "flap/flap_section.h"
#include "flap/flap_window.h"
#include "geometry/airfoil.h"
#include "geometry/curves.h"
#include "platform/messages.h"

namespace vx {
namespace {

constexpr int kBlendPause = 1500;  // ms the picked points stay before the blend is drawn

// The point of the wing section's upper (or lower) surface at the mouse x,
// the x held at the surface's trailing edge; false when that x lies outside
// the flap's reach (between PlacePoint and the section's leading edge) or
// off the surface.
bool SurfacePick(const FlapState& s, double mouseX, bool upper, Point2& out) {
  const std::vector<Point2>& w = s.BreakSection;
  const size_t half = static_cast<size_t>(s.SecPts / 2);
  const size_t le = static_cast<size_t>(s.LeIndex);
  if (w.size() <= half || w.size() <= le) return false;
  const double x = std::min(mouseX, upper ? w.front().x : w.back().x);
  const double lo = std::min(s.PlacePoint.x, w[le].x), hi = std::max(s.PlacePoint.x, w[le].x);
  if (x < lo || x > hi) return false;
  const std::span<const Point2> section(w);
  double y = 0.0;
  if (!Curint(upper ? section.subspan(0, half) : section.subspan(half), x, y)) return false;
  out = {x, y};
  return true;
}

}  // namespace

void CFlapWnd::PickBlendPoint() {
  const bool upper = m_.BlendPickMode != 0;
  Point2 at;
  if (!SurfacePick(s_, mouse_.MouseWorld.x, upper, at)) return;
  const double fraction = 1.0 - (s_.PlacePoint.x - at.x) / s_.FlapChord;
  if (upper) {
    s_.UpperBlend = at;
    s_.UpperBlendXC = fraction;
    s_.UpperBlendSet = 1;
    m_.BlendPickMode = 0;
    m_.BlendEndPick = 1;
  } else {
    s_.LowerBlend = at;
    s_.LowerBlendXC = fraction;
    s_.LowerBlendSet = 1;
    m_.BlendEndPick = 0;
  }
  if (IsOpenFrame()) {
    std::unique_ptr<DeviceContext> dc = Ui().GetDC();
    SetupDC(*dc, 1, 0);
    DrawBlendMarks(s_, *dc);
    dc->Flush();
  }
  if (!upper) BlendPicked();
}

// Both points are placed: the basis section blended into the wing section
// becomes the flap section. A blend that fails, or whose contour crosses
// itself or leaves the wing section (a basis surface beyond the wing's
// other surface), leaves the flap section and the picture as they were.
// 1 when blended, 0 when the blend failed, -1 when its contour was refused
// (after saying so).
int CFlapWnd::BlendIntoFlapSection() {
  std::array<Point2, 2> blend{s_.UpperBlend, s_.LowerBlend};
  std::vector<Point2> out;
  int blended = BlendAf(s_.MorphSection, s_.BreakSection, blend, FlapFractions(), out);
  if (blended && !FlapContourInsideWing(out, s_.BreakSection)) {
    ShowMessage(
        "The blended section crosses itself or leaves the wing section:\n"
        "change the basis section and mark the blend points again");
    blended = -1;
  }
  if (blended > 0) {
    s_.FlapSection = out;
    s_.UpperBlend = blend[0];
    s_.LowerBlend = blend[1];
  }
  m_.FlapShown = blended > 0 ? 1 : 0;
  return blended;
}

void CFlapWnd::BlendPicked() {
  const int blended = BlendIntoFlapSection();
  Delay(kBlendPause);
  if (blended <= 0) {
    if (blended == 0) ShowMessage("Blending operation failed");
    PressModeButton(FlapCmd::MarkBlend, false);
    return;
  }
  ClearView(0);
  if (IsOpenFrame()) {
    std::unique_ptr<DeviceContext> dc = Ui().GetDC();
    SetupDC(*dc, 1, 0);
    DrawWing(s_, *dc, ctx_.lineColor);
    DrawFlapSection(s_, *dc);
    dc->Flush();
  }
  const double chord = s_.Breaks[static_cast<size_t>(s_.CurBreak)].WingChord;
  s_.UpperBlendXC = 1.0 - (s_.TePoint.x - s_.UpperBlend.x) / chord;
  s_.LowerBlendXC = 1.0 - (s_.TePoint.x - s_.LowerBlend.x) / chord;
  m_.BlendDone = 1;
  if (MessageBoxEx("Accept this section?", "OK?", MsgButtons::YesNo, MsgIcon::Question) == MsgResult::Yes) {
    OnAccept();
  } else {
    m_.FlapShown = 0;
    s_.UpperBlendSet = s_.LowerBlendSet = 0;
    m_.BlendDone = 0;
    s_.Drawn = 1;
    RedrawFlap();
  }
  PressModeButton(FlapCmd::MarkBlend, false);
}

}  // namespace vx
