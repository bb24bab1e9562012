#include "body/normal_sections.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "display/body_display.h"
#include "geometry/count_limit.h"
#include "geometry/csec.h"
#include "geometry/curves.h"
#include "geometry/frames.h"
#include "platform/messages.h"
#include "platform/prompts.h"
#include "platform/strformat.h"

namespace vx {

bool UserSectionValid(const UserSection& v) {
  const double bw = v[0], ww = v[1], tw = v[2], mb = v[3], bk = v[4], tk = v[5], pos = v[6];
  return bk > 0.0 && bk <= 1.0 && tk > 0.0 && tk <= 1.0 && mb >= pos && ww >= bw && tw > ww;
}

bool SetNormalStations(int mode, const std::string& stationText, Records& r, std::vector<double>& stations,
                       int spanAxis, bool askMany) {
  bool manyAccepted = false;
  r.ic(IntSlot::BodyStations) = 0;
  switch (mode) {
    case SectionMode::Specified: {
      // The dialogs take only text whose every piece is a number.
      std::vector<double> values;
      ParseNumberList(stationText, values);
      const int n = static_cast<int>(values.size());
      stations = values;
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
      const int kind = janus ? 3 : 4;
      // Stations past what a run makes are refused with the limit before
      // any is made or asked about: a Step of 1e-7 over a body counts past
      // the int range, a Count of a billion would take gigabytes.
      const double length = r.c(ConstSlot::Stop) - r.c(ConstSlot::Start);
      const double asked = janus ? static_cast<double>(settings.intervals) + 1
                           : settings.step > 0 && std::isfinite(settings.step)
                               ? StepsOver(length, settings.step) + 1
                               : 0;
      if ((janus ? settings.intervals >= 1 : asked > 0) && TooMany(asked)) {
        ShowMessage(TooManyMessage("stations", asked));
        r.ic(IntSlot::BodyStations) = 0;
        stations.assign(2, 0.0);
        return false;
      }
      const int wanted = StationCount(r.c(ConstSlot::Start), r.c(ConstSlot::Stop), settings, kind);
      // A count too long to draw is asked about before its stations are
      // made.
      if (wanted > ManyStations && askMany) {
        if (!AskOkCancel("STEP is very small. Continue?")) {
          r.ic(IntSlot::BodyStations) = 0;
          stations.assign(2, 0.0);
          return false;
        }
        manyAccepted = true;
      }
      stations = {r.c(ConstSlot::Start), r.c(ConstSlot::Stop)};
      const int n = wanted > 0 ? DistributeStations(stations, settings, kind, 0) : 0;
      if (n == 0) {
        // The dialog takes any number; a range that cannot be stepped is
        // refused here rather than drawn as nothing.
        ShowMessage(wanted > 0 ? NoMemoryMessage("stations", wanted)
                    : janus    ? "Invalid parameter: COUNT must be 1 or more"
                               : "Invalid parameter: STEP must be greater than 0");
        stations.assign(2, 0.0);
        manyAccepted = false;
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
  return manyAccepted;
}

std::string ShortestText(double v) {
  char text[512];
  const auto fixed = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed);
  if (fixed.ec == std::errc() && fixed.ptr - text <= 24) return std::string(text, fixed.ptr);
  const auto end = std::to_chars(text, text + sizeof text, v);
  return std::string(text, end.ptr);
}

std::string OffBodyStationText(double typed, int precision, double fore, double aft) {
  std::string shown = StrFormat("%.*f", precision, typed);
  if (const double back = std::strtod(shown.c_str(), nullptr); back >= fore && back <= aft) shown = ShortestText(typed);
  return shown;
}

bool StationsOnBody(DataSet& set, const Records& r, std::span<const double> stations) {
  SectionParts parts = PartsOf(set);
  for (const double typed : stations) {
    // A station one rounding off a flat end is that end, as GetCSec cuts it.
    const double fs = StationOntoEnds(parts.parts, typed, r.c(ConstSlot::Tolerance), r.c(ConstSlot::Increment));
    bool cut = false;
    for (int i = 0; i < parts.count() && !cut; ++i)
      cut = GetStationValues(parts.parts[static_cast<size_t>(i)], fs, parts.values[static_cast<size_t>(i)]) > 0;
    if (!cut) {
      const double fore = r.c(ConstSlot::RangeFore), aft = r.c(ConstSlot::RangeAft);
      const std::string shown = OffBodyStationText(typed, r.precision, fore, aft);
      ShowMessage(StrFormat("FS %s is off the body, which runs from FS %s to %s", shown.c_str(),
                            ShortestText(fore).c_str(), ShortestText(aft).c_str()));
      return false;
    }
  }
  return true;
}

void SetSectionLayoutOptions(Records& r) {
  if (r.c(ConstSlot::ObliqueBayAxis) != 0.0) r.option(OptionSlot::SegmentFrames) = 1;
  if (r.c(ConstSlot::RowSpacing) != 0.0) r.option(OptionSlot::RowLayout) = 1;
}

}  // namespace vx
