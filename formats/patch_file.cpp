#include "formats/patch_file.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <tuple>

#include "formats/point_rows.h"
#include "formats/sense.h"
#include "model/filenames.h"
#include "model/number_row.h"
#include "model/tokenizer.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/number_text.h"
#include "platform/module_state.h"
#include "platform/strformat.h"

namespace vx {

namespace {

// Lines of a patch file read between two pumps.
constexpr long kLinesPerPump = 1024;

// The readers pump messages a block of lines at a time: Esc, or the
// application quitting, stops the reading with nothing read. True (with
// `patches` emptied) when the reading stops before line `lines`.
bool ReadingStopped(long lines, std::vector<Patch>& patches) {
  if (lines % kLinesPerPump != 0 || !StopRequested()) return false;
  patches.clear();
  return true;
}

ModuleState<int> g_patchFormOwner{PatchForms::Namelist};
ModuleState<int> g_spacingKindOwner{4};
}  // namespace

int& g_patchForm = *g_patchFormOwner;
int& g_spacingKind = *g_spacingKindOwner;

namespace {

bool IsWrittenForm(int form) { return form == PatchForms::Namelist || form == PatchForms::FixedColumn; }

void UpperInPlace(std::string& s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// Longest line the reader takes, and the longest joined record.
constexpr std::size_t kMaxLine = 254;
constexpr std::size_t kMaxRecord = 255;

// One raw line without its newline, cut to `limit` characters (the rest of
// the line is read and dropped). False at end of file.
bool GetRawLine(std::FILE* f, std::string& out, std::size_t limit) {
  out.clear();
  // A Ctrl-Z ends the text, as it does for every reader of text files.
  int c = GetTextChar(f);
  if (c == EOF) return false;
  while (c != EOF && c != '\n') {
    if (out.size() < limit) out += static_cast<char>(c);
    c = GetTextChar(f);
  }
  if (!out.empty() && out.back() == '\r') out.pop_back();
  return true;
}

bool IsRecord(const std::string& line) { return line.size() >= 2 && line[1] == '&'; }

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The value of "KEYWORD=" in a record: `fallback` when the record does not
// hold the keyword, else the integer after it. A value that is no integer
// ("inf", "abc", "1.5", "1e999", nothing) is returned in `bad` (`fallback`
// returned), for the caller to refuse: a flag taken from a later digit of
// the record, or read as 0, would turn the patch over or end it where the
// file does not.
int FlagAfter(const std::string& s, const char* keyword, int fallback, std::string& bad) {
  bad.clear();
  const std::string key = std::string(keyword) + "=";
  std::size_t at = s.find(key);
  // A keyword that ends another one (IREV in "XIREV=") is not this one.
  while (at != std::string::npos && at > 0 && std::isalnum(static_cast<unsigned char>(s[at - 1])))
    at = s.find(key, at + 1);
  if (at == std::string::npos) return fallback;
  std::size_t i = at + key.size();
  while (i < s.size() && s[i] == ' ') ++i;
  const std::size_t start = i;
  const auto ends = [&](std::size_t j) { return s[j] == '&' || IsWhite(static_cast<unsigned char>(s[j])); };
  while (i < s.size() && s[i] != ',' && !ends(i)) ++i;
  // A ',' that a digit follows is no separator between two keywords but a
  // second number where the flag holds one ("IREV=1,5").
  while (i + 1 < s.size() && s[i] == ',' && std::isdigit(static_cast<unsigned char>(s[i + 1]))) {
    ++i;
    while (i < s.size() && s[i] != ',' && !ends(i)) ++i;
  }
  const std::string token = s.substr(start, i - start);
  int value = 0;
  if (ReadWhole(token, value) != NumberFault::None) {
    bad = token.empty() ? "nothing" : token;
    return fallback;
  }
  return value;
}

bool LooksLikeRow(const std::string& line) {
  return std::any_of(line.begin(), line.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || c == '-'; });
}

// True when nothing but the end of the file follows.
bool AtEnd(std::FILE* f) {
  const int c = GetTextChar(f);
  UngetTextChar(c, f);
  return c == EOF;
}

// `ownFlags`: each patch's own IREV, IDPAT and IPATSYM in place of the
// given ones; `ownIrev`: its own IREV only. With `pump` (inside a busy
// scope) messages are pumped after every section, and Esc or a close ends
// the set there: false.
bool WriteSet(std::FILE* f, std::span<const Patch> patches, bool wingType, int irev, int ipatsym,
              bool isLastFile, int form, int number, RowFormat format, bool ownFlags = false,
              bool ownIrev = false, bool pump = false) {
  const int n = static_cast<int>(patches.size());
  for (int p = 0; p < n; ++p) {
    const Patch& patch = patches[static_cast<std::size_t>(p)];
    std::string name = number != 0 ? StrFormat("%s %%%%%d", patch.name.c_str(), number + p) : patch.name;
    if (ownFlags) PutPatch1(f, patch.irev, patch.idpat, 1, patch.ipatsym, name, form);
    else PutPatch1(f, ownIrev ? patch.irev : irev, wingType ? 1 : 2, 1, ipatsym, name, form);
    const int sections = patch.SectionCount();
    for (int s = 0; s < sections; ++s) {
      int tnods = 0;
      if (s == sections - 1) tnods = isLastFile && p == n - 1 ? 5 : 3;
      PutSect1(f, tnods, 0, 0, form);
      const auto& pts = patch.sections[static_cast<std::size_t>(s)].points;
      PutPointRows(f, pts.data(), nullptr, static_cast<int>(pts.size()), format.width, format.decimals, form);
      PutBpnode(f, 3, 0, form);
      if (pump && StopRequested()) return false;
    }
    std::fputs("\n", f);
  }
  return true;
}

// A patch file stopped while it was written is not put in place: an
// existing file of the name stays as it was, and the stop is said once. A
// scratch file of one run (`said` false) is stopped silently, as the rest of
// the run that writes it is.
int StoppedPatchFile(fs::ReplacingFile& out, bool said = true) {
  out.Discard();
  if (said) SayUserAbort();
  return 0;
}

double Distance(const Point3& a, const Point3& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// Index of the point of `list` in [from, to) nearest to `p`; ties keep the
// lower index. `skipAbove` >= 0 passes over indexes above it.
int Nearest(const std::vector<Point3>& list, const Point3& p, int from, int to, int skipAbove) {
  int best = from;
  double bestD = Distance(list[static_cast<std::size_t>(from)], p);
  for (int j = from + 1; j < to; ++j) {
    if (skipAbove >= 0 && j > skipAbove) continue;
    const double d = Distance(list[static_cast<std::size_t>(j)], p);
    if (d < bestD) bestD = d, best = j;
  }
  return best;
}

std::vector<Point3> Repeated(const std::vector<Point3>& list, const std::vector<int>& counts) {
  std::vector<Point3> out;
  for (std::size_t i = 0; i < list.size(); ++i) out.insert(out.end(), static_cast<std::size_t>(counts[i]), list[i]);
  return out;
}

}  // namespace

// ---------------------------------------------------------------- writers

void PutPatch1(std::FILE* f, int irev, int idpat, int kass, int ipatsym, std::string& name, int form) {
  if (!IsWrittenForm(form)) return;
  UpperInPlace(name);
  if (form == PatchForms::Namelist)
    std::fprintf(f, " &PATCH1 IREV=%d, IDPAT=%d, MAKE=0, KCOMP=1, KASS=%d, IPATSYM=%d, IPATCOP=0, &END\n%s\n", irev,
                 idpat, kass, ipatsym, name.c_str());
  else
    std::fprintf(f, "%3d%2d%5d%5d%5d%s\n", irev, idpat, 0, 1, kass, name.c_str());
}

void PutSect1(std::FILE* f, int tnods, int tnps, int tints, int form) {
  if (form == PatchForms::Namelist)
    std::fprintf(f,
                 " &SECT1 STX=0.0, STY=0.0, STZ=0.0, SCALE=1.0, ALF=0.0, THETA=0.0, INMODE=4,\n"
                 "  TNODS=%d, TNPS=%d, TINTS=0, &END\n",
                 tnods, tnps);
  else if (form == PatchForms::FixedColumn)
    std::fprintf(f, "%10.4f%10.4f%10.4f%10.4f%10.4f%10.4f%5d%5d%5d%5d\n", 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 4, tnods,
                 tnps, tints);
}

void PutBpnode(std::FILE* f, int tnode, int tnpc, int form) {
  if (form == PatchForms::Namelist)
    std::fprintf(f, " &BPNODE TNODE=%d, TNPC=%d, TINTC=0, &END\n", tnode, tnpc);
  else if (form == PatchForms::FixedColumn)
    std::fprintf(f, "%30s%5d%5d%5d\n", "", tnode, tnpc, 0);
}

void PutPointRows(std::FILE* f, const Point3* points, const Point3* otherPoints, int count, int width,
                  int decimals, int form) {
  const Point3* rows = points ? points : otherPoints;
  if (!rows) return;
  // The card form is read by the fields of its layout ("%*.*f" three
  // times, no separator): a number as wide as its field touches its
  // neighbour, and a blank there would shift every field after it. The
  // namelist form's rows are read list-directed, value after value, so a
  // number that fills its field keeps one blank before it there.
  const bool listed = form != PatchForms::FixedColumn;
  std::string row;
  const auto field = [&](double v) {
    if (listed) AppendSpacedField(row, v, width, decimals);
    else AppendField(row, v, width, decimals);
  };
  for (int i = 0; i < count; ++i) {
    row.clear();
    field(rows[i].x);
    field(rows[i].y);
    field(rows[i].z);
    row.push_back('\n');
    std::fputs(row.c_str(), f);
  }
}

void PutWake1(std::FILE* f, int idwak, int iflxw, int itrftz, int intrw, std::string& name, int form) {
  if (!IsWrittenForm(form)) return;
  UpperInPlace(name);
  if (form == PatchForms::Namelist)
    std::fprintf(f, " &WAKE1 IDWAK=%d, IFLXW=%d, ITRFTZ=%d, INTRW=%d, &END\n   %s\n", idwak, iflxw, itrftz, intrw,
                 name.c_str());
  else
    std::fprintf(f, "%5d%5d%5d%5d%s\n", idwak, iflxw, itrftz, intrw, name.c_str());
}

void PutWake2(std::FILE* f, int kwpach, int kwside, int kwline, int nodeFlag, int initial, int form) {
  const int nodew = nodeFlag != 0 ? 5 : 0;
  if (form == PatchForms::Namelist)
    std::fprintf(f, " &WAKE2 KWPACH=%d, KWSIDE=%d, KWLINE=%d, KWPAN1=0, KWPAN2=0, NODEW=%d, INITIAL=%d, &END\n",
                 kwpach, kwside, kwline, nodew, initial);
  else if (form == PatchForms::FixedColumn)
    std::fprintf(f, "%5d%5d%5d%5d%5d%5d%5d%5d%5d%10f\n", kwpach, kwside, kwline, 0, 0, 4, nodew, 1, 0, 0.0);
}

// ---------------------------------------------------------------- reading

int FindKeyword(const std::string& text, const std::string& keyword) {
  const std::size_t at = text.find(keyword);
  if (at == std::string::npos) return 0;
  return static_cast<int>(at + keyword.size() + 1);
}

int ReadPatchLine(std::FILE* f, std::string& line) {
  if (!GetRawLine(f, line, kMaxLine)) return PatchLineEnd;
  if (IsRecord(line)) {
    std::string more;
    while (line.find("&END") == std::string::npos) {
      if (!GetRawLine(f, more, kMaxLine)) return PatchLineCutOff;
      // A record too long for its buffer keeps what fits; the lines up to its
      // "&END" are still taken as part of it, so that none is misread as a row.
      const bool ends = more.find("&END") != std::string::npos;
      line += more.substr(0, kMaxRecord - std::min(kMaxRecord, line.size()));
      if (ends) break;
    }
  }
  const bool blank = std::all_of(line.begin(), line.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
  return blank ? 0 : static_cast<int>(line.size());
}

namespace {

enum class RowTaken { Taken, Passed, Refused };

// One line of a section's rows: a line that holds a number is a row of
// three numbers, kept when the section still has room for it (a later
// section keeps the first section's row length; the rest are counted for
// the check only). A row of "nan" or "inf" is refused for what it holds,
// as is a value no mesh can have; a word among its numbers, or a row short
// of a number, is refused rather than filled with zeros or passed over. A
// line of words only is a label and is passed over. Refused: `message`
// says why, or is empty when the file ends in the row (cut off).
RowTaken TakeRow(std::FILE* f, const std::string& line, const std::string& shownName, int patchNumber,
                 Patch& patch, int rowLength, int& rowsRead, std::string& message) {
  const bool first = patch.SectionCount() == 1;
  if (!first && rowsRead >= rowLength) {
    ++rowsRead;
    return RowTaken::Passed;
  }
  double v[3];
  NumberRow row;
  const bool full = ParseNumberRow(line, 3, v, row);
  if (row.count == 0 && !LooksLikeRow(line)) return RowTaken::Passed;
  const std::string where = StrFormat("%s is defective: patch %d, section %d, row %d", shownName.c_str(),
                                      patchNumber, patch.SectionCount(), rowsRead + 1);
  // A remark may follow a row's three numbers; a fourth number may not:
  // it would be dropped unseen.
  if (full && row.trailing) {
    double four[4];
    NumberRow more;
    if (ParseNumberRow(line, 4, four, more) || NumberLike(more.bad)) {
      message = where + " holds more than 3 numbers";
      return RowTaken::Refused;
    }
  }
  if (!full) {
    if (!row.bad.empty()) message = where + " (" + QuotedToken(row.bad) + ") is not a number";
    // A last row cut short by the end of the file is the file cut off.
    else if (AtEnd(f)) message.clear();
    else message = where + " holds fewer than 3 numbers";
    return RowTaken::Refused;
  }
  const Point3 p{v[0], v[1], v[2]};
  if (!(WithinDataLimit(p.x) && WithinDataLimit(p.y) && WithinDataLimit(p.z))) {
    message = where + StrFormat(" (%g, %g, %g) is not a number within +/-%g", p.x, p.y, p.z, MaxDataValue);
    return RowTaken::Refused;
  }
  patch.sections.back().points.push_back(p);
  ++rowsRead;
  return RowTaken::Taken;
}

// A section's rows end (TNODE 3): the first section's row count is the
// patch's row length; a later section of more or fewer rows leaves no
// grid (longer rows would lose points, shorter ones leave holes). False
// for a mismatch.
bool SectionEnds(const Patch& patch, int& rowLength, int rowsRead) {
  if (patch.SectionCount() == 1) {
    rowLength = rowsRead;
    return true;
  }
  // A first section of no rows, as one of another INMODE gives, makes
  // every section of its patch empty.
  return !(rowsRead < rowLength || (rowLength > 0 && rowsRead > rowLength));
}

// Every patch taken is a full grid: a patch of no sections is one (the tip
// patch of a skeleton wing); a section with no rows is no section. The
// message for the first fault, or empty.
std::string GridFault(const std::vector<Patch>& patches, const std::string& shownName) {
  for (std::size_t i = 0; i < patches.size(); ++i) {
    const std::vector<PatchSection>& sections = patches[i].sections;
    for (std::size_t s = 0; s < sections.size(); ++s) {
      if (sections[s].points.empty())
        return StrFormat("%s is defective: patch %d, section %d has no rows", shownName.c_str(),
                         static_cast<int>(i + 1), static_cast<int>(s + 1));
      if (sections[s].points.size() != sections.front().points.size())
        return StrFormat("Section count mismatch in %s", shownName.c_str());
    }
  }
  return {};
}

// The whole numbers of a card, each in its columns ({first column,
// width}); a field past the end of the line holds nothing. False with the
// field's index and text when one is no whole number.
bool CardWholes(const std::string& line, std::initializer_list<std::pair<std::size_t, std::size_t>> fields,
                int* values, std::size_t& badField, std::string& bad) {
  std::size_t i = 0;
  for (const auto& [at, width] : fields) {
    const std::string_view text =
        at < line.size() ? TrimNumberText(std::string_view(line).substr(at, width)) : std::string_view();
    if (ReadWhole(text, values[i]) != NumberFault::None) {
      badField = i;
      bad = text.empty() ? "nothing" : std::string(text);
      return false;
    }
    ++i;
  }
  return true;
}

// The patch card of the fixed-column form: IREV (3 columns), IDPAT (2),
// MAKE, KCOMP and KASS (5 each), then the name.
bool PatchCard(const std::string& line, int (&flags)[5]) {
  std::size_t field = 0;
  std::string bad;
  return line.size() >= 20 && CardWholes(line, {{0, 3}, {3, 2}, {5, 5}, {10, 5}, {15, 5}}, flags, field, bad);
}

bool IsBlank(const std::string& line) {
  return std::all_of(line.begin(), line.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

// A card where a patch card belongs that is one with a field of no whole
// number: three or more of its five fields read, and it is none of the
// other cards (a section card, a break card, a row of numbers), which are
// passed over there. False for text that is no card at all (a title).
// `field` and `bad` tell the first field that does not read.
bool DamagedPatchCard(const std::string& line, std::size_t& field, std::string& bad) {
  static constexpr std::pair<std::size_t, std::size_t> kFields[] = {{0, 3}, {3, 2}, {5, 5}, {10, 5}, {15, 5}};
  int read = 0;
  field = 5;
  for (std::size_t i = 0; i < 5; ++i) {
    const auto [at, width] = kFields[i];
    const std::string_view text =
        at < line.size() ? TrimNumberText(std::string_view(line).substr(at, width)) : std::string_view();
    int value = 0;
    if (ReadWhole(text, value) == NumberFault::None) {
      ++read;
    } else if (field == 5) {
      field = i;
      bad = text.empty() ? "nothing" : std::string(text);
    }
  }
  if (read < 3 || field == 5) return false;
  if (line.size() > 30 && IsBlank(line.substr(0, 30))) return false;  // a break card
  double reals[6];
  bool section = true;
  for (std::size_t i = 0; i < 6 && section; ++i)
    section = i * 10 < line.size() &&
              ReadReal(TrimNumberText(std::string_view(line).substr(i * 10, 10)), reals[i]) == NumberFault::None;
  if (section) return false;
  double row[3];
  NumberRow numbers;
  return !(ParseNumberRow(line, 3, row, numbers) && !numbers.trailing);
}

// The wake header card, which follows the patches of a prop disk: IDWAK,
// IFLXW, ITRFTZ and INTRW (5 columns each), then the wake's name.
bool WakeCard(const std::string& line) {
  int values[4];
  std::size_t field = 0;
  std::string bad;
  return line.size() >= 20 && CardWholes(line, {{0, 5}, {5, 5}, {10, 5}, {15, 5}}, values, field, bad);
}

// Reads the patches of a file in the fixed-column form, whose first card
// is a patch card, card by card as the layout lays them out:
//   patch card      IREV, IDPAT, MAKE, KCOMP, KASS, name ("%3d%2d%5d%5d%5d%s")
//   patch2 card     after a patch card of MAKE 1, a patch the panel code
//                   makes itself (the tip of a skeleton wing): five whole
//                   numbers in the patch card's columns, nothing after
//                   them; passed over. After a patch card of MAKE 0 a
//                   card of 20 columns is a patch card of no name.
//   section card    STX, STY, STZ, SCALE, ALF, THETA (10 columns each),
//                   INMODE, TNODS, TNPS, TINTS (5 each)
//   point rows      as in the namelist form
//   break card      30 blank columns, TNODE, TNPC, TINTC (5 each)
// A patch ends after the break card of its section marked last (TNODS 3
// or 5), or has no sections when a patch card follows its own; blank lines
// stand between patches. Where a patch card belongs, a card laid out as one
// with a field of no whole number is refused by that field; other cards
// there belong to no patch and are passed over. A wake header card after a
// patch starts the wake group, which belongs to no patch and ends the
// patches. Returns the patch count, or 0 after a message (`patches`
// emptied) or when stopped (nothing said).
int ReadCardPatches(std::FILE* f, const std::string& shownName, std::vector<Patch>& patches, bool& refused) {
  static const char* const kPatch2Fields[] = {"the patch2 card's first field", "ITYP", "TNODS", "TNPS", "TINTS"};
  static const char* const kSectionFields[] = {"INMODE", "TNODS", "TNPS", "TINTS"};
  static const char* const kBreakFields[] = {"TNODE", "TNPC", "TINTC"};
  auto refuseWith = [&](const std::string& message) {
    patches.clear();
    refused = true;
    ShowMessage(message);
    return 0;
  };
  auto cutOff = [&] { return refuseWith(StrFormat("Unexpected end of file in %s", shownName.c_str())); };
  auto where = [&] {
    std::string text = StrFormat("%s is defective: patch %d", shownName.c_str(), static_cast<int>(patches.size()));
    if (!patches.empty() && !patches.back().sections.empty())
      text += StrFormat(", section %d", patches.back().SectionCount());
    return text;
  };
  auto refuseField = [&](const char* field, const std::string& bad) {
    return refuseWith(where() + ", " + field + " (" + QuotedToken(bad) + ") is not a number");
  };
  enum class Expect { PatchCard, FirstSection, SectionCard, Rows, AfterPatch } expect = Expect::PatchCard;
  bool readingRows = false, lastMarked = false;
  bool panelCodeMakes = false;  // MAKE 1 on the last patch card
  int rowLength = 0, rowsRead = 0;
  std::string line;
  BusyScope busy;
  for (long lines = 0;; ++lines) {
    if (ReadingStopped(lines, patches)) return 0;
    if (!GetRawLine(f, line, kMaxLine)) break;
    if (IsBlank(line)) continue;
    int flags[5] = {};
    if (expect == Expect::FirstSection && panelCodeMakes && line.find_last_not_of(" \t") < 20) {
      // A patch the panel code makes (MAKE 1 on its patch card): the card
      // after it is the patch2 card, five whole numbers in the patch card's
      // columns. After a patch card of MAKE 0 a card this short is a patch
      // card of no name (a patch of no sections before it). The patch2
      // card holds no section of its own; like the namelist form's &PATCH2
      // record, it is passed over, and a section card after it (a wing
      // region's bare outboard section) is read as the patch's.
      std::size_t field = 0;
      std::string bad;
      if (!CardWholes(line, {{0, 3}, {3, 2}, {5, 5}, {10, 5}, {15, 5}}, flags, field, bad))
        return refuseField(kPatch2Fields[field], bad);
      continue;
    }
    // A patch card starts a patch where a patch may end: after the last
    // section of one, or after a patch card (a patch of no sections, as a
    // writer may write one). The cards of a section never read as one: a
    // section card has the point of its STX in its sixth column.
    const bool patchMayEnd = expect == Expect::PatchCard || expect == Expect::AfterPatch;
    if (patchMayEnd || (expect == Expect::FirstSection && PatchCard(line, flags))) {
      if (!PatchCard(line, flags)) {
        if (WakeCard(line)) break;  // the wake group: no patch of its own
        std::size_t field = 0;
        std::string bad;
        if (DamagedPatchCard(line, field, bad)) {
          static const char* const kPatchFields[] = {"IREV", "IDPAT", "MAKE", "KCOMP", "KASS"};
          return refuseWith(StrFormat("%s is defective: patch %d, %s (%s) is not a number", shownName.c_str(),
                                      static_cast<int>(patches.size()) + 1, kPatchFields[field],
                                      QuotedToken(bad).c_str()));
        }
        // Cards outside a patch belong to none, as records outside a patch
        // of the namelist form do.
        continue;
      }
      patches.emplace_back();
      Patch& patch = patches.back();
      patch.irev = flags[0];
      patch.idpat = flags[1];
      // Blanks before and after the name are no part of it, as on the name
      // line of the namelist form.
      patch.name = std::string(TrimNumberText(line.substr(20).substr(0, MaxPatchNameRead)));
      panelCodeMakes = flags[2] == 1;
      rowLength = 0;
      lastMarked = false;
      expect = Expect::FirstSection;
      continue;
    }
    if (expect == Expect::FirstSection || expect == Expect::SectionCard) {
      double reals[6];
      static const char* const kRealNames[] = {"STX", "STY", "STZ", "SCALE", "ALF", "THETA"};
      for (std::size_t i = 0; i < 6; ++i) {
        const std::string_view text =
            i * 10 < line.size() ? TrimNumberText(std::string_view(line).substr(i * 10, 10)) : std::string_view();
        if (ReadReal(text, reals[i]) != NumberFault::None) {
          patches.back().sections.emplace_back();
          return refuseField(kRealNames[i], text.empty() ? "nothing" : std::string(text));
        }
      }
      int modeAndCounts[4];  // INMODE, TNODS, TNPS, TINTS
      std::size_t field = 0;
      std::string bad;
      patches.back().sections.emplace_back();
      if (!CardWholes(line, {{60, 5}, {65, 5}, {70, 5}, {75, 5}}, modeAndCounts, field, bad))
        return refuseField(kSectionFields[field], bad);
      if (line.find_last_not_of(" \t") >= 80)
        return refuseWith(where() + ", the section card holds more than its 10 fields");
      readingRows = modeAndCounts[0] == 4;
      lastMarked = modeAndCounts[1] == 3 || modeAndCounts[1] == 5;
      rowsRead = 0;
      expect = Expect::Rows;
      continue;
    }
    // Rows, up to the break card that ends the section (a row as wide as
    // 30 blank columns and more is longer than a break card).
    if (line.size() > 30 && IsBlank(line.substr(0, 30)) && line.find_last_not_of(" \t") < 45) {
      int node[3];
      std::size_t field = 0;
      std::string bad;
      if (!CardWholes(line, {{30, 5}, {35, 5}, {40, 5}}, node, field, bad))
        return refuseField(kBreakFields[field], bad);
      if (node[0] != 3) continue;  // a break inside the section
      if (!SectionEnds(patches.back(), rowLength, rowsRead))
        return refuseWith(StrFormat("Section count mismatch in %s", shownName.c_str()));
      expect = lastMarked ? Expect::AfterPatch : Expect::SectionCard;
      continue;
    }
    if (!readingRows) continue;
    std::string message;
    if (TakeRow(f, line, shownName, static_cast<int>(patches.size()), patches.back(), rowLength, rowsRead,
                message) == RowTaken::Refused)
      return message.empty() ? cutOff() : refuseWith(message);
  }
  // A file that ends inside a section, or before the section its patch
  // marks as last, was cut off there.
  if (expect == Expect::Rows || expect == Expect::SectionCard) return cutOff();
  const std::string fault = GridFault(patches, shownName);
  if (!fault.empty()) return refuseWith(fault);
  return static_cast<int>(patches.size());
}

}  // namespace

int ReadPatchFile(const std::string& path, std::vector<Patch>& patches, bool* refusedOut) {
  patches.clear();
  bool ignored = false;
  bool& refused = refusedOut != nullptr ? *refusedOut : ignored;
  refused = false;
  fs::File file = fs::Open(path, "r");
  if (!file) {
    refused = true;
    ShowMessage(fs::ReadFailure(path, fs::WithMissingFolder(StrFormat("Unable to open %s", fs::ShownName(path).c_str()), path)));
    return 0;
  }
  std::FILE* f = file.get();
  const std::string shownName = fs::NamePart(fs::ShownName(path));
  auto refuseWith = [&](const std::string& message) {
    patches.clear();
    refused = true;
    ShowMessage(message);
    return 0;
  };
  auto refuse = [&](const char* format) { return refuseWith(StrFormat(format, shownName.c_str())); };
  // A flag of the last patch or section read that holds no integer.
  auto refuseFlag = [&](const char* keyword, const std::string& bad) {
    std::string where = StrFormat("%s is defective: patch %d", shownName.c_str(), static_cast<int>(patches.size()));
    if (!patches.back().sections.empty()) where += StrFormat(", section %d", patches.back().SectionCount());
    return refuseWith(where + ", " + keyword + " (" + QuotedToken(bad) + ") is not a number");
  };
  if (HoldsNothing(f)) return refuse("%s is empty");
  {
    // The form is the first card's: a record ('&' in the second column) is
    // the namelist form, a patch card the fixed-column form.
    std::string first;
    while (GetRawLine(f, first, kMaxLine) && IsBlank(first)) {
    }
    int flags[5];
    std::size_t field = 0;
    std::string bad;
    const bool cards = !IsRecord(first) && (PatchCard(first, flags) || DamagedPatchCard(first, field, bad));
    std::rewind(f);
    if (cards) return ReadCardPatches(f, shownName, patches, refused);
  }

  bool inPatch = false, readingRows = false, lastSectionSeen = false, sectionOpen = false;
  // Whether the current patch's last section is marked as its last
  // (TNODS 3 or 5, whatever its INMODE): a file that ends after a section
  // that is not marked was cut off there.
  bool lastMarked = false;
  int rowLength = 0;   // the first section's point count
  int rowsRead = 0;    // rows of the open section, those skipped included
  std::string line;
  // The lines pump messages, a block at a time: Esc, or the application
  // quitting, stops the reading with nothing read (0, nothing said).
  BusyScope busy;
  for (long lines = 0;; ++lines) {
    if (ReadingStopped(lines, patches)) return 0;
    const int got = ReadPatchLine(f, line);
    if (got == PatchLineEnd) break;
    if (got == PatchLineCutOff) return refuse("Unexpected end of file in %s");
    if (StartsWith(line, " &PATCH1")) {
      patches.emplace_back();
      Patch& patch = patches.back();
      std::string bad;
      for (auto [flag, keyword, fallback] : {std::tuple{&patch.irev, "IREV", 0}, std::tuple{&patch.idpat, "IDPAT", 2},
                                             std::tuple{&patch.ipatsym, "IPATSYM", 0}}) {
        *flag = FlagAfter(line, keyword, fallback, bad);
        if (!bad.empty()) return refuseFlag(keyword, bad);
      }
      inPatch = true;
      lastSectionSeen = lastMarked = false;
      sectionOpen = readingRows = false;
      rowLength = 0;
      std::string name;
      if (GetRawLine(f, name, 79)) {
        // Blanks and tabs after the name are no part of it.
        patches.back().name = std::string(TrimNumberText(name.substr(0, MaxPatchNameRead)));
      }
    } else if (StartsWith(line, " &SECT1")) {
      if (!inPatch) continue;
      rowsRead = 0;
      sectionOpen = true;
      patches.back().sections.emplace_back();
      std::string bad;
      const int inmode = FlagAfter(line, "INMODE", 0, bad);
      if (!bad.empty()) return refuseFlag("INMODE", bad);
      const int tnods = FlagAfter(line, "TNODS", 0, bad);
      if (!bad.empty()) return refuseFlag("TNODS", bad);
      lastMarked = tnods == 3 || tnods == 5;
      if (inmode == 4) {
        readingRows = true;
        if (lastMarked) lastSectionSeen = true;
      }
    } else if (StartsWith(line, " &BPNODE")) {
      if (!inPatch || !sectionOpen) continue;
      std::string bad;
      const int tnode = FlagAfter(line, "TNODE", 0, bad);
      if (!bad.empty()) return refuseFlag("TNODE", bad);
      if (tnode != 3) continue;  // a break inside the section
      readingRows = false;
      sectionOpen = false;
      if (!SectionEnds(patches.back(), rowLength, rowsRead)) return refuse("Section count mismatch in %s");
      if (lastSectionSeen) inPatch = false;  // records that follow belong to no patch
    } else if (IsRecord(line)) {
      continue;
    } else if (inPatch && readingRows && sectionOpen) {
      Patch& patch = patches.back();
      std::string message;
      const RowTaken taken = TakeRow(f, line, shownName, static_cast<int>(patches.size()), patch, rowLength,
                                     rowsRead, message);
      if (taken == RowTaken::Refused) return message.empty() ? refuse("Unexpected end of file in %s") : refuseWith(message);
    }
  }
  // A section still open at the end lacks its closing record, and a patch
  // whose sections end before the one marked as its last lacks the rest:
  // the file was cut off there.
  if (sectionOpen && inPatch) return refuse("Unexpected end of file in %s");
  if (inPatch && !patches.empty() && !patches.back().sections.empty() && !lastMarked)
    return refuse("Unexpected end of file in %s");
  // A section left open by a break record that never ended it lets the next
  // one start without a row length: every patch taken is a full grid.
  const std::string fault = GridFault(patches, shownName);
  if (!fault.empty()) return refuseWith(fault);
  return static_cast<int>(patches.size());
}

// ---------------------------------------------------------------- whole files

int WritePatchFile(const std::string& path, std::span<Patch> patches, bool isLastFile, int form, int irev,
                   bool wingType, RowFormat format, bool reportOpenFailure, bool flushToDisk) {
  if (patches.empty()) return 0;
  fs::ReplacingFile out(path, flushToDisk);
  if (!out.IsOpen()) {
    if (reportOpenFailure) ShowMessage(fs::WithMissingFolder(StrFormat("Unable to open %s", fs::ShownName(path).c_str()), path));
    return 0;
  }
  for (Patch& p : patches) UpperInPlace(p.name);
  BusyScope busy;
  if (!WriteSet(out.Get(), patches, wingType, irev, 0, isLastFile, form, 0, format, false, false, true))
    return StoppedPatchFile(out, flushToDisk);
  return CommitReplacing(out, path);
}

int WritePatchFileOwnFlags(const std::string& path, std::span<Patch> patches, bool isLastFile, int form,
                           RowFormat format) {
  if (patches.empty()) return 0;
  fs::ReplacingFile out(path);
  if (!out.IsOpen()) {
    ShowMessage(fs::WithMissingFolder(StrFormat("Unable to open %s", fs::ShownName(path).c_str()), path));
    return 0;
  }
  for (Patch& p : patches) UpperInPlace(p.name);
  BusyScope busy;
  if (!WriteSet(out.Get(), patches, false, 0, 0, isLastFile, form, 0, format, true, false, true))
    return StoppedPatchFile(out);
  return CommitReplacing(out, path);
}

int AppendPatches(std::FILE* f, std::span<const Patch> patches, bool wingType, int ipatsym, bool isLastFile,
                  int form, int number, RowFormat format, bool pump) {
  if (!WriteSet(f, patches, wingType, 0, ipatsym, isLastFile, form, number, format, false, true, pump)) return -1;
  return static_cast<int>(patches.size());
}

void AsReadBack(Patch& patch) {
  UpperInPlace(patch.name);
  if (patch.name.size() > MaxPatchNameRead) patch.name.resize(MaxPatchNameRead);
}

void CopyPatch(const Patch& source, Patch& destination) {
  destination.name = source.name;
  destination.irev = source.irev;
  destination.idpat = source.idpat;
  destination.ipatsym = source.ipatsym;
  destination.sections.assign(source.sections.size(), PatchSection{});
  if (source.sections.empty()) return;
  const std::size_t n = source.sections.front().points.size();
  for (std::size_t s = 0; s < source.sections.size(); ++s) {
    const auto& from = source.sections[s].points;
    auto& to = destination.sections[s].points;
    to.assign(n, Point3{});
    std::copy_n(from.begin(), std::min(n, from.size()), to.begin());
  }
}

void FreePatch(Patch& patch) {
  patch.sections.clear();
  patch.sections.shrink_to_fit();
}

int MatchEdgePoints(std::vector<Point3>& a, std::vector<Point3>& b) {
  const int na = static_cast<int>(a.size()), nb = static_cast<int>(b.size());
  // An edge is at least its two ends.
  if (na < 2 || nb < 2) return 0;
  const bool closed = b.front().x == b.back().x && b.front().y == b.back().y && b.front().z == b.back().z;
  std::vector<int> ca(static_cast<std::size_t>(na), 0), cb(static_cast<std::size_t>(nb), 0);
  ca.front() = ca.back() = 1;
  cb.front() = cb.back() = 1;
  for (int i = 1; i <= na - 2; ++i) {
    const int from = closed && i > 3 * na / 4 ? nb / 4 : 0;
    const int skipAbove = closed && i < na / 4 ? 3 * nb / 4 : -1;
    ++cb[static_cast<std::size_t>(Nearest(b, a[static_cast<std::size_t>(i)], from, nb, skipAbove))];
    ca[static_cast<std::size_t>(i)] = 1;
  }
  for (int i = 1; i <= nb - 2; ++i) {
    if (cb[static_cast<std::size_t>(i)] != 0) continue;
    const int from = closed && i > 3 * nb / 4 ? na / 4 : 0;
    ++ca[static_cast<std::size_t>(Nearest(a, b[static_cast<std::size_t>(i)], from, na, -1))];
    cb[static_cast<std::size_t>(i)] = 1;
  }
  a = Repeated(a, ca);
  b = Repeated(b, cb);
  return static_cast<int>(a.size());
}

}  // namespace vx
