#pragma once
// The File commands that load and save the data set: File > Open, Current
// data, Change primary, Discard current, Save current and Save body as
// bilateral (handlers of CMainWnd, in file_commands.cpp), and the pieces of
// them that tests reach without a window.
#include <string>

#include "model/body.h"
#include "model/dataset.h"
#include "model/records.h"

namespace vx {

// Dialog templates and their controls.
inline constexpr const char* BodyNameTemplate = "BODYNAME";
inline constexpr const char* NewPrimaryTemplate = "NEWPRIMARY";
inline constexpr const char* SaveDataTemplate = "SAVEDATA";
namespace FileCtl {
enum : int {
  FirstBodyName = 100,  // BODYNAME: 100..109 body names, 200..209 wing names
  FirstWingName = 200,
  BodyList = 100,       // NEWPRIMARY
  WingList = 200,
  SaveList = 100,       // SAVEDATA
  Save = 101,
  SaveAs = 102,
};
}

// Copies a line into `out`; with `mirror` the BL (second coordinate) of
// every segment end and corner is negated (undefined values stay
// undefined), and filed points get their own negated copy, filed as
// "<first 6 characters of the name>_m<extension>" beside the old file.
// Returns false when that file could not be written (after "Failed to file
// mirrored copy of %s"); `out` is complete either way.
// A mirrored line keeps no reference to another line: it holds its own
// segments, since the line it referred to is not mirrored.
bool MirrorLine(Moldline& out, const Moldline& in, bool mirror);

// The A-type body of 2N strips made by mirroring a symmetric body of N
// strips about its plane of symmetry; the last two lines refer to lines 0
// and 1. The input must be a Strips body.
Body BilateralBody(const Body& body);

// File > Discard current: every part and the wing freed, both name tables
// emptied, the centre of gravity zeroed.
void DiscardDataSet(DataSet& set, Records& records);

// The per-part and wing saved flags, as the last save of each left them.
int PartSaved(int part);
// Sets a part's saved flag (the edits of a part clear it).
void SetPartSaved(int part, int saved);
int WingSaved();

}  // namespace vx
