// The cost of a pack of 100,000 workers-like records of 600 bytes, one in ten marked deleted,
// against a plain copy of the same file flushed to disk (read in 1 MiB chunks, written to a new
// file, fsync), which is about what a pack that never leaves a half-packed table must do. The
// counter "ratio" is the pack's time over the copy's, measured in the same run; "pack_ms" and
// "copy_ms" are the times of one of each. The files live in /tmp and are removed at the end.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/dbf/bench_folder.h"
#include "platform/dbf/table.h"
#include "platform/dbf/work_areas.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRecords = 100'000;
constexpr int kDeletedEvery = 10;

std::string& folder() {
  static std::string d;
  return d;
}

std::string template_path() {
  return folder() + "/template.dbf";
}

bool make_template() {
  std::vector<dbf::FieldDef> fields = {{"F_CODE", 'N', 10, 0},
                                       {"F_NAME", 'C', 40, 0},
                                       {"F_TAMAMN", 'C', 254, 0},
                                       {"F_OVERN", 'C', 254, 0},
                                       {"F_REST", 'C', 41, 0}};
  if (!dbf::Table::create(template_path(), fields) || !dbf::use(template_path())) return false;
  for (int i = 1; i <= kRecords; ++i) {
    if (!dbf::append_blank()) return false;
    dbf::put("F_CODE", i);
    dbf::put("F_NAME", "WORKER " + std::to_string(i));
    if (i % kDeletedEvery == 0) dbf::delete_record();
  }
  dbf::close_all();
  return true;
}

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Copies the template to `to` and flushes it, as a pack into a new file does.
double timed_copy(const std::string& to) {
  auto start = Clock::now();
  int in = ::open(template_path().c_str(), O_RDONLY | O_CLOEXEC);
  int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  std::vector<char> buf(size_t{1} << 20);
  bool ok = in >= 0 && out >= 0;
  for (ssize_t n; ok && (n = ::read(in, buf.data(), buf.size())) > 0;)
    ok = ::write(out, buf.data(), static_cast<size_t>(n)) == n;
  ok = ok && ::fsync(out) == 0;
  ::close(in);
  ::close(out);
  double t = seconds_since(start);
  return ok ? t : -1;
}

void BM_PackAgainstCopy(benchmark::State& state) {
  const std::string table = folder() + "/afrad.dbf";
  const std::string copy = folder() + "/copy.dbf";
  double pack_time = 0, copy_time = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::copy_file(template_path(), table, fs::copy_options::overwrite_existing);
    dbf::close_all();
    bool opened = dbf::use(table);
    state.ResumeTiming();
    if (!opened) {
      state.SkipWithError("the table does not open");
      break;
    }
    auto start = Clock::now();
    dbf::pack();
    pack_time += seconds_since(start);
    if (dbf::record_count() != kRecords - kRecords / kDeletedEvery) {
      state.SkipWithError("the pack left a wrong count");
      break;
    }
    double c = timed_copy(copy);
    if (c < 0) {
      state.SkipWithError("the copy failed");
      break;
    }
    copy_time += c;
  }
  dbf::close_all();
  double n = static_cast<double>(state.iterations());
  state.counters["ratio"] = pack_time / copy_time;
  state.counters["pack_ms"] = 1000 * pack_time / n;
  state.counters["copy_ms"] = 1000 * copy_time / n;
}

BENCHMARK(BM_PackAgainstCopy)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  return dbf_bench::run_in_folder(argc, argv, [](const std::string& dir) {
    folder() = dir;
    return make_template();
  });
}
