/*
 * Runs the conic calculator dialog on a frame and shoulder points that outlive it. Opening fills
 * the edits from the remembered values; a calculation reads the edits into local copies, stores
 * the fitted K in k_, then answers the Y lookup and draws. k_ is the state these steps share:
 * while it is NoVal the lookup does nothing. Confirming the dialog writes the edits back to the
 * remembered values, whether or not a K was calculated.
 */
#include "body/k_factor_command.h"

#include <utility>
#include <vector>

#include "body/commands.h"
#include "platform/dc.h"
#include "platform/messages.h"
#include "platform/module_state.h"
#include "platform/prompts.h"
#include "platform/strformat.h"

namespace vx {
namespace {


// Picture colours.
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kPurple{128, 0, 128};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kOrange{255, 128, 64};

// An unset value shows as an empty edit, which reads back as NoVal. Confirming stores what the
// edit shows, so an untouched 0.33333 comes back as 0.3333.
std::string Field(double v) { return v == NoVal ? std::string() : StrFormat("%.4f", v); }

ModuleState<ConicFrame> g_conicFrameOfRun;
}  // namespace

ConicFrame& ConicFrameOfRun() {
  return *g_conicFrameOfRun;
}

namespace {
ModuleState<ShoulderPoints> g_shoulderPointsOfRun{InitialShoulderPoints()};
}  // namespace

ShoulderPoints& ShoulderPointsOfRun() {
  return *g_shoulderPointsOfRun;
}

bool CConicDlg::OnInitDialog() {
  k_ = NoVal;
  const ConicFrame& f = *frame_;
  SetItemText(ConicCtl::End1X, Field(f.end1.x));
  SetItemText(ConicCtl::End1Y, Field(f.end1.y));
  SetItemText(ConicCtl::End2X, Field(f.end2.x));
  SetItemText(ConicCtl::End2Y, Field(f.end2.y));
  SetItemText(ConicCtl::CornerX, Field(f.corner.x));
  SetItemText(ConicCtl::CornerY, Field(f.corner.y));
  for (int i = 0; i < ShoulderCount; ++i) {
    const Point2& p = (*points_)[static_cast<size_t>(i)];
    // Each point takes two consecutive ids, X then Y: the first has 200 and 201, the tenth 218 and
    // 219, which stays below GiveX at 221.
    SetItemText(ConicCtl::FirstShoulder + 2 * i, Field(p.x));
    SetItemText(ConicCtl::FirstShoulder + 2 * i + 1, Field(p.y));
  }
  SetItemReadOnly(ConicCtl::GiveX, true);
  return true;
}

void CConicDlg::ReadConicFields(ConicFrame& frame, ShoulderPoints& points) const {
  // A field that holds no number as a whole is as good as an empty one.
  const auto read = [&](int id) {
    double v = NoVal;
    // The parse result decides, not v, so text that fails to parse gives NoVal whatever v holds by
    // then.
    return ParseNumber(GetItemText(id), &v) ? v : NoVal;
  };
  frame.end1 = {read(ConicCtl::End1X), read(ConicCtl::End1Y)};
  frame.end2 = {read(ConicCtl::End2X), read(ConicCtl::End2Y)};
  frame.corner = {read(ConicCtl::CornerX), read(ConicCtl::CornerY)};
  for (int i = 0; i < ShoulderCount; ++i)
    points[static_cast<size_t>(i)] = {read(ConicCtl::FirstShoulder + 2 * i), read(ConicCtl::FirstShoulder + 2 * i + 1)};
}

void CConicDlg::OnControl(int id, Notify code) {
  if (id == ConicCtl::CalcK && code == Notify::Click) {
    CalcK();
  } else if (id == ConicCtl::GiveX && code == Notify::Change) {
    GiveX();
  } else {
    Dialog::OnControl(id, code);
  }
}

// The fields are read into working copies: only "Done" keeps them for the
// run, so that Esc leaves the values of the last "Done".
void CConicDlg::CalcK() {
  // A field that holds no number is named, not worked with as 0.
  if (!FieldsAreNumbers()) return;
  ConicFrame frame;
  ShoulderPoints points;
  ReadConicFields(frame, points);
  k_ = CalcKFactor(frame, points);
  if (k_ == NoVal) {
    // A failed fit also clears the old K and Y and locks the X edit, so no result of an earlier
    // fit stays in the edits.
    SetItemText(ConicCtl::KFactor, "");
    SetItemText(ConicCtl::GetY, "");
    SetItemReadOnly(ConicCtl::GiveX, true);
    return;
  }
  SetItemText(ConicCtl::KFactor, StrFormat("%.4f", k_));
  SetItemReadOnly(ConicCtl::GiveX, false);
  // GiveX and Draw both use k_, so they run only after it holds a valid K. An X typed earlier gets
  // its Y for the new K at once.
  GiveX();
  Draw(frame, points);
}

void CConicDlg::GiveX() {
  if (k_ == NoVal) return;
  ConicFrame frame;
  ShoulderPoints points;
  ReadConicFields(frame, points);
  // K dates from the last calculation but the frame is read from the edits as they stand now, so
  // it may have become incomplete since.
  if (!FrameComplete(frame)) return;
  // An X that is no number as a whole ("5x") gives no Y, as an empty one.
  double x = NoVal;
  if (!ParseNumber(GetItemText(ConicCtl::GiveX), &x)) x = NoVal;
  const double y = x == NoVal ? NoHit : ConicYAt(frame, k_, x);
  SetItemText(ConicCtl::GetY, y == NoHit ? std::string() : StrFormat("%.4f", y));
}

// The logical square 0..1000 covers the picture frame, whatever size the
// window system gives the control.
void CConicDlg::Draw(const ConicFrame& frame, const ShoulderPoints& points) {
  std::unique_ptr<DeviceContext> dc = PictureDC(ConicCtl::Picture);
  if (!dc) return;
  const ISize size = dc->DeviceSize();
  if (size.cx <= 0 || size.cy <= 0) return;
  // The extents scale the drawing only in a scalable mapping mode, so the mode is set before them.
  // On a 300 by 200 pixel control, logical (500, 500) lands on pixel (150, 100).
  dc->SetMapMode(MapMode::Anisotropic);
  dc->SetWindowExt(1000, 1000);
  dc->SetViewportExt(size.cx, size.cy);
  dc->SetViewportOrg(0, 0);
  dc->SelectPen(Pen{kWhite, PenStyle::Solid, 1});
  dc->SelectBrush(Brush{BrushStyle::Solid, kWhite});
  dc->Rectangle(1, 1, 999, 999);

  const ConicPictureMap map = PictureMap(frame);
  dc->SelectPen(Pen{kPurple, PenStyle::Solid, 2});
  const PicturePoint e1 = map.Map(frame.end1), c = map.Map(frame.corner), e2 = map.Map(frame.end2);
  dc->MoveTo(e1.x, e1.y);
  dc->LineTo(c.x, c.y);
  dc->LineTo(e2.x, e2.y);

  dc->SelectBrush(Brush{BrushStyle::Solid, kRed});
  bool allInside = true;
  for (const Point2& p : SetShoulderPoints(points)) {
    if (!map.Inside(p)) {
      ShowMessage("Shoulder point out of range");
      // Each point outside the enlarged box is reported and skipped; one is enough to leave out
      // the conic, while the frame and the points inside are still drawn.
      allInside = false;
      continue;
    }
    const PicturePoint q = map.Raw(p);
    // The box spans 12 units each way and is centred on x + 1, the same offset that Map adds: a
    // raw x of 500 gives 495 to 507, centre 501. That is why Raw is used here.
    dc->Ellipse(q.x - 5, q.y + 6, q.x + 7, q.y - 6);
  }
  if (allInside) {
    std::vector<IPoint> line;
    for (const Point2& p : ConicSamples(frame, k_)) {
      const PicturePoint q = map.Map(p);
      line.push_back({q.x, q.y});
    }
    dc->SelectPen(Pen{kOrange, PenStyle::Solid, 1});
    if (line.size() > 1) dc->Polyline(line);
  }
  dc->Flush();
}

bool CConicDlg::FieldsAreNumbers() const {
  static constexpr std::pair<int, const char*> kFrame[] = {
      {ConicCtl::End1X, "End 1 X"}, {ConicCtl::End1Y, "End 1 Y"},   {ConicCtl::End2X, "End 2 X"},
      {ConicCtl::End2Y, "End 2 Y"}, {ConicCtl::CornerX, "Corner X"}, {ConicCtl::CornerY, "Corner Y"}};
  for (const auto& [id, box] : kFrame)
    if (!CheckNumberBox(*this, id, box)) return false;
  // Ids and names follow the same X, Y order: i = 5 checks id 205 and names it "Shoulder point 3
  // Y".
  for (int i = 0; i < 2 * ShoulderCount; ++i)
    if (!CheckNumberBox(*this, ConicCtl::FirstShoulder + i,
                        StrFormat("Shoulder point %d %s", i / 2 + 1, i % 2 == 0 ? "X" : "Y")))
      return false;
  return true;
}

void CConicDlg::OnOK() {
  // The check must come before the read, which would turn bad text into NoVal and overwrite the
  // remembered value.
  if (!FieldsAreNumbers()) return;
  ReadConicFields(*frame_, *points_);
  EndDialog(IDOK);
}

void KFactorCommand(CommandContext& context) {
  CConicDlg dlg(context.owner);
  // OnInitDialog dereferences both pointers, so they are set before the dialog runs.
  dlg.SetUp(&ConicFrameOfRun(), &ShoulderPointsOfRun());
  dlg.DoModal();
}

}  // namespace vx
