#pragma once
// Runs `make` in a forked child, which hands back the directory it made and
// is then ended by `sig`; the parent waits for it, checks that the signal
// ended it and returns that directory ("" when the child handed back none).
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace vx::test {

inline std::string DirectoryOfChildEndedBy(int sig, const std::function<std::string()>& make) {
  int fds[2];
  if (pipe(fds) != 0) {
    ADD_FAILURE() << "pipe";
    return {};
  }
  const pid_t child = fork();
  if (child < 0) {
    ADD_FAILURE() << "fork";
    return {};
  }
  if (child == 0) {
    close(fds[0]);
    const std::string dir = make() + "\n";
    if (write(fds[1], dir.c_str(), dir.size()) < 0) _exit(3);
    close(fds[1]);
    std::raise(sig);
    _exit(4);
  }
  close(fds[1]);
  std::string dir;
  char c;
  while (read(fds[0], &c, 1) == 1 && c != '\n') dir += c;
  close(fds[0]);
  int status = 0;
  EXPECT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << "signal " << sig;
  return dir;
}

}  // namespace vx::test
