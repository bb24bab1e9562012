/*
 * Turns each call that a window system would act on into a stored value that can be read back. The
 * backend makes a frame peer on request and builds a dialog peer for the length of one run. A
 * control must be in the dialog's template to be reached, whereas menu items and buttons take any
 * id and fall back to a default when never set. Drawing collects in shared records, so device
 * contexts can come and go while the recorded operations stay.
 */
#pragma once
// The headless backend: no window system. Dialogs keep a control table built
// from their templates and take the person's part from the script queue;
// frames record their state and drawing; message boxes and file dialogs are
// answered by the script. It is the default backend.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/dialog.h"
#include "platform/frame.h"
#include "platform/headless/recording_dc.h"

namespace vx {

// Keeps only what must last between calls: the quit flag, wait cursor, last file request and last
// print job. Answers are fetched from the script at the moment they are needed.
class HeadlessBackend : public Backend {
 public:
  const char* Name() const override { return "headless"; }
  MsgResult MessageBox(const ShownMessage& msg, MsgIcon icon) override;
  int RunDialog(Dialog& dialog) override;
  bool RunFileDialog(const FileDialogRequest& request, std::vector<std::string>& chosen) override;
  std::unique_ptr<DeviceContext> RunPrintDialog() override;
  std::unique_ptr<DeviceContext> CreatePdfPrinter(const std::string& path) override;
  int PumpMessages() override;
  std::unique_ptr<FramePeer> CreateFramePeer(FrameWindow& frame) override;
  void SetWaitCursor(bool on) override { waitCursor_ = on; }
  // A fixed size, so a layout worked out from it is the same on every machine.
  ISize FullScreenSize() const override { return {1280, 984}; }
  bool HasRealClock() const override { return false; }
  // Writes the same flag as SetQuitting, so the latest call of either decides what PumpMessages
  // returns.
  void SetQuitRequested(bool on) override { quitting_ = on; }

  // Test hooks: called on every PumpMessages (to press Esc or close the window
  // in mid-computation); quitting makes PumpMessages return 0.
  std::function<void()> onPump;
  // The flag stays set until it is put back, so every pump until then returns 0.
  void SetQuitting(bool q) { quitting_ = q; }
  bool WaitCursorShown() const { return waitCursor_; }
  // The last file dialog request (tests check its start folder and filter).
  const FileDialogRequest& LastFileRequest() const { return lastFileRequest_; }
  // Drawing of the last print job (headless printer pages are recorded).
  std::shared_ptr<DrawRecord> printRecord = std::make_shared<DrawRecord>();

 private:
  bool quitting_ = false;
  bool waitCursor_ = false;
  FileDialogRequest lastFileRequest_;
};

// The same object at every call, also after a reset, so the reference may be kept. A copy of its
// printRecord pointer may not: a reset makes a new record.
HeadlessBackend& Headless();

// One control of a headless dialog.
struct HeadlessControl {
  // A copy of the template entry, read later for the kind, the size and multiSelect; the fields
  // below hold what changes.
  res::ControlTemplate t;
  // For a list this is not what Text() returns: SetText stores here, but Text() reads the current
  // item.
  std::string text;
  // Stored as given. Checking one radio button does not clear its neighbours here.
  int check = 0;
  // This and visible start true for every control; of the three flags only readOnly is taken from
  // the template.
  bool enabled = true;
  bool visible = true;
  bool readOnly = false;
  std::vector<std::string> items;
  std::vector<bool> selected;  // multi-select lists
  // -1 means no current item. Otherwise it must be below items.size(), because Text() indexes with
  // it unchecked.
  int curSel = -1;
  std::vector<int> tabStops;
  // lo may be greater than hi; pos is held between them by SetRange and SetPos.
  int lo = 0, hi = 100, pos = 0, ticFreq = 1;
};

// The set of controls is fixed at construction. Later calls change entries but never add or remove
// one, so a reference from C() is good for the peer's life.
class HeadlessDialogPeer : public DialogPeer {
 public:
  explicit HeadlessDialogPeer(const res::DialogTemplate& t);
  void SetTitle(const std::string& title) override { title_ = title; }
  std::string Title() const override { return title_; }
  void SetText(int id, const std::string& text) override;
  std::string Text(int id) const override;
  // The one-line setters and getters go through C(), so an id absent from the template throws.
  void SetCheck(int id, int state) override { C(id).check = state; }
  int Check(int id) const override { return C(id).check; }
  void Enable(int id, bool on) override { C(id).enabled = on; }
  bool IsEnabled(int id) const override { return C(id).enabled; }
  // Only recorded; read it back as C(id).visible.
  void Show(int id, bool on) override { C(id).visible = on; }
  void SetReadOnly(int id, bool on) override { C(id).readOnly = on; }
  bool IsReadOnly(int id) const override { return C(id).readOnly; }
  void ListReset(int id) override;
  int ListAdd(int id, const std::string& text) override;
  int ListCount(int id) const override { return static_cast<int>(C(id).items.size()); }
  std::string ListText(int id, int index) const override;
  int ListCurSel(int id) const override { return C(id).curSel; }
  void ListSetCurSel(int id, int index) override;
  void ListSetSel(int id, int index, bool on) override;
  std::vector<int> ListSelItems(int id) const override;
  // Only recorded: ListText returns an item with its tabs as they were added.
  void ListSetTabStops(int id, const std::vector<int>& stops) override { C(id).tabStops = stops; }
  void SetRange(int id, int lo, int hi) override;
  // The bounds come back in the order given, so a range set as 100, 0 reads as {100, 0}.
  std::pair<int, int> Range(int id) const override { return {C(id).lo, C(id).hi}; }
  void SetTicFreq(int id, int freq) override { C(id).ticFreq = freq; }
  void SetPos(int id, int pos) override;
  int Pos(int id) const override { return C(id).pos; }
  std::unique_ptr<DeviceContext> PictureDC(int id) override;

  HeadlessControl& C(int id);
  const HeadlessControl& C(int id) const;
  // Asks about an id without the exception that C() would throw.
  bool Has(int id) const { return controls_.count(id) != 0; }
  const std::string& TemplateName() const { return name_; }

 private:
  std::string name_, title_;
  std::map<int, HeadlessControl> controls_;
};

class HeadlessFramePeer : public FramePeer {
 public:
  explicit HeadlessFramePeer(FrameWindow& frame) : frame_(frame) {}
  void SetTitle(const std::string& title) override { title_ = title; }
  std::string Title() const override { return title_; }
  void SetMenu(const std::string& menuName) override;
  std::string MenuName() const override { return menu_; }
  // Marks belong to the id, not to the menu: they outlast a later SetMenu.
  void CheckMenuItem(int id, bool on) override { checked_[id] = on; }
  bool IsMenuItemChecked(int id) const override;
  void EnableMenuItem(int id, bool on) override { menuEnabled_[id] = on; }
  bool IsMenuItemEnabled(int id) const override;
  void SetToolbar(const std::string& toolbarName) override;
  void PressButton(int id, bool pressed) override;
  bool IsButtonPressed(int id) const override;
  void EnableButton(int id, bool on) override;
  bool IsButtonEnabled(int id) const override;
  void ShowBars(bool toolbar, bool statusBar) override { toolbarShown_ = toolbar, statusShown_ = statusBar; }
  void SetStatusPanes(const std::vector<int>& rightEdges) override;
  void SetStatusText(int pane, const std::string& text) override;
  std::string StatusText(int pane) const override;
  // Timers run on the virtual clock (AdvanceClock fires them).
  void SetTimer(int id, int milliseconds) override;
  void KillTimer(int id) override;
  // Showing or hiding the bars does not change this size.
  ISize ClientSize() const override { return client_; }
  std::unique_ptr<DeviceContext> GetDC() override;
  void ClearView() override { record->clear(); }
  void Show(bool maximised) override { shown_ = true, maximised_ = maximised; }
  void Activate() override {}
  // Only marks the frame closed; its state and drawing can still be read.
  void Destroy() override { open_ = false; }
  bool IsOpen() const override { return open_; }
  void ClipCursor(const IRect* clientRect) override;
  // There are no pixels to save, so this reports failure.
  bool SaveScreenshot(const std::string&) override { return false; }
  std::shared_ptr<DrawRecord> Drawing() const override { return record; }

  // Test side.
  void SetClientSize(ISize s);
  const std::map<int, int>& Timers() const { return timers_; }
  const std::vector<int>& StatusEdges() const { return statusEdges_; }
  bool CursorClipped() const { return clipped_; }
  // The client rectangle the cursor is confined to; meaningful while clipped.
  const IRect& CursorClip() const { return clip_; }
  bool ToolbarShown() const { return toolbarShown_; }
  bool StatusShown() const { return statusShown_; }
  bool ShownMaximised() const { return shown_ && maximised_; }
  const std::string& ToolbarName() const { return toolbar_; }
  // Shared with the contexts from GetDC and with callers of Drawing(), so ClearView empties it for
  // all of them.
  std::shared_ptr<DrawRecord> record = std::make_shared<DrawRecord>();

 private:
  // Not owned: the frame must outlive its peer.
  FrameWindow& frame_;
  std::string title_, menu_, toolbar_;
  // A missing id means never set, which reads as unchecked, not pressed and button enabled; for a
  // menu item the frame's commands then decide.
  std::map<int, bool> checked_, menuEnabled_, pressed_, buttonEnabled_;
  std::vector<int> statusEdges_;
  std::vector<std::string> statusTexts_;
  std::map<int, int> timers_;
  // In force until SetClientSize, which is also what tells the frame its size.
  ISize client_{1000, 700};
  bool toolbarShown_ = true, statusShown_ = true, shown_ = false, maximised_ = false, open_ = true;
  bool clipped_ = false;
  IRect clip_{};
};

}  // namespace vx
