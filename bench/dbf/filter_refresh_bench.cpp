// A browse grid's refresh over 100,000 records under the filter "1=1", which the day sheet
// leaves on its details table, against the same refresh without a filter. The counter "ratio" is
// the refresh under "1=1" over the one without, measured in the same run (target: at most 1.5);
// "filtered_ms" and "plain_ms" are one refresh of each. For scale, "reading_ms" is a refresh under
// a filter that reads a field and lets every record through.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "bench/dbf/bench_folder.h"
#include "platform/dbf/table.h"
#include "platform/dbf/work_areas.h"
#include "platform/gui/browse_grid.h"
#include "platform/gui/kit.h"
#include "platform/runtime/eval.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRecords = 100'000;

double timed_refresh(gui::detail::BrowseModel& model, const char* filter) {
  if (filter)
    dbf::set_filter(rt::compile_block(filter), filter);
  else
    dbf::set_filter({});
  auto start = Clock::now();
  model.reload();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_RefreshUnderAlwaysTrueFilter(benchmark::State& state) {
  gui::detail::BrowseModel model("thedetails", {{"Day", 80, "F_DAYDATE"}, {"Post", 80, "F_MAN1T"}},
                                 false, /*form=*/0, nullptr);
  double filtered = 0, plain = 0, reading = 0;
  for (auto _ : state) {
    filtered += timed_refresh(model, "1=1");
    if (model.rowCount() != kRecords) state.SkipWithError("the refresh missed rows");
    plain += timed_refresh(model, nullptr);
    reading += timed_refresh(model, "F_MAN1T = F_MAN1T");
  }
  double n = static_cast<double>(state.iterations());
  state.counters["ratio"] = filtered / plain;
  state.counters["filtered_ms"] = 1000 * filtered / n;
  state.counters["plain_ms"] = 1000 * plain / n;
  state.counters["reading_ms"] = 1000 * reading / n;
}

BENCHMARK(BM_RefreshUnderAlwaysTrueFilter)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  gui::kit_init();
  return dbf_bench::run_in_folder(argc, argv, [](const std::string& dir) {
    const std::string table = dir + "/thedetails.dbf";
    bool made = dbf::Table::create(table, {{"F_DAYDATE", 'D', 8, 0}, {"F_MAN1T", 'C', 40, 0}}) &&
                dbf::use(table);
    for (int i = 0; made && i < kRecords; ++i) made = dbf::append_blank();
    return made;
  });
}
