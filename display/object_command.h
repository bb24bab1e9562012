#pragma once
// The object-command frame: the one sequence that every object command of
// the Object menu (and the Misc commands built the same way) follows.
//
//  1. Guard: without a loaded body part a body command shows "No body in
//     use" (a wing command without breaks "No wing in use") and returns;
//     nothing is reset.
//  2. Replay: while the display list replays the command, the records are
//     those restored from the recorded object; no dialog runs and nothing
//     the command remembers between runs changes.
//  3. Dialog: otherwise the command's dialog runs; cancelled, the request is
//     reset and nothing is output; confirmed, OutputRequest[2] (draw) is set
//     and the dialog function has derived the run's settings.
//  4. Output, the first case that applies: [2] or [10] draw (on the Print
//     screen page with OutputOptions[102], set here when [10] is), then the
//     object is recorded in the display list (not while replaying, not when
//     the list is full: a twelfth object is drawn but not recorded, not for
//     a command that records none, nor when the drawing refused its
//     input, nor when Esc or the application quitting stopped the
//     drawing: the drawing runs in one busy state); [6] save (a kept
//     output's extension, stored by its writer in the context, goes to the
//     keep list); [5]
//     list; [4] print. A command without a routine for a case does nothing
//     in that case. Routines report their own failures.
//  5. Reset: the request records are reset (ResetRequest).
//
// A command is written on the frame by filling an ObjectCommand:
//
//   ObjectCommand cmd;
//   cmd.commandId = 10142;
//   cmd.family = FamilyBody;
//   cmd.dialog = [&] { return RunMyDialogs(); };  // false when cancelled
//   cmd.draw = [&] { ShowMyObject(); };
//   cmd.save = [&] { WriteMyObject(); };
//   cmd.list = [&] { ListMyObject(); };
//   RunObjectCommand(context, cmd);  // the command's CommandContext
#include <functional>
#include <string>
#include <vector>

#include "display/command_context.h"

namespace vx {

struct ObjectCommand {
  int commandId = 0;
  int family = FamilyBody;  // FamilyBody: needs a body part; FamilyWing: wing breaks
  // false: the command works on files of its own and needs no loaded body
  // or wing, so step 1 refuses nothing (the patch tools).
  bool guarded = true;
  // false: a drawing records no display object (Object > Radii), so the
  // display list never replays the command.
  bool recorded = true;
  // Output options the recorded object holds cleared, whatever the records
  // hold when it is recorded: a command that draws without an option the
  // user set records it unset, and the records keep the user's choice.
  std::vector<int> unrecordedOptions;
  // Runs the dialogs and derives the run's settings; false when cancelled.
  // Never called while replaying. Empty: the command has no dialog.
  std::function<bool()> dialog;
  // The output routines, by OutputRequest case.
  std::function<void()> draw;
  std::function<void()> save;
  std::function<void()> list;
  std::function<void()> print;

  // Computes the object after the guard and the dialog (on replay too),
  // before any output; false when it failed and reported why: nothing is
  // output or recorded, the request is reset. Empty: each routine computes.
  // Stopped by Esc or a close during a save, list or print, the frame says
  // "User abort" (once, however many layers see the stop).
  std::function<bool()> compute;
  // The guard's message in place of "No body in use" / "No wing in use",
  // and whether a refusal resets the request as well.
  const char* refusal = nullptr;
  bool resetWhenRefused = false;
  // The object is a listing with no picture (Misc > Wing info > Geometry):
  // run from the menu it sets OutputRequest[5] in place of [2], is listed
  // and recorded as a listed object without stations, and [5] is cleared
  // again; a redraw or Print screen replay passes over it before the guard,
  // with nothing output but the reset; on replay its recorded [5] yields to
  // [4] print and [6] save, in that order.
  bool listing = false;

  // Asked after `draw`, for a command whose drawing routine also checks its
  // input: false when the drawing refused it (and said why), and then the
  // object is not recorded, so the object drawn before stays the last one.
  // Empty: whatever was drawn is recorded.
  std::function<bool()> drew;

  // The command's own settings to record with the object (called after the
  // object is recorded), and their restoring on replay: `restore` gets the
  // replayed object's settings (empty when it recorded none) after the
  // guard and before compute. It fills the run's own copy, never the
  // choices the command remembers between runs.
  std::function<std::vector<double>()> settings;
  std::function<void(const std::vector<double>&)> restore;
  // The texts among the command's own settings, recorded and restored the
  // same way (`restoreTexts` is called before `restore`).
  std::function<std::vector<std::string>()> texts;
  std::function<void(const std::vector<std::string>&)> restoreTexts;
};

// Which routine of the frame ran (for the callers' tests).
enum class ObjectOutcome { Refused, Cancelled, Drawn, Saved, Listed, Printed, Nothing };

ObjectOutcome RunObjectCommand(CommandContext& context, const ObjectCommand& command);

// Says that an object came out empty (`why`), and for a Save output that
// there is nothing to write: an empty object is neither drawn nor recorded,
// and no file is written for it.
void SayEmpty(const Records& records, const std::string& why);

}  // namespace vx
