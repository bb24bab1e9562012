#pragma once
// The namelist check: patch files read back by a small Fortran reader
// (formats/tests/patch_reader.f90, built with gfortran) the way a panel code
// reads them, record by record, and compared with what the test wrote. Mesh
// and rib tests call CheckPatchFile on every patch file they write.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "formats/patch_file.h"

namespace vx::test {

// One patch as the Fortran reader took it.
struct ReadBackPatch {
  int irev = 0, idpat = 0, kass = 0;
  int ipatsym = -1;  // -1 in the card form, which has no IPATSYM
  std::string name;
  std::vector<int> tnods;                  // per section
  std::vector<int> tnps, tints;            // per section
  std::vector<int> patch2;                 // ITYP, TNODS, TNPS, TINTS of a patch made by the panel code
  std::vector<std::vector<Point3>> rows;   // per section, in file order
};

struct PatchReadBack {
  std::vector<ReadBackPatch> patches;
  bool last = false;  // a section with TNODS 5 ended the reading
  // The wake group of the card form, as the reader printed it: "WAKE1 ...",
  // "WNAME ...", "WAKE2 ...", "WSECT ..." (see patch_reader.f90).
  std::vector<std::string> wake;
  std::string error;  // empty when the whole file was read
};

// Runs the reader over `path` in `form` (PatchForms::Namelist or
// FixedColumn; the card form's rows in fields of `rows`). In the card form
// with `wakeAfter` >= 0 a wake group follows that many patches.
PatchReadBack ReadPatchFileAsPanelCode(const std::string& path, int form = PatchForms::Namelist,
                                       RowFormat rows = {}, int wakeAfter = -1);

// Expected shape of one patch: its name line and the row count of each
// section.
struct PatchCounts {
  std::string name;
  std::vector<int> rows;
};

// The file reads through without error and holds exactly these patches.
::testing::AssertionResult CheckPatchFile(const std::string& path, const std::vector<PatchCounts>& expected,
                                          int form = PatchForms::Namelist, RowFormat rows = {});
// The same, and every value read equals the written one within half a unit
// of the rows' last decimal; names compared in capitals.
::testing::AssertionResult CheckPatchFile(const std::string& path, std::span<const Patch> expected,
                                          int form = PatchForms::Namelist, RowFormat rows = {});

// Wake files (.WAK): section records only, with no &PATCH1 record or name
// line, read as the panel code reads them up to the section with TNODS 5;
// the sections come back as one patch without a name.
PatchReadBack ReadWakeFileAsPanelCode(const std::string& path, int form = PatchForms::Namelist,
                                      RowFormat rows = {});
// The wake file reads through, ends on TNODS 5 and holds exactly these rows,
// every value equal to the written one within half a unit of the last
// decimal.
::testing::AssertionResult CheckWakeFile(const std::string& path, std::span<const std::vector<Point3>> rows,
                                         int form = PatchForms::Namelist, RowFormat format = {});

}  // namespace vx::test
