// The whole surveillance rotation over a few years of sheets: 1,000 workers, of whom 5, 50 or 500
// are in the day's group (the benchmark's argument), and 100,000 task items in thedetails. The
// counter "ratio" is the rotation's time against one plain pass over thedetails that only reads
// every item's code, measured in the same run; it should not grow with the group's size.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "app/daysheet/task_rotation.h"
#include "platform/dbf/work_areas.h"
#include "platform/runtime/call_stack.h"
#include "tests/app/daysheet/day_tables.h"

namespace {

constexpr int kWorkers = 1000;
constexpr int kItems = 100000;
constexpr int kItemsPerSheet = 20;
constexpr int kGroup = 7;
// A sheet's items: the 18 posts and two others.
constexpr int kSheetCodes[kItemsPerSheet] = {55, 56, 57, 58, 59, 60, 61, 62, 63, 64,
                                             65, 66, 67, 68, 69, 70, 71, 73, 74, 75};

std::string day_key(int sheet) {
  char key[16];
  std::snprintf(key, sizeof key, "%04d/%02d/%02d", 2000 + sheet / 372, 1 + sheet / 31 % 12,
                1 + sheet % 31);
  return key;
}

using Clock = std::chrono::steady_clock;

void BM_RotationAgainstPlainPass(benchmark::State& state) {
  const int group_workers = static_cast<int>(state.range(0));
  daysheet_test::DayTables tables;
  for (int w = 0; w < kWorkers; ++w)
    tables.add_worker("worker " + std::to_string(w),
                      w % (kWorkers / group_workers) == 0 ? kGroup : 0, w % 18, "stores");
  const int sheets = kItems / kItemsPerSheet;
  for (int s = 0; s < sheets; ++s)
    for (int code : kSheetCodes) tables.add_item(day_key(s), code, "item");
  int shown = tables.add_day(day_key(sheets - 1), kGroup);
  dbf::select_alias("theday");
  dbf::go(shown);

  // One plain pass: every item's code read through the engine.
  const auto plain_pass = [] {
    dbf::select_alias("thedetails");
    double sum = 0;
    const int n = dbf::record_count();
    for (int recno = 1; recno <= n; ++recno) {
      dbf::go(recno);
      sum += dbf::get("F_BANCODE").number();
    }
    benchmark::DoNotOptimize(sum);
  };
  double rotation_seconds = 0;
  double pass_seconds = 0;
  for (auto _ : state) {
    // Untimed, so that the rotation meets thedetails in the caches as the timed pass does.
    plain_pass();
    dbf::select_alias("theday");
    dbf::go(shown);
    auto start = Clock::now();
    {
      rt::Frame frame("THEDAY_SETSELAH");
      app::daysheet::rotate_surveillance_posts();
    }
    auto middle = Clock::now();
    plain_pass();
    auto end = Clock::now();
    rotation_seconds += std::chrono::duration<double>(middle - start).count();
    pass_seconds += std::chrono::duration<double>(end - middle).count();
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["rotation_ms"] = rotation_seconds * 1e3 / runs;
  state.counters["pass_ms"] = pass_seconds * 1e3 / runs;
  state.counters["ratio"] = rotation_seconds / pass_seconds;
  state.counters["group_workers"] = group_workers;
  state.counters["items"] = kItems;
}
BENCHMARK(BM_RotationAgainstPlainPass)
    ->Arg(5)
    ->Arg(50)
    ->Arg(500)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
