#pragma once
// Saving a body, a fillet or a wing under a name: the name gets its
// extension and, without a directory, the default directory of its kind;
// an existing file is replaced only after "%s exists. Overwrite?", and
// Cancel there asks for another name. File > Save current, the line editor
// and the fillet commands save through these.
#include <string>

#include "formats/dirs.h"
#include "model/body.h"
#include "model/wing.h"

namespace vx {

// Each returns 1 when the file was written, 0 when it was not: the user
// gave up at the new-name question (the name is then empty) or the writer
// failed (after its own message). `name` holds the full name used.
//   SaveLft: extension LFT, the current .LFT directory, ".LFT file name"
//   SaveWrf: extension WRF, the current .WI directory,  ".WRF file name"
//   SaveWi:  extension WI,  the current .WI directory,  ".WI file name"
int SaveLft(std::string& name, const Body& body, const DirSettings& dirs);
int SaveWrf(std::string& name, const Body& body, const DirSettings& dirs);
int SaveWi(std::string& name, Wing& wing, const DirSettings& dirs);

}  // namespace vx
