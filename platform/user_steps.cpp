#include "platform/user_steps.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

namespace vx {

namespace {

using K = res::ControlKind;
using A = DialogAction::Kind;

// The control an id addresses: a group box that shares its id with another
// control yields to that control.
const res::ControlTemplate* Addressed(const res::DialogTemplate& t, int id) {
  const res::ControlTemplate* found = nullptr;
  for (const auto& c : t.controls) {
    if (c.id != id) continue;
    if (c.kind != K::Group) return &c;
    if (!found) found = &c;
  }
  return found;
}

[[noreturn]] void Refuse(const Dialog& d, const DialogAction& a, const std::string& why) {
  Script::Get().Raise("Script answer for control " + std::to_string(a.id) + " of " + d.TemplateName() + ": " + why);
}

const res::ControlTemplate& Target(const Dialog& d, const DialogPeer& peer, const DialogAction& a,
                                   std::initializer_list<K> kinds) {
  const res::ControlTemplate* c = Addressed(d.Template(), a.id);
  if (!c) Refuse(d, a, "the dialog has no such control");
  if (std::find(kinds.begin(), kinds.end(), c->kind) == kinds.end()) Refuse(d, a, "wrong kind of control");
  if (!peer.IsEnabled(a.id)) Refuse(d, a, "the control is disabled");
  return *c;
}

void Notify_(Dialog& d, int id, Notify code) {
  if (!d.HasEnded()) d.OnControl(id, code);
}

// A click on a radio checks it and clears the others of its group (the
// group may span group boxes), then notifies.
void ClickRadio(Dialog& d, DialogPeer& peer, const res::ControlTemplate& c) {
  for (const auto& t : d.Template().controls)
    if (t.kind == K::Radio && t.group == c.group && t.id != c.id && t.id != -1) peer.SetCheck(t.id, 0);
  peer.SetCheck(c.id, 1);
  Notify_(d, c.id, Notify::Click);
}

// Leading blanks, an optional sign and digits; false when there are none.
bool ParseInt(const std::string& text, int& value) {
  size_t i = text.find_first_not_of(" \t");
  if (i == std::string::npos) return false;
  char* end = nullptr;
  long v = std::strtol(text.c_str() + i, &end, 10);
  if (end == text.c_str() + i) return false;
  value = static_cast<int>(std::clamp<long>(v, -2147483647L - 1, 2147483647L));
  return true;
}

// One click of an up-down's arrow: the position starts from the number its
// buddy shows, moves one step toward the range's upper end (up) or lower end
// (down) and stays inside the range; the buddy shows it and notifies its
// change, at the limits too.
void StepOnce(Dialog& d, DialogPeer& peer, const res::ControlTemplate& c, int dir) {
  int pos = peer.Pos(c.id);
  const bool hasBuddy = c.buddy != -1 && Addressed(d.Template(), c.buddy);
  if (hasBuddy) {
    int shown = 0;
    if (ParseInt(peer.Text(c.buddy), shown)) pos = shown;
  }
  const auto [lo, hi] = peer.Range(c.id);
  const int toward = hi >= lo ? dir : -dir;
  pos = std::clamp(pos + toward, std::min(lo, hi), std::max(lo, hi));
  peer.SetPos(c.id, pos);
  if (!hasBuddy) return;
  peer.SetText(c.buddy, std::to_string(peer.Pos(c.id)));
  Notify_(d, c.buddy, Notify::Change);
}

}  // namespace

std::vector<std::string> ShownText(const Dialog& d, const DialogPeer& peer, int id) {
  const res::ControlTemplate* c = Addressed(d.Template(), id);
  if (!c) Script::Get().Raise("Script shows control " + std::to_string(id) + ", which " + d.TemplateName() + " lacks");
  switch (c->kind) {
    case K::List: {
      std::vector<std::string> lines;
      for (int i = 0, n = peer.ListCount(id); i < n; ++i) lines.push_back(peer.ListText(id, i));
      return lines;
    }
    case K::Check:
    case K::Radio: return {std::to_string(peer.Check(id))};
    case K::Trackbar:
    case K::UpDown: return {std::to_string(peer.Pos(id))};
    default: return {peer.Text(id)};
  }
}

void ApplyUserStep(Dialog& d, DialogPeer& peer, const DialogAction& a) {
  switch (a.kind) {
    case A::Text: {
      const auto& c = Target(d, peer, a, {K::Edit, K::Combo});
      if (c.kind == K::Combo && !c.editable) Refuse(d, a, "the combo box takes no typed text");
      if (peer.IsReadOnly(a.id)) Refuse(d, a, "the edit is read-only");
      // Typing what the edit already holds changes nothing and says nothing.
      if (peer.Text(a.id) == a.text) break;
      peer.SetText(a.id, a.text);
      Notify_(d, a.id, Notify::Change);
      break;
    }
    case A::Check: {
      const auto& c = Target(d, peer, a, {K::Check});
      if ((peer.Check(c.id) != 0) == (a.value != 0)) break;  // no click needed
      peer.SetCheck(c.id, a.value ? 1 : 0);
      Notify_(d, c.id, Notify::Click);
      break;
    }
    case A::Radio: ClickRadio(d, peer, Target(d, peer, a, {K::Radio})); break;
    case A::Select:
    case A::DblClick: {
      const auto& c = Target(d, peer, a, {K::List, K::Combo});
      if (a.value < -1 || a.value >= peer.ListCount(a.id)) Refuse(d, a, "no such entry");
      if (c.kind == K::List && c.multiSelect) {
        peer.ListSetSel(a.id, -1, false);
        if (a.value >= 0) peer.ListSetSel(a.id, a.value, true);
      }
      peer.ListSetCurSel(a.id, a.value);
      Notify_(d, a.id, Notify::SelChange);
      if (a.kind == A::DblClick) Notify_(d, a.id, Notify::DblClick);
      break;
    }
    case A::SelectMany: {
      const auto& c = Target(d, peer, a, {K::List});
      if (!c.multiSelect) Refuse(d, a, "the list takes one selection");
      for (int i : a.values)
        if (i < 0 || i >= peer.ListCount(a.id)) Refuse(d, a, "no such entry");
      peer.ListSetSel(a.id, -1, false);
      for (int i : a.values) peer.ListSetSel(a.id, i, true);
      if (!a.values.empty()) peer.ListSetCurSel(a.id, a.values.back());
      Notify_(d, a.id, Notify::SelChange);
      break;
    }
    case A::Track: {
      Target(d, peer, a, {K::Trackbar});
      // A drag of the thumb: tracking while it moves, its position on release.
      peer.SetPos(a.id, a.value);
      Notify_(d, a.id, Notify::ThumbTrack);
      Notify_(d, a.id, Notify::ThumbPosition);
      break;
    }
    case A::Step: {
      const auto& c = Target(d, peer, a, {K::UpDown});
      for (int i = 0; i < std::abs(a.value) && !d.HasEnded(); ++i) StepOnce(d, peer, c, a.value > 0 ? 1 : -1);
      break;
    }
    case A::Click: {
      const auto& c = Target(d, peer, a, {K::Button, K::Check, K::Radio});
      if (c.kind == K::Radio) {
        ClickRadio(d, peer, c);
      } else {
        if (c.kind == K::Check) peer.SetCheck(c.id, peer.Check(c.id) ? 0 : 1);
        Notify_(d, c.id, Notify::Click);
      }
      break;
    }
    case A::Escape:
      // Esc and the close box cancel, never the handler of a button with id 2.
      d.OnCancel();
      break;
    case A::Show:
      for (const std::string& line : ShownText(d, peer, a.id))
        Script::Get().Echo("show " + std::to_string(a.id) + ": " + line);
      break;
    case A::Frame:
      // The dialog stays open while the line acts on the active frame.
      Script::Get().PlayFrameLine(a.text);
      break;
  }
}

void RunDialogAnswer(Dialog& d, DialogPeer& peer, const DialogAnswer& answer) {
  const std::string& name = d.TemplateName();
  if (answer.expectTitle && peer.Title() != *answer.expectTitle)
    Script::Get().Raise("Dialog " + name + " has the title \"" + peer.Title() + "\", not \"" + *answer.expectTitle + "\"");
  for (const auto& [id, text] : answer.expectTexts) {
    if (!Addressed(d.Template(), id))
      Script::Get().Raise("Script checks control " + std::to_string(id) + ", which " + name + " lacks");
    if (peer.Text(id) != text)
      Script::Get().Raise("Control " + std::to_string(id) + " of " + name + " shows \"" + peer.Text(id) + "\", not \"" +
                        text + "\"");
  }
  for (const DialogAction& a : answer.actions) {
    if (d.HasEnded()) Script::Get().Raise("Dialog " + name + " closed before the script's last answer");
    ApplyUserStep(d, peer, a);
  }
  if (!d.HasEnded()) Script::Get().Raise("Dialog " + name + " is still open after the script's answers");
}

}  // namespace vx
