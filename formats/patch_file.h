#pragma once
// Patches and patch files. A patch is the unit of every panel mesh: a named
// grid of sections, each a row of points, all rows of one patch equally
// long. Patch files (.PCH) come in two forms: the namelist form (2) and the
// fixed-column card form (19); the reader takes both, so that the patch
// tools read every patch file a mesh command writes.
//
// The record writers put one record into an open stream and write nothing
// for a form other than 2 or 19. Records of the namelist form begin with a
// blank, so that '&' stands in the second column, where the reader looks for
// it.
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "model/points.h"

namespace vx {

// Output forms of patch records.
namespace PatchForms {
enum : int { Namelist = 2, FixedColumn = 19 };
}

// The form in which the writers put patch records (Save output sets it);
// starts as the namelist form.
extern int& g_patchForm;
// The spacing law of nodes and stations along a line in the mesh commands:
// 0 full cosine, 1 cosine dense at the first end, 2 at the last end, 3 equal
// intervals, 4 fixed step (the first).
extern int& g_spacingKind;

// Longest patch name kept by the reader, and the longest a record holds.
inline constexpr std::size_t MaxPatchNameRead = 78;
inline constexpr std::size_t PatchNameSize = 80;

struct PatchSection {
  std::vector<Point3> points;
  int PointCount() const { return static_cast<int>(points.size()); }
};

struct Patch {
  std::vector<PatchSection> sections;
  std::string name;
  // The flags of the patch record as read (a record that omits one gives
  // its default): -1 in IREV reverses the panel normals, IDPAT 1 marks a
  // wing patch and 2 any other, IPATSYM 1 an unsymmetric patch.
  int irev = 0;
  int idpat = 2;
  int ipatsym = 0;
  int SectionCount() const { return static_cast<int>(sections.size()); }
};

// --- record writers -------------------------------------------------------

// The patch record and its name line. The name is upper-cased in place and
// written so. Form 19 writes no IPATSYM.
void PutPatch1(std::FILE* f, int irev, int idpat, int kass, int ipatsym, std::string& name, int form);
// The section record (form 2 writes TINTS=0 whatever is passed).
void PutSect1(std::FILE* f, int tnods, int tnps, int tints, int form);
// The break record that ends (TNODE 3) or breaks (TNODE 1) a section.
void PutBpnode(std::FILE* f, int tnode, int tnpc, int form);
// `count` rows "%*.*f%*.*f%*.*f" from `points`, else from `otherPoints`,
// else nothing. The card form (19) has no separator: a number that fills
// its field touches the one before it (see AppendField). The namelist
// form's rows are read list-directed, so there a number that fills its
// field keeps one blank before it.
void PutPointRows(std::FILE* f, const Point3* points, const Point3* otherPoints, int count, int width,
                  int decimals, int form);
// The wake header record and its name line (upper-cased in place).
void PutWake1(std::FILE* f, int idwak, int iflxw, int itrftz, int intrw, std::string& name, int form);
// One wake-patch record: NODEW 5 when nodeFlag is non-zero, else 0.
void PutWake2(std::FILE* f, int kwpach, int kwside, int kwline, int nodeFlag, int initial, int form);

// --- files ------------------------------------------------------------------

// Index of the second character after the first occurrence of `keyword` in
// `text` (for "TNODE=3" and "TNODE", the index of the digit); 0 when the
// keyword does not occur. Case-sensitive.
int FindKeyword(const std::string& text, const std::string& keyword);

// What ReadPatchLine hands back besides the line.
inline constexpr int PatchLineEnd = -1;        // end of file
inline constexpr int PatchLineCutOff = -2;     // the file ended inside a record
// Reads one line of at most 254 characters (the rest of a longer line is
// dropped); a record ('&' in the second column) without "&END" is joined with
// the lines that follow until "&END", the joined text kept within 255
// characters. Returns the line's length, 0 for a line of white space only,
// PatchLineEnd at end of file, PatchLineCutOff when the file ends before a
// record's "&END" (the partial record is in `line`).
int ReadPatchLine(std::FILE* f, std::string& line);

// Reads a patch file of either form; the first card tells which (a record
// with '&' in its second column: the namelist form; a patch card of whole
// numbers in its columns: the fixed-column form, read card by card in the
// columns of its layout, up to a wake header card, which starts the wake
// group of no patch). Returns the number of patches read into
// `patches` (replacing what it held), or 0 with `patches` empty: after
// "Unable to open %s" when the file cannot be opened; after "Section count
// mismatch in %s" when a later section of a patch has more or fewer rows
// than its first; after "Unexpected end of file in %s" when the file ends
// inside a record or inside a section; after "NAME is defective: patch P,
// section S, row R (x, y, z) is not a number within +/-1e+09" when a row
// holds a value that is not finite or lies beyond MaxDataValue
// (formats/sense.h); in the fixed-column form also after "NAME is
// defective: patch P, section S, FIELD (text) is not a number" for a card
// field that holds no number (a patch card's IREV, IDPAT, MAKE, KCOMP or
// KASS among them: "NAME is defective: patch P, FIELD (text) is not a
// number"), "... the section card holds more than its 10 fields";
// silently when it holds no patch record or card, and silently
// when Esc, or the application quitting, stopped the reading (its lines
// pump messages a block at a time). `refused`, when given, is set when
// the file was refused with a message (0 then says nothing of the file's
// patches) and cleared otherwise.
int ReadPatchFile(const std::string& path, std::vector<Patch>& patches, bool* refused = nullptr);

// The number format of point rows (the global field width and decimals).
struct RowFormat {
  int width = 10;
  int decimals = 4;
};

// Creates the file (replacing any old one once complete) and writes every
// patch: IREV `irev`, IDPAT 1 when `wingType` else 2, KASS 1, IPATSYM 0; per
// section TNODS 0, 3 on a patch's last section, 5 on the last section of
// the last patch when `isLastFile`; TNODE 3 after each section's rows; an
// empty line after each patch. The patches' names are left in capitals.
// Returns 1, or 0 when there is no patch or the file cannot be created:
// silently, or with "Unable to open %s" when `reportOpenFailure` (callers
// with a message of their own leave it off). `flushToDisk` false: a
// scratch file of one run, not flushed to disk (fs::ReplacingFile).
// Messages are pumped after every section: Esc or a close stops the file,
// which is then not put in place (an older one stays), after "User abort";
// 0.
int WritePatchFile(const std::string& path, std::span<Patch> patches, bool isLastFile, int form, int irev,
                   bool wingType, RowFormat format, bool reportOpenFailure = false, bool flushToDisk = true);

// A patch as reading back its namelist record would give it, for a caller
// that takes patches in memory in place of a patch file it would write and
// read: the name in capitals and cut to MaxPatchNameRead characters.
void AsReadBack(Patch& patch);

// WritePatchFile, each patch with its own IREV, IDPAT and IPATSYM (the
// patch tools, which rewrite patches they read). Unlike WritePatchFile it
// reports every failure itself: "Unable to open %s" when the file cannot
// be created, the messages of CommitReplacing when it cannot be completed.
int WritePatchFileOwnFlags(const std::string& path, std::span<Patch> patches, bool isLastFile, int form,
                           RowFormat format);

// The same patch text into an open stream, each patch with the IREV it
// was read with (a patch written reversed on purpose stays so) and the
// given IPATSYM. With `number` not 0 each name line is "NAME %%<n>", n counting up
// from `number`; the patches are not changed. Returns the patch count.
// With `pump` (inside a busy scope) messages are pumped after every
// section, and Esc or a close ends the text there, unfinished: -1 (the
// caller abandons the file).
int AppendPatches(std::FILE* f, std::span<const Patch> patches, bool wingType, int ipatsym, bool isLastFile,
                  int form, int number, RowFormat format, bool pump = false);

// Deep copy (name and flags too); every destination section takes the source's first-section
// point count (rows of another length are cut or padded with zero points).
void CopyPatch(const Patch& source, Patch& destination);
// Releases the sections and their points; the name stays.
void FreePatch(Patch& patch);

// Brings two edges to one point count by pairing each point with the
// nearest point of the other edge and repeating points by their pair
// counts. Returns the common count; both lists are rewritten.
int MatchEdgePoints(std::vector<Point3>& a, std::vector<Point3>& b);

}  // namespace vx
