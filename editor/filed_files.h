#pragma once
// The point files of filed segments, brought beside the body file: the
// body file names each by its bare name, and the reader looks for it in the
// current .LFT directory, so a file chosen elsewhere is copied there before
// the body is saved.
#include <functional>
#include <string>

#include "model/body.h"

namespace vx {

// Copies every filed segment's point file that is not in `lftDir` into it
// and points the segment at the copy. A different file of the same name
// already there is replaced only when `askOverwrite` (given the question)
// says yes. Returns false, with nothing copied, when the user says no or a
// file cannot be copied (after `tell`).
bool CarryFiledFiles(Body& body, const std::string& lftDir,
                     const std::function<bool(const std::string&)>& askOverwrite,
                     const std::function<void(const std::string&)>& tell);

}  // namespace vx
