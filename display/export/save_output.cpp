#include "display/export/save_output.h"

namespace vx {

SaveTarget SaveTargetOf(CommandContext& c) { return {c.outputDir(), c.label, &c.keptExtension}; }

}  // namespace vx
