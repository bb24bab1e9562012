#include "body/normal_sections.h"

#include <algorithm>

#include "display/body_display.h"
#include "display/export/section_writers.h"
#include "display/listing.h"
#include "display/print_report.h"
#include "geometry/csec.h"
#include "geometry/curves.h"
#include "geometry/frames.h"
#include "model/tokenizer.h"
#include "platform/messages.h"

namespace vx {

bool UserSectionValid(const UserSection& v) {
  const double bw = v[0], ww = v[1], tw = v[2], mb = v[3], bk = v[4], tk = v[5], pos = v[6];
  return bk > 0.0 && bk <= 1.0 && tk > 0.0 && tk <= 1.0 && mb >= pos && ww >= bw && tw > ww;
}

void SetNormalStations(int mode, const std::string& stationText, Records& r, std::vector<double>& stations,
                       int spanAxis) {
  r.ic(IntSlot::BodyStations) = 0;
  switch (mode) {
    case SectionMode::Specified: {
      const int fields = CountNumbers(stationText);
      std::vector<double> values;
      const int n = ParseNumbers(stationText, values, fields);
      stations.assign(values.begin(), values.begin() + n);
      if (stations.size() < 2) stations.resize(2, 0.0);
      r.ic(IntSlot::BodyStations) = n;
      if (n > 0) r.c(ConstSlot::Fs) = stations[0];
      break;
    }
    case SectionMode::UserDefined:
      r.ic(IntSlot::BodyStations) = 1;
      r.option(OptionSlot::UserSection) = 1;
      break;
    default: {
      const bool janus = mode == SectionMode::Janus;
      StationSettings settings;
      settings.step = r.c(ConstSlot::Step);
      settings.intervals = r.ic(IntSlot::Count);
      settings.spanAxis = spanAxis;
      stations = {r.c(ConstSlot::Start), r.c(ConstSlot::Stop)};
      const int n = DistributeStations(stations, settings, janus ? 3 : 4, 0);
      if (n == 0) {
        // The dialog takes any number; a range that cannot be stepped is
        // refused here rather than drawn as nothing.
        ShowMessage(janus ? "Invalid parameter: COUNT must be 1 or more"
                          : "Invalid parameter: STEP must be greater than 0");
        stations.assign(2, 0.0);
      }
      r.ic(IntSlot::BodyStations) = n;
      if (janus) {
        r.option(OptionSlot::Janus) = 1;
        r.option(OptionSlot::Projection) = 1;
        r.option(OptionSlot::FrontView) = 1;
      }
      break;
    }
  }
}

void SetSectionLayoutOptions(Records& r) {
  if (r.c(ConstSlot::ObliqueBayAxis) != 0.0) r.option(OptionSlot::SegmentFrames) = 1;
  if (r.c(ConstSlot::RowSpacing) != 0.0) r.option(OptionSlot::RowLayout) = 1;
}

namespace {

// The parts the outputs cut: the loaded set, or the user-defined section.
struct OutputParts {
  StationValues userValues;
  CSecFrame userFrame;
  SectionParts parts;

  OutputParts(DataSet& set, const Records& r, const UserSection& user)
      : userValues(user.begin(), user.end()) {
    parts = r.option(OptionSlot::UserSection) ? UserSectionParts(userValues, userFrame, set.SymmetricSet)
                                              : PartsOf(set);
    parts.precision = r.precision;
  }
};

// The stations of the request: the first IntConstants[2] of the body list
// (the one user-defined section at the first).
std::span<const double> Stations(const CommandContext& c) {
  const std::vector<double>& list = c.stations.body;
  int n = std::clamp(c.records.ic(IntSlot::BodyStations), 0, static_cast<int>(list.size()));
  if (c.records.option(OptionSlot::UserSection)) n = std::min(n, 1);
  return std::span<const double>(list.data(), static_cast<size_t>(n));
}

void Draw(CommandContext& c, const UserSection& user) {
  BodyDisplayRequest rq{c.data, c.records, c.stations.body};
  rq.userSection = user;
  rq.lineColor = c.lineColor;
  rq.lineMarks = c.data.perLine;
  rq.replaying = c.list.replaying != 0;
  ShowBody(rq);
}

void Save(CommandContext& c, const UserSection& user) {
  OutputParts out(c.data, c.records, user);
  SectionWriteSetup setup;
  setup.target = SaveTargetOf(c);
  setup.replaying = true;
  WriteSections(out.parts, c.stations.body, c.records, setup);
}

void List(CommandContext& c, const UserSection& user) {
  OutputParts out(c.data, c.records, user);
  CSecRequest request = RequestOf(c.records, {}, true);
  ListSections(out.parts, Stations(c), request, c.records, c.listWindow);
}

// The printed report "CROSS-SECTION LOFT", named after the request's input
// file, or the primary body file when the request names none (the request
// reset empties the input name, and a report should still say what it shows).
void Print(CommandContext& c, const UserSection& user) {
  OutputParts out(c.data, c.records, user);
  CSecRequest request = RequestOf(c.records, {}, true);
  const std::string& input = c.records.fileNames[0];
  PrintSections(out.parts, Stations(c), request, c.records, input.empty() ? c.data.primaryPath : input);
}

}  // namespace

ObjectOutcome NormalSections(CommandContext& c, const UserSection& user, std::function<bool()> dialog) {
  ObjectCommand cmd;
  cmd.commandId = NormalSectionsId;
  cmd.family = FamilyBody;
  cmd.dialog = std::move(dialog);
  cmd.draw = [&] { Draw(c, user); };
  cmd.save = [&] { Save(c, user); };
  if (c.listWindow) cmd.list = [&] { List(c, user); };
  cmd.print = [&] { Print(c, user); };
  return RunObjectCommand(c, cmd);
}

}  // namespace vx
