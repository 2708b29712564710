// The cost of a locate over a workers-like table of 1,000,000 records of 600 bytes, whose
// condition reads one text field and matches only the last record, against a plain sequential
// read of the same file's bytes in 1 MiB chunks. Each run reports the ratio of the two times as
// the counter "ratio". The warm figures open the table once and repeat the locate (target: at
// most 1.5; the evaluated one also against reads of 128 KiB, a common tool's read size: at most
// 1.3; conditions bound to fields, the medians of 9 alternated runs: at most 1.15); the cold one
// opens the table afresh for every locate and sets open plus first locate against open plus read
// (target: at most 2), in this process and in a fresh process each time. The peak resident memory
// of a fresh process that opens the table and locates is "scan_rss_mb", against "idle_rss_mb" for
// one that only opens it (target: under 64 MB). The table lives in /tmp and is removed at the end.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/dbf/bench_folder.h"
#include "bench/dbf/workers_table.h"
#include "platform/dbf/table.h"
#include "platform/dbf/work_areas.h"
#include "platform/runtime/eval.h"
#include "platform/runtime/text.h"

namespace {

constexpr int kRecords = 1'000'000;
constexpr size_t kChunk = size_t{1} << 20;
const std::string kTarget = "TARGET WORKER";

std::string& table_path() {
  static std::string p;
  return p;
}

double read_whole_file(const std::string& path, size_t chunk = kChunk) {
  auto start = std::chrono::steady_clock::now();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  static std::vector<char> buf;  // kept between reads, so that none pays for a new buffer
  if (buf.size() < chunk) buf.resize(chunk);
  size_t total = 0;
  for (ssize_t n; (n = ::read(fd, buf.data(), chunk)) > 0;) total += static_cast<size_t>(n);
  ::close(fd);
  benchmark::DoNotOptimize(total);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double timed_locate(const rt::Value& condition, benchmark::State& state) {
  auto start = std::chrono::steady_clock::now();
  dbf::locate(condition);
  double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!dbf::found() || dbf::recno() != kRecords) state.SkipWithError("locate missed the record");
  return t;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double mean(const std::vector<double>& v) {
  double sum = 0;
  for (double x : v) sum += x;
  return sum / static_cast<double>(v.size());
}

// The warm locate against the raw read in chunks of `chunk`, alternated; "ratio" is the locate's
// mean (or, with `medians`, its median) over the read's.
void run(benchmark::State& state, const rt::Value& condition, size_t chunk = kChunk,
         bool medians = false) {
  dbf::close_all();
  if (!dbf::use(table_path())) {
    state.SkipWithError("the table does not open");
    return;
  }
  read_whole_file(table_path());  // both sides start from a warm page cache
  std::vector<double> reads, locates;
  for (auto _ : state) {
    reads.push_back(read_whole_file(table_path(), chunk));
    locates.push_back(timed_locate(condition, state));
  }
  const double read_time = medians ? median(reads) : mean(reads);
  const double locate_time = medians ? median(locates) : mean(locates);
  state.counters["ratio"] = locate_time / read_time;
  state.counters["read_ms"] = 1000 * read_time;
  state.counters["locate_ms"] = 1000 * locate_time;
  dbf::close_all();
}

// The condition as code: a block that reads F_NAME through the engine.
void BM_LocateBlockVsRead(benchmark::State& state) {
  const std::string target = rt::pad_right(kTarget, 40);
  rt::Value condition = rt::make_block([&target](std::span<const rt::Value>) {
    return rt::Value(dbf::get("F_NAME").text() == target);
  });
  run(state, condition);
}

// The condition as the program writes it: an evaluated text whose name resolves to the field,
// compared with the run-time's begins-with "=".
void BM_LocateEvaluatedVsRead(benchmark::State& state) {
  run(state, rt::compile_block("F_NAME = '" + kTarget + "'"), size_t(state.range(0)) << 10);
}

// Conditions bound to fields, each matching only the last record: a text field, a number field,
// a logical field with a number, and an .OR. of a text and a number.
const char* const kBoundConditions[] = {
    "F_NAME = 'TARGET WORKER'",
    "F_CODE = 1000000",
    "F_CHECK1 .AND. F_CODE >= 1000000",
    "F_NAME = 'TARGET' .OR. F_GROUP > 100",
};

// The warm locate with a condition bound to fields (the argument picks it from kBoundConditions)
// against the raw read in 1 MiB chunks, alternated; "ratio" is the median locate over the median
// read (target: at most 1.15).
void BM_LocateBoundVsRead(benchmark::State& state) {
  const char* text = kBoundConditions[state.range(0)];
  state.SetLabel(text);
  run(state, rt::compile_block(text), kChunk, /*medians=*/true);
}

// Open plus the first locate, the table opened afresh each time, against open plus read.
void BM_ColdLocateVsOpenRead(benchmark::State& state) {
  const rt::Value condition = rt::compile_block("F_NAME = '" + kTarget + "'");
  read_whole_file(table_path());
  double read_time = 0, locate_time = 0;
  for (auto _ : state) {
    read_time += read_whole_file(table_path());
    dbf::close_all();
    auto start = std::chrono::steady_clock::now();
    if (!dbf::use(table_path())) state.SkipWithError("the table does not open");
    dbf::locate(condition);
    locate_time += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!dbf::found() || dbf::recno() != kRecords) state.SkipWithError("locate missed the record");
  }
  state.counters["ratio"] = locate_time / read_time;
  state.counters["read_ms"] = 1000 * read_time / static_cast<double>(state.iterations());
  state.counters["open_locate_ms"] = 1000 * locate_time / static_cast<double>(state.iterations());
  dbf::close_all();
}

struct ChildScan {
  double peak_mb = -1;  // peak resident memory
  double seconds = 0;   // open plus locate
};

// A fresh process that opens the table and, when `scan`, locates its last record.
ChildScan child_scan(bool scan) {
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return {};
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipe_fds[0]);
    dbf::close_all();
    auto start = std::chrono::steady_clock::now();
    bool ok = dbf::use(table_path());
    if (ok && scan) {
      dbf::locate(rt::compile_block("F_NAME = '" + kTarget + "'"));
      ok = dbf::found();
    }
    double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ok = ::write(pipe_fds[1], &t, sizeof t) == sizeof t && ok;
    ::_exit(ok ? 0 : 1);
  }
  ::close(pipe_fds[1]);
  ChildScan out;
  bool told = pid > 0 && ::read(pipe_fds[0], &out.seconds, sizeof out.seconds) ==
                             static_cast<ssize_t>(sizeof out.seconds);
  ::close(pipe_fds[0]);
  int status = 0;
  rusage usage{};
  if (pid < 0 || ::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0 || !told)
    return {};
  out.peak_mb = static_cast<double>(usage.ru_maxrss) / 1024.0;
  return out;
}

// A fresh process's open plus first locate against open plus read, and its peak resident memory
// against that of a fresh process that only opens the table.
void BM_FreshProcessScan(benchmark::State& state) {
  dbf::close_all();
  double scan_mb = 0, idle_mb = 0, scan_time = 0, read_time = 0;
  for (auto _ : state) {
    read_time += read_whole_file(table_path());
    ChildScan scan = child_scan(true), idle = child_scan(false);
    if (scan.peak_mb < 0 || idle.peak_mb < 0) {
      state.SkipWithError("the child's scan failed");
      break;
    }
    scan_time += scan.seconds;
    scan_mb = std::max(scan_mb, scan.peak_mb);
    idle_mb = std::max(idle_mb, idle.peak_mb);
  }
  state.counters["ratio"] = scan_time / read_time;
  state.counters["read_ms"] = 1000 * read_time / static_cast<double>(state.iterations());
  state.counters["open_locate_ms"] = 1000 * scan_time / static_cast<double>(state.iterations());
  state.counters["scan_rss_mb"] = scan_mb;
  state.counters["idle_rss_mb"] = idle_mb;
}

BENCHMARK(BM_LocateBlockVsRead)->Unit(benchmark::kMillisecond)->Iterations(5);
// The argument is the raw read's chunk in KiB.
BENCHMARK(BM_LocateEvaluatedVsRead)->Arg(1024)->Arg(128)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LocateBoundVsRead)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(BM_ColdLocateVsOpenRead)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FreshProcessScan)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  return dbf_bench::run_in_folder(argc, argv, [](const std::string& dir) {
    table_path() = dir + "/workers.dbf";
    return dbf_bench::make_workers_table(table_path(), kRecords, kTarget);
  });
}
