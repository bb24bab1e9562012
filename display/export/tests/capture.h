#pragma once
// What a writer puts into a stream, caught in memory for whole-text checks.
#include <cstdio>
#include <cstdlib>
#include <string>

namespace vx::test {

template <typename Fn>
std::string Capture(Fn write) {
  char* buf = nullptr;
  std::size_t size = 0;
  std::FILE* f = open_memstream(&buf, &size);
  write(f);
  std::fclose(f);
  std::string out(buf, size);
  std::free(buf);
  return out;
}

}  // namespace vx::test
