// The surveillance rotation over a few years of sheets: 1,000 workers of whom 50 are in the day's
// group, and 100,000 task items in thedetails. Each worker of the group costs one pass over
// thedetails; the counter "ratio" is that cost per worker against one plain pass that only reads
// every item's code.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "app/daysheet/task_rotation.h"
#include "platform/dbf/work_areas.h"
#include "platform/runtime/call_stack.h"
#include "tests/app/daysheet/day_tables.h"

namespace {

constexpr int kWorkers = 1000;
constexpr int kGroupWorkers = 50;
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

void BM_RotationPerWorkerAgainstPlainPass(benchmark::State& state) {
  daysheet_test::DayTables tables;
  for (int w = 0; w < kWorkers; ++w)
    tables.add_worker("worker " + std::to_string(w),
                      w % (kWorkers / kGroupWorkers) == 0 ? kGroup : 0, w % 18, "stores");
  const int sheets = kItems / kItemsPerSheet;
  for (int s = 0; s < sheets; ++s)
    for (int code : kSheetCodes) tables.add_item(day_key(s), code, "item");
  int shown = tables.add_day(day_key(sheets - 1), kGroup);
  dbf::select_alias("theday");
  dbf::go(shown);

  double rotation_seconds = 0;
  double pass_seconds = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    {
      rt::Frame frame("THEDAY_SETSELAH");
      app::daysheet::rotate_surveillance_posts();
    }
    auto middle = Clock::now();
    dbf::select_alias("thedetails");
    double sum = 0;
    const int n = dbf::record_count();
    for (int recno = 1; recno <= n; ++recno) {
      dbf::go(recno);
      sum += dbf::get("F_BANCODE").number();
    }
    benchmark::DoNotOptimize(sum);
    auto end = Clock::now();
    rotation_seconds += std::chrono::duration<double>(middle - start).count();
    pass_seconds += std::chrono::duration<double>(end - middle).count();
    dbf::select_alias("theday");
    dbf::go(shown);
  }
  state.counters["ratio"] = rotation_seconds / kGroupWorkers / pass_seconds;
  state.counters["group_workers"] = kGroupWorkers;
  state.counters["items"] = kItems;
}
BENCHMARK(BM_RotationPerWorkerAgainstPlainPass)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
