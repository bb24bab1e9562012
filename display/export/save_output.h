#pragma once
// Save output: where a command's writer puts the file of the request, how a
// kept output's extension gets back to the keep list, the form the output
// options ask for, and the one writer of each form that every command's
// output feeds.
#include <cstdio>
#include <memory>
#include <span>
#include <string>

#include "display/command_context.h"
#include "display/export/dxf.h"
#include "display/export/iges.h"
#include "model/points.h"
#include "model/records.h"
#include "platform/files.h"

namespace vx {

// What every writer of Save output needs beside the data and the records.
struct SaveTarget {
  std::string outputDir;  // the current output directory ('/' at its end)
  std::string label;      // the Save output label (patch name, at most 79 characters)
  // With option 97 (a kept output, whose name stays as the keep list made
  // it) the writer stores its format's extension here; the object-command
  // frame hands it to the keep list.
  std::string* keptExtension = nullptr;
};

// The target of the context's command.
SaveTarget SaveTargetOf(CommandContext& context);

// The forms of Save output. Save output sets one format option; the form is
// the first of patch [49], DXF [38], IGES [103], curve text [82], script
// [45] and plain [46] that is set, Other (rows of numbers, each section
// closed by two blank lines) when none is.
enum class SaveForm { Patch, Dxf, Iges, Curve, Script, Plain, Other };

SaveForm SaveFormOf(const Records& records);

// Of the forms a command writes, the one the options ask for: DXF, script,
// and plain rows for every other form.
inline SaveForm PointLineForm(SaveForm form) {
  return form == SaveForm::Dxf || form == SaveForm::Script ? form : SaveForm::Plain;
}

// How the name of file slot 1 takes the format's extension.
enum class SaveNaming {
  Replace,       // the extension replaces the name's own
  FileNamePart,  // the name loses its directory and takes the extension
  WhenNone,      // only a name without an extension takes it
};

// What a writer asks of the Save output file.
struct SaveFileRequest {
  SaveForm form = SaveForm::Plain;
  std::string extension;                     // empty: the name stays as it is
  SaveNaming naming = SaveNaming::Replace;
  bool nameToSlot = false;      // the extended name goes back into file slot 1
  std::string keptExtension;    // told to the keep list for a kept output (empty: nothing)
  // Option 59 appends to an existing file (a DXF drawing's new entities
  // join it, its tail cut off); false: always a new file.
  bool append = true;
};

// The Save output file as opened.
struct SaveFile {
  fs::File file;       // null when it could not be opened
  std::string path;    // the full name
  bool append = false; // the file was opened to append to
  // Closes the file without putting its text in place: an existing file of
  // the name stays as it was (also one appended to), and no new one is
  // left.
  void Discard();
  // Set by OpenSaveOutput for a file written anew or appended to: its close
  // then abandons the new text.
  std::shared_ptr<bool> abandon;
};

// The full name of the request's file: file slot 1 with the extension (not
// for a kept output, option 97, whose writer hands its extension back
// through the target instead) in the output directory when it has no path.
std::string SaveOutputPath(Records& records, const SaveTarget& target, const SaveFileRequest& request);

// Whether the request's file may be written at `path`: for Action > Save
// output (Records::fromSaveOutput) an existing file that is not a kept
// output is replaced only after "%s exists. Overwrite?" is answered OK.
// False on Cancel: nothing is to be written. Writers that append to the
// file do not ask. Within the Save output replay's answer spell
// (RerunDisplay) the question is asked once a file and its answer binds
// every writer of the request; a writer that asks here before it computes
// asks earlier than the spell would, when the file is first touched.
bool MayReplaceSaveOutput(const Records& records, const std::string& path);

// Sections (of bodies or fillets) are not airfoil sections: a writer of
// them that Save output asks for SD (its extension `extension`, from
// OutputExtension) writes its point rows under `rowsExtension` instead.
void SectionRowsInPlaceOfSd(std::string& extension, const char* rowsExtension);

// Opens `path`: option 59 is cleared when no such file exists; with it the
// file's text (a DXF drawing's without its tail: CopyDrawingWithoutTail) is
// copied anew beside it for the writer to append to, else it is written anew
// beside it; either takes the file's place when the stream is closed
// (fs::ReplacingFile): a failed write or rename leaves an existing file as
// it was and is said at the close ("Unable to write %s", "Unable to replace
// %s"), and fclose gives EOF. For Action > Save output, a writer of point
// rows (form Plain or Other) chosen IGES, IBL, Patch or SD first says so:
// "This object is not saved as %s: point rows are saved in %s". A file
// written anew that the user would not
// have replaced (MayReplaceSaveOutput) is opened as a stream that takes
// the text and keeps none of it, so that the writer runs to its end
// without a word and nothing is written.
SaveFile OpenSaveOutput(Records& records, const std::string& path, const SaveFileRequest& request);

// SaveOutputPath, then OpenSaveOutput.
SaveFile OpenSaveOutput(Records& records, const SaveTarget& target, const SaveFileRequest& request);

// A whole IGES file of polylines, each segment between two consecutive
// points of a line one LINE entity: an empty start text, the global lines
// naming the file part of `path` with the largest coordinate value of the
// lines, the directory lines of every line, their parameter lines, and the
// terminate line. For writers that hold all their lines at once.
void WriteIgesPolylines(std::FILE* f, const std::string& path, UnitSystem units, int decimals,
                        std::span<const std::vector<Point3>> lines);

// The writer of one form: a file is a head, point lines (each a line head,
// its runs of points and a line end) and a tail.
//  - Plain and Other: rows of fixed-width fields (or script rows), a line
//    closed by `lineEnd`.
//  - Script: `lineHead` ("PLINE" or "3DPOLY") before each line, rows
//    "%.*f,%.*f[,%.*f]", a line closed by `lineEnd`.
//  - DXF: POLYLINE entities of `dxfKind`; the first one in a drawing
//    appended to continues it.
//  - IGES: LINE entities between consecutive points of a run; their
//    parameter lines wait in `params` until the tail.
//  - Patch: the points as patch rows.
//  - Curve text: numbered points, numbered from 1 again for each run.
class SaveWriter {
 public:
  // Rows of `width` and `decimals`; script rows in the script form.
  SaveWriter(SaveForm form, std::FILE* f, int width, int decimals)
      : scriptRows(form == SaveForm::Script), form_(form), f_(f), width_(width), decimals_(decimals) {}

  SaveForm form() const { return form_; }
  std::FILE* file() const { return f_; }
  // Sends what follows to another stream (a scratch file whose text the
  // caller places later).
  void SetFile(std::FILE* f) { f_ = f; }

  // Rows and script rows.
  bool scriptRows;          // rows "%.*f,%.*f" whatever the form
  int dims = 3;             // coordinates per row
  int plane = 0;            // the coordinates of 2D rows (PointRowForm::planeTo2D)
  std::string lineHead;     // before each line (script)
  std::string lineEnd = "\n";
  // DXF.
  int dxfKind = kDxf2dPolyline;
  int meshRows = 0, meshColumns = 0;    // the mesh size of the polyline flags
  bool dxfFlatten = false;              // vertices moved into `plane`
  bool continuation = false;            // the next POLYLINE continues an appended drawing
  // IGES.
  std::FILE* params = nullptr;
  IgesTally dirs;
  IgesTally paramTally;

  // DXF: the section head unless the drawing is appended to.
  void Head(bool appending);
  void BeginLine();
  void Points(std::span<const Point3> pts);
  // 2D points (u, v): DXF vertices (u, 0, v), rows (u, v).
  void Points(std::span<const Point2> pts);
  void EndLine();
  // DXF: the section's end. Others write `text`.
  void Tail(const char* text = "");
  // A new run: IGES lines do not join the previous run, curve points are
  // numbered from 1 again.
  void BreakRun();

 private:
  void IgesRun(std::span<const Point3> pts);

  SaveForm form_;
  std::FILE* f_;
  int width_;
  int decimals_;
  bool carrying_ = false;
  Point3 carry_{};
  int curveNumber_ = 0;
};

}  // namespace vx
