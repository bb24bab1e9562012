/*
 * Turns the name tables of the data set into loaded bodies and a loaded wing. LoadBodies splits
 * and filters the names, reads the parts into consecutive records and derives from them the FS
 * range, the symmetry flag and the primary name. LoadBodies and LoadWing call each other to find a
 * partner of the same name; the counts in the data set keep this from going round in circles.
 * LoadStartupData completes the names from the settings and runs both, bodies first.
 */
#include "shell/data_load.h"

#include <algorithm>

#include "formats/lft_file.h"
#include "formats/sense.h"
#include "formats/wi_file.h"
#include "geometry/seclist.h"
#include "model/filenames.h"
#include "platform/files.h"
#include "platform/messages.h"

namespace vx {
namespace {

constexpr int kNameSlots = 10;

// The file-name part without its extension.
std::string BaseName(const std::string& path) {
  // Cuts at the first dot, so "HULL.A.LFT" gives "HULL"; a name without a dot is returned whole.
  std::string name = fs::NamePart(path);
  return name.substr(0, name.find('.'));
}

std::string PartFileName(const std::string& name) { return fs::UpperName(SetExt(name, "lft")); }

// The plane-of-symmetry line: line 0 of a Strips part, POS (line 6) otherwise.
const Moldline* SymmetryLine(const Body& part) {
  // A part with too few lines gives a null pointer, which callers must test before use.
  int index = part.kind == BodyKind::Strips ? 0 : 6;
  if (index >= part.lineCount()) return nullptr;
  return &part.lines[static_cast<size_t>(index)];
}

// Exact comparison without a tolerance: the smallest difference in a coordinate makes two points
// differ.
bool SamePoint(const Point2& a, const Point2& b) { return a.x == b.x && a.y == b.y; }

}  // namespace

int FlatSymmetryLine(const Body& part) {
  const Moldline* line = SymmetryLine(part);
  if (!line || line->count() != 1) return 0;
  const Segment& s = line->segments[0];
  return !s.IsFiled() && s.foreEnd.y == s.aftEnd.y && s.k == 0.0 ? 1 : 0;
}

// Works in stages, each able to end with 0. A single part answers with its own flag. Several parts
// must each serve both sides, start their symmetry lines at the same height and, apart from Strips
// parts, have equally many segments in that line. Last, the lines themselves are compared with
// that of part 0.
int BodySetSymmetric(const DataSet& set) {
  const int n = std::clamp(set.BodyCount, 0, MaxBodies);
  if (n == 0) return 0;
  if (n == 1) return set.parts[0].symmetric ? 1 : 0;
  for (int i = 0; i < n; ++i)
    if (!set.PartUsesStarboard[static_cast<size_t>(i)] || !set.PartUsesPort[static_cast<size_t>(i)]) return 0;

  const Moldline* first = SymmetryLine(set.parts[0]);
  if (!first || first->segments.empty()) return 0;
  const double reference = first->segments[0].IsFiled() ? 0.0 : first->segments[0].foreEnd.y;

  // Stays -1 until a part that is not Strips sets it; later parts of that sort must match the
  // count.
  int plainSegments = -1;  // line-6 segments of the first non-Strips part
  for (int i = 0; i < n; ++i) {
    const Body& part = set.parts[static_cast<size_t>(i)];
    const Moldline* line = SymmetryLine(part);
    if (!line || line->segments.empty() || line->segments[0].foreEnd.y != reference) return 0;
    if (part.kind == BodyKind::Strips) {
      if (!part.symmetric) return 0;
    } else if (plainSegments < 0) {
      plainSegments = line->count();
    } else if (line->count() != plainSegments) {
      return 0;
    }
  }

  // With a flat line in part 0 the others need only be flat too. Their heights were already found
  // equal in the loop above, and their lengths may differ, as with parts that follow one another
  // along the body.
  const bool flat = FlatSymmetryLine(set.parts[0]) != 0;
  for (int i = 1; i < n; ++i) {
    const Body& part = set.parts[static_cast<size_t>(i)];
    if (flat) {
      if (!FlatSymmetryLine(part)) return 0;
      continue;
    }
    // Not null here: the first loop returned 0 for a part without this line.
    const Moldline* line = SymmetryLine(part);
    if (line->count() != first->count()) return 0;
    for (int s = 0; s < line->count(); ++s) {
      const Segment& a = first->segments[static_cast<size_t>(s)];
      const Segment& b = line->segments[static_cast<size_t>(s)];
      if (a.k != b.k || !SamePoint(a.corner, b.corner) || !SamePoint(a.foreEnd, b.foreEnd) ||
          !SamePoint(a.aftEnd, b.aftEnd))
        return 0;
    }
  }
  return 1;
}

int LoadBodies(LoadContext& ctx) {
  DataSet& set = ctx.set;
  Records& rec = ctx.records;

  // The part names, pairs split, duplicates dropped.
  std::array<std::string, kNameSlots> partNames;
  // Must come before the loop, which then records for each accepted slot whether it is a single
  // part or half of a pair.
  ResetPartSides(set);
  // k counts the slots of partNames in use, while i walks the name table. They drift apart because
  // empty names take no slot and a pair takes two: "A", "", "B+C" fill slots 0, 1 and 2 and leave
  // k at 3.
  int k = 0;
  for (int i = 0; i < kNameSlots; ++i) {
    FreeBody(set.parts[static_cast<size_t>(i)]);
    set.values[static_cast<size_t>(i)].clear();
    set.frames[static_cast<size_t>(i)] = CSecFrame{};
    std::string& name = set.bodyNames[static_cast<size_t>(i)];
    if (name.empty() || k >= kNameSlots) continue;
    const size_t plus = name.find('+');
    bool pair = false;
    if (plus == std::string::npos) {
      partNames[static_cast<size_t>(k)] = PartFileName(name);
      SetSinglePart(set, k);
      ++k;
    } else if (k < kNameSlots - 1) {
      const std::string second = name.substr(plus + 1);
      name.erase(plus);
      partNames[static_cast<size_t>(k)] = PartFileName(name);
      partNames[static_cast<size_t>(k + 1)] = PartFileName(second);
      SetPartPair(set, k);
      k += 2;
      pair = true;
    } else {
      ++k;  // a pair with one free slot left is ignored; the slot stays empty
      continue;
    }
    // Compares the name added last with those before it. For "HULL", "KEEL", "HULL" the third
    // makes k 3, matches slot 0, is cleared, and k goes back to 2. The slots given up become
    // single parts again, so no pair marking stays behind for the next name.
    const std::string& last = partNames[static_cast<size_t>(k - 1)];
    for (int j = 0; j < k - 1; ++j) {
      if (partNames[static_cast<size_t>(j)] != last) continue;
      const int drop = pair ? 2 : 1;
      for (int d = 0; d < drop; ++d) partNames[static_cast<size_t>(k - 1 - d)].clear();
      k -= drop;
      for (int d = 0; d < drop; ++d) SetSinglePart(set, k + d);
      break;
    }
  }

  // Read the parts into consecutive records.
  int loaded = 0;
  for (int j = 0; j < k; ++j) {
    std::string name = partNames[static_cast<size_t>(j)];
    if (name.empty()) continue;
    if (!HasPath(name)) PrependDir(name, ctx.dirs.current.lft);
    // The record is chosen by the number loaded so far, not by j, so a part that fails to read
    // leaves no gap: the next one is read into the same record.
    Body& part = set.parts[static_cast<size_t>(loaded)];
    if (!ReadLft(name, part, ctx.dirs)) continue;
    // A Strips body that reads but whose sections would cross themselves is
    // loaded with one warning.
    if (std::string warning = StripsOutlineWarning(part, FileNamePart(fs::ShownName(name))); !warning.empty())
      ShowMessage(warning);
    // The side marks were set by name slot and move down with the part. As loaded never exceeds j,
    // a mark is read before its slot can be overwritten.
    set.PartUsesStarboard[static_cast<size_t>(loaded)] = set.PartUsesStarboard[static_cast<size_t>(j)];
    set.PartUsesPort[static_cast<size_t>(loaded)] = set.PartUsesPort[static_cast<size_t>(j)];
    set.PartPartner[static_cast<size_t>(loaded)] = set.PartPartner[static_cast<size_t>(j)];
    double fore = 0.0, aft = 0.0;
    LineEnds(part, fore, aft);
    // The first part sets the range and later ones can only widen it: parts from 10 to 200 and
    // from 50 to 260 give 10 to 260.
    if (loaded == 0) {
      rec.c(ConstSlot::RangeFore) = fore;
      rec.c(ConstSlot::RangeAft) = aft;
    } else {
      rec.c(ConstSlot::RangeFore) = std::min(rec.c(ConstSlot::RangeFore), fore);
      rec.c(ConstSlot::RangeAft) = std::max(rec.c(ConstSlot::RangeAft), aft);
    }
    rec.c(ConstSlot::RequestFore) = rec.c(ConstSlot::RangeFore);
    rec.c(ConstSlot::RequestAft) = rec.c(ConstSlot::RangeAft);
    PrepareWorkArrays(set, loaded);
    set.BodyPresent = 1;
    set.bodyNames[static_cast<size_t>(loaded)] = name;
    ++loaded;
  }
  for (int j = loaded; j < BodyNameSlots; ++j) set.bodyNames[static_cast<size_t>(j)].clear();
  // Stored before the wing is looked for below. LoadWing then sees that bodies are present and
  // does not call LoadBodies again.
  set.BodyCount = loaded;

  if (loaded == 0) {
    set.BodyPresent = 0;
    set.perLine.clear();
    return 0;
  }
  rec.c(ConstSlot::Start) = rec.c(ConstSlot::RangeResetStart) = rec.c(ConstSlot::ModelFsMin) =
      rec.c(ConstSlot::RangeFore);
  rec.c(ConstSlot::Stop) = rec.c(ConstSlot::RangeResetStop) = rec.c(ConstSlot::ModelFsMax) =
      rec.c(ConstSlot::RangeAft);
  set.SymmetricSet = BodySetSymmetric(set);
  set.perLine.assign(static_cast<size_t>(set.parts[0].lineCount() + 2), 0);
  set.primaryPath = set.bodyNames[0];
  set.primaryBase = BaseName(set.primaryPath);

  // Looks for a wing named like the primary body only when the table names none, so a wing the
  // user chose is never replaced here. The name enters the table only after the wing has been
  // read.
  if (set.WingNameCount == 0) {
    const std::string wingPath = ctx.dirs.current.wi + set.primaryBase + ".WI";
    if (FileExists(wingPath)) {
      set.WingFileName = set.primaryBase;
      if (LoadWing(ctx) > 0) {
        set.WingNameCount = 1;
        set.wingNames[0] = set.WingFileName;
      }
    } else {
      set.WingFileName.clear();
    }
  }
  return set.BodyCount;
}

int LoadWing(LoadContext& ctx) {
  DataSet& set = ctx.set;
  Wing wing;
  // Read into a local object, which replaces the wing of the data set only on success. On failure
  // the old wing is freed as well, so no wing is loaded afterwards.
  const int breaks = ReadWi(set.WingFileName, wing, ctx.dirs, ctx.stations, ctx.missing);
  if (breaks == 0) {
    FreeWing(set.wing);
    // A refused wing leaves the list of wing names, the later names moving
    // up, so that a later load does not read it, and report it, again.
    const auto end = set.wingNames.begin() + std::clamp(set.WingNameCount, 0, WingNameSlots);
    // Removes each entry with the refused name: "A", "B", "A" with "A" refused leaves "B" and a
    // count of 1.
    const auto kept = std::remove(set.wingNames.begin(), end, set.WingFileName);
    std::fill(kept, end, std::string());
    set.WingNameCount = static_cast<int>(kept - set.wingNames.begin());
    return 0;
  }
  set.wing = std::move(wing);
  WingExtents(set.wing, ctx.records, set.BodyCount > 0);
  // There is at least one break here, as a count of 0 has returned above.
  set.wingRefAxis = set.wing.breaks[0].axis;
  set.wingRefRibAngles = set.wing.breaks[0].ribAngles;
  set.wingRefAxisCopy = set.wing.breaks[0].axis;
  set.BodyPresent = 1;

  // Puts the wing's base name into the first body slot and lets LoadBodies complete it. The slot
  // is cleared again when no such body file exists.
  if (set.BodyCount == 0) {
    set.bodyNames[0] = BaseName(set.WingFileName);
    if (FileExists(ctx.dirs.current.lft + set.bodyNames[0] + ".LFT"))
      LoadBodies(ctx);
    else
      set.bodyNames[0].clear();
  }
  if (set.firstWingFile.empty()) set.firstWingFile = set.WingFileName;
  return set.wing.breakCount();
}

void LoadStartupData(LoadContext& ctx) {
  DataSet& set = ctx.set;
  // The count from the settings only tells whether to load. LoadBodies goes through all name slots
  // itself and returns the number really read.
  if (set.BodyCount != 0) set.BodyCount = LoadBodies(ctx);
  if (set.WingNameCount != 0) {
    for (int i = 0; i < std::min(set.WingNameCount, WingNameSlots); ++i) {
      std::string& name = set.wingNames[static_cast<size_t>(i)];
      name = fs::UpperName(SetExt(name, "WI"));
      if (!HasPath(name)) PrependDir(name, ctx.dirs.current.wi);
    }
    set.WingFileName = set.wingNames[0];
    LoadWing(ctx);
  }
}

}  // namespace vx
