#pragma once
// Fault injection into the file replacement (fs::ReplacingFile) and into
// the opening of files for reading (fs::Open), for tests: makes one step
// fail the way a full or failing disk, or a file the user may not read,
// would. Defined only in
// test builds (VX_TESTS); a program that calls these does not link.
// Counting starts when a fault is armed; it fires once and then disarms.
namespace vx::fs::faults {

// The nth write to the disk from now fails as a full disk (ENOSPC).
void FailWrite(int n);
// The nth flush to disk (fsync) from now fails (EIO).
void FailFlush(int n = 1);
// The nth rename or link of a replacement from now fails (EIO).
void FailRename(int n);
// The same, and the count - 1 renames or links right after it as well.
void FailRenames(int n, int count);
// The nth opening of a file for reading (fs::Open) from now fails as a
// file the user may not read (EACCES).
void FailOpenRead(int n);
// The nth making of a new file for writing from now (the temporary of a
// replacement, or a file opened for writing) fails as on a read-only disk
// (EROFS).
void FailCreate(int n);
void Disarm();

}  // namespace vx::fs::faults
