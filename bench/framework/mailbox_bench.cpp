// Messages between two processes, one sending and one polling: the mailbox (each message a QZ_CSD
// of its own, taken by the other process's QZ_CVSER) against a floor program of our own that does
// the least such an exchange needs: records of the mailbox record's size appended to a file under
// flock, with a count in its header, one pwrite for the record and one for the count, and a reader
// that polls the count and reads each new record with one pread. Both commit every record with
// fdatasync. Measured in /dev/shm and in a folder of the system's temporary folder (a disk), the
// two programs in interleaved rounds, the best of each kept: messages per second and the ratio of
// the mailbox to the floor (targets: at least 0.5 in /dev/shm, 0.8 on the disk).
//
// In /dev/shm two bare receivers beside the floor's writer tell how near the mailbox's receiver
// can come to the floor at all. Each makes, for every message, only the system calls of the poll's
// own steps and does nothing else: open the table, read its header and the new record, close it
// (the receive veto runs with the table closed), open it again, read the header and the record,
// lock the record, mark it deleted, close. The first opens the file anew each time, with its use
// lock and the check that the file still has its name, as the table engine does; the second keeps
// its descriptor between a close and the next open, takes and lets go of its locks only, and
// checks the name with one stat, the least a table engine could do for those steps. The mailbox's
// messages per second against the second's are the counter mailbox_to_kept (target: at least 0.8).
//
// Given `--across <writer folder> <reader folder>` first, two mounts of one shared folder (two
// machines' mounts of a network filesystem; tools/gluster-volume makes such a pair on one machine),
// BM_MessagesAcrossMounts times the floor and the mailbox with each writer on the first mount and
// its reader on the second.
//
// With strace on the PATH, the system calls per message of both, end to end (the send and the poll
// that takes it, with every open and close the mailbox makes), from two runs of this program under
// `strace -f -c` that differ only in their number of messages, so that what the start costs
// cancels out (target: at most 30 for the mailbox). In those runs the reader starts once every
// message is written, so that no poll finds nothing.
//
// `--exchange <floor|mailbox|bare|kept> <folder> <messages> [live]` runs one exchange alone (for
// strace or a profiler) and prints what each side took a message: without "live" the reader starts
// once the writer is done, so each figure is that side alone ("bare" and "kept": the floor's writer
// beside that bare receiver).
//
// `--pin <writer cpu> <reader cpu>`, given before everything else, keeps the writer on the one
// processor and every reader on the other. On a virtual machine whose processors differ in speed
// from one start to the next, so that an unpinned run's figure depends on where each side landed,
// this makes runs comparable.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <optional>
#include <string>
#include <vector>

#include "framework/comm/comm_tables.h"
#include "framework/comm/communication_state.h"
#include "framework/comm/definitions.h"
#include "framework/comm/delivery.h"
#include "framework/comm/mailbox_poll.h"
#include "framework/comm/register.h"
#include "framework/comm/shared_folder.h"
#include "framework/core/call_by_address.h"
#include "framework/core/circuits.h"
#include "framework/core/register.h"
#include "framework/core/servers.h"
#include "framework/core/state.h"
#include "framework/elements/element_tables.h"
#include "framework/elements/register_elements.h"
#include "platform/dbf/table_locks.h"
#include "platform/dbf/work_areas.h"
#include "platform/runtime/builtins.h"
#include "platform/runtime/routines.h"
#include "platform/runtime/variables.h"
#include "tests/dbf/child_process.h"
#include "tests/support/temp_folder.h"
#include "tools/workfolder/shared_tables.h"

namespace {

namespace fs = std::filesystem;
using dbf_test::ChildProcess;

// Messages of one timed exchange: in memory the floor takes about a tenth of a second for them,
// long enough that a moment's stall elsewhere on the machine does not decide its figure.
constexpr int kMessagesInMemory = 10000;
constexpr int kMessagesOnDisk = 2000;
constexpr int kMessagesAcross = 300;  // each open, lock and write a round trip to the servers
constexpr int kRounds = 3;
constexpr int kCountedShort = 500;  // the two lengths of the counted runs
constexpr int kCountedLong = 1500;
constexpr auto kPatience = std::chrono::seconds(120);
constexpr int kReaderFailed = 1;

enum class Program { Floor, Mailbox, BareReceiver, KeptReceiver };

std::string message(int k) {
  return "message " + std::to_string(k);
}

// The floor: a header of 8 bytes (the count in the first 4), then fixed records.
constexpr off_t kFloorHeader = 8;
size_t floor_record_size() {
  size_t size = 1;  // the deletion flag of a table record
  for (const dbf::FieldDef& f : workfolder::mailbox_fields()) size += static_cast<size_t>(f.length);
  return size;
}
std::string floor_path(const std::string& folder) {
  return folder + "/floor.dat";
}

uint32_t floor_count(int fd) {
  uint32_t count = 0;
  return ::pread(fd, &count, sizeof count, 0) == sizeof count ? count : 0;
}

void floor_write(int fd, int n) {
  std::string record(floor_record_size(), ' ');
  for (int k = 0; k < n; ++k) {
    const std::string text = message(k);
    std::memcpy(record.data() + 1, text.data(), text.size());
    ::flock(fd, LOCK_EX);
    uint32_t count = floor_count(fd);
    if (::pwrite(fd, record.data(), record.size(),
                 kFloorHeader + static_cast<off_t>(count * record.size())) < 0)
      std::abort();
    ++count;
    if (::pwrite(fd, &count, sizeof count, 0) != sizeof count) std::abort();
    ::fdatasync(fd);
    ::flock(fd, LOCK_UN);
  }
}

int floor_read(int fd, int n) {
  std::string record(floor_record_size(), ' ');
  const auto until = std::chrono::steady_clock::now() + kPatience;
  for (int k = 0; k < n;) {
    if (std::chrono::steady_clock::now() > until) return kReaderFailed;
    const uint32_t count = floor_count(fd);
    for (; k < static_cast<int>(count); ++k) {
      if (::pread(fd, record.data(), record.size(),
                  kFloorHeader + static_cast<off_t>(k * record.size())) !=
          static_cast<ssize_t>(record.size()))
        return kReaderFailed;
      const std::string text = message(k);
      if (record.compare(1, text.size(), text) != 0) return kReaderFailed;
    }
  }
  return 0;
}

// A bare receiver's table: the floor's file, opened as the table engine opens a shared table (the
// use lock, then the check that the file still has its name).
int open_shared(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st {};
  if (!dbf::try_lock(fd, path, dbf::kUseLockOffset, 1, dbf::LockKind::Read) ||
      ::fstat(fd, &st) != 0 ||
      st.st_nlink == 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// The descriptor a bare receiver keeps between a close and the next open: opening takes the use
// lock and stats the name (it must still name this file), closing lets go of every lock.
class KeptTable {
 public:
  explicit KeptTable(const std::string& path)
      : path_(path), fd_(::open(path.c_str(), O_RDWR | O_CLOEXEC)) {
    struct stat st {};
    if (fd_ >= 0 && ::fstat(fd_, &st) == 0) inode_ = st.st_ino;
  }
  ~KeptTable() {
    if (fd_ >= 0) ::close(fd_);
  }
  KeptTable(const KeptTable&) = delete;
  KeptTable& operator=(const KeptTable&) = delete;
  int open() const {
    struct stat st {};
    if (fd_ < 0 || !dbf::try_lock(fd_, path_, dbf::kUseLockOffset, 1, dbf::LockKind::Read))
      return -1;
    if (::stat(path_.c_str(), &st) != 0 || st.st_ino != inode_) return -1;
    return fd_;
  }
  void close() const { dbf::release_lock(fd_, dbf::kLockBase, 0); }  // 0: to the end

 private:
  std::string path_;
  int fd_;
  ino_t inode_ = 0;
};

// Takes every message of the floor's file as the mailbox's receiver takes one, in system calls
// only: the poll that reads it, then the reopen after the receive veto that marks it.
int bare_read(const std::string& path, int n, bool kept) {
  std::optional<KeptTable> table;
  if (kept) table.emplace(path);
  const auto open = [&] { return table ? table->open() : open_shared(path); };
  const auto close = [&](int fd) { table ? table->close() : static_cast<void>(::close(fd)); };
  std::string record(floor_record_size(), ' ');
  std::array<char, 4096> head{};  // the table engine's first read at an open
  const auto until = std::chrono::steady_clock::now() + kPatience;
  for (int k = 0; k < n;) {
    if (std::chrono::steady_clock::now() > until) return kReaderFailed;
    int fd = open();
    if (fd < 0 || ::pread(fd, head.data(), head.size(), 0) < static_cast<ssize_t>(kFloorHeader))
      return kReaderFailed;
    uint32_t count = 0;
    std::memcpy(&count, head.data(), sizeof count);
    const off_t at = kFloorHeader + static_cast<off_t>(k) * static_cast<off_t>(record.size());
    const auto read_record = [&] {
      return ::pread(fd, record.data(), record.size(), at) ==
             static_cast<ssize_t>(record.size());
    };
    if (static_cast<int>(count) <= k) {
      close(fd);
      continue;
    }
    if (!read_record()) return kReaderFailed;
    const std::string text = message(k);
    if (record.compare(1, text.size(), text) != 0) return kReaderFailed;
    close(fd);
    fd = open();
    if (fd < 0 || ::pread(fd, head.data(), head.size(), 0) < 0 || !read_record() ||
        !dbf::try_lock(fd, path, dbf::kRecordLockBase + k + 1, 1, dbf::LockKind::Write) ||
        ::pwrite(fd, "*", 1, at) != 1)
      return kReaderFailed;
    close(fd);
    ++k;
  }
  return 0;
}

// The processor every reader is kept on (--pin), or -1.
int reader_cpu = -1;

bool may_run_on(int cpu) {
  cpu_set_t set;
  CPU_ZERO(&set);
  return cpu >= 0 && cpu < CPU_SETSIZE && ::sched_getaffinity(0, sizeof set, &set) == 0 &&
         CPU_ISSET(cpu, &set);
}

bool pin_to(int cpu) {
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(cpu, &set);
  return ::sched_setaffinity(0, sizeof set, &set) == 0;
}

// Called first in every reader's process.
void pin_reader() {
  if (reader_cpu >= 0) pin_to(reader_cpu);
}

// The mailbox's two sides, each a server of a process of its own at server location 2.
void join_folder(const std::string& folder) {
  qz::QZ_ON();
  qz::QZ_SVSL("2");
  qz::QZ_SVSP(folder);
}

// The receiver: a server whose receive veto accepts every request, with an input channel that
// takes the data blocks.
int64_t make_receiver() {
  qz::QZ_NEWSERVER("RECEIVER", "Slave", "E");
  const int64_t me = qz::framework_state().active_index();
  qz::QZ_RECVETO("RECV");
  rt::public_var("QZ_FLAG3") = 3;
  qz::QZ_NEWVETO("RECV");
  qz::QZ_NEWCIRCUIT("C");
  qz::QZ_NEWBRANCH("B");
  qz::QZ_NRESIS("RECV");
  rt::define_routine("RECV_ACCEPT", [](std::span<const rt::Value>) -> rt::Value {
    if (qz::QZ_RTCON()) qz::QZ_ACCCON();
    return {};
  });
  qz::QZ_NEWR("RECV_ACCEPT()", "Circuits\\C\\B\\RECV");
  qz::QZ_NEWCHANNEL("IN");
  qz::QZ_SICH("IN");
  rt::public_var("QZ_FLAG3") = 0;
  return me;
}

int mailbox_read(const std::string& folder, int n, ChildProcess& self, bool after_writer) {
  join_folder(folder);
  const int64_t me = make_receiver();
  qz::QZ_CVSER();  // the first poll: nothing before it is read
  self.tell();
  if (after_writer && !self.wait()) return kReaderFailed;
  const auto& blocks = qz::element_tables().QZ_VARS;
  const auto until = std::chrono::steady_clock::now() + kPatience;
  while (blocks.size() < static_cast<size_t>(n)) {
    if (std::chrono::steady_clock::now() > until) return kReaderFailed;
    rt::public_var("QZ_AS") = me;
    qz::QZ_CVSER();
  }
  int k = 0;
  for (const qz::ElectronRecord& e : blocks.records())
    if (e.value.text() != message(k++)) return kReaderFailed;
  return 0;
}

void mailbox_write(int n) {
  const int64_t me = qz::framework_state().active_index();
  for (int k = 0; k < n; ++k) {
    rt::public_var("QZ_AS") = me;
    qz::QZ_CSD(message(k));
  }
}

// The sender's server, connected to the receiver.
void make_sender(const std::string& folder) {
  join_folder(folder);
  qz::QZ_NEWSERVER("SENDER", "Slave", "E");
  rt::public_var("QZ_FLAG3") = 4;
  qz::QZ_NEWCONNECTION("TO_RECEIVER");
  qz::QZ_CONSET(std::string("TO_RECEIVER"), qz::kConnectionVariable);
  qz::QZ_CONSERVER("RECEIVER");
  qz::QZ_SCC("", "", "", "TO_RECEIVER");
  rt::public_var("QZ_FLAG3") = 0;
  qz::QZ_CCONNECT();
}

// The seconds the last exchange's writer took to write every message, and its reader from then
// to the last message read (with the reader started after the writer, what each side costs alone).
struct Sides {
  double writer = 0;
  double reader = 0;
};
Sides last_sides;

double seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

// Runs the writer `write` and waits for `reader` to end (told to start once the writer is done
// with `after_writer`); the seconds from the first message sent to the last one read, or a
// negative number when the reader failed. Each side's seconds go to last_sides.
template <typename Write>
double timed(ChildProcess& reader, bool after_writer, Write write) {
  const auto start = std::chrono::steady_clock::now();
  write();
  const auto written = std::chrono::steady_clock::now();
  if (after_writer) reader.tell();
  const bool ok = reader.join() == 0;
  const auto end = std::chrono::steady_clock::now();
  last_sides = {seconds(written - start), seconds(end - written)};
  return ok ? seconds(end - start) : -1;
}

// One exchange of `n` messages in `folder`, made fresh; its seconds from the first message sent
// to the last one read, or a negative number when the reader did not get every message in order.
// With `after_writer` the reader starts only once every message is written. The reader works in
// `reader_folder` when one is given: the same folder as another machine's mount of it names it.
double exchange(Program program, const std::string& folder, int n, bool after_writer = false,
                const std::string& reader_folder = {}) {
  const std::string& seen = reader_folder.empty() ? folder : reader_folder;
  fs::remove(folder + "/QZ2.DBF");
  fs::remove(floor_path(folder));
  if (!workfolder::make_shared_tables(folder).ok()) return -1;
  if (program != Program::Mailbox) {
    // The floor's writer, beside the floor's reader or a bare receiver.
    const int fd = ::open(floor_path(folder).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    const uint64_t empty = 0;
    if (fd < 0 || ::pwrite(fd, &empty, sizeof empty, 0) != sizeof empty) return -1;
    ChildProcess reader([&](ChildProcess& self) {
      pin_reader();
      const int own =
          program == Program::Floor ? ::open(floor_path(seen).c_str(), O_RDONLY | O_CLOEXEC) : -1;
      self.tell();
      if (after_writer && !self.wait()) return kReaderFailed;
      if (program == Program::Floor) return floor_read(own, n);
      return bare_read(floor_path(seen), n, program == Program::KeptReceiver);
    });
    if (!reader.wait()) return -1;
    const double took = timed(reader, after_writer, [&] { floor_write(fd, n); });
    ::close(fd);
    return took;
  }
  ChildProcess reader([&](ChildProcess& self) {
    pin_reader();
    return mailbox_read(seen, n, self, after_writer);
  });
  if (!reader.wait()) return -1;
  make_sender(folder);
  return timed(reader, after_writer, [n] { mailbox_write(n); });
}

const char* name_of(Program program) {
  return program == Program::Floor ? "floor" : "mailbox";
}

// The system calls of one counted run of `n` messages under strace -f -c; -1 when it failed.
long counted_calls(const std::string& self, Program program, const std::string& folder, int n) {
  const std::string out = folder + "/strace.txt";
  const std::string command = "strace -f -c -qq -o " + out + " " + self + " --exchange " +
                              name_of(program) + " " + folder + " " + std::to_string(n) +
                              " > /dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return -1;
  // The summary's last line: "100.00  <seconds>  <usecs/call>  <calls>  [<errors>]  total".
  std::ifstream in(out);
  std::string line, last;
  while (std::getline(in, line))
    if (line.find("total") != std::string::npos) last = line;
  std::istringstream fields(last);
  std::vector<std::string> columns;
  for (std::string column; fields >> column;) columns.push_back(column);
  return columns.size() >= 5 ? std::atol(columns[3].c_str()) : -1;
}

bool have_strace() {
  return std::system("strace -V > /dev/null 2>&1") == 0;
}

std::string self_path;
std::string disk_folder, memory_folder;
// Given with --across: the writer's and the reader's mounts of one shared folder (two machines'
// mounts of a network filesystem, such as tools/gluster-volume's mount1 and mount2).
std::string across_writer, across_reader;

// Messages per second of each program in `folder`, best of interleaved rounds of `n` messages;
// with `bare`, the two bare receivers as well. The readers work in `reader_folder` when given.
void measure(benchmark::State& state, const std::string& folder, int n, bool bare,
             const std::string& reader_folder = {}) {
  std::vector<Program> programs = {Program::Floor, Program::Mailbox};
  if (bare) programs.insert(programs.end(), {Program::BareReceiver, Program::KeptReceiver});
  std::vector<double> best(programs.size(), 1e300);
  for (auto _ : state)
    for (int round = 0; round < kRounds; ++round)
      for (size_t i = 0; i < programs.size(); ++i)
        best[i] = std::min(best[i], exchange(programs[i], folder, n, false, reader_folder));
  for (size_t i = 0; i < programs.size(); ++i) {
    if (best[i] > 0) continue;
    static const char* const readers[] = {"the floor's reader", "the mailbox's receiver",
                                          "the bare receiver", "the kept-descriptor receiver"};
    const std::string what = std::string(readers[static_cast<int>(programs[i])]) +
                             " did not get every message in order";
    state.SkipWithError(what.c_str());
    return;
  }
  const double floor = best[0];
  state.counters["floor_per_s"] = n / floor;
  state.counters["mailbox_per_s"] = n / best[1];
  state.counters["ratio"] = floor / best[1];
  if (!bare) return;
  state.counters["bare_ratio"] = floor / best[2];  // opens anew, as the table engine
  state.counters["kept_ratio"] = floor / best[3];  // keeps its descriptor
  // The mailbox's messages per second against the receiver that keeps its descriptor, beside the
  // floor's writer (target: at least 0.8; the table engine keeps its descriptors too).
  state.counters["mailbox_to_kept"] = best[3] / best[1];
}

void BM_MessagesInMemory(benchmark::State& state) {
  if (memory_folder.empty()) {
    state.SkipWithError("/dev/shm is not there");
    return;
  }
  measure(state, memory_folder, kMessagesInMemory, /*bare=*/true);  // target: ratio at least 0.5
}
BENCHMARK(BM_MessagesInMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_MessagesOnDisk(benchmark::State& state) {
  measure(state, disk_folder, kMessagesOnDisk, /*bare=*/false);  // target: ratio at least 0.8
}
BENCHMARK(BM_MessagesOnDisk)->Iterations(1)->Unit(benchmark::kMillisecond);

// Across two mounts of a network filesystem (skipped without --across): each round's writer on
// the first, its reader on the second, as between two machines.
void BM_MessagesAcrossMounts(benchmark::State& state) {
  if (across_writer.empty()) {
    state.SkipWithError("no --across <writer folder> <reader folder> given");
    return;
  }
  // Without the bare receivers: GlusterFS takes the floor writer's flock as a lock over the whole
  // file, which refuses the receivers' use locks while it is held.
  measure(state, across_writer, kMessagesAcross, /*bare=*/false, across_reader);
}
BENCHMARK(BM_MessagesAcrossMounts)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SystemCallsPerMessage(benchmark::State& state) {
  if (!have_strace()) {
    state.SkipWithError("strace is not on the PATH");
    return;
  }
  const std::string folder = memory_folder.empty() ? disk_folder : memory_folder;
  for (auto _ : state) {
    for (Program program : {Program::Floor, Program::Mailbox}) {
      const long a = counted_calls(self_path, program, folder, kCountedShort);
      const long b = counted_calls(self_path, program, folder, kCountedLong);
      if (a < 0 || b < 0) {
        state.SkipWithError("a counted run failed");
        return;
      }
      state.counters[std::string(name_of(program)) + "_calls"] =
          static_cast<double>(b - a) / (kCountedLong - kCountedShort);  // mailbox: at most 30
    }
  }
}
BENCHMARK(BM_SystemCallsPerMessage)->Iterations(1)->Unit(benchmark::kMillisecond);

std::optional<Program> program_named(std::string_view name) {
  if (name == "floor") return Program::Floor;
  if (name == "mailbox") return Program::Mailbox;
  if (name == "bare") return Program::BareReceiver;
  if (name == "kept") return Program::KeptReceiver;
  return std::nullopt;
}

// Takes the `n` arguments after the program's name out of argv, for the benchmark library.
void drop_arguments(int& argc, char** argv, int n) {
  for (int i = n + 1; i <= argc; ++i) argv[i - n] = argv[i];
  argc -= n;
}

void register_everything() {
  rt::register_builtins();
  qz::register_routines();
  qz::register_element_routines();
  qz::register_comm_routines();
  dbf::install();
}

}  // namespace

int main(int argc, char** argv) {
  register_everything();
  if (argc >= 4 && std::string(argv[1]) == "--pin") {
    // The writer (this process) on the first processor, every reader on the second.
    const int writer_cpu = std::atoi(argv[2]);
    reader_cpu = std::atoi(argv[3]);
    if (!may_run_on(writer_cpu) || !may_run_on(reader_cpu) || !pin_to(writer_cpu)) {
      std::fprintf(stderr, "--pin: no such processor here\n");
      return 2;
    }
    drop_arguments(argc, argv, 3);
  }
  if ((argc == 5 || argc == 6) && std::string(argv[1]) == "--exchange") {
    // A sixth argument "live" runs the reader beside the writer, as the timed rounds do (for a
    // profiler); without it the reader starts once every message is written.
    // Each side's microseconds a message go to the standard error.
    const std::optional<Program> program = program_named(argv[2]);
    if (!program) {
      std::fprintf(stderr, "--exchange: floor, mailbox, bare or kept, not %s\n", argv[2]);
      return 2;
    }
    const bool live = argc == 6 && std::string(argv[5]) == "live";
    const int n = std::max(1, std::atoi(argv[4]));
    const double took = exchange(*program, argv[3], n, /*after_writer=*/!live);
    std::fprintf(stderr, "writer %.2f us a message, then reader %.2f us a message\n",
                 1e6 * last_sides.writer / n, 1e6 * last_sides.reader / n);
    return took > 0 ? 0 : 1;
  }
  if (argc >= 4 && std::string(argv[1]) == "--across") {
    // Folders of the same share as two machines mount it; the rest goes to the benchmark library.
    across_writer = argv[2];
    across_reader = argv[3];
    drop_arguments(argc, argv, 3);
  }
  self_path = fs::canonical("/proc/self/exe").string();
  const test::TempFolder disk("mailbox_bench");
  disk_folder = disk.string();
  std::optional<test::TempFolder> memory;
  if (::access("/dev/shm", W_OK) == 0) {
    memory.emplace("mailbox_bench", "/dev/shm");
    memory_folder = memory->string();
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  dbf::close_all();
  return 0;
}
