// mailbox-ring: checks by hand that a shared folder keeps the mailbox whole. It runs a ring of
// member processes on this machine through the program's own mailbox code (the load test's
// member loop): member p sends M data messages to member p+1 and takes those of member p-1.
//
//   mailbox-ring [--members N] [--messages M] [--kill P] [--patience S] FOLDER...
//
// Give the shared folder once for each machine (each mount of the share) it is to stand for:
// member p works in FOLDER number (p-1) mod k, so with two mounts the members alternate. The ring
// works in a fresh sub-folder "mailbox-ring-<host>-<pid>" made (with its two empty tables)
// through the first FOLDER and removed at the end; the live mailbox is never touched. Defaults:
// 4 members, 1000 messages each, 600 s of patience for the whole ring.
//
// It prints one line for each stream (the messages one member sent to the next) and one for the
// ring: sent (acknowledged to their senders: the send returned without "Lock Process Failed"),
// received, lost, twice, out of order, lock failures, seconds and messages per second. Exit code
// 0 only when nothing acknowledged was lost, nothing came twice or out of order, no lock failed
// and every member that was not killed finished in time; 1 otherwise; 2 for wrong arguments or a
// folder it cannot use.
//
// --kill P ends member P with kill -9 once it has had a third of its messages acknowledged. Then
// "lose nothing" means:
//   - P's own stream: its successor receives every message P had acknowledged, once each and in
//     order. The one send P was making when it died may or may not have been committed; when it
//     was, it arrives once, as the next in order, and counts as received (never as lost).
//   - the stream addressed to P: P cannot take it any more, so it is checked where it stays: every
//     message P's predecessor had acknowledged is in the mailbox, once each, in order, addressed
//     to P.
//   - every other stream is whole as without the kill, and the survivors finish: P's successor
//     stops waiting for P once it has read every record the mailbox held after P died.
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "framework/comm/register.h"
#include "framework/core/register.h"
#include "framework/elements/register_elements.h"
#include "mailbox_ring.h"
#include "platform/dbf/work_areas.h"
#include "platform/runtime/builtins.h"
#include "platform/runtime/text.h"
#include "tests/dbf/child_process.h"
#include "tools/workfolder/shared_tables.h"

namespace {

namespace fs = std::filesystem;
using dbf_test::ChildProcess;

struct Options {
  int members = 4;
  int messages = 1000;
  int kill = 0;  // 0: none
  int patience = 600;
  std::vector<std::string> folders;
};

[[noreturn]] void usage(const std::string& why) {
  std::fprintf(stderr,
               "mailbox-ring: %s\nusage: mailbox-ring [--members N] [--messages M] [--kill P] "
               "[--patience S] FOLDER...\n",
               why.c_str());
  std::exit(2);
}

int number(const char* text, int least, int most, const char* what) {
  char* end = nullptr;
  const long n = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || n < least || n > most)
    usage(std::string(what) + " must be a whole number from " + std::to_string(least) + " to " +
          std::to_string(most));
  return static_cast<int>(n);
}

Options options(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> const char* {
      if (i + 1 >= argc) usage(a + " needs a value");
      return argv[++i];
    };
    if (a == "--members") o.members = number(value(), 2, 64, "--members");
    else if (a == "--messages") o.messages = number(value(), 1, 1'000'000, "--messages");
    else if (a == "--kill") o.kill = number(value(), 1, 64, "--kill");
    else if (a == "--patience") o.patience = number(value(), 1, 86'400, "--patience");
    else if (a.starts_with("--")) usage("unknown option " + a);
    else o.folders.push_back(a);
  }
  if (o.folders.empty()) usage("no folder given");
  if (o.kill > o.members) usage("--kill names no member of the ring");
  return o;
}

// The data messages of the mailbox in `folder` from `from` to `to`, in record order.
std::vector<std::string> in_the_mailbox(const std::string& folder, int from, int to) {
  std::vector<std::string> out;
  dbf::select_area(0);
  if (!dbf::use(folder + "/QZ2.DBF", "RINGREAD", true, true)) return out;
  auto field = [](const char* name) { return rt::trim(dbf::get(name).text()); };
  for (int r = 1; r <= dbf::record_count(); ++r) {
    dbf::go(r);
    if (field("OP_CODE") == "3" && field("QZ_R1") == qz_ring::member_name(from) &&
        field("QZ_R2") == qz_ring::member_name(to))
      out.push_back(field("QZ_R3"));
  }
  dbf::close_area();
  return out;
}

std::vector<std::string> read_lines(const fs::path& file) {
  std::vector<std::string> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const Options o = options(argc, argv);
  rt::register_builtins();
  qz::register_routines();
  qz::register_element_routines();
  qz::register_comm_routines();
  dbf::install();

  char host[256] = {};
  ::gethostname(host, sizeof host - 1);
  const std::string ring_name = "mailbox-ring-" + std::string(host) + "-" + std::to_string(::getpid());
  std::vector<std::string> paths;
  for (const std::string& f : o.folders) paths.push_back((fs::path(f) / ring_name).string());
  std::error_code ec;
  if (!fs::create_directory(paths[0], ec)) usage("cannot make " + paths[0] + ": " + ec.message());
  struct RemoveAfter {
    std::string path;
    ~RemoveAfter() {
      std::error_code ignored;
      fs::remove_all(path, ignored);
    }
  } remove_after{paths[0]};
  if (!workfolder::make_shared_tables(paths[0]).ok()) {
    std::fprintf(stderr, "mailbox-ring: cannot make the tables in %s\n", paths[0].c_str());
    return 2;
  }
  for (const std::string& p : paths)
    if (!fs::exists(fs::path(p) / "QZ2.DBF")) {
      std::fprintf(stderr, "mailbox-ring: %s does not show the tables made through %s: not the same share\n",
                   p.c_str(), paths[0].c_str());
      return 2;
    }
  const fs::path local = fs::temp_directory_path() / (ring_name + ".results");
  fs::create_directories(local);
  struct RemoveLocal {
    fs::path path;
    ~RemoveLocal() {
      std::error_code ignored;
      fs::remove_all(path, ignored);
    }
  } remove_local{local};

  // Each member's progress, in memory that the forked members share with this process.
  void* shared = ::mmap(nullptr, sizeof(qz_ring::Progress) * size_t(o.members),
                        PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) {
    std::perror("mailbox-ring: shared memory for the ring's progress");
    return 2;
  }
  auto* ring = static_cast<qz_ring::Progress*>(shared);
  for (int p = 0; p < o.members; ++p) new (&ring[p]) qz_ring::Progress();

  const auto patience = std::chrono::seconds(o.patience);
  const pid_t starter = ::getpid();
  std::vector<std::unique_ptr<ChildProcess>> members;
  for (int p = 1; p <= o.members; ++p) {
    const std::string folder = paths[size_t(p - 1) % paths.size()];
    members.push_back(std::make_unique<ChildProcess>([&, p, folder](ChildProcess& self) {
      // A member does not outlive the ring's starter, however that ends.
      if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != starter) return 5;
      const int64_t me = qz_ring::join(folder, p);
      self.tell();
      if (!self.wait()) return 3;
      const qz_ring::Outcome out = qz_ring::run(folder, me, p, o.members, o.messages,
                                                std::chrono::steady_clock::now() + patience, ring);
      std::ofstream file(local / (qz_ring::member_name(p) + ".received"));
      for (const std::string& m : out.received) file << m << "\n";
      file.close();
      return file ? 0 : 4;
    }));
  }
  for (int p = 1; p <= o.members; ++p)
    if (!members[size_t(p - 1)]->wait()) {
      std::fprintf(stderr, "mailbox-ring: member P%d did not start\n", p);
      return 1;
    }
  std::printf("ring of %d members, %d messages each, in %zu folder(s): %s", o.members, o.messages,
              paths.size(), o.folders[0].c_str());
  for (size_t i = 1; i < o.folders.size(); ++i) std::printf(", %s", o.folders[i].c_str());
  std::printf("\n");
  std::fflush(stdout);
  const auto start = std::chrono::steady_clock::now();
  for (auto& m : members) m->tell();

  if (o.kill > 0) {
    qz_ring::Progress& victim = ring[o.kill - 1];
    const int at = std::max(1, o.messages / 3);
    while (victim.acknowledged < at && !victim.finished &&
           std::chrono::steady_clock::now() < start + patience)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    members[size_t(o.kill - 1)]->kill_now();  // kill -9, then waits for it
    victim.gone = true;
    std::printf("P%d killed with kill -9 after %d acknowledged messages\n", o.kill,
                victim.acknowledged.load());
    std::fflush(stdout);
  }
  int failed_members = 0;
  for (int p = 1; p <= o.members; ++p) {
    const int code = members[size_t(p - 1)]->join();
    if (p != o.kill && (code != 0 || !ring[p - 1].finished)) {
      std::printf("P%d did not finish (exit code %d)\n", p, code);
      ++failed_members;
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  qz_ring::Tally all;
  int sent = 0, lock_failures = 0;
  for (int to = 1; to <= o.members; ++to) {
    const int from = qz_ring::before(to, o.members);
    const int acknowledged = ring[from - 1].acknowledged;
    sent += acknowledged;
    lock_failures += ring[to - 1].lock_failures;
    const bool dead_receiver = to == o.kill;
    const std::vector<std::string> got =
        dead_receiver ? in_the_mailbox(paths[0], from, to)
                      : read_lines(local / (qz_ring::member_name(to) + ".received"));
    const qz_ring::Tally t = qz_ring::tally(got, from, acknowledged, from == o.kill);
    all += t;
    const std::string where = dead_receiver ? "in the mailbox (P" + std::to_string(to) + " killed)"
                                            : "received";
    std::printf("P%d to P%d: sent %d, %s %d, lost %d, twice %d, out of order %d\n", from, to,
                acknowledged, where.c_str(), t.received, t.lost, t.twice, t.out_of_order);
  }
  std::printf(
      "ring: sent %d, received %d, lost %d, twice %d, out of order %d, lock failures %d, "
      "%.1f s, %.1f messages per second\n",
      sent, all.received, all.lost, all.twice, all.out_of_order, lock_failures, seconds,
      sent / seconds);
  const bool whole = all.whole() && lock_failures == 0 && failed_members == 0;
  std::printf("%s\n", whole ? "the mailbox stayed whole" : "the mailbox did not stay whole");
  return whole ? 0 : 1;
}
