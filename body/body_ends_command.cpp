// Misc > Body info > Ends: the FS range of the loaded bodies in a message.
#include "body/commands.h"
#include "platform/messages.h"
#include "platform/strformat.h"

namespace vx {

void BodyEndsCommand(CommandContext& context) {
  const Records& r = context.records;
  const int d = r.precision;
  MessageBoxEx(StrFormat("%.*f . . . %.*f", d, r.c(ConstSlot::RangeFore), d, r.c(ConstSlot::RangeAft)),
               "Fore end. . .Aft end", MsgButtons::Ok, MsgIcon::None);
}

}  // namespace vx
