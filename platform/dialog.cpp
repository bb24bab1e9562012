/*
 * Forwards a modal dialog's control calls to the peer that the backend attaches, and keeps the
 * state of the run in an end flag and a result. DoModal clears both and hands the dialog to the
 * backend; handlers then call EndDialog, which sets them. A control call made with no peer
 * attached throws from P().
 */
#include "platform/dialog.h"

#include <stdexcept>

#include "platform/backend.h"
#include "platform/dc.h"
#include "platform/script.h"

namespace vx {

Dialog::Dialog(std::string templateName, Window* owner) : templateName_(std::move(templateName)), owner_(owner) {}

Dialog::~Dialog() = default;

const res::DialogTemplate& Dialog::Template() const {
  const res::DialogTemplate* t = res::Embedded().FindDialog(templateName_);
  if (!t) throw std::runtime_error("No dialog template " + templateName_);
  return *t;
}

int Dialog::DoModal() {
  ended_ = false;
  result_ = 0;
  return CurrentBackend().RunDialog(*this);
}

// Only records the end: the calling handler carries on after it, and an attached peer can still be
// read.
void Dialog::EndDialog(int result) {
  ended_ = true;
  result_ = result;
}

// Codes other than Click are dropped first, so a Change from id 1 or 2 closes nothing.
void Dialog::OnControl(int id, Notify code) {
  if (code != Notify::Click) return;
  if (id == IDOK) OnOK();
  else if (id == IDCANCEL) OnCancel();
}

// The pointer is not owned; after a null one, control calls throw.
void Dialog::AttachPeer(DialogPeer* peer) { peer_ = peer; }

DialogPeer& Dialog::P() const {
  if (!peer_) throw std::logic_error("Dialog " + templateName_ + " is not running");
  return *peer_;
}

// An id the template lacks counts as no edit.
bool Dialog::IsEdit(int id) const {
  const res::ControlTemplate* c = Template().Find(id);
  return c && (c->kind == res::ControlKind::Edit || (c->kind == res::ControlKind::Combo && c->editable));
}

void Dialog::SetTitle(const std::string& title) { P().SetTitle(title); }
std::string Dialog::Title() const { return P().Title(); }

// The text is set before the notification, so an override of OnControl already reads the new
// value. A handler that sets the same edit again re-enters itself.
void Dialog::SetItemText(int id, const std::string& text) {
  P().SetText(id, text);
  if (IsEdit(id)) OnControl(id, Notify::Change);
}

std::string Dialog::GetItemText(int id) const { return P().Text(id); }

void Dialog::SetCheck(int id, int state) { P().SetCheck(id, state); }
int Dialog::GetCheck(int id) const { return P().Check(id); }

// Ids without a control are skipped, so the range may have gaps. With 10, 12 and 11, control 11
// gets 1 while 10 and 12 get 0; an id outside the range leaves all of them cleared.
void Dialog::CheckRadioButton(int first, int last, int id) {
  for (int i = first; i <= last; ++i)
    if (Template().Find(i)) P().SetCheck(i, i == id ? 1 : 0);
}

// The lowest checked id wins, and any nonzero state counts as checked.
int Dialog::GetCheckedRadioButton(int first, int last) const {
  for (int i = first; i <= last; ++i)
    if (Template().Find(i) && P().Check(i)) return i;
  return 0;
}

void Dialog::EnableItem(int id, bool on) { P().Enable(id, on); }
bool Dialog::IsItemEnabled(int id) const { return P().IsEnabled(id); }
void Dialog::ShowItem(int id, bool on) { P().Show(id, on); }
void Dialog::SetItemReadOnly(int id, bool on) { P().SetReadOnly(id, on); }
void Dialog::ListReset(int id) { P().ListReset(id); }
int Dialog::ListAdd(int id, const std::string& text) { return P().ListAdd(id, text); }
int Dialog::ListCount(int id) const { return P().ListCount(id); }
std::string Dialog::ListText(int id, int index) const { return P().ListText(id, index); }
int Dialog::ListCurSel(int id) const { return P().ListCurSel(id); }
void Dialog::ListSetCurSel(int id, int index) { P().ListSetCurSel(id, index); }
void Dialog::ListSetSel(int id, int index, bool on) { P().ListSetSel(id, index, on); }
std::vector<int> Dialog::ListSelItems(int id) const { return P().ListSelItems(id); }
void Dialog::ListSetTabStops(int id, const std::vector<int>& stops) { P().ListSetTabStops(id, stops); }
void Dialog::SetRange(int id, int lo, int hi) { P().SetRange(id, lo, hi); }
void Dialog::SetTicFreq(int id, int freq) { P().SetTicFreq(id, freq); }
void Dialog::SetPos(int id, int pos) { P().SetPos(id, pos); }
int Dialog::GetPos(int id) const { return P().Pos(id); }
std::unique_ptr<DeviceContext> Dialog::PictureDC(int id) {
  std::unique_ptr<DeviceContext> dc = P().PictureDC(id);
  if (dc && Script::Get().Active()) {
    auto record = DialogPictureRecord();
    DrawOp marker{DrawOp::Kind::Picture, {}, {}, templateName_ + " " + std::to_string(id), {}, {}, {}, {}, {}};
    // The marker goes in before the context gets the record, so it precedes everything drawn
    // through that context.
    record->push_back(std::move(marker));
    dc->SetRecord(record);
  }
  return dc;
}

}  // namespace vx
