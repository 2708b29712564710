// Find over 100,000 workers whose only match is the last record: the search form's find (its
// condition reads the search box at every scan, then the grid shows the match) against a scan of
// the same records (the table engine's locate) that tests the name field with a plain substring
// search for the same words. The counter "ratio" is the find's time over the plain scan's,
// measured in the same run; "refresh_ms" is what a bare refresh of the grid over the 100,000 rows
// costs, which the find includes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

#include "app/shell/calldll32.h"
#include "app/workers/register.h"
#include "platform/dbf/table.h"
#include "platform/dbf/work_areas.h"
#include "platform/gui/kit.h"
#include "platform/gui/properties.h"
#include "platform/gui/test_driver.h"
#include "platform/runtime/call_stack.h"
#include "platform/runtime/object.h"
#include "platform/runtime/routines.h"
#include "platform/runtime/variables.h"
#include "tests/support/temp_folder.h"
#include "tools/workfolder/table_layouts.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kWorkers = 100000;
constexpr const char* kSearchText = "target worker";

// The words of kSearchText, in order, each searched from the second character of the previous
// match on: what the find's match does, written as plain substring searches.
bool plain_words_match(std::string_view name) {
  size_t from = 0;
  for (std::string_view word : {std::string_view("target"), std::string_view("worker")}) {
    size_t at = name.find(word, from);
    if (at == std::string_view::npos) return false;
    from = at + 1;
  }
  return true;
}

// The record number of the first record whose name matches, 0 for none: the engine's own
// sequential scan (a locate), with the plain substring search as its condition.
int plain_scan() {
  dbf::select_alias("afrad");
  dbf::locate(rt::make_block([](std::span<const rt::Value>) {
    return rt::Value(plain_words_match(dbf::get("F_NAME").text()));
  }));
  return dbf::found() ? dbf::recno() : 0;
}

void BM_FindAgainstPlainScan(benchmark::State& state) {
  double find_seconds = 0;
  double scan_seconds = 0;
  double refresh_seconds = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    rt::send(rt::read_name("AFRADOBJ"), "find");
    auto middle = Clock::now();
    const int match = plain_scan();
    auto end = Clock::now();
    if (!dbf::found() || dbf::recno() != kWorkers || match != kWorkers)
      state.SkipWithError("the match was not found");
    gui::do_method("winbrowse", "browse1", "Refresh");
    auto refreshed = Clock::now();
    find_seconds += std::chrono::duration<double>(middle - start).count();
    scan_seconds += std::chrono::duration<double>(end - middle).count();
    refresh_seconds += std::chrono::duration<double>(refreshed - end).count();
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["refresh_ms"] = refresh_seconds * 1e3 / runs;
  state.counters["find_ms"] = find_seconds * 1e3 / runs;
  state.counters["plain_scan_ms"] = scan_seconds * 1e3 / runs;
  state.counters["ratio"] = find_seconds / scan_seconds;
}
BENCHMARK(BM_FindAgainstPlainScan)->Unit(benchmark::kMillisecond)->Iterations(10);

void make_workers(const fs::path& folder) {
  fs::create_directories(folder / "data");
  fs::current_path(folder);
  dbf::Table::create("data/afrad.dbf", workfolder::afrad_fields());
  dbf::select_free();
  dbf::use("data\\afrad.dbf");
  for (int n = 1; n < kWorkers; ++n) {
    dbf::append_blank();
    dbf::put("F_NAME", "worker " + std::to_string(n));
  }
  dbf::append_blank();
  dbf::put("F_NAME", std::string("the ") + kSearchText);
}

}  // namespace

// The search form runs as in the program: a main window, AFRADOBJ as a private of a running
// routine, the form opened through browse with the search text typed, and the benchmarks run as
// one step inside its event loop.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const fs::path previous = fs::current_path();
  const test::TempFolder folder("workers_bench");
  dbf::install();
  gui::register_routines();
  hdll::register_routines();
  app::register_workers_routines();
  gui::kit_init();
  rt::public_var("TRUE") = true;
  rt::public_var("FALSE") = false;
  make_workers(folder.path());

  rt::Frame frame("R8555908324_1");
  rt::set_private("AFRADOBJ", rt::call("AFRAD"));
  gui::define_window({.name = "win1",
                      .title = "win1",
                      .width = 300,
                      .height = 500,
                      .kind = gui::WindowKind::Main});
  gui::end_window();

  gui::test::Scenario s;
  s.check([] { rt::send(rt::read_name("AFRADOBJ"), "browse"); }, "open the search form")
      .type("winbrowse", "textname", kSearchText)
      .check([] { benchmark::RunSpecifiedBenchmarks(); }, "benchmarks")
      .check([] { gui::do_method("win1", "Release"); }, "release win1");
  s.set_watchdog(std::chrono::minutes(10));
  s.run([] { gui::activate("win1"); });
  for (const std::string& f : s.failures()) std::fprintf(stderr, "failure: %s\n", f.c_str());

  dbf::close_all();
  fs::current_path(previous);
  benchmark::Shutdown();
  return s.ok() ? 0 : 1;
}
