// Misc > Wing info > Flap nose offsets: a calculator of how far the nose of
// a flap section moves when the flap is deflected. For a section file (a
// unit-chord flap section of 59 points, looked for in the current .SD
// directory), a deflection in degrees and a flap chord it shows the X and Y
// offsets of the deflected section's nose, recomputed on every change of
// the three inputs. It needs no loaded wing, draws and records nothing.
#include <string>
#include <vector>

#include "flap/commands.h"
#include "flap/flap.h"
#include "flap/nose_offsets.h"
#include "formats/sd_file.h"
#include "model/filenames.h"
#include "model/tokenizer.h"
#include "platform/dialog.h"
#include "platform/module_state.h"
#include "platform/prompts.h"
#include "platform/strformat.h"

namespace vx {
namespace {

// Controls of FLAPNOSE.
enum FlapNoseCtl { SectionName = 101, Deflection = 102, FlapChord = 103, XOffset = 104, YOffset = 105 };


// The choices kept for the run.
struct FlapNoseSettings {
  std::string sectionName;  // base name: no directory, no extension
  double deflection = 30.0;
  double flapChord = 1.0;
};

ModuleState<FlapNoseSettings> g_settingsOfRun;
FlapNoseSettings& SettingsOfRun() {
  return *g_settingsOfRun;
}

class CFlapNoseDlg : public Dialog {
 public:
  CFlapNoseDlg(Window* owner, FlapNoseSettings& settings, const std::string& sdDir, int precision)
      : Dialog("FLAPNOSE", owner), settings_(settings), sdDir_(sdDir), precision_(precision) {}

  bool OnInitDialog() override {
    const std::string name = settings_.sectionName;
    const double deflection = settings_.deflection, chord = settings_.flapChord;
    SetItemText(SectionName, name);
    SetItemText(Deflection, StrFormat("%.*f", precision_, deflection));
    SetItemText(FlapChord, StrFormat("%.*f", precision_, chord));
    return true;
  }

  void OnControl(int id, Notify code) override {
    if (code == Notify::Change && (id == SectionName || id == Deflection || id == FlapChord))
      FlapNoseCompute();
    else
      Dialog::OnControl(id, code);
  }

 private:
  void Clear() {
    SetItemText(XOffset, "");
    SetItemText(YOffset, "");
  }

  void FlapNoseCompute() {
    const std::string name = GetItemText(SectionName);
    if (name.empty()) return Clear();
    std::string path = name;
    PrependDir(path, sdDir_);
    std::vector<Point2> points;
    // One point more than a flap section holds, so that a longer file is
    // told apart from one of exactly 59 points.
    if (ReadSd(path, points, nullptr, nullptr, nullptr, FlapSecPts + 1) != FlapSecPts) return Clear();
    std::string base = FileNamePart(path);
    settings_.sectionName = CutAt(base, '.');
    // Each number is read whole: "20x" or "1,5" is no deflection or chord,
    // which empties the offsets and is not remembered.
    double deflection = 0.0, c = 0.0;
    const bool haveDeflection = ParseNumber(GetItemText(Deflection), &deflection);
    const bool haveChord = ParseNumber(GetItemText(FlapChord), &c);
    if (haveDeflection) settings_.deflection = deflection;
    if (haveChord) settings_.flapChord = c;
    if (!haveDeflection || !haveChord) return Clear();
    const Point2 offsets = NoseOffsets(points, deflection);
    SetItemText(XOffset, Shown(offsets.x * c));
    SetItemText(YOffset, Shown(offsets.y * c));
  }

  // A result at 3 p / 2 decimals (p the precision); one that rounds to
  // zero is shown without a sign.
  std::string Shown(double value) const {
    const int decimals = 3 * precision_ / 2;
    std::string text = StrFormat("%.*f", decimals, value);
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    return text;
  }

  FlapNoseSettings& settings_;
  std::string sdDir_;
  int precision_;
};

}  // namespace

void FlapNoseOffsetsCommand(CommandContext& context) {
  CFlapNoseDlg dlg(context.owner, SettingsOfRun(), context.dirs.current.sd, context.records.precision);
  dlg.DoModal();
}

}  // namespace vx
