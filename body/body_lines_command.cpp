// Object > Body lines, the command: the line picker (PICKML, "ALL" and the
// first part's line names) chooses the request's line code, and the run
// goes through the object-command frame. The lines are drawn and written
// by body/body_lines.h.
#include <string>

#include "body/body_lines.h"
#include "body/commands.h"
#include "display/pickers.h"

namespace vx {

void BodyLinesCommand(CommandContext& context) {
  Records& r = context.records;
  BodyLines(context, [&] {
    std::string code = r.requestName;
    if (PickLine(&context.data.parts[0], &code, 0, 0, 0, 0, context.owner) < 0) return false;
    r.requestName = code;
    SetBodyLinesRequest(r, context.stations);
    return true;
  });
}

}  // namespace vx
