#pragma once
// What the three parts of the file layer (path policy, answer spell,
// replacing files) share; no other code includes this.
#include <string>

#include "platform/files.h"

namespace vx::fs::detail {

// Called before a file is written, replaced, renamed or removed, so that a
// stamp taken before the change differs from one taken after it.
void NoteChange();

// The steps the test seam can make fail (platform/file_faults.h): true when
// the seam makes this one fail now, errno set as the real failure would set
// it. Always false outside test builds.
enum class FaultStep { Write, Flush, Rename, OpenRead, Create };
bool InjectedFault(FaultStep step);

// The cause of the last failure of this layer to make, write or replace a
// file, kept for the message that reports it (FailureCause): ForgetFailure
// as a new file is opened, NoteFailure with errno where a step fails.
void ForgetFailure();
void NoteFailure(int err);

// A file made or written anew in an answer spell is the spell's own: nothing
// asks about it again.
void OwnedBySpell(const std::string& path);
// Asks, when the spell has not been told yet, whether an existing file may
// be changed; true when it is to be kept.
bool KeptAfterAsking(const std::string& path);
// A stream over the kept file `path` opened "r+": its text can be read,
// and what is written is taken and kept nowhere.
File OpenKeptForUpdate(const std::string& path);

}  // namespace vx::fs::detail
