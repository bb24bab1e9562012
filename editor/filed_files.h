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
// says yes. Two different files of one name are refused. Returns false,
// with nothing copied, when the user says no, or after `tell` when a file
// cannot be read or copied or two of them share a name.
bool CarryFiledFiles(Body& body, const std::string& lftDir,
                     const std::function<bool(const std::string&)>& askOverwrite,
                     const std::function<void(const std::string&)>& tell);

}  // namespace vx
