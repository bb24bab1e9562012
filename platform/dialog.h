#pragma once
// Modal dialogs built from named templates. The system's dialog classes derive
// from Dialog, keep their own set-up calls and pointer members, and override
// OnInitDialog / OnOK / OnCancel / OnControl. Controls are reached by their
// numeric ids. The backend supplies the live controls (a DialogPeer) only
// while the dialog runs.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/resources.h"

namespace vx {

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

// Control notifications.
enum class Notify {
  Change,         // edit text changed (by the user, or by code: see SetItemText)
  SelChange,      // list/combo selection changed by the user
  DblClick,       // list double-click
  Click,          // button, check box or radio clicked by the user
  ThumbTrack,     // trackbar thumb dragged
  ThumbPosition,  // trackbar thumb released
};

class Window;
class Dialog;

// The live controls of a running dialog, supplied by the backend.
class DialogPeer {
 public:
  virtual ~DialogPeer() = default;
  virtual void SetTitle(const std::string& title) = 0;
  virtual std::string Title() const = 0;
  // Text of edits, statics, buttons, combos (the edit part).
  virtual void SetText(int id, const std::string& text) = 0;
  virtual std::string Text(int id) const = 0;
  virtual void SetCheck(int id, int state) = 0;
  virtual int Check(int id) const = 0;
  virtual void Enable(int id, bool on) = 0;
  virtual bool IsEnabled(int id) const = 0;
  virtual void Show(int id, bool on) = 0;
  virtual void SetReadOnly(int id, bool on) = 0;
  virtual bool IsReadOnly(int id) const = 0;
  // List boxes and the list part of combo boxes.
  virtual void ListReset(int id) = 0;
  virtual int ListAdd(int id, const std::string& text) = 0;  // returns the index
  virtual int ListCount(int id) const = 0;
  virtual std::string ListText(int id, int index) const = 0;
  virtual int ListCurSel(int id) const = 0;  // -1 when none
  virtual void ListSetCurSel(int id, int index) = 0;
  virtual void ListSetSel(int id, int index, bool on) = 0;  // multi-select lists
  virtual std::vector<int> ListSelItems(int id) const = 0;
  virtual void ListSetTabStops(int id, const std::vector<int>& stops) = 0;  // dialog units
  // Trackbars and up-downs.
  virtual void SetRange(int id, int lo, int hi) = 0;
  virtual std::pair<int, int> Range(int id) const = 0;  // as set: lo, hi
  virtual void SetTicFreq(int id, int freq) = 0;
  virtual void SetPos(int id, int pos) = 0;
  virtual int Pos(int id) const = 0;
  // Picture areas: a device context drawing into the control (may be null).
  virtual std::unique_ptr<class DeviceContext> PictureDC(int id) = 0;
};

class Dialog {
 public:
  explicit Dialog(std::string templateName, Window* owner = nullptr);
  virtual ~Dialog();
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  // Runs the dialog modally; returns the value given to EndDialog.
  int DoModal();
  void EndDialog(int result);

  virtual bool OnInitDialog() { return true; }
  virtual void OnOK() { EndDialog(IDOK); }
  virtual void OnCancel() { EndDialog(IDCANCEL); }
  // Control notifications. The default sends a click of id 1 to OnOK and of
  // id 2 to OnCancel; overrides call it for ids they do not handle.
  virtual void OnControl(int id, Notify code);

  const std::string& TemplateName() const { return templateName_; }
  const res::DialogTemplate& Template() const;  // throws if the template is unknown
  Window* Owner() const { return owner_; }
  bool IsRunning() const { return peer_ != nullptr && !ended_; }
  bool HasEnded() const { return ended_; }
  int Result() const { return result_; }

  // --- controls (valid while the dialog runs) ---
  void SetTitle(const std::string& title);
  std::string Title() const;
  // Sets a control's text. For an edit this notifies Change synchronously,
  // even when the text does not change (dialogs rely on it in OnInitDialog).
  void SetItemText(int id, const std::string& text);
  // The whole text of the control. Nothing is cut: a box that limits the
  // length of what it takes refuses a longer text with a message
  // (CheckTextLength) rather than reading a part of it.
  std::string GetItemText(int id) const;
  void SetCheck(int id, int state);
  int GetCheck(int id) const;
  // Checks `id` and clears the other ids first..last.
  void CheckRadioButton(int first, int last, int id);
  // The checked id of first..last, 0 when none.
  int GetCheckedRadioButton(int first, int last) const;
  void EnableItem(int id, bool on);
  bool IsItemEnabled(int id) const;
  void ShowItem(int id, bool on);
  void SetItemReadOnly(int id, bool on);
  void ListReset(int id);
  int ListAdd(int id, const std::string& text);
  int ListCount(int id) const;
  std::string ListText(int id, int index) const;
  int ListCurSel(int id) const;
  void ListSetCurSel(int id, int index);
  void ListSetSel(int id, int index, bool on);
  std::vector<int> ListSelItems(int id) const;
  void ListSetTabStops(int id, const std::vector<int>& stops);
  void SetRange(int id, int lo, int hi);
  void SetTicFreq(int id, int freq);
  void SetPos(int id, int pos);
  int GetPos(int id) const;
  std::unique_ptr<class DeviceContext> PictureDC(int id);

  // For backends: attach/detach the live controls.
  void AttachPeer(DialogPeer* peer);
  DialogPeer* Peer() const { return peer_; }

 private:
  DialogPeer& P() const;
  bool IsEdit(int id) const;

  std::string templateName_;
  Window* owner_;
  DialogPeer* peer_ = nullptr;
  bool ended_ = false;
  int result_ = 0;
};

}  // namespace vx
