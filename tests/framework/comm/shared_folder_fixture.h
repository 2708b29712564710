// SharedFolderTest gives each test a shared folder of its own (under /tmp) with the two empty
// tables the set-up program writes, this process at server location 2 on it, and servers whose
// receive veto RECV records what reaches them. Tests fork real processes on the folder
// (ChildProcess); a child builds its own servers after QZ_ON and hands its record back in a file.
#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "comm_fixture.h"
#include "framework/comm/comm_tables.h"
#include "framework/comm/communication_state.h"
#include "framework/comm/definitions.h"
#include "framework/comm/delivery.h"
#include "framework/comm/mailbox_poll.h"
#include "framework/comm/shared_folder.h"
#include "framework/elements/element_tables.h"
#include "platform/dbf/work_areas.h"
#include "platform/runtime/console.h"
#include "platform/runtime/text.h"
#include "tests/dbf/child_process.h"
#include "tests/support/temp_folder.h"
#include "tools/workfolder/shared_tables.h"

namespace qz_test {

using dbf_test::ChildProcess;

// A mailbox record as another program reads it.
struct MailboxRow {
  bool deleted = false;
  std::string op, r1, r2, r3, r4, r5;  // trimmed
};

class SharedFolderTest : public CommTest {
 protected:
  void SetUp() override {
    CommTest::SetUp();
    dbf::install();
    folder_.emplace("qz_shared", base_folder());
    dir_ = folder_->string();
    ASSERT_TRUE(workfolder::make_shared_tables(dir_).ok());
    join_folder();
  }
  void TearDown() override {
    dbf::close_all();
    folder_.reset();
    CommTest::TearDown();
  }
  virtual std::string base_folder() const { return "/tmp"; }

  // Server location 2 on this test's folder.
  void join_folder() const {
    qz::QZ_SVSL("2");
    qz::QZ_SVSP(dir_);
  }
  // A child's fresh start: an empty framework state on the same folder.
  void fresh_process() {
    qz::QZ_ON();
    join_folder();
    calls.clear();
    rt::console_reset();
  }

  // A server whose receive veto RECV records "request <peer>", "veto <text>" or "data" and accepts
  // (or refuses) each request, with an input channel IN for its data blocks.
  int64_t server(const std::string& name, bool accept = true) {
    return qz_mailbox::make_server(name, [this, accept] {
      if (qz::QZ_RTCON()) {
        calls.push_back("request " + rt::trim(qz::QZ_GSSNAME()));
        accept ? qz::QZ_ACCCON() : qz::QZ_REFCON();
      }
      if (qz::QZ_RTSV()) calls.push_back("veto " + qz::QZ_RVNAME());
      if (qz::QZ_RTSD()) calls.push_back("data");
    });
  }
  // A veto of the active server, its handler bound for it (replacing a handler of that name that
  // a forked child inherited).
  void veto(const std::string& name, std::function<void()> then) {
    qz_mailbox::bind_veto(name, std::move(then));
  }
  // Selects a new connection of the active server to `target`.
  static void connection_to(const std::string& target) { connection({target}); }
  // Polls for the active server `n` times.
  static void poll(int n = 1) {
    for (int i = 0; i < n; ++i) qz::QZ_CVSER();
  }
  // The data blocks server `server` holds, in the order they arrived.
  static std::vector<std::string> data_blocks(int64_t server) {
    std::vector<std::string> out;
    for (const qz::ElectronRecord& e : qz::element_tables().QZ_VARS.records())
      if (e.server == server && e.name == "DATA_BLOCK") out.push_back(e.value.text());
    return out;
  }
  static int64_t last_read(int64_t server) {
    return s().QZ_SERVERS[static_cast<size_t>(server) - 1].last_mailbox_record;
  }
  static size_t lock_failures() {
    size_t n = 0;
    for (const std::string& line : rt::console_lines()) n += line == "Lock Process Failed";
    return n;
  }

  std::string table_path(const std::string& file) const { return dir_ + "/" + file; }
  // Every record of a shared table, read through an open of its own.
  std::vector<MailboxRow> rows(const std::string& file = "QZ2.DBF") const {
    const int before = dbf::current_area();
    dbf::select_area(200);
    std::vector<MailboxRow> out;
    if (!dbf::use(table_path(file), "READER", true, true)) return out;
    const bool mailbox = file == "QZ2.DBF";
    for (int r = 1; r <= dbf::record_count(); ++r) {
      dbf::go(r);
      auto field = [](const char* name) { return rt::trim(dbf::get(name).text()); };
      if (mailbox)
        out.push_back({dbf::deleted(), field("OP_CODE"), field("QZ_R1"), field("QZ_R2"),
                       field("QZ_R3"), field("QZ_R4"), field("QZ_R5")});
      else
        out.push_back({dbf::deleted(), "", field("QZ_F1"), field("QZ_F2"), field("QZ_F3"), "", ""});
    }
    dbf::close_area();
    dbf::select_area(before);
    return out;
  }

  // A child hands its calls back through a file; the parent reads them after join().
  int hand_back(const std::string& who) const {
    std::ofstream out(dir_ + "/" + who + ".calls");
    for (const std::string& c : calls) out << c << "\n";
    return out ? 0 : 1;
  }
  std::vector<std::string> handed_back(const std::string& who) const {
    std::ifstream in(dir_ + "/" + who + ".calls");
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }

  std::optional<test::TempFolder> folder_;  // made in SetUp, where base_folder() can be overridden
  std::string dir_;
};

}  // namespace qz_test
