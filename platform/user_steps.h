#pragma once
// The person's part in a scripted dialog: typing into an edit, clicking a
// button, checking a box or a radio, stepping an up-down, selecting in a
// list, dragging a trackbar, double-clicking, Esc. Each step changes the
// control through the backend's peer and then fires the notification that
// the same input by a person fires, so the dialog's own handlers run; both
// backends use these steps, so a script ends the same way on either.
#include "platform/dialog.h"
#include "platform/script.h"

namespace vx {

// Checks the answer's expected title and texts, then applies its steps in
// order. ScriptError when a check fails, a step does not fit its control,
// the dialog closes before the last step or stays open after it.
void RunDialogAnswer(Dialog& dialog, DialogPeer& peer, const DialogAnswer& answer);

// One step.
void ApplyUserStep(Dialog& dialog, DialogPeer& peer, const DialogAction& step);

// What a control shows, one line per list entry, as the `show` step echoes
// it ("show 100: 2.5000").
std::vector<std::string> ShownText(const Dialog& dialog, const DialogPeer& peer, int id);

}  // namespace vx
