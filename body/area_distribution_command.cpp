// Misc > Body info > Area distribution, the commands: Body of revolution (a
// recorded object on the object-command frame) and Below waterline (asks for
// the waterline, draws once, records nothing). The numbers of the plot come
// from body/area_distribution.h.
#include <memory>
#include <vector>

#include "body/area_distribution.h"
#include "body/commands.h"
#include "display/draw.h"
#include "display/object_command.h"
#include "display/view.h"
#include "geometry/count_limit.h"
#include "platform/messages.h"
#include "platform/prompts.h"

namespace vx {
namespace {

// Draws the area-distribution plot of the loaded parts: the radius of the
// circle of each section's area above and below the axis, or the area below
// the waterline over FS.
// False when the Step was refused: nothing is drawn or recorded.
bool DrawAreaDistribution(DataSet& set, Records& r, bool belowWaterline, int lineColor) {
  // A mistyped Step would list its stations for hours before the first of
  // them is measured: one that makes more stations than a run takes is
  // refused with the limit.
  if (const double count = StepsOver(r.c(ConstSlot::RangeAft) - r.c(ConstSlot::RangeFore), r.c(ConstSlot::Step)) + 1;
      r.c(ConstSlot::Step) > 0 && TooMany(count)) {
    ShowMessage(TooManyMessage("stations", count));
    return false;
  }
  const AreaPlotRange range = AreaDistributionRange(set, r, belowWaterline);
  // Stopped by Esc: the view is left as it was, nothing is drawn.
  BusyScope busy;
  const std::vector<Point2> curve = AreaDistributionCurve(set, r, belowWaterline);
  if (g_abortRequest) return true;
  ViewState& view = View();
  view.viewCode = Views::Flat;
  view.previousViewCode = Views::Flat;
  const double first = r.c(ConstSlot::RangeFore), last = r.c(ConstSlot::RangeAft);
  SetViewArea(ViewBox{range.hi, range.lo, first, last}, 1.1, 1);
  SetFitKind(2);
  ClearForNewMapping();
  DisplayDC display(r.option(OptionSlot::PrinterPage));
  DeviceContext* dc = display.Get();
  if (dc == nullptr) return true;
  const Point2 origin[1] = {{first, 0.0}};
  ShowLine(*dc, origin, lineColor, PenSolid, 0, 0);
  if (belowWaterline) {
    if (curve.size() > 1) ShowLine(*dc, curve, lineColor, PenSolid, 0, 0);
  } else if (curve.size() > 1) {
    std::vector<Point2> below(curve);
    for (Point2& p : below) p.y = -p.y;
    ShowLine(*dc, curve, lineColor, PenSolid, 0, 0);
    ShowLine(*dc, below, lineColor, PenSolid, 0, 0);
  }
  DrawGrid(*dc, 1, 15, view.gridShown);
  return true;
}

}  // namespace

void AreaDistRevolutionCommand(CommandContext& context) {
  if (context.data.BodyCount < 1) {
    ShowMessage("No body data");
    return;
  }
  ObjectCommand cmd;
  cmd.commandId = AreaDistRevolutionId;
  cmd.family = FamilyBody;
  auto drawn = std::make_shared<bool>(true);
  cmd.draw = [&context, drawn] {
    *drawn = DrawAreaDistribution(context.data, context.records, false, context.lineColor);
  };
  cmd.drew = [drawn] { return *drawn; };
  RunObjectCommand(context, cmd);
}

void AreaDistBelowWLCommand(CommandContext& context) {
  if (context.data.BodyCount < 1) {
    ShowMessage("No body data");
    context.ResetRequest();
    return;
  }
  Records& r = context.records;
  double& wl = r.c(ConstSlot::Waterline);
  if (wl == NoVal) wl = 0;
  double asked = wl;
  bool unsetAfter = false;
  if (GetDbl(&asked, "Set WL", r.precision)) {
    wl = asked;
  } else {
    // Cancelled: the whole sections, under a waterline just above the body.
    wl = AreaDistributionRange(context.data, r, true).topWL + 1;
    unsetAfter = true;
  }
  r.option(OptionSlot::WaterlineMode) = 1;
  DrawAreaDistribution(context.data, r, true, context.lineColor);
  if (unsetAfter) wl = NoVal;
  context.ResetRequest();
}

}  // namespace vx
