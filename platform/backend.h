#pragma once
// The platform backend: what the system needs of a window toolkit. Two
// implementations: headless (the default; tests and scripted runs) and Qt 6
// (the program). Nothing outside platform/ sees the toolkit.
#include <memory>
#include <string>
#include <vector>

#include "platform/dc.h"
#include "platform/messages.h"
#include "platform/script.h"

namespace vx {

class Dialog;
class FrameWindow;
class FramePeer;

struct FileDialogRequest {
  bool open = true;        // open form (file must exist) or save form (asks before replacing)
  bool multi = false;      // several files
  std::string title;       // empty: the toolkit's own
  std::string filter;      // "Desc|*.ext;*.e2|...||"
  std::string defExt;      // added to a typed name without an extension
  std::string startDir;    // folder to start in
  std::string startName;   // file name or pattern ("*.LFT") shown first
};

class Backend {
 public:
  virtual ~Backend() = default;
  virtual const char* Name() const = 0;

  virtual MsgResult MessageBox(const ShownMessage& msg, MsgIcon icon) = 0;
  // Builds the live controls from the dialog's template, attaches them, calls
  // OnInitDialog, runs until EndDialog, detaches; returns the result.
  virtual int RunDialog(Dialog& dialog) = 0;
  // True with the chosen full paths, false on Cancel.
  virtual bool RunFileDialog(const FileDialogRequest& request, std::vector<std::string>& chosen) = 0;
  // The print dialog: a printer context, or nullptr when cancelled or when
  // no printer can be opened.
  virtual std::unique_ptr<DeviceContext> RunPrintDialog() = 0;
  // A printer context that writes a PDF file (one page per job).
  virtual std::unique_ptr<DeviceContext> CreatePdfPrinter(const std::string& path) = 0;
  virtual int PumpMessages() = 0;
  // Shows at once what was drawn and is still waiting for the event loop,
  // dispatching nothing else (a pause is about to keep the loop from running).
  virtual void ShowDrawing() {}
  virtual std::unique_ptr<FramePeer> CreateFramePeer(FrameWindow& frame) = 0;
  virtual void SetWaitCursor(bool on) = 0;
  // The full-screen size: the available screen area less a title bar.
  virtual ISize FullScreenSize() const = 0;
  virtual void Beep() {}
  // Closing the main window while busy: PumpMessages returns 0 from now on
  // (false: the close was refused after all).
  virtual void SetQuitRequested(bool on) = 0;
  // False when time is virtual (see platform/clock.h).
  virtual bool HasRealClock() const { return true; }
};

// A file dialog answered from the script queue (both backends): true with
// the full paths, false for a queued Cancel. ScriptError when the answer does
// not fit (no path, several for one, a missing file to open).
bool ScriptedFileDialog(const FileDialogRequest& request, std::vector<std::string>& chosen);

Backend& CurrentBackend();
// Installs a backend (nullptr restores the headless one). The caller keeps
// ownership and must outlive its use.
void SetBackend(Backend* backend);

// The wait cursor; nests.
class WaitCursor {
 public:
  WaitCursor();
  ~WaitCursor();
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

ISize FullScreenSize();

}  // namespace vx
