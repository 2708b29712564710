#include "layer3_fixture.h"

#include <chrono>
#include <fstream>
#include <thread>

#include "framework/comm/mailbox.h"
#include "framework/objects/register.h"
#include "platform/runtime/eval.h"
#include "platform/runtime/files.h"

namespace qz_test {

namespace {

constexpr auto kServerPatience = std::chrono::seconds(20);
constexpr auto kScanPause = std::chrono::milliseconds(5);

const char* const kStopFile = "socket_server.stop";
constexpr int kLocksPerRecord = 2;

std::string field(const char* name) {
  return rt::trim(dbf::get(name).text());
}

// The socket server's side: reads each new record of the mailbox once, in order, and hands its
// lines back; answers a "SENDDATA" command with "ECHO " and the data item before it, addressed
// to the sender on the connection the command came on.
class FakeSocketServer {
 public:
  explicit FakeSocketServer(std::string mailbox) : mailbox_(std::move(mailbox)) {}

  // One pass over what is new; false when the mailbox could not be opened.
  bool scan(bool answer) {
    dbf::select_area(210);
    if (!dbf::use(mailbox_, "TCPIP_SIDE", true)) return false;
    for (int r = seen_ + 1; r <= dbf::record_count(); ++r) {
      dbf::go(r);
      const std::string op = field("OP_CODE");
      const std::string sender = field("QZ_R1");
      if (op.empty() || sender == "TCPIP") {
        seen_ = r;
        continue;
      }
      const bool request = op == "1";
      const std::string addressee = field(request ? "QZ_R4" : "QZ_R2");
      std::string line = sender + ">" + addressee + " " + op;
      if (op == "2" || op == "3") line += field("QZ_R3").empty() ? "" : " " + field("QZ_R3");
      lines.push_back(line);
      if (op == "3") last_data_ = field("QZ_R3");
      if (answer && op == "2" && field("QZ_R3") == "SENDDATA") reply(sender, field("QZ_R4"));
      seen_ = r;
    }
    dbf::close_area();
    return true;
  }

  std::vector<std::string> lines;

 private:
  void reply(const std::string& to, const std::string& connection) {
    const std::string text = "ECHO " + last_data_;
    while (!dbf::file_lock()) std::this_thread::sleep_for(kScanPause);
    dbf::append_record({{"OP_CODE", std::string("3")},
                        {"QZ_R1", std::string("TCPIP")},
                        {"QZ_R2", to},
                        {"QZ_R3", text},
                        {"QZ_R4", connection},
                        {"QZ_R5", std::string("FALSE")}});
    dbf::commit();
    dbf::unlock();
  }

  std::string mailbox_;
  int seen_ = 0;
  std::string last_data_;
};

}  // namespace

void Layer3Test::SetUp() {
  SharedFolderTest::SetUp();
  qz::register_object_routines();
  previous_folder_ = std::filesystem::current_path();
  std::filesystem::current_path(dir_);
  write_vetopath(" \r\n\t" + dir_ + "\r\n");
  qz::QZ_SVSL("1");  // until the client is switched on, the process is on its own
  qz::QZ_SVSP("");
  qz::QZ_NEWSERVER("CLIENT", "Slave", "EC");
}

void Layer3Test::TearDown() {
  rt::set_file_fault(nullptr);
  socket_server_.reset();
  std::filesystem::current_path(previous_folder_);
  SharedFolderTest::TearDown();
}

void Layer3Test::switch_on() {
  rt::eval("QZ_SVSL('3')");
}

void Layer3Test::write_vetopath(const std::string& contents) const {
  std::ofstream(dir_ + "/VETOPATH.TXT", std::ios::binary) << contents;
}

void Layer3Test::start_socket_server(bool answer) {
  std::filesystem::remove(dir_ + "/" + kStopFile);
  socket_server_ = std::make_unique<ChildProcess>([this, answer](ChildProcess& self) {
    FakeSocketServer server(table_path("QZ2.DBF"));
    self.tell();
    const auto until = std::chrono::steady_clock::now() + kServerPatience;
    while (!std::filesystem::exists(dir_ + "/" + kStopFile) &&
           std::chrono::steady_clock::now() < until) {
      if (!server.scan(answer)) return 1;
      std::this_thread::sleep_for(kScanPause);
    }
    if (!server.scan(false)) return 1;  // what came before the stop
    std::ofstream out(dir_ + "/socket_server.lines");
    for (const std::string& line : server.lines) out << line << "\n";
    return out ? 0 : 1;
  });
  ASSERT_TRUE(socket_server_->wait());
}

std::vector<std::string> Layer3Test::socket_server_saw() {
  if (!socket_server_) start_socket_server(false);
  std::ofstream(dir_ + "/" + kStopFile) << "stop";
  EXPECT_EQ(socket_server_->join(), 0);
  socket_server_.reset();
  std::ifstream in(dir_ + "/socket_server.lines");
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

void Layer3Test::fail_record(int position) {
  // Each send to one target opens the mailbox (one lock: the opener's), then takes the file lock
  // (the append under it takes none); the file lock of the record at `position` is refused.
  const int refused = kLocksPerRecord * (position - 1) + 2;
  rt::set_file_fault([refused, calls = 0](std::string_view op, std::string_view path) mutable {
    if (op != "lock" || path.find("QZ2.DBF") == std::string_view::npos) return false;
    return ++calls == refused;
  });
}

}  // namespace qz_test
