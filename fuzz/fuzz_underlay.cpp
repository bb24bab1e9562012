// libFuzzer harness: the underlay and script file readers, drawn and plotted (see feed.h for the input's layout).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/feed.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vx::fuzz::FeedUnderlay(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
