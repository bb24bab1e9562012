/*
 * Creates, opens and closes the flap designer window and binds its command ids to handlers.
 * OpenFlapWindow builds the window, hands it to an owner frame, records it in g_flap and then
 * calls Open, which registers the commands, opens the frame and clears the flap state. Handlers
 * work on members that outlast a single command: the flap state s_, the modes m_ and mouse_, which
 * ResetModes returns to idle. FlapDone reverses the opening: it clears g_flap, frees the buffers,
 * resets the view and closes the frame.
 */
#include "flap/flap_window.h"

#include <map>
#include <memory>
#include <stdexcept>

#include "display/draw.h"
#include "display/view.h"
#include "flap/commands.h"
#include "platform/files.h"
#include "platform/module_state.h"
#include "platform/resources.h"

namespace vx {
namespace {

// A non-owning pointer: the frame that adopted the window holds it.
ModuleState<CFlapWnd*> g_flap;

// The template is looked up on the first call only, so a toolbar not found then stays an empty
// list for the rest of the run.
const std::vector<int>& FlapToolbarSlots() {
  static const std::vector<int> slots = [] {
    const res::ToolbarTemplate* t = res::Embedded().FindToolbar(FlapToolbarName);
    return t ? t->slots : std::vector<int>{};
  }();
  return slots;
}

// The buttons whose commands are modes, shown pressed while the mode is on.
constexpr int ModeButtons[] = {FlapCmd::Zoom, FlapCmd::EditBreak, FlapCmd::MarkBlend,
                               FlapCmd::EditMaster, FlapCmd::EditSlave, FlapCmd::ViewRoller};

}  // namespace

// An id without an entry gives an empty string, not an error.
std::string FlapToolTip(int id) {
  static const std::map<int, const char*> tips = {
      {12009, "Open FG file"},   {12008, "New flap"},         {12003, "Save"},
      {12000, "Redraw"},         {12013, "Clear"},            {12001, "Zoom in"},
      {12002, "Zoom out"},       {12007, "Reset"},            {12018, "Use Morph"},
      {12019, "Use Ghost"},      {12014, "Edit break"},       {12017, "Mark blend"},
      {12011, "Accept break"},   {12037, "Read .FT file"},    {12026, "Edit inboard travel"},
      {12027, "Edit outboard travel"}, {12031, "Edit roller track"}, {12028, "Replace nearest setting"},
      {12029, "Delete nearest setting"}, {12030, "Add this setting"}, {12036, "Save travel"},
      {12020, "Print screen"},
  };
  auto it = tips.find(id);
  return it == tips.end() ? std::string() : std::string(it->second);
}

// Pane edges are fractions of the client width, cut to whole pixels: 801 gives 136, 560, 680, 744
// and -1. A width of 0 puts the first four at 0.
std::vector<int> FlapStatusPanes(int clientWidth) {
  const double w = clientWidth;
  return {TruncToInt(0.17 * w), TruncToInt(0.70 * w), TruncToInt(0.85 * w), TruncToInt(0.93 * w), -1};
}

// Null once FlapDone has run for the current window, so callers must check the result.
CFlapWnd* OpenFlapDesigner() { return *g_flap; }

// ctx_ is a copy, so making this window its owner leaves the caller's context as it was.
CFlapWnd::CFlapWnd(const CommandContext& context) : ctx_(context) {
  ctx_.owner = this;
  InitFlapState(s_, ctx_.data.wing, BuildTravelName());
  wingFileName_ = ctx_.data.WingFileName;
  // The two metric cases are the same length, 0.006 m and 6 mm. A unit system outside these cases
  // keeps the radius that InitFlapState left.
  switch (ctx_.records.units) {
    case UnitSystem::English: s_.RollerRadius = 0.25; break;
    case UnitSystem::Metric: s_.RollerRadius = 0.006; break;
    case UnitSystem::Millimetric: s_.RollerRadius = 6.0; break;
  }
  // Each new designer starts with the centerline hinge.
  newFlapValues().type = FlapCenterlineHinge;
}

void CFlapWnd::Open(FrameWindow& owner) {
  // Must come before EnableButtonsByCommands below, which goes by the handlers registered here.
  RegisterCommands();
  toolTip = [](int id) { return FlapToolTip(id); };
  OwnedFrameLook look;
  look.title = "Editing flap for " + fs::UpperName(wingFileName_);
  look.menu = FlapMenuName;
  look.toolbar = FlapToolbarName;
  look.toolbarShown = View().toolbarShown != 0;
  look.statusShown = View().statusShown != 0;
  // An owner not yet created has no client area to measure, so 0 stands in for its width.
  look.statusPanes = FlapStatusPanes(owner.IsCreated() ? owner.Ui().ClientSize().cx : 0);
  OpenOver(owner, look);
  // Buttons of commands that have no handler yet show disabled, as their
  // menu items do.
  EnableButtonsByCommands(FlapToolbarSlots(), {});
  s_.FlapName.clear();
  s_.BreakCount = 0;
  s_.Drawn = 0;
  // Runs after OpenOver because it can release buttons and update the travel items only on an open
  // window.
  ResetModes();
}

// Every handler captures this, so none may be called after the window is destroyed.
void CFlapWnd::RegisterCommands() {
  SetCommand(FlapCmd::Done, [this] { OnDone(); });
  SetCommand(FlapCmd::NewFlap, [this] { OnNewFlap(); });
  SetCommand(FlapCmd::OpenFG, [this] { OnOpenFG(); });
  SetCommand(FlapCmd::EditParameters, [this] { OnEditParameters(); });
  SetCommand(FlapCmd::Redraw, [this] { RedrawFlap(); });
  SetCommand(FlapCmd::Clear, [this] { OnClear(); });
  SetCommand(FlapCmd::PrintScreen, [this] { OnPrintScreen(); });
  SetCommand(FlapCmd::Plot, [this] { OnPlot(); });
  SetCommand(FlapCmd::Zoom, [this] { OnZoom(); });
  SetCommand(FlapCmd::Mooz, [this] { OnMooz(); });
  SetCommand(FlapCmd::Locate, [this] { OnLocate(); });
  SetCommand(FlapCmd::Underlayer, [this] { OnUnderlayer(); });
  SetCommand(FlapCmd::Reset, [this] { OnReset(); });
  // Break and file commands.
  SetCommand(FlapCmd::EditBreak, [this] { OnEditBreak(); });
  SetCommand(FlapCmd::MarkBlend, [this] { OnMarkBlend(); });
  SetCommand(FlapCmd::Accept, [this] { OnAccept(); });
  SetCommand(FlapCmd::DeleteBreak, [this] { OnDeleteBreak(); });
  SetCommand(FlapCmd::UseMorph, [this] { OnUseMorph(); });
  SetCommand(FlapCmd::UseGhost, [this] { OnUseGhost(); });
  SetCommand(FlapCmd::CopyEnd, [this] { OnCopyEnd(); });
  SetCommand(FlapCmd::Save, [this] { OnSave(); });
  SetCommand(FlapCmd::SaveAs, [this] { OnSaveAs(); });
  SetCommand(FlapCmd::SaveMorph, [this] { OnSaveMorph(); });
  SetCommand(FlapCmd::DeleteFlap, [this] { OnDeleteFlap(); });
  RegisterTravelCommands();
}

void CFlapWnd::ResetModes() {
  m_ = FlapModes{};
  mouse_ = Mouse{};
  s_.UnderlayOn = 0;
  // No track is shown any more: the keys leave the travel alone and the
  // redraw draws the break.
  s_.TravelShown = 0;
  // The state above is reset even without an open window; only the buttons and travel items need
  // one.
  if (!IsCreated() || !Ui().IsOpen()) return;
  for (int id : ModeButtons) Ui().PressButton(id, false);
  TickTravelItems();
}

void CFlapWnd::PressModeButton(int id, bool on) {
  if (IsCreated() && Ui().IsOpen()) Ui().PressButton(id, on);
}

void CFlapWnd::FlapDone() {
  // The test keeps a window that is closing from clearing the pointer to a newer one.
  if (*g_flap == this) *g_flap = nullptr;
  s_.Breaks.clear();
  // clear() alone keeps the vector's capacity; this asks for that memory back.
  s_.Breaks.shrink_to_fit();
  // The ready flags keep buffers that were never set up from being freed.
  if (s_.BuffersReady) FreeFlapBuffers(s_);
  if (s_.TravelWorkReady) FreeTravelWork(s_);
  FreeRollers(s_);
  ClearView(0);
  // The main window's view as after its own view reset.
  SetFitKind(0);
  View().viewCode = Views::Free;
  SetViewAngles(Views::Free);
  CommandContext main = ctx_;
  CloseFrame([main] { main.Redraw(); });
}

CFlapWnd* OpenFlapWindow(CommandContext& context) {
  auto* owner = dynamic_cast<FrameWindow*>(context.owner);
  // A context whose owner is null or no FrameWindow falls back to the view window; with neither,
  // the call throws before anything is created.
  if (!owner) owner = ViewWindow();
  if (!owner) throw std::logic_error("The flap designer needs a window to open over");
  auto window = std::make_unique<CFlapWnd>(context);
  // Taken before the move below empties the unique_ptr.
  CFlapWnd* w = window.get();
  owner->Adopt(std::move(window));
  *g_flap = w;
  // g_flap is already set here, so code that runs during opening can find the window through
  // OpenFlapDesigner.
  w->Open(*owner);
  return w;
}

}  // namespace vx
