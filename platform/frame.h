#pragma once
// Top-level frame windows: a menu from a resource, a command table by id, a
// toolbar from an image strip, a status bar with panes, a timer, mouse and
// character input, and a client area ("the view") whose picture is kept in a
// backing store. The backend supplies the live window (a FramePeer).
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/dc.h"

namespace vx {

// Mouse key state after the event.
constexpr int MK_LBUTTON = 1;
constexpr int MK_RBUTTON = 2;
constexpr int MK_SHIFT = 4;
constexpr int MK_CONTROL = 8;
constexpr int MK_MBUTTON = 16;

// Anything that owns dialogs and message boxes.
class Window {
 public:
  virtual ~Window() = default;
};

class FrameWindow;

// The live window, supplied by the backend.
class FramePeer {
 public:
  virtual ~FramePeer() = default;
  virtual void SetTitle(const std::string& title) = 0;
  virtual std::string Title() const = 0;
  // Menu from a resource (nullptr: none).
  virtual void SetMenu(const std::string& menuName) = 0;
  // The name of the menu resource now shown (empty: none).
  virtual std::string MenuName() const = 0;
  virtual void CheckMenuItem(int id, bool on) = 0;
  virtual bool IsMenuItemChecked(int id) const = 0;
  virtual void EnableMenuItem(int id, bool on) = 0;
  virtual bool IsMenuItemEnabled(int id) const = 0;
  // Toolbar from a resource strip; slots as in the resource (0 = separator).
  virtual void SetToolbar(const std::string& toolbarName) = 0;
  virtual void PressButton(int id, bool pressed) = 0;  // a look, not a toggle
  virtual bool IsButtonPressed(int id) const = 0;
  virtual void EnableButton(int id, bool on) = 0;
  virtual bool IsButtonEnabled(int id) const = 0;
  virtual void ShowBars(bool toolbar, bool statusBar) = 0;
  // Status bar panes by their right edges in client pixels; -1 runs to the edge.
  virtual void SetStatusPanes(const std::vector<int>& rightEdges) = 0;
  virtual void SetStatusText(int pane, const std::string& text) = 0;
  virtual std::string StatusText(int pane) const = 0;
  virtual void SetTimer(int id, int milliseconds) = 0;
  virtual void KillTimer(int id) = 0;
  // Client area in pixels, bars included.
  virtual ISize ClientSize() const = 0;
  // A context drawing into the client area's backing store.
  virtual std::unique_ptr<DeviceContext> GetDC() = 0;
  // Clears the backing store to white.
  virtual void ClearView() = 0;
  virtual void Show(bool maximised) = 0;
  virtual void Activate() = 0;
  virtual void Destroy() = 0;
  virtual bool IsOpen() const = 0;
  // Confines the mouse to a client rectangle (nullptr releases it), as far as
  // the toolkit allows.
  virtual void ClipCursor(const IRect* clientRect) = 0;
  // Writes a picture of the whole window (PNG). False when it cannot.
  virtual bool SaveScreenshot(const std::string& path) = 0;
  // What was drawn into the client area since it was last cleared (see
  // DrawingText), or null when this backend does not record.
  virtual std::shared_ptr<DrawRecord> Drawing() const = 0;
};

class FrameWindow : public Window {
 public:
  FrameWindow();
  ~FrameWindow() override;
  FrameWindow(const FrameWindow&) = delete;
  FrameWindow& operator=(const FrameWindow&) = delete;

  // Creates the live window with its title and menu resource. A frame with
  // an owner is a window of the owner's that the owner's dialogs do not
  // block (a dialog is modal to its own owner only).
  void Create(const std::string& title, const std::string& menuName, FrameWindow* owner = nullptr);
  FramePeer& Ui() const;
  bool IsCreated() const { return peer_ != nullptr; }
  FrameWindow* OwnerFrame() const { return owner_; }

  // --- frames this one owns (an editor opened over the main window) ---
  // Keeps an owned frame alive: a frame that closes itself from one of its
  // own handlers cannot free itself there, so its owner frees it when the
  // next one is adopted or when the owner goes. Returns the frame.
  FrameWindow* Adopt(std::unique_ptr<FrameWindow> owned);
  // True while a frame this one owns is the view window: this frame then
  // takes no command, mouse press, key or close, since its handlers would
  // draw into the other frame's view or free the data that frame works on.
  bool Blocked() const;

  // --- the command table ---
  using Handler = std::function<void()>;
  void SetCommand(int id, Handler handler);
  bool HasCommand(int id) const;
  // Runs the handler of `id` to its end before returning (re-entrant). False
  // when the id has no handler.
  bool SendCommand(int id);

  // --- the person's input, as the backends (and scripted runs) deliver it ---
  // Each applies the busy rules and never lets a handler's exception out: it
  // goes to ReportHandlerError.
  // A command from the menu or the toolbar: refused while a long computation
  // runs (busy), so that nothing is loaded or freed under it, while the
  // frame is blocked by one it owns, and when the item is disabled. False
  // when refused or without a handler.
  bool UserCommand(int id);
  // Mouse presses are refused while busy or blocked; moves and releases pass.
  void InputMouse(int kind, int keys, IPoint pt);
  // While busy only Esc counts: it sets the abort request. Keys are
  // refused while blocked.
  void InputChar(int ch);
  void InputTimer(int id);
  // The close box. While busy it only asks the computation to stop (abort
  // request, quitting) and keeps the close pending until it has returned;
  // while blocked it is refused.
  void InputClose();
  bool ClosePending() const { return closePending_; }
  // Runs a close kept pending while busy; false when there is none or still busy.
  bool RunPendingClose();
  void InputSize(ISize client);

  // Tool tip text for a toolbar button; empty for none.
  std::function<std::string(int)> toolTip;

  // --- input, called by the backend (client pixels, y down) ---
  virtual void OnMouseMove(int /*keys*/, IPoint /*pt*/) {}
  virtual void OnLButtonDown(int /*keys*/, IPoint /*pt*/) {}
  virtual void OnLButtonUp(int /*keys*/, IPoint /*pt*/) {}
  virtual void OnRButtonDown(int /*keys*/, IPoint /*pt*/) {}
  virtual void OnRButtonUp(int /*keys*/, IPoint /*pt*/) {}
  virtual void OnChar(int /*ch*/) {}
  virtual void OnTimer(int /*id*/) {}
  // The close box. The default destroys the window.
  virtual void OnClose();
  // The client area was resized (the backing store is new and white).
  virtual void OnSize(ISize /*client*/) {}

  void DispatchMouse(int kind, int keys, IPoint pt) { InputMouse(kind, keys, pt); }
  enum MouseKind { kMove, kLDown, kLUp, kRDown, kRUp };

 private:
  std::unique_ptr<FramePeer> peer_;
  std::vector<std::unique_ptr<FrameWindow>> owned_;
  std::unordered_map<int, Handler> commands_;
  FrameWindow* owner_ = nullptr;
  bool closePending_ = false;
};

// An exception escaped a handler of the person's input (`where`: "command
// 10005", "timer", "mouse" ...). In a scripted run it is kept as the script's
// failure (Script::Failure) and written to stderr; otherwise the program
// shows it in a message box and goes on.
void ReportHandlerError(const std::string& where, std::exception_ptr error);

// The window that drawing goes to and that owns dialogs and message boxes.
FrameWindow* ViewWindow();
void SetViewWindow(FrameWindow* frame);

}  // namespace vx
