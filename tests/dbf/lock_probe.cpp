// lock-probe: one opener of a table's file lock, for checks of the lock scheme between machines
// (the GlusterFS test drives three of them across two mounts). It takes the same lock as the
// table engine's file lock, through the engine's own lock calls.
//
//   lock-probe hold FILE        takes the lock at once, prints "held", and when a line comes on
//                               standard input lets it go and prints "released"; exits at the
//                               end of standard input (closing the file).
//   lock-probe wait FILE MS     waits for the lock at most MS ms, prints "took" or "failed", then
//                               keeps the file open until the end of standard input.
//   lock-probe take FILE MS     takes the lock, waiting at most MS ms; prints "took at once",
//                               "took after N ms" or "refused after N ms" and exits (0 when taken).
// Exit code 2 for wrong arguments or a file it cannot open.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "platform/dbf/table_locks.h"

namespace {

bool take(int fd, const std::string& file, long ms) {
  return dbf::wait_lock_for(fd, file, dbf::kRecordLockBase, dbf::kMaxRecords,
                            std::chrono::milliseconds(ms));
}

void say(const std::string& line) {
  std::cout << line << std::endl;
}

void until_input_ends() {
  for (std::string line; std::getline(std::cin, line);) {
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc >= 3 ? argv[1] : "";
  const bool timed = mode == "wait" || mode == "take";
  char* end = nullptr;
  const long ms = timed && argc == 4 ? std::strtol(argv[3], &end, 10) : 0;
  if (!(mode == "hold" && argc == 3) && !(timed && argc == 4 && *end == '\0' && ms > 0)) {
    std::cerr << "usage: lock-probe hold FILE | wait FILE MS | take FILE MS\n";
    return 2;
  }
  const std::string file = argv[2];
  const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    std::perror(file.c_str());
    return 2;
  }
  if (mode == "hold") {
    if (!dbf::try_lock(fd, file, dbf::kRecordLockBase, dbf::kMaxRecords, dbf::LockKind::Write)) {
      say("busy");
      return 1;
    }
    say("held");
    std::string line;
    std::getline(std::cin, line);
    dbf::release_lock(fd, dbf::kRecordLockBase, dbf::kMaxRecords);
    say("released");
    until_input_ends();
  } else if (mode == "wait") {
    say(take(fd, file, ms) ? "took" : "failed");
    until_input_ends();
  } else {
    const auto start = std::chrono::steady_clock::now();
    const bool at_once =
        dbf::try_lock(fd, file, dbf::kRecordLockBase, dbf::kMaxRecords, dbf::LockKind::Write);
    const bool took = at_once || take(fd, file, ms);
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - start)
                            .count();
    say(at_once ? "took at once"
                : (took ? "took after " : "refused after ") + std::to_string(waited) + " ms");
    ::close(fd);
    return took ? 0 : 1;
  }
  ::close(fd);
  return 0;
}
