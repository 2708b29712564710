// A field-by-field pass over 100,000 workers-like records of 600 bytes: GO TOP, then for every
// record six field reads by name (three numbers, two texts, a logical) and SKIP, against
// shapelib's reader doing the typed reads of the same six fields of every record of the same file
// (the names looked up once). Each run reports the pass's time over shapelib's as "ratio"
// (target: at most 1), the table opened once for each side, measured side by side in one run. The
// argument is the table's use: 0 exclusive, 1 shared. The table lives in /tmp and is removed at
// the end. Run it under `strace -c -e trace=pread64,read,fstat` to count the system calls per
// record of the pass (the engine reads with pread64, shapelib with read).
#include <benchmark/benchmark.h>
#include <shapefil.h>

#include <chrono>
#include <cstring>
#include <string>

#include "bench/dbf/bench_folder.h"
#include "bench/dbf/workers_table.h"
#include "platform/dbf/work_areas.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRecords = 100'000;

std::string& table_path() {
  static std::string p;
  return p;
}

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// What a pass read, so that neither side's reads can be left out.
struct Seen {
  double sum = 0;
  size_t chars = 0;
  int records = 0;
};

double engine_pass(Seen& seen) {
  auto start = Clock::now();
  for (dbf::go_top(); !dbf::eof(); dbf::skip()) {
    seen.sum += dbf::get("F_CODE").number();
    seen.chars += dbf::get("F_NAME").text().size();
    seen.sum += dbf::get("F_GROUP").number();
    seen.sum += dbf::get("F_CHECK1").logical() ? 1 : 0;
    seen.chars += dbf::get("F_TAMAM").text().size();
    seen.sum += dbf::get("F_LASTS").number();
    ++seen.records;
  }
  return seconds_since(start);
}

double shapelib_pass(DBFHandle h, Seen& seen) {
  auto start = Clock::now();
  const int code = DBFGetFieldIndex(h, "F_CODE"), name = DBFGetFieldIndex(h, "F_NAME"),
            group = DBFGetFieldIndex(h, "F_GROUP"), check = DBFGetFieldIndex(h, "F_CHECK1"),
            note = DBFGetFieldIndex(h, "F_TAMAM"), lasts = DBFGetFieldIndex(h, "F_LASTS");
  const int n = DBFGetRecordCount(h);
  for (int r = 0; r < n; ++r) {
    seen.sum += DBFReadIntegerAttribute(h, r, code);
    seen.chars += std::strlen(DBFReadStringAttribute(h, r, name));
    seen.sum += DBFReadIntegerAttribute(h, r, group);
    const char* l = DBFReadLogicalAttribute(h, r, check);
    seen.sum += (l && (*l == 'T' || *l == 't')) ? 1 : 0;
    seen.chars += std::strlen(DBFReadStringAttribute(h, r, note));
    seen.sum += DBFReadIntegerAttribute(h, r, lasts);
    ++seen.records;
  }
  return seconds_since(start);
}

void BM_FieldPassVsShapelib(benchmark::State& state) {
  dbf::close_all();
  DBFHandle h = DBFOpen(table_path().c_str(), "rb");
  if (!h || !dbf::use(table_path(), {}, state.range(0) != 0)) {
    state.SkipWithError("the table does not open");
    if (h) DBFClose(h);
    return;
  }
  Seen warm;
  engine_pass(warm);  // both sides start from a warm page cache
  double engine_time = 0, shapelib_time = 0;
  for (auto _ : state) {
    Seen mine, theirs;
    engine_time += engine_pass(mine);
    shapelib_time += shapelib_pass(h, theirs);
    if (mine.records != kRecords || theirs.records != kRecords || mine.sum != theirs.sum)
      state.SkipWithError("the two passes read different values");
    benchmark::DoNotOptimize(mine.chars + theirs.chars);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ratio"] = engine_time / shapelib_time;
  state.counters["pass_ms"] = 1000 * engine_time / n;
  state.counters["shapelib_ms"] = 1000 * shapelib_time / n;
  DBFClose(h);
  dbf::close_all();
}

BENCHMARK(BM_FieldPassVsShapelib)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  return dbf_bench::run_in_folder(argc, argv, [](const std::string& dir) {
    table_path() = dir + "/workers.dbf";
    return dbf_bench::make_workers_table(table_path(), kRecords, "LAST WORKER");
  });
}
