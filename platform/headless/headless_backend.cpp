/*
 * Answers everything a window system would be asked for from memory. Boxes, dialogs, file choices
 * and printing take their outcome from the script queue, while what the program sets on controls
 * and frames goes into tables that can be read back. A dialog runs in one pass: a control table is
 * built from its template, the dialog fills it in OnInitDialog, and one queued answer is played
 * against it. Drawing goes to recording contexts, and frame timers are handed to the virtual
 * clock.
 */
#include "platform/headless/headless_backend.h"

#include <algorithm>
#include <stdexcept>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/module_state.h"
#include "platform/user_steps.h"

namespace vx {

namespace {
// Kept as module state so that one test's pump hook, quit flag and print record are gone before
// the next.
ModuleState<HeadlessBackend> g_headless;
}  // namespace

HeadlessBackend& Headless() {
  return *g_headless;
}

// ---------------------------------------------------------------- messages

MsgResult HeadlessBackend::MessageBox(const ShownMessage& msg, MsgIcon) {
  return Script::Get().TakeMessage(msg).answer;
}

// ----------------------------------------------------------------- dialogs

HeadlessDialogPeer::HeadlessDialogPeer(const res::DialogTemplate& t) : name_(t.name), title_(t.title) {
  for (const auto& c : t.controls) {
    // Controls with id -1 get no entry, so C(-1) throws like an unknown id.
    if (c.id == -1) continue;
    if (controls_.count(c.id)) continue;  // a group box sharing an id with its control
    HeadlessControl hc;
    hc.t = c;
    // List and combo controls start empty whatever text the template gives them; their text comes
    // from items or SetText.
    hc.text = c.kind == res::ControlKind::List || c.kind == res::ControlKind::Combo ? "" : c.text;
    hc.readOnly = c.readOnly;
    controls_[c.id] = hc;
  }
}

HeadlessControl& HeadlessDialogPeer::C(int id) {
  auto it = controls_.find(id);
  // Throws rather than adding an entry as operator[] would, so a mistyped id shows up at once.
  if (it == controls_.end())
    throw std::logic_error("Dialog " + name_ + " has no control " + std::to_string(id));
  return it->second;
}

const HeadlessControl& HeadlessDialogPeer::C(int id) const {
  // The cast only shares the lookup: the non-const C() finds the entry and changes nothing.
  return const_cast<HeadlessDialogPeer*>(this)->C(id);
}

void HeadlessDialogPeer::SetText(int id, const std::string& text) {
  HeadlessControl& c = C(id);
  c.text = text;
}

std::string HeadlessDialogPeer::Text(int id) const {
  const HeadlessControl& c = C(id);
  // A list answers with its current item, or nothing without one. A combo answers with its own
  // text, which ListSetCurSel keeps in step.
  if (c.t.kind == res::ControlKind::List)
    return c.curSel >= 0 ? c.items[static_cast<size_t>(c.curSel)] : std::string();
  return c.text;
}

void HeadlessDialogPeer::ListReset(int id) {
  HeadlessControl& c = C(id);
  c.items.clear();
  // The flags must stay as long as items, because ListSetSel checks an index against items and
  // then writes here.
  c.selected.clear();
  c.curSel = -1;
}

int HeadlessDialogPeer::ListAdd(int id, const std::string& text) {
  HeadlessControl& c = C(id);
  c.items.push_back(text);
  c.selected.push_back(false);
  return static_cast<int>(c.items.size()) - 1;
}

std::string HeadlessDialogPeer::ListText(int id, int index) const {
  const HeadlessControl& c = C(id);
  if (index < 0 || index >= static_cast<int>(c.items.size())) return {};
  return c.items[static_cast<size_t>(index)];
}

void HeadlessDialogPeer::ListSetCurSel(int id, int index) {
  HeadlessControl& c = C(id);
  // A bad index clears the selection instead of keeping the old one: with 3 items, 3 and -2 both
  // become -1, which also empties a combo's text.
  if (index < -1 || index >= static_cast<int>(c.items.size())) index = -1;
  c.curSel = index;
  if (c.t.kind == res::ControlKind::Combo) c.text = index >= 0 ? c.items[static_cast<size_t>(index)] : "";
}

void HeadlessDialogPeer::ListSetSel(int id, int index, bool on) {
  HeadlessControl& c = C(id);
  // Index -1 addresses every item at once.
  if (index == -1) {
    std::fill(c.selected.begin(), c.selected.end(), on);
    return;
  }
  if (index < 0 || index >= static_cast<int>(c.items.size())) return;
  c.selected[static_cast<size_t>(index)] = on;
}

std::vector<int> HeadlessDialogPeer::ListSelItems(int id) const {
  const HeadlessControl& c = C(id);
  std::vector<int> out;
  // Single-selection controls answer from curSel and multi-select ones from the flags. The two are
  // kept apart, so ListSetSel does not show here for a single-selection list.
  if (!c.t.multiSelect) {
    if (c.curSel >= 0) out.push_back(c.curSel);
    return out;
  }
  for (size_t i = 0; i < c.selected.size(); ++i)
    if (c.selected[i]) out.push_back(static_cast<int>(i));
  return out;
}

void HeadlessDialogPeer::SetRange(int id, int lo, int hi) {
  HeadlessControl& c = C(id);
  c.lo = lo;
  c.hi = hi;
  // The bounds may come in reverse, and std::clamp needs them ordered. From the initial position
  // 0, both (10, 50) and (50, 10) move the position to 10.
  c.pos = std::clamp(c.pos, std::min(lo, hi), std::max(lo, hi));
}

void HeadlessDialogPeer::SetPos(int id, int pos) {
  HeadlessControl& c = C(id);
  c.pos = std::clamp(pos, std::min(c.lo, c.hi), std::max(c.lo, c.hi));
}

std::unique_ptr<DeviceContext> HeadlessDialogPeer::PictureDC(int id) {
  const HeadlessControl& c = C(id);
  // The null record makes the context start its own, apart from any frame's drawing. A 60 x 40
  // template control gets a 120 x 80 surface.
  return std::make_unique<RecordingDC>(nullptr, ISize{c.t.w * 2, c.t.h * 2});
}

int HeadlessBackend::RunDialog(Dialog& dialog) {
  const res::DialogTemplate& t = dialog.Template();
  HeadlessDialogPeer peer(t);
  // The peer lives on this stack frame. Being declared after it, the guard is destroyed first, so
  // the dialog lets go of the peer before it dies, also when OnInitDialog or the script throws.
  struct Detach {
    Dialog& d;
    ~Detach() { d.AttachPeer(nullptr); }
  } detach{dialog};
  dialog.AttachPeer(&peer);
  dialog.OnInitDialog();
  // A dialog that ends itself during initialisation takes no answer, which leaves the queue in
  // step for the next one.
  if (dialog.HasEnded()) return dialog.Result();

  RunDialogAnswer(dialog, peer, Script::Get().TakeDialog(t.name));
  return dialog.Result();
}

// ------------------------------------------------------------ file dialogs

bool HeadlessBackend::RunFileDialog(const FileDialogRequest& request, std::vector<std::string>& chosen) {
  // Stored before the script is asked, so it can be checked whatever the answer is.
  lastFileRequest_ = request;
  return ScriptedFileDialog(request, chosen);
}

std::unique_ptr<DeviceContext> HeadlessBackend::RunPrintDialog() {
  std::string pdf;
  if (!Script::Get().TakePrint(&pdf)) return nullptr;
  if (!pdf.empty()) return CreatePdfPrinter(pdf);
  // Emptied rather than replaced, so a holder of the pointer sees the new job and loses the
  // previous one.
  printRecord->clear();
  // An A4 page at 600 dpi.
  return std::make_unique<RecordingDC>(printRecord, ISize{4960, 7016}, 600);
}

std::unique_ptr<DeviceContext> HeadlessBackend::CreatePdfPrinter(const std::string& path) {
  // No PDF writer here: the page is recorded, and a path that cannot be
  // written is refused as a real printer would be.
  fs::File f = fs::Open(path, "wb");
  // Refusing here leaves the record of the previous job as it was.
  if (!f) return nullptr;
  printRecord->clear();
  // A4 at this resolution: 210 mm / 25.4 x 1200 gives 9921 pixels across.
  return std::make_unique<RecordingDC>(printRecord, ISize{9921, 14031}, 1200);
}

int HeadlessBackend::PumpMessages() {
  // The hook runs before the flag is read, so a hook that sets quitting makes this very call
  // return 0.
  if (onPump) onPump();
  return quitting_ ? 0 : 1;
}

std::unique_ptr<FramePeer> HeadlessBackend::CreateFramePeer(FrameWindow& frame) {
  return std::make_unique<HeadlessFramePeer>(frame);
}

// ------------------------------------------------------------------ frames

void HeadlessFramePeer::SetMenu(const std::string& menuName) {
  if (!res::Embedded().FindMenu(menuName)) throw std::runtime_error("No menu resource " + menuName);
  menu_ = menuName;
}

bool HeadlessFramePeer::IsMenuItemChecked(int id) const {
  auto it = checked_.find(id);
  return it != checked_.end() && it->second;
}

bool HeadlessFramePeer::IsMenuItemEnabled(int id) const {
  auto it = menuEnabled_.find(id);
  // An explicit disable wins. Enabling an item does not help if the frame has no command for it.
  if (it != menuEnabled_.end() && !it->second) return false;
  // An item with no handler shows disabled.
  return frame_.HasCommand(id);
}

void HeadlessFramePeer::SetToolbar(const std::string& toolbarName) {
  if (!res::Embedded().FindToolbar(toolbarName)) throw std::runtime_error("No toolbar resource " + toolbarName);
  toolbar_ = toolbarName;
}

void HeadlessFramePeer::PressButton(int id, bool pressed) { pressed_[id] = pressed; }
bool HeadlessFramePeer::IsButtonPressed(int id) const {
  auto it = pressed_.find(id);
  return it != pressed_.end() && it->second;
}
void HeadlessFramePeer::EnableButton(int id, bool on) { buttonEnabled_[id] = on; }
bool HeadlessFramePeer::IsButtonEnabled(int id) const {
  auto it = buttonEnabled_.find(id);
  // A button never set counts as enabled; unlike for menu items, the frame's handlers are not
  // consulted.
  return it == buttonEnabled_.end() || it->second;
}

void HeadlessFramePeer::SetStatusPanes(const std::vector<int>& rightEdges) {
  statusEdges_ = rightEdges;
  // New panes start blank, one text per edge. Before the first call there are none, so
  // SetStatusText drops its text.
  statusTexts_.assign(rightEdges.size(), "");
}

void HeadlessFramePeer::SetStatusText(int pane, const std::string& text) {
  if (pane < 0 || pane >= static_cast<int>(statusTexts_.size())) return;
  statusTexts_[static_cast<size_t>(pane)] = text;
}

std::string HeadlessFramePeer::StatusText(int pane) const {
  if (pane < 0 || pane >= static_cast<int>(statusTexts_.size())) return {};
  return statusTexts_[static_cast<size_t>(pane)];
}

std::unique_ptr<DeviceContext> HeadlessFramePeer::GetDC() { return std::make_unique<RecordingDC>(record, client_); }

void HeadlessFramePeer::SetTimer(int id, int milliseconds) {
  timers_[id] = milliseconds;
  // The map is only for reading back; the virtual clock does the firing, with the frame's address
  // and the id as key.
  SetVirtualTimer(&frame_, id, milliseconds);
}

void HeadlessFramePeer::KillTimer(int id) {
  timers_.erase(id);
  KillVirtualTimer(&frame_, id);
}

void HeadlessFramePeer::ClipCursor(const IRect* clientRect) {
  clipped_ = clientRect != nullptr;
  clip_ = clientRect ? *clientRect : IRect{};
}

void HeadlessFramePeer::SetClientSize(ISize s) {
  client_ = s;
  // Cleared before the frame hears of the size, so anything it draws in response is kept.
  record->clear();
  frame_.InputSize(s);
}

}  // namespace vx
