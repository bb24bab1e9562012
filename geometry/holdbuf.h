#pragma once
// Spilling long section results to temporary files.
//
// A computation that may produce more points than fit in memory writes to
// holder 1 instead of the caller's arrays while HoldMode is 1. Paired
// computations produce their points in pairs, one on each side of the
// outline: the first points go to holder 1 in order, the second points to
// holder 2, and at the end holder 2 is appended to holder 1 reversed (its
// last record left out), so that holder 1 holds one continuous outline out
// along the first side and back along the second. The pairs pass through a
// HoldBuffer of at most 2048 Point3 records, flushed whenever it fills.
//
// Holder files are headerless records of little-endian doubles: 24-byte
// Point3 records (x, y, z). They get unique names in the temporary directory;
// the routine that spills opens holder 1, readers find it by HolderOneName(),
// and RemoveHolderOne() deletes it after use.
#include <cstdio>
#include <string>
#include <vector>

#include "model/points.h"
#include "platform/files.h"

namespace vx {

// 0: results go to the caller's arrays (the first); 1: results go to
// holder 1.
extern int& HoldMode;

// Largest number of Point3 records held in memory by the pair buffers and by
// ReverseHoldFile.
inline constexpr int HoldBlockRecords = 2048;
inline constexpr int HoldRecordBytes = 24;

// Holder 1: opened "wb" under a new unique name (the name of the last one is
// kept for its readers). 1 on success, 0 when no file could be created.
int OpenHolderOne();
std::FILE* HolderOne();  // null while closed
const std::string& HolderOneName();
// Closes the stream; the file stays for its reader.
void CloseHolderOne();
// Closes the stream and deletes the file.
void RemoveHolderOne();
// Reads a holder file of Point3 records; empty when it cannot be opened.
std::vector<Point3> ReadHolderFile(const std::string& name);

// Writes Point3 records; false on a short write.
bool WriteHoldRecords(std::FILE* out, const Point3* points, size_t count);

// The pair buffers of one paired computation and its holder 2. Buffer A is
// block[0, capacity), buffer B block[capacity, blockSize).
struct HoldBuffer {
  std::vector<Point3> block;
  fs::File holder2;
  std::string holder2Name;
  int blockSize = 0;
  int capacity = 0;  // pairs held before a flush: blockSize / 2
  int count = 0;     // pairs held now
  bool failed = false;  // a write to a holder file fell short
  // Set by a cut whose sides need not meet at their ends (an oblique cut in
  // a flat face ends on both of the face's edges); other callers' sides
  // always meet there. With it EndHold keeps holder 2's last record when it
  // differs from the last first point, and appends nothing when every pair
  // was one point (the sides one line).
  bool sidesMayEndApart = false;
  // The last pair stored, and whether every pair so far was one point.
  Point3 lastA{}, lastB{};
  bool any = false;
  bool oneLine = true;

  HoldBuffer() = default;
  ~HoldBuffer();  // an unfinished computation: holder 2 is closed and deleted
  HoldBuffer(const HoldBuffer&) = delete;
  HoldBuffer& operator=(const HoldBuffer&) = delete;
};

// Starts a paired computation in HoldMode 1: creates holder 2 and the block
// (blockRecords, a power of two of at least 2, at most 2048). 0 after
// "Unable to open holder2" when holder 2 cannot be created, or when holder 1
// is not open; else 1.
int BeginHold(HoldBuffer& buffer, int blockRecords = HoldBlockRecords);
// Stores one result pair. HoldMode 1: into the buffers, flushed to holder 1
// and holder 2 when they fill. HoldMode 0: a into *slotA and b into *slotB.
void HoldPair(HoldBuffer& buffer, Point3* slotA, Point3* slotB, const Point3& a, const Point3& b);
// Normal end in HoldMode 1: flushes the buffers, appends holder 2 reversed to
// holder 1 and deletes holder 2, its last record (where the sides meet) left
// out; see `sidesMayEndApart` for the cuts whose sides may not meet. Holder 1 stays open. Returns the number of
// records appended, -1 when a write fell short.
int EndHold(HoldBuffer& buffer);
// End after a failure: drops the held pairs, closes and deletes holder 2.
void AbandonHold(HoldBuffer& buffer);

// Appends the input's Point3 records to the output in reverse order, leaving
// out the input's last record unless `keepLast`; returns the number written (0 for an empty
// input), -1 on a read or write error. The input is read backwards in chunks
// of half of a work buffer of bufferRecords records.
long ReverseHoldFile(std::FILE* in, std::FILE* out, int bufferRecords = HoldBlockRecords, bool keepLast = false);

}  // namespace vx
