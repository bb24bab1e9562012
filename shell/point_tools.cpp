#include "shell/point_tools.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "formats/point_rows.h"
#include "geometry/pointlist.h"
#include "geometry/space.h"
#include "geometry/transform.h"
#include "model/filenames.h"
#include "model/tokenizer.h"
#include "platform/file_dialogs.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/module_state.h"
#include "platform/prompts.h"
#include "platform/strformat.h"
#include "shell/main_wnd.h"

namespace vx {

namespace {

// Lines of a reversed file read or written between two pumps.
constexpr size_t kLinesPerPump = 1024;

// File names are read as at most 253 characters.
// The input and output names hold at most 253 characters.
constexpr std::size_t kNameLength = 253;
constexpr double kDegreesPerRadian = 57.29577951308;

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The keep name of an output name: its file-name part in lower case, which
// is what a later lookup by name compares with.
std::string KeepNameOf(const std::string& output) { return Lower(fs::NamePart(output)); }

// The file to read for an input name: the kept file when it is a keep name.
std::string InputPath(const std::string& input, KeepList* keep) {
  const int k = keep ? keep->FindKept(input) : -1;
  return k >= 0 ? (*keep)[k].path : input;
}

// Opens the input of Rotate and Translate and counts its lines; reports and
// returns null when it cannot be opened or holds no line.
fs::File OpenPointInput(const std::string& input, KeepList* keep, int& lines) {
  fs::File f = fs::Open(InputPath(input, keep), "r");
  if (!f) {
    ShowMessage(StrFormat("%s missing or empty", fs::ShownName(input).c_str()));
    return nullptr;
  }
  lines = CountLines(f.get());
  if (lines == 0) {
    ShowMessage(StrFormat("%s is empty", fs::ShownName(input).c_str()));
    return nullptr;
  }
  return f;
}

// Reads the points of the input (see ReadPointNumbers) and whether every
// coordinate is a number: a token that is none is refused naming its line,
// a "nan" or "inf" in the file, or a value beyond a double, naming the point.
bool ReadNumbers(std::FILE* f, int dims, int lines, std::vector<Point3>& points, const std::string& input) {
  int row = 0;
  std::string text;
  const int read = ReadPointNumbers(f, dims, lines, points, row, text);
  if (read == -2) {
    ShowMessage(StrFormat("%s is defective: line %d (%s) does not hold one point of %d numbers",
                          fs::ShownName(input).c_str(), row, QuotedToken(text).c_str(), dims));
    return false;
  }
  if (read < 0) {
    ShowMessage(StrFormat("%s is defective: line %d (%s) is not a number", fs::ShownName(input).c_str(), row,
                          QuotedToken(text).c_str()));
    return false;
  }
  for (size_t i = 0; i < points.size(); ++i) {
    const Point3& p = points[i];
    if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) continue;
    ShowMessage(StrFormat("%s is defective: point %d is not a number", fs::ShownName(input).c_str(),
                          static_cast<int>(i + 1)));
    return false;
  }
  return true;
}

// Writes the points to the output file, or to the kept file of the output
// name in keep mode. False after a message when it cannot.
bool WriteResult(const std::vector<Point3>& points, int dims, bool keepMode,
                 const std::string& output, int width, int decimals, KeepList* keep) {
  std::string path = output;
  if (keepMode) {
    const int k = keep ? keep->Keep(KeepNameOf(output)) : -1;
    path = k >= 0 ? (*keep)[k].path : std::string();
  }
  if (path.empty()) {
    ShowMessage(fs::WithMissingFolder(StrFormat("Unable to open %s", fs::ShownName(output).c_str()), output));
    return false;
  }
  fs::ReplacingFile f(path);
  if (!f.IsOpen()) {
    ShowMessage(fs::WithMissingFolder(StrFormat("Unable to open %s", fs::ShownName(output).c_str()), output));
    return false;
  }
  // The rows pump messages a block at a time: Esc, or the application
  // quitting, stops the writing with the older file left as it was, and
  // the stop is said.
  BusyScope busy;
  const bool written = WritePointRows(f.Get(), points, dims, width, decimals,
                                      [](size_t row) { return row % kLinesPerPump == 0 && StopRequested(); });
  if (!written) {
    f.Discard();
    if (g_abortRequest) SayUserAbort();
    else ShowMessage(fs::WithCause(StrFormat("Unable to write %s", fs::ShownName(output).c_str())));
    return false;
  }
  // The file takes the place of an older one only once complete; the
  // messages name the output as given.
  return CommitReplacing(f, output) == 1;
}

ModuleState<ReverseValues> g_keptReverseValues;
}  // namespace

ReverseValues& KeptReverseValues() {
  return *g_keptReverseValues;
}
namespace {
ModuleState<RotateValues> g_keptRotateValues;
}  // namespace

RotateValues& KeptRotateValues() {
  return *g_keptRotateValues;
}
namespace {
ModuleState<TranslateValues> g_keptTranslateValues;
}  // namespace

TranslateValues& KeptTranslateValues() {
  return *g_keptTranslateValues;
}

// ---- the tools ---------------------------------------------------------

int ReverseFile(const std::string& input, const std::string& output, KeepList* keep) {
  const std::string shownIn = fs::ShownName(input);
  fs::File in = fs::Open(InputPath(input, keep), "rb");
  if (!in) {
    ShowMessage(fs::WithMissingFolder(StrFormat("Unable to open %s", shownIn.c_str()), input));
    return 0;
  }
  // Lines are kept whole, whatever their length, each with its line end.
  std::vector<std::string> lines;
  std::string line;
  // The lines pump messages, a block at a time, as they are read and
  // written: Esc, or the application quitting, stops the reversal with
  // nothing written (an older output stays as it was), and it is said.
  BusyScope busy;
  for (int c; (c = std::fgetc(in.get())) != EOF;) {
    line.push_back(static_cast<char>(c));
    if (c != '\n') continue;
    lines.push_back(std::move(line)), line.clear();
    if (lines.size() % kLinesPerPump == 0 && StopRequested()) {
      SayUserAbort();
      return 0;
    }
  }
  const bool readFailed = std::ferror(in.get()) != 0;
  in.reset();
  if (readFailed) {
    ShowMessage(StrFormat("Unable to read %s", shownIn.c_str()));
    return 0;
  }
  // A last line without a line end gets one, so that it does not run into
  // the line written after it.
  if (!line.empty()) lines.push_back(line + '\n');
  if (lines.empty()) {
    ShowMessage(StrFormat("%s is empty", shownIn.c_str()));
    return 0;
  }

  const std::string shownOut = fs::ShownName(output);
  // The reversed text takes the place of an older file only once complete.
  fs::ReplacingFile out(output);
  if (!out.IsOpen()) {
    ShowMessage(fs::WithMissingFolder(StrFormat("Unable to open %s", shownOut.c_str()), output));
    return 0;
  }
  bool ok = true;
  size_t written = 0;
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
    if (written++ % kLinesPerPump == 0 && StopRequested()) {
      out.Discard();
      SayUserAbort();
      return 0;
    }
    ok = ok && std::fwrite(it->data(), 1, it->size(), out.Get()) == it->size();
  }
  ok = ok && std::fputc('\n', out.Get()) != EOF;
  if (!ok) {
    out.Discard();
    ShowMessage(fs::WithCause(StrFormat("Unable to write %s", shownOut.c_str())));
    return 0;
  }
  if (CommitReplacing(out, output) == 0) return 0;
  const int count = static_cast<int>(lines.size());
  ShowMessage(StrFormat("%d lines written to %s", count, shownOut.c_str()));
  return count;
}

int RotateLine(const RotateValues& v, int width, int decimals, KeepList* keep) {
  const double angle = v.angle / kDegreesPerRadian;
  Point3 axis;
  if (v.threeD) {
    // The axis runs from the centre along the vector; a zero vector gives none.
    const Point3 tip{v.centre3.x + v.vector.x, v.centre3.y + v.vector.y, v.centre3.z + v.vector.z};
    double length = 0.0;
    if (!UnitVec3(v.centre3, tip, axis, length) || !std::isfinite(length)) {
      ShowMessage("The rotation vector is zero: there is no axis to rotate about");
      return 0;
    }
  }
  int lines = 0;
  fs::File f = OpenPointInput(v.input, keep, lines);
  if (!f) return 0;
  const int dims = v.threeD ? 3 : 2;
  std::vector<Point3> points;
  if (!ReadNumbers(f.get(), dims, lines, points, v.input)) return 0;
  f.reset();
  if (points.empty()) {
    ShowMessage("Insufficient number of points in line");
    return 0;
  }

  if (v.threeD) {
    TranslatePts3(points, v.centre3, -1);
    if (!TransformPts(points, RotAxis(axis, angle))) {
      ShowMessage(StrFormat("Insufficient memory for %d points", static_cast<int>(points.size())));
      return 0;
    }
    TranslatePts3(points, v.centre3, 1);
  } else {
    std::vector<Point2> flat(points.size());
    for (size_t i = 0; i < points.size(); ++i) flat[i] = {points[i].x, points[i].y};
    RotatePts(flat, flat, v.centre2, angle);
    for (size_t i = 0; i < points.size(); ++i) points[i] = {flat[i].x, flat[i].y, 0.0};
  }

  if (!WriteResult(points, dims, v.keep, v.output, width, decimals, keep)) return 0;
  const int count = static_cast<int>(points.size());
  ShowMessage(StrFormat("%d rotated points written to %s", count, fs::ShownName(v.output).c_str()));
  return count;
}

int TranslatePoints(const TranslateValues& v, int width, int decimals, KeepList* keep) {
  int lines = 0;
  fs::File f = OpenPointInput(v.input, keep, lines);
  if (!f) return 0;
  const int dims = FirstLineNumberCount(f.get());
  if (dims != 2 && dims != 3) {
    ShowMessage("Faulty file format: " + fs::ShownName(v.input));
    return 0;
  }
  std::vector<Point3> points;
  if (!ReadNumbers(f.get(), dims, lines, points, v.input)) return 0;
  f.reset();
  for (Point3& p : points) {
    p.x += v.vector.x;
    p.y += v.vector.y;
    if (dims == 3) p.z += v.vector.z;
  }
  if (!WriteResult(points, dims, v.keep, v.output, width, decimals, keep)) return 0;
  const int count = static_cast<int>(points.size());
  ShowMessage(StrFormat("%d translated points written to %s", count, fs::ShownName(v.output).c_str()));
  return count;
}

// ---- the dialogs -------------------------------------------------------

bool CPointToolDlg::OnInitDialog() {
  filling_ = true;
  SetItemText(PointToolCtl::Input, *input_);
  FillValues();
  filling_ = false;
  if (SaveId() == 0)
    InputChanged();  // Reverse shows the output derived from the input
  else
    SetItemText(OutputId(), *output_);
  return true;
}

void CPointToolDlg::InputChanged() {
  *input_ = GetItemText(PointToolCtl::Input);
  const bool saveMode = SaveId() == 0 || GetCheck(SaveId()) != 0;
  if (input_->empty())
    output_->clear();
  else if (saveMode)
    *output_ = SetExt(*input_, OutputExt());
  else
    return;  // keep mode: the keep name stays as it is
  SetItemText(OutputId(), *output_);
}

void CPointToolDlg::OnControl(int id, Notify code) {
  if (id == PointToolCtl::Input) {
    if (code == Notify::Change && !filling_) InputChanged();
    return;
  }
  if (id == PointToolCtl::Browse && code == Notify::Click) {
    std::string path = GetItemText(PointToolCtl::Input);
    std::string ext = "*";
    if (GetFileName(&path, "All files (*.*)|*.*||", &ext, 1)) SetItemText(PointToolCtl::Input, path);
    return;
  }
  if (KeepId() != 0 && id == KeepId() && code == Notify::Click) {
    *output_ = SetExt(GetItemText(OutputId()), "");
    SetItemText(OutputId(), *output_);
    return;
  }
  Dialog::OnControl(id, code);
}

void CPointToolDlg::OnOK() {
  if ((SaveId() != 0 && !CheckTextLength(*this, PointToolCtl::Input, kNameLength)) ||
      !CheckTextLength(*this, OutputId(), kNameLength) || !ValuesAreNumbers())
    return;
  *output_ = fs::UpperName(GetItemText(OutputId()));
  bool complete = !output_->empty();
  if (SaveId() != 0) {
    *input_ = fs::UpperName(GetItemText(PointToolCtl::Input));
    complete = complete && !input_->empty();
    ReadValues();
  }
  *cancelled_ = complete ? 0 : 1;
  EndDialog(IDOK);
}

void CPointToolDlg::OnCancel() {
  *cancelled_ = 1;
  EndDialog(IDCANCEL);
}

namespace {
std::string Number(double value) { return StrFormat("%.*f", DisplayDecimals(), value); }
double ReadNumber(const Dialog& d, int id) { return TextToDouble(d.GetItemText(id)); }
}  // namespace

void CRotateDlg::FillValues() {
  SetItemText(RotateCtl::Angle, "");
  SetItemText(RotateCtl::CentreX2, Number(v_->centre2.x));
  SetItemText(RotateCtl::CentreY2, Number(v_->centre2.y));
  SetItemText(RotateCtl::CentreX3, Number(v_->centre3.x));
  SetItemText(RotateCtl::CentreY3, Number(v_->centre3.y));
  SetItemText(RotateCtl::CentreZ3, Number(v_->centre3.z));
  SetItemText(RotateCtl::VectorX, Number(v_->vector.x));
  SetItemText(RotateCtl::VectorY, Number(v_->vector.y));
  SetItemText(RotateCtl::VectorZ, Number(v_->vector.z));
  SetCheck(RotateCtl::TwoD, v_->threeD ? 0 : 1);
  SetCheck(RotateCtl::ThreeD, v_->threeD ? 1 : 0);
  SetCheck(RotateCtl::Save, v_->keep ? 0 : 1);
  SetCheck(RotateCtl::Keep, v_->keep ? 1 : 0);
}

void CRotateDlg::ReadValues() {
  v_->angle = ReadNumber(*this, RotateCtl::Angle);
  v_->centre2 = {ReadNumber(*this, RotateCtl::CentreX2), ReadNumber(*this, RotateCtl::CentreY2)};
  v_->centre3 = {ReadNumber(*this, RotateCtl::CentreX3), ReadNumber(*this, RotateCtl::CentreY3),
                 ReadNumber(*this, RotateCtl::CentreZ3)};
  v_->vector = {ReadNumber(*this, RotateCtl::VectorX), ReadNumber(*this, RotateCtl::VectorY),
                ReadNumber(*this, RotateCtl::VectorZ)};
  v_->keep = GetCheck(RotateCtl::Save) == 0;
  v_->threeD = GetCheck(RotateCtl::TwoD) == 0;
}

bool CRotateDlg::ValuesAreNumbers() const {
  static constexpr std::pair<int, const char*> kFields[] = {
      {RotateCtl::Angle, "Angle"},         {RotateCtl::CentreX2, "2D centre X"}, {RotateCtl::CentreY2, "2D centre Y"},
      {RotateCtl::CentreX3, "3D centre X"}, {RotateCtl::CentreY3, "3D centre Y"}, {RotateCtl::CentreZ3, "3D centre Z"},
      {RotateCtl::VectorX, "Vector X"},     {RotateCtl::VectorY, "Vector Y"},     {RotateCtl::VectorZ, "Vector Z"}};
  for (const auto& [id, box] : kFields)
    if (!CheckNumberBox(*this, id, box)) return false;
  return true;
}

bool CTranslateDlg::ValuesAreNumbers() const {
  return CheckNumberBox(*this, TranslateCtl::X, "Translate X") &&
         CheckNumberBox(*this, TranslateCtl::Y, "Translate Y") && CheckNumberBox(*this, TranslateCtl::Z, "Translate Z");
}

void CTranslateDlg::FillValues() {
  SetItemText(TranslateCtl::X, Number(v_->vector.x));
  SetItemText(TranslateCtl::Y, Number(v_->vector.y));
  SetItemText(TranslateCtl::Z, Number(v_->vector.z));
  SetCheck(TranslateCtl::Save, v_->keep ? 0 : 1);
  SetCheck(TranslateCtl::Keep, v_->keep ? 1 : 0);
}

void CTranslateDlg::ReadValues() {
  v_->vector = {ReadNumber(*this, TranslateCtl::X), ReadNumber(*this, TranslateCtl::Y),
                ReadNumber(*this, TranslateCtl::Z)};
  v_->keep = GetCheck(TranslateCtl::Save) == 0;
}

// ---- the commands ------------------------------------------------------

void ReverseCommand(KeepList* keep, Window* owner) {
  ReverseValues& v = KeptReverseValues();
  int cancelled = 1;
  CReverseDlg dlg(owner);
  dlg.SetUp(&v, &cancelled);
  dlg.DoModal();
  if (!cancelled) ReverseFile(v.input, v.output, keep);
}

void RotateCommand(int width, int decimals, KeepList* keep, Window* owner) {
  RotateValues& v = KeptRotateValues();
  int cancelled = 1;
  CRotateDlg dlg(owner);
  dlg.SetUp(&v, &cancelled);
  dlg.DoModal();
  if (!cancelled) RotateLine(v, width, decimals, keep);
}

void TranslateCommand(int width, int decimals, KeepList* keep, Window* owner) {
  TranslateValues& v = KeptTranslateValues();
  int cancelled = 1;
  CTranslateDlg dlg(owner);
  dlg.SetUp(&v, &cancelled);
  dlg.DoModal();
  if (!cancelled) TranslatePoints(v, width, decimals, keep);
}

void CMainWnd::OnReverse() { ReverseCommand(&keepList(), this); }
void CMainWnd::OnRotate() {
  RotateCommand(records().ic(IntSlot::Field), records().ic(IntSlot::Precision), &keepList(), this);
}
void CMainWnd::OnTranslate() {
  TranslateCommand(records().ic(IntSlot::Field), records().ic(IntSlot::Precision), &keepList(), this);
}

}  // namespace vx
