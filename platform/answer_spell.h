#pragma once
// The answer spell of the file layer: while it runs, a file that existed
// before it is replaced, truncated, renamed or removed through the layer
// (platform/files.h) only with the user's leave.
#include <functional>
#include <string>

#include "platform/files.h"

namespace vx::fs {

// A spell during which every file that existed before it is replaced,
// truncated, renamed or removed through this layer only with the user's
// leave, and a file the user chose to keep stays byte for byte as it was,
// whatever the code run in the spell does with it after: Action > Save
// output holds one around the writers of its request, so that an answered
// Cancel to "exists. Overwrite?" binds them all.
//  - The first time the spell's code is about to write over, rename or
//    remove such a file (opening it with "w" or "r+", a replacing file of
//    it, Remove, Rename), `ask` is called with the file's name on the disk
//    (unless it was answered already: Answer) and its answer is kept for
//    the rest of the spell. Appending ("a") to a file asks nothing. Files
//    made in the spell, by any mode, are its own and never asked about;
//    nor is a device or a pipe, which holds no file to keep.
//  - A file to keep, opened for writing, gives a stream that takes the text
//    and keeps none (opened "r+", its old text can still be read); a
//    replacing file's Commit drops its new text; Remove leaves it, and
//    Rename leaves it and removes a source renamed onto it, as the rename
//    would have. Each reports success, so the writer runs to its end
//    without a word.
// Spells do not nest: an inner one joins the outer, and the outermost ends
// them. Without `ask` nothing is asked, and only the answers given keep.
class AnswerSpell {
 public:
  explicit AnswerSpell(std::function<bool(const std::string&)> ask = {});
  ~AnswerSpell();
  AnswerSpell(const AnswerSpell&) = delete;
  AnswerSpell& operator=(const AnswerSpell&) = delete;

 private:
  bool outermost_;
};
bool InAnswerSpell();
// The answer of the spell about replacing the existing file `path`.
enum class ReplaceAnswer { NotAsked, Replace, Keep };
ReplaceAnswer AnswerFor(const std::string& path);
// Records an answer; Keep holds the file unchanged for the rest of the
// spell. Nothing outside a spell, or for a file that does not exist.
void Answer(const std::string& path, ReplaceAnswer answer);
// Whether the file `path` may be changed: outside a spell, for a file that
// does not exist, or for a device or pipe, yes; else the answer given, or
// the spell's question (yes when it has none).
bool MayChange(const std::string& path);
// The same check with a question of the caller's: `ask` is called when no
// answer is known, inside a spell (which keeps the answer) or outside one
// (each call asks).
bool MayChange(const std::string& path, const std::function<bool(const std::string&)>& ask);
// Whether the spell holds the file `path` resolves to unchanged.
bool IsKeptUnchanged(const std::string& path);
// A stream that takes any text and keeps none (ftell gives the count
// taken); null when it cannot be made.
File OpenDiscarding();

}  // namespace vx::fs
