// Object > Wing root fillet, the command: the dialog FILLET, the fillet
// name and points per section kept between runs, and the run on the
// object-command frame: the sections drawn, or written as a patch with its
// two tangency lines, or as sections in the chosen format.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "display/draw.h"
#include "display/export/curve_text.h"
#include "display/export/dxf.h"
#include "display/export/save_output.h"
#include "display/object_command.h"
#include "display/view.h"
#include "formats/lft_file.h"
#include "formats/patch_file.h"
#include "formats/point_rows.h"
#include "formats/save_files.h"
#include "geometry/seclist.h"
#include "geometry/transform.h"
#include "model/filenames.h"
#include "platform/backend.h"
#include "platform/dialog.h"
#include "platform/file_dialogs.h"
#include "platform/frame.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/module_state.h"
#include "platform/prompts.h"
#include "platform/strformat.h"
#include "wing/commands.h"
#include "wing/fillet.h"

namespace vx {
namespace {

// The longest file name the box takes, as it was read before: a longer
// one is refused whole, never cut to another file's name.
constexpr std::size_t kNameLength = 255;

inline constexpr int WingRootFilletId = 10261;
// The pen-table colour of fillet sections.
inline constexpr int FilletColour = 5;

namespace Ctl {
enum : int { Name = 101, Browse = 102, Points = 103, EditLines = 104 };
}

struct FilletSettings {
  std::string name;  // the remembered .WRF path
  int points = 5;
};
ModuleState<FilletSettings> g_settings;
FilletSettings& Settings() {
  return *g_settings;
}

ModuleState<Body> g_editedFilletLines;

// The control lines the FILLET dialog hands to the line editor; they live
// for the run, so the editor never works on lines freed under it.
Body& EditedFilletLines() {
  return *g_editedFilletLines;
}

// A bare .WRF name lives in the current .WI directory (as SaveWrf puts it).
std::string ResolvedWrf(const std::string& name, const DirSettings& dirs) {
  std::string path = SetExt(name, "WRF");
  if (!HasPath(path)) PrependDir(path, dirs.current.wi);
  return path;
}

class CFilletDlg : public Dialog {
 public:
  CFilletDlg(CommandContext& context, std::string* name, int* points, const FilletLineEditor& editLines,
             bool* cancelled)
      : Dialog("FILLET", context.owner),
        context_(context),
        name_(name),
        points_(points),
        data_(context.data),
        dirs_(context.dirs),
        editLines_(editLines),
        cancelled_(cancelled) {}

  bool OnInitDialog() override {
    std::string start = SetExt(data_.WingFileName, "WRF");
    if (!HasPath(start)) PrependDir(start, dirs_.current.wi);
    SetItemText(Ctl::Name, start);
    SetItemText(Ctl::Points, StrFormat("%d", *points_));
    EnableItem(Ctl::EditLines, static_cast<bool>(editLines_));
    return true;
  }

  void OnControl(int id, Notify code) override {
    // The line editor opened from here is modal to the dialog.
    if (EditorOpen()) return;
    if (id == Ctl::EditLines && code == Notify::Click) {
      EditLines();
      return;
    }
    if (id == Ctl::Name && code == Notify::Change) {
      *name_ = SetExt(GetItemText(Ctl::Name), "WRF");
      return;
    }
    if (id == Ctl::Browse && code == Notify::Click) {
      std::string path = *name_;
      std::string ext = "WRF";
      GetFileName(&path, "Wing root fillet files (*.wrf)|*.wrf|All files (*.*)|*.*||", &ext, 1);
      SetItemText(Ctl::Name, path);
      return;
    }
    Dialog::OnControl(id, code);
  }

  void OnOK() override {
    // A section runs from the wing to the body: two points at least.
    if (EditorOpen() || CountRefused(GetItemText(Ctl::Points), "Points per section", 2, MaxBoxCount) ||
        !CheckTextLength(*this, Ctl::Name, kNameLength))
      return;
    ReadWholeText(GetItemText(Ctl::Points), *points_);
    *name_ = ResolvedWrf(GetItemText(Ctl::Name), dirs_);
    if (!fs::Exists(*name_)) {
      Body lines;
      DefaultFilletLines(lines);
      // A file that cannot be made (its folder missing, say) was said by
      // the writer: the dialog stays open for another name, and the run
      // does not go on to say again that the file cannot be read.
      if (!SaveWrf(*name_, lines, dirs_)) return;
      ShowMessage(StrFormat("%s created with default lines", fs::ShownName(*name_).c_str()));
    }
    *cancelled_ = false;
    EndDialog(IDOK);
  }

  void OnCancel() override {
    if (EditorOpen()) return;
    *cancelled_ = true;
    EndDialog(IDCANCEL);
  }

 private:
  // While a frame opened over the dialog's owner is open, the owner is
  // blocked and so is the dialog.
  bool EditorOpen() const {
    const auto* frame = dynamic_cast<const FrameWindow*>(context_.owner);
    return frame != nullptr && frame->Blocked();
  }

  // Reads the named control lines, or saves the default ones under the
  // name when they cannot be read, and opens the editor on them.
  void EditLines() {
    if (!editLines_ || !CheckTextLength(*this, Ctl::Name, kNameLength)) return;
    *name_ = ResolvedWrf(GetItemText(Ctl::Name), dirs_);
    RememberedFilletName() = *name_;
    Body& lines = EditedFilletLines();
    lines = Body{};
    // A file not there yet is created without the reader's complaint.
    if (!fs::Exists(*name_) || ReadLft(*name_, lines, dirs_) <= 0) {
      lines = Body{};
      DefaultFilletLines(lines);
      std::string saved = *name_;
      // Lines that could not be saved under the name (said by the writer)
      // are not edited: the editor could not save them there either.
      if (!SaveWrf(saved, lines, dirs_)) return;
      // The overwrite question may have given another name: the lines are
      // there, so the message, the editor, the box and OK all use it.
      if (saved != *name_) {
        SetItemText(Ctl::Name, saved);
        *name_ = saved;
        RememberedFilletName() = saved;
      }
      ShowMessage(StrFormat("%s created with default lines", fs::ShownName(*name_).c_str()));
    }
    editLines_(context_, lines, *name_);
  }

  CommandContext& context_;
  std::string* name_;
  int* points_;
  const DataSet& data_;
  const DirSettings& dirs_;
  const FilletLineEditor& editLines_;
  bool* cancelled_;
};

using Sections = std::vector<std::vector<Point3>>;

void Draw(CommandContext& c, const Sections& sections) {
  Records& r = c.records;
  DisplayDC display(r.option(OptionSlot::PrinterPage));
  DeviceContext* dc = display.Get();
  if (dc == nullptr || sections.empty()) return;
  Sections turned = sections;
  for (auto& s : turned) TransformPts(s, View().viewMatrix);
  if (RefitDue()) {
    std::vector<Point3> all;
    for (const auto& s : turned) all.insert(all.end(), s.begin(), s.end());
    FitViewToPoints(all);
  }
  const int marks = r.option(OptionSlot::MarkPoints);
  for (const auto& s : turned) ShowLine3(*dc, s, FilletColour, PenSolid, 0, marks);
  const size_t g = turned.front().size();
  for (size_t j = 0; j < g; ++j) {
    std::vector<Point3> across;
    for (const auto& s : turned) across.push_back(s[j]);
    ShowLine3(*dc, across, FilletColour, PenSolid, 0, marks);
  }
}

}  // namespace

namespace {

// With `pump` (inside a busy scope) messages are pumped after every row,
// and Esc or a close ends the rows there, unfinished: false.
bool PutTangencyRows(std::FILE* f, const Sections& sections, bool body, const Records& r, bool pump = false) {
  for (const auto& s : sections) {
    const Point3& p = body ? s.back() : s.front();
    std::fprintf(f, "%*.*f%*.*f%*.*f\n", r.fieldWidth, r.precision, p.x, r.fieldWidth, r.precision, p.y,
                 r.fieldWidth, r.precision, p.z);
    if (pump && StopRequested()) return false;
  }
  std::fputs("\n", f);
  return true;
}

}  // namespace

bool WriteTangencyLine(const std::string& path, const Sections& sections, bool body, const Records& r) {
  fs::ReplacingFile f(path);
  if (!f.IsOpen()) return CommitReplacing(f, path) == 1;  // says that it cannot be created
  PutTangencyRows(f.Get(), sections, body, r);
  return CommitReplacing(f, path) == 1;
}

namespace {

void SavePatch(CommandContext& c, const Sections& sections) {
  Records& r = c.records;
  const std::string name = SaveOutputPath(r, SaveTargetOf(c), {});
  const size_t m = sections.size(), g = sections.front().size();
  Patch patch;
  patch.name = "FILLET";
  for (size_t row = 0; row < g; ++row) {
    PatchSection s;
    for (size_t i = m; i-- > 0;) s.points.push_back(sections[i][g - 1 - row]);
    patch.sections.push_back(std::move(s));
  }
  std::vector<Patch> patches{std::move(patch)};
  const std::array<std::string, 3> paths{SetExt(name, "PCH"), SetExt(name, "WTL"), SetExt(name, "BTL")};
  for (const std::string& path : paths)
    if (!MayReplaceSaveOutput(r, path)) return;
  // The patch and its two tangency lines belong together: all three take
  // the old files' places, or none does.
  fs::ReplacingFile pch(paths[0]), wtl(paths[1]), btl(paths[2]);
  if (!pch.IsOpen()) {
    ShowMessage("Failed to open patch file");
    return;
  }
  const std::array<fs::ReplacingFile*, 3> files{&pch, &wtl, &btl};
  for (size_t i = 1; i < files.size(); ++i)
    if (!files[i]->IsOpen()) {
      CommitReplacing(*files[i], paths[i]);  // says that it cannot be created
      return;
    }
  // Every section and row pumps messages: a stop by Esc or a close puts
  // none of the three in place, and is said once.
  BusyScope busy;
  if (AppendPatches(pch.Get(), patches, false, 0, false, g_patchForm, 0, {r.fieldWidth, r.precision}, true) < 0 ||
      !PutTangencyRows(wtl.Get(), sections, false, r, true) || !PutTangencyRows(btl.Get(), sections, true, r, true)) {
    for (fs::ReplacingFile* file : files) file->Discard();
    SayUserAbort();
    return;
  }
  CommitSet(files, paths);
}

void SaveSections(CommandContext& c, const Sections& sections) {
  Records& r = c.records;
  SaveFileRequest request;
  request.form = SaveFormOf(r);
  std::string ext;
  OutputExtension(r.outputOptions, "CS", ext);
  request.extension = ext;
  request.keptExtension = "cs";
  SectionRowsInPlaceOfSd(request.extension, "CS");
  SaveFile out = OpenSaveOutput(r, SaveTargetOf(c), request);
  if (!out.file) {
    ShowMessage(fs::CantOpen(out.path, "\n"));
    return;
  }
  if (r.option(OptionSlot::Kept)) c.keptExtension = request.keptExtension;
  std::FILE* f = out.file.get();
  const int m = static_cast<int>(sections.size()), g = static_cast<int>(sections.front().size());
  // Every section pumps messages: a file stopped by Esc or a close is not
  // put in place (an older one, also one appended to, stays as it was), and
  // the stop is said once.
  BusyScope busy;
  const auto stopped = [&out] {
    out.Discard();
    SayUserAbort();
  };
  switch (request.form) {
    case SaveForm::Dxf: {
      SaveWriter w(SaveForm::Dxf, f, r.fieldWidth, r.precision);
      w.dxfKind = kDxf3dPolyline;
      w.Head(out.append);
      for (const auto& s : sections) {
        w.BeginLine();
        w.Points(s);
        w.EndLine();
        if (StopRequested()) return stopped();
      }
      w.Tail();
      break;
    }
    case SaveForm::Iges:
      // The IGES text is made whole from the sections in memory; the stop
      // is looked for once it is written.
      WriteIgesPolylines(f, out.path, r.units, r.precision, sections);
      if (StopRequested()) return stopped();
      break;
    case SaveForm::Curve:
      WriteCurveHead(f);
      for (int i = 0; i < m; ++i) {
        WriteBeginSection(i, f);
        WriteBeginCurve(1, f);
        WriteCurvePts(sections[static_cast<size_t>(i)].data(), g, r.precision, f);
        if (StopRequested()) return stopped();
      }
      break;
    default: {
      const bool script = request.form == SaveForm::Script;
      if (r.option(OptionSlot::PolygonMesh)) std::fprintf(f, "3DMESH\n%d\n%d\n", m, g);
      PointRowForm form;
      form.script = script;
      form.width = r.fieldWidth;
      form.decimals = r.precision;
      for (const auto& s : sections) {
        if (script) std::fputs("3DPOLY\n", f);
        WritePoints(nullptr, s.data(), g, 0, form, f, nullptr);
        std::fputs(script || request.form == SaveForm::Plain ? "\n" : "\n\n", f);
        if (StopRequested()) return stopped();
      }
      break;
    }
  }
  std::fclose(out.file.release());
}

}  // namespace

std::string& RememberedFilletName() { return Settings().name; }

void WingRootFilletCommand(CommandContext& c) { WingRootFilletCommand(c, FilletLineEditor{}); }

void WingRootFilletCommand(CommandContext& c, const FilletLineEditor& editLines) {
  Records& r = c.records;
  FilletSettings& s = Settings();
  if (c.data.BodyCount > 0 && c.data.wing.breakCount() == 0) {
    ShowMessage("No wing in use");
    return;
  }
  // The file and points of this run: those accepted in the dialog, or on a
  // replay those its object recorded; the remembered ones are only what the
  // next dialog opens on.
  FilletSettings run = s;
  Sections sections;
  ObjectCommand cmd;
  cmd.commandId = WingRootFilletId;
  cmd.family = FamilyBody;
  cmd.dialog = [&] {
    if (r.ic(IntSlot::FilletPoints) >= 2) s.points = r.ic(IntSlot::FilletPoints);
    bool cancelled = true;
    std::string name = s.name;
    CFilletDlg dlg(c, &name, &s.points, editLines, &cancelled);
    dlg.DoModal();
    if (cancelled) return false;
    s.name = name;
    run = s;
    return true;
  };
  cmd.settings = [&] { return std::vector<double>{double(run.points)}; };
  cmd.restore = [&](const std::vector<double>& recorded) {
    if (!recorded.empty()) run.points = static_cast<int>(recorded[0]);
  };
  cmd.texts = [&] { return std::vector<std::string>{run.name}; };
  cmd.restoreTexts = [&](const std::vector<std::string>& recorded) {
    if (!recorded.empty()) run.name = recorded[0];
  };
  cmd.compute = [&] {
    r.ic(IntSlot::FilletPoints) = run.points;
    WaitCursor wait;
    return FilletSections(c.data, c.data.wing, r, c.dirs, PlatformWingPrompts(), run.name, sections) > 0 &&
           !sections.empty();
  };
  cmd.draw = [&] { Draw(c, sections); };
  cmd.save = [&] {
    if (r.option(OptionSlot::Patch))
      SavePatch(c, sections);
    else
      SaveSections(c, sections);
  };
  RunObjectCommand(c, cmd);
}

}  // namespace vx
