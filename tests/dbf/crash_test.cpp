// Kill -9 at random moments: a child process appends, writes, deletes and packs without pause and
// is killed; after every round the table opens and holds exactly what the child's finished
// operations left (every append that returned, every record deleted before a finished pack gone),
// or that plus the one operation under way, whole or not at all; no record is torn or twice. The
// state of every round is read again by dbfread at the end, record for record.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>

#include "platform/runtime/text.h"
#include "tests/dbf/child_process.h"
#include "tests/dbf/table_fixture.h"

namespace dbf_test {
namespace {

constexpr int kRounds = 30;
constexpr int kStartRecords = 300;
constexpr int kNameWidth = 60;

constexpr int kPartMade = -1;  // the version of a record an append has not filled in yet

// A record as the test reads it: its number, the version of its name, its deletion mark.
struct Rec {
  int id = 0;
  int version = 0;
  bool deleted = false;
  bool operator==(const Rec&) const = default;
};

std::string name_of(int id, int version) {
  return "n" + std::to_string(id) + "-" + std::to_string(version);
}

// Every record of the table open in the current area. A record whose fields do not belong
// together (torn) comes back with id -1; one whose fields are blank or its append's own ones,
// with version kPartMade.
std::vector<Rec> read_all() {
  std::vector<Rec> out;
  for (int r = 1; r <= dbf::record_count(); ++r) {
    dbf::go(r);
    Rec rec;
    rec.id = static_cast<int>(dbf::get("ID").integer());
    std::string name = rt::trim(dbf::get("NAME").text());
    int group = static_cast<int>(dbf::get("GRP").integer());
    rec.deleted = dbf::deleted();
    size_t dash = name.find('-');
    if (dash != std::string::npos && name_of(rec.id, std::atoi(name.c_str() + dash + 1)) == name &&
        group == rec.id % 1000)
      rec.version = std::atoi(name.c_str() + dash + 1);
    else if (!rec.deleted && (name.empty() || name == name_of(rec.id, 0)) &&
             (group == 0 || group == rec.id % 1000))
      rec.version = kPartMade;
    else
      rec.id = -1;
    out.push_back(rec);
  }
  return out;
}

// The child: opens the table and works on it until it is killed, noting each operation in the
// log before it starts ("B ...") and when it has returned ("E").
int work(const std::string& table, const std::string& log, unsigned seed) {
  if (!dbf::use(table)) return 1;
  std::vector<Rec> recs = read_all();
  int next_id = 1;
  for (const Rec& r : recs) next_id = std::max(next_id, r.id + 1);
  int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  auto note = [fd](const std::string& line) {
    if (::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) std::abort();
  };
  std::mt19937 rng(seed);
  for (;;) {
    int op = static_cast<int>(rng() % 10);
    int at = recs.empty() ? 0 : static_cast<int>(rng() % recs.size());
    if (op < 4 || recs.empty()) {
      int id = next_id++;
      note("B A " + std::to_string(id) + "\n");
      if (!dbf::append_blank()) return 2;
      dbf::put("ID", id);
      dbf::put("NAME", name_of(id, 0));
      dbf::put("GRP", id % 1000);
      recs.push_back({id, 0, false});
    } else if (op < 7) {
      Rec& r = recs[static_cast<size_t>(at)];
      note("B W " + std::to_string(r.id) + " " + std::to_string(r.version + 1) + "\n");
      dbf::go(at + 1);
      dbf::put("NAME", name_of(r.id, ++r.version));
    } else if (op < 9) {
      Rec& r = recs[static_cast<size_t>(at)];
      note("B D " + std::to_string(r.id) + "\n");
      dbf::go(at + 1);
      dbf::delete_record();
      r.deleted = true;
    } else {
      note("B P\n");
      dbf::pack();
      std::erase_if(recs, [](const Rec& r) { return r.deleted; });
    }
    note("E\n");
  }
}

// What the table may hold after a round: the model with every finished operation applied, and
// the operation under way (if any), which may or may not have taken effect.
struct Expectation {
  std::vector<Rec> done;  // in table order
  char pending = 0;       // 'A', 'W', 'D', 'P' or 0
  int pending_id = 0;
  int pending_version = 0;
};

void apply(std::vector<Rec>& recs, char op, int id, int version) {
  switch (op) {
    case 'A':
      recs.push_back({id, 0, false});
      break;
    case 'W':
      for (Rec& r : recs)
        if (r.id == id) r.version = version;
      break;
    case 'D':
      for (Rec& r : recs)
        if (r.id == id) r.deleted = true;
      break;
    case 'P':
      std::erase_if(recs, [](const Rec& r) { return r.deleted; });
      break;
  }
}

Expectation replay(std::vector<Rec> recs, const std::string& log) {
  Expectation e;
  std::istringstream in(log);
  std::string word;
  while (in >> word) {
    if (word == "E") {
      apply(recs, e.pending, e.pending_id, e.pending_version);
      e.pending = 0;
      continue;
    }
    std::string op;
    in >> op;
    e.pending = op[0];
    e.pending_id = e.pending_version = 0;
    if (e.pending != 'P') in >> e.pending_id;
    if (e.pending == 'W') in >> e.pending_version;
  }
  e.done = std::move(recs);
  return e;
}

// Whether `got` is what the finished operations left, or that with the pending one applied (an
// append under way may also have left its record with some of its fields still blank).
bool acceptable(const Expectation& e, const std::vector<Rec>& got, std::string& why) {
  if (got == e.done) return true;
  if (e.pending == 0) {
    why = "the table differs from the finished operations";
    return false;
  }
  std::vector<Rec> after = e.done;
  apply(after, e.pending, e.pending_id, e.pending_version);
  if (got == after) return true;
  if (e.pending == 'A' && got.size() == after.size()) {
    std::vector<Rec> head(got.begin(), got.end() - 1);
    const Rec& last = got.back();
    if (head == e.done && (last.id == 0 || last.id == e.pending_id) && last.version == kPartMade)
      return true;
  }
  why = std::string("the table is neither before nor after the pending ") + e.pending;
  return false;
}

class CrashTest : public TableTest {};

TEST_F(CrashTest, KilledAtRandomTheTableIsTheOldOrTheNewOneWhole) {
  if (std::system("/usr/bin/python3 -c 'import dbfread' 2>/dev/null") != 0)
    GTEST_SKIP() << "python3-dbfread is not installed";
  std::string table = make_table(
      "crash.dbf", {{"ID", 'N', 8, 0}, {"NAME", 'C', kNameWidth, 0}, {"GRP", 'N', 4, 0}});
  ASSERT_TRUE(dbf::use(table));
  for (int id = 1; id <= kStartRecords; ++id) {
    ASSERT_TRUE(dbf::append_blank());
    dbf::put("ID", id);
    dbf::put("NAME", name_of(id, 0));
    dbf::put("GRP", id % 1000);
  }
  std::vector<Rec> model = read_all();
  dbf::close_all();

  // Waits (at most 30 s) until the child's log notes a finished operation.
  auto first_operation_done = [&](const std::string& log) {
    for (int i = 0; i < 30000; ++i) {
      std::error_code ec;
      if (std::filesystem::exists(log, ec) && bytes(log).find("E\n") != std::string::npos)
        return true;
      ::usleep(1000);
    }
    return false;
  };
  std::mt19937 rng(20261216);
  int killed_in_pack = 0;
  std::string snapshots;  // "file expected-listing" lines for dbfread
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::string log = path("round.log");
    std::filesystem::remove(log);
    unsigned seed = static_cast<unsigned>(rng());
    {
      ChildProcess child([&](ChildProcess&) { return work(table, log, seed); });
      // The random moment counts from the child's first finished operation, so that a slow
      // start (a loaded machine, the sanitizers) does not make every kill land before any work.
      ASSERT_TRUE(first_operation_done(log)) << "the child did not get to work";
      ::usleep(static_cast<useconds_t>(2000 + rng() % 30000));
      child.kill_now();
    }
    Expectation e = replay(model, bytes(log));
    if (e.pending == 'P') ++killed_in_pack;
    ASSERT_TRUE(dbf::use(table)) << "the table does not open after the kill";
    std::vector<Rec> got = read_all();
    std::string why;
    ASSERT_TRUE(acceptable(e, got, why)) << why;
    // A half-made append is finished here, so the next round starts from whole records.
    if (!got.empty() && got.back().version == kPartMade) {
      dbf::go(static_cast<int>(got.size()));
      dbf::put("ID", e.pending_id);
      dbf::put("NAME", name_of(e.pending_id, 0));
      dbf::put("GRP", e.pending_id % 1000);
      got.back() = {e.pending_id, 0, false};
    }
    model = got;
    dbf::close_all();
    std::string snap = path("round" + std::to_string(round) + ".dbf");
    std::filesystem::copy_file(table, snap);
    std::string listing;
    for (const Rec& r : model)
      listing +=
          std::to_string(r.id) + (r.deleted ? "*" : "") + "," + std::to_string(r.version) + ";";
    snapshots += snap + " " + listing + "\n";
  }
  EXPECT_GT(killed_in_pack, 0) << "no kill landed inside a pack";

  // dbfread reads every round's table as the engine did: the same records, marks and names.
  write_bytes(path("snapshots.txt"), snapshots);
  std::string script = path("check.py");
  write_bytes(script,
              "import dbfread, sys\n"
              "bad = 0\n"
              "for line in open(sys.argv[1]):\n"
              "    f, want = line.split()\n"
              "    t = dbfread.DBF(f, encoding='cp1256', load=True)\n"
              "    rows = [(r, '') for r in t.records] + [(r, '*') for r in t.deleted]\n"
              "    if not all(isinstance(r['ID'], int) for r, _ in rows):\n"
              "        print(f, 'holds a blank record')\n"
              "        sys.exit(1)\n"
              "    got = ''\n"
              "    for r, mark in sorted(rows, key=lambda x: x[0]['ID']):\n"
              "        name = r['NAME']\n"
              "        assert r['GRP'] == r['ID'] % 1000, (f, r)\n"
              "        assert name.startswith('n%d-' % r['ID']), (f, r)\n"
              "        got += '%d%s,%s;' % (r['ID'], mark, name.split('-')[1])\n"
              "    if got != want:\n"
              "        bad += 1\n"
              "        print(f, got, want)\n"
              "sys.exit(1 if bad else 0)\n");
  std::string out = path("check.txt");
  int status = std::system(
      ("/usr/bin/python3 " + script + " " + path("snapshots.txt") + " >" + out + " 2>&1").c_str());
  EXPECT_EQ(status, 0) << bytes(out);
}

}  // namespace
}  // namespace dbf_test
