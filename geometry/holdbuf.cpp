/*
 * Collects long outlines in files: point pairs gather in a two-part block, a flush sends the first
 * points to holder 1 and the second to holder 2, and EndHold copies holder 2 backwards onto holder
 * 1. Holder 1 and HoldMode are module state shared between buffers, while holder 2 belongs to one
 * HoldBuffer. In HoldMode 1 the order is OpenHolderOne, BeginHold, HoldPair, EndHold, then
 * CloseHolderOne before the file is read by name.
 */
#include "geometry/holdbuf.h"

#include <algorithm>
#include <bit>

#include "model/outline_sides.h"
#include "platform/messages.h"
#include "platform/module_state.h"

namespace vx {

// Points go to and from disk as raw memory, so the layout of Point3 is the file format; padding or
// another byte order would change it.
static_assert(sizeof(Point3) == HoldRecordBytes, "holder records are three packed doubles");
static_assert(std::endian::native == std::endian::little, "holder files are little-endian");

namespace {

ModuleState<int> g_holdModeOwner;

// Holder 1 and the name of the last one opened.
struct HolderOneFile {
  fs::File file;
  std::string name;
};
ModuleState<HolderOneFile> g_holderOne;

}  // namespace

int& HoldMode = *g_holdModeOwner;

int OpenHolderOne() {
  g_holderOne->file.reset();
  std::string name = fs::UniqueTempFile("hold");
  if (name.empty()) return 0;
  fs::File f = fs::Open(name, "wb");
  // The stored name changes only once the new file is open, so after a failure HolderOneName still
  // gives the previous one.
  if (!f) {
    fs::Remove(name);
    return 0;
  }
  g_holderOne->name = std::move(name);
  g_holderOne->file = std::move(f);
  return 1;
}

std::FILE* HolderOne() { return g_holderOne->file.get(); }

const std::string& HolderOneName() { return g_holderOne->name; }

void CloseHolderOne() { g_holderOne->file.reset(); }

void RemoveHolderOne() {
  HolderOneFile& holder = *g_holderOne;
  // Closed before deletion because some systems refuse to delete an open file. Clearing the name
  // afterwards makes a second call harmless.
  holder.file.reset();
  if (!holder.name.empty()) fs::Remove(holder.name);
  holder.name.clear();
}

std::vector<Point3> ReadHolderFile(const std::string& name) {
  std::vector<Point3> points;
  fs::File f = fs::Open(name, "rb");
  if (!f) return points;
  Point3 p;
  while (std::fread(&p, sizeof p, 1, f.get()) == 1) points.push_back(p);
  return points;
}

bool WriteHoldRecords(std::FILE* out, const Point3* points, size_t count) {
  // Nothing to write counts as success even without a stream, so flushing empty buffers does not
  // report a failure.
  if (count == 0) return true;
  return out != nullptr && std::fwrite(points, sizeof(Point3), count, out) == count;
}

HoldBuffer::~HoldBuffer() {
  if (holder2 || !holder2Name.empty()) AbandonHold(*this);
}

namespace {

void Flush(HoldBuffer& hb) {
  const size_t n = static_cast<size_t>(hb.count);
  // A short write to holder 1 skips the write to holder 2. The failure is only noted here and the
  // count still returns to 0, so pairs can keep coming without overrunning the block; EndHold
  // reports it.
  if (!WriteHoldRecords(HolderOne(), hb.block.data(), n) ||
      !WriteHoldRecords(hb.holder2.get(), hb.block.data() + hb.capacity, n))
    hb.failed = true;
  hb.count = 0;
}

}  // namespace

int BeginHold(HoldBuffer& hb, int blockRecords) {
  // Drops what an earlier run left in this buffer. The requested size is then rounded down to a
  // power of two: 100 records give a block of 64, which holds 32 pairs.
  AbandonHold(hb);
  // The block must hold at least one pair.
  const unsigned size = std::clamp(std::bit_floor(static_cast<unsigned>(std::max(blockRecords, 2))), 2u,
                                   static_cast<unsigned>(HoldBlockRecords));
  std::string name = HolderOne() ? fs::UniqueTempFile("hold2") : std::string();
  fs::File f = name.empty() ? nullptr : fs::Open(name, "wb");
  if (!f) {
    if (!name.empty()) fs::Remove(name);
    ShowMessage("Unable to open holder2");
    return 0;
  }
  hb.holder2 = std::move(f);
  hb.holder2Name = std::move(name);
  hb.block.assign(size, Point3{});
  hb.blockSize = static_cast<int>(size);
  hb.capacity = hb.blockSize / 2;
  hb.count = 0;
  // The results of the last run are reset, but sidesMayEndApart is not, since it is the caller's
  // setting.
  hb.failed = false;
  hb.any = false;
  hb.oneLine = true;
  return 1;
}

void HoldPair(HoldBuffer& hb, Point3* slotA, Point3* slotB, const Point3& a, const Point3& b) {
  if (HoldMode == 0) {
    // A null slot discards that side's point.
    if (slotA) *slotA = a;
    if (slotB) *slotB = b;
    return;
  }
  if (hb.capacity == 0) return;  // no BeginHold: nowhere to store
  hb.lastA = a;
  hb.lastB = b;
  hb.any = true;
  hb.oneLine = hb.oneLine && SamePoint(a, b);
  hb.block[static_cast<size_t>(hb.count)] = a;
  hb.block[static_cast<size_t>(hb.capacity + hb.count)] = b;
  // Flushing as soon as the block is full keeps count below capacity on entry, which the two
  // stores above rely on.
  if (++hb.count == hb.capacity) Flush(hb);
}

int EndHold(HoldBuffer& hb) {
  if (!hb.holder2) return -1;
  Flush(hb);
  hb.block.clear();
  hb.block.shrink_to_fit();
  // Holder 2 must be closed before it is reopened for reading, or its last records could still sit
  // in the stream's buffer.
  hb.holder2.reset();
  long written = -1;
  if (hb.sidesMayEndApart && hb.any && hb.oneLine) {
    written = 0;
  } else if (fs::File in = fs::Open(hb.holder2Name, "rb")) {
    // With pairs (a1,b1), (a2,b2), (a3,b3) holder 1 already has a1 a2 a3. Normally b2 b1 follow,
    // as b3 repeats a3; when the sides end apart, b3 b2 b1 follow.
    const bool keepLast = hb.sidesMayEndApart && hb.any && !SamePoint(hb.lastA, hb.lastB);
    written = ReverseHoldFile(in.get(), HolderOne(), HoldBlockRecords, keepLast);
  }
  fs::Remove(hb.holder2Name);
  hb.holder2Name.clear();
  hb.capacity = hb.blockSize = 0;
  if (written < 0 || hb.failed) return -1;
  return static_cast<int>(written);
}

void AbandonHold(HoldBuffer& hb) {
  hb.holder2.reset();
  if (!hb.holder2Name.empty()) fs::Remove(hb.holder2Name);
  hb.holder2Name.clear();
  hb.block.clear();
  hb.count = hb.capacity = hb.blockSize = 0;
}

// With a buffer of 4 records the chunks hold 2. Five records r1 to r5 are read as r4 r5, then r2
// r3, then r1, and written as r4 r3 r2 r1 unless keepLast adds r5 in front.
long ReverseHoldFile(std::FILE* in, std::FILE* out, int bufferRecords, bool keepLast) {
  if (!in || !out) return -1;
  const long half = std::max(1, bufferRecords / 2);
  const long chunkBytes = half * HoldRecordBytes;
  std::vector<Point3> chunk(static_cast<size_t>(half)), reversed(static_cast<size_t>(half));
  if (std::fseek(in, 0, SEEK_END) != 0) return -1;
  long pos = std::ftell(in);
  if (pos < 0) return -1;
  pos -= pos % HoldRecordBytes;  // a torn last record is not a record
  long total = 0;
  bool first = true;
  for (;;) {
    long records;
    bool last = false;
    // A file that is an exact multiple of the chunk size ends with a pass of zero records, which
    // reads and writes nothing.
    if (pos < chunkBytes) {
      records = pos / HoldRecordBytes;
      pos = 0;
      last = true;
    } else {
      records = half;
      pos -= chunkBytes;
    }
    if (std::fseek(in, pos, SEEK_SET) != 0) return -1;
    if (records > 0 && std::fread(chunk.data(), sizeof(Point3), static_cast<size_t>(records), in) !=
                           static_cast<size_t>(records))
      return -1;
    std::reverse_copy(chunk.begin(), chunk.begin() + records, reversed.begin());
    // The input's last record (the first reversed one) is left out.
    const long skip = first && records > 0 && !keepLast ? 1 : 0;
    if (records > skip) {
      if (!WriteHoldRecords(out, reversed.data() + skip, static_cast<size_t>(records - skip))) return -1;
      total += records - skip;
    }
    if (records > 0) first = false;
    if (last) break;
  }
  return total;
}

}  // namespace vx
