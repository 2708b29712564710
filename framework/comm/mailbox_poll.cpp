#include "framework/comm/mailbox_poll.h"

#include <chrono>
#include <optional>
#include <string>
#include <utility>

#include "framework/comm/channels.h"
#include "framework/comm/comm_tables.h"
#include "framework/comm/communication_state.h"
#include "framework/comm/definitions.h"
#include "framework/comm/mailbox.h"
#include "framework/comm/mailbox_tables.h"
#include "framework/comm/name_match.h"
#include "framework/comm/shared_folder.h"
#include "framework/core/call_by_address.h"
#include "framework/core/state.h"
#include "platform/dbf/work_areas.h"
#include "platform/runtime/console.h"
#include "platform/runtime/text.h"

namespace qz {

namespace {

// A mailbox message as the poll read it: fields with their trailing blanks, and the record's
// bytes after its deletion flag, to know it again after a handler had the mailbox closed.
struct Message {
  int recno = 0;
  std::string op, r1, r2, r3, r4;
  int r4_width = kRecordNumberWidth;
  std::string body;
};

// The record's bytes after its deletion flag.
std::string_view body_of(std::string_view record) {
  return record.empty() ? record : record.substr(1);
}

// A field of `record`, the record the table was moved to, as its text. A text field is taken from
// the record's bytes as they stand, without a value made of it; any other field (a table made by
// another program), or one not there, is read as the run-time reads it.
std::string read_text(const dbf::Table& t, std::string_view record, std::string_view name) {
  const int index = t.field_index(name);
  if (index >= 0 && !record.empty()) {
    const dbf::FieldDef& f = t.fields()[static_cast<size_t>(index)];
    if (f.type == 'C')
      return std::string(
          record.substr(static_cast<size_t>(f.offset), static_cast<size_t>(f.length)));
  }
  return dbf::get(name).text();
}

Message read_message(int recno) {
  dbf::go(recno);
  dbf::Table& t = *dbf::table();
  const std::string_view record = t.record_bytes(recno);
  Message m;
  m.recno = recno;
  m.op = read_text(t, record, kOpCode);
  m.r1 = read_text(t, record, kSender);
  m.r2 = read_text(t, record, kField2);
  m.r3 = read_text(t, record, kField3);
  m.r4 = read_text(t, record, kField4);
  const int r4 = t.field_index(kField4);
  if (r4 >= 0) m.r4_width = t.fields()[static_cast<size_t>(r4)].length;
  m.body = std::string(body_of(record));
  return m;
}

// The poll works for the server that was active when it began, whatever a handler does to QZ_AS.
class Poll {
 public:
  explicit Poll(int64_t server) : server_(server) {}

  void run();

 private:
  ServerRecord& own() { return framework_state().QZ_SERVERS[static_cast<size_t>(server_ - 1)]; }
  void make_own_active() { *framework_state().vars().QZ_AS = static_cast<double>(server_); }
  // The addressee field, trimmed and upper-cased, begins with the own name; a server whose name
  // is empty or blanks takes no message.
  bool addressed(std::string_view field) {
    const std::string_view name = rt::trim_view(own().name);
    return !name.empty() && begins_with_upper(rt::trim_view(field), name);
  }
  // The next record to read, or nullopt when there is none yet.
  std::optional<int> next_record();
  void connect_request(const Message& m);
  void veto_or_data(const Message& m, double connection, VetoReason reason);
  void disconnect(const Message& m, double connection);
  // Calls every veto of the own server whose name equals the receive veto name (trimmed,
  // upper-cased), with `reason` set; `reopen` says whether the mailbox is opened again after each.
  bool call_receive_vetoes(const Message& m, VetoReason reason, bool reopen);
  // Closes the mailbox, calls the veto at `veto` (0-based) with the own server active and, when
  // `reopen`, opens the mailbox again at the message; false when it could not be opened.
  bool call_veto(size_t veto, const Message& m, bool reopen);
  // Marks the message deleted under its record lock, when the record is still that message. The
  // lock is let go by the close of the mailbox that ends every poll.
  void mark_done(const Message& m);

  int64_t server_;
};

std::optional<int> Poll::next_record() {
  ServerRecord& s = own();
  // The mailbox was opened for this poll, so the count its header gave then is the count now;
  // its last record may not be whole yet, which the move to it tells. The first poll skips only
  // the records that are whole.
  const int count = s.first_poll ? dbf::record_count() : dbf::table()->known_count();
  if (s.first_poll) {
    s.last_mailbox_record = count;
    s.first_poll = false;
  }
  // Another program packed or replaced the mailbox: go on from its end.
  if (count < s.last_mailbox_record) s.last_mailbox_record = count;
  if (count == s.last_mailbox_record) return std::nullopt;
  return static_cast<int>(s.last_mailbox_record + 1);
}

void Poll::run() {
  const std::optional<int> next = next_record();
  if (!next) return;
  const Message m = read_message(*next);
  if (dbf::eof()) return;  // a record another process is still appending: read next time
  auto& watches = mailbox_tables().blank_records;
  if (rt::trim(m.op).empty()) {
    // An outside writer may still be filling this record: wait for it, but not for ever.
    const auto now = std::chrono::steady_clock::now();
    auto [watch, first] = watches.try_emplace(server_, BlankRecordWatch{m.recno, now});
    if (!first && watch->second.recno != m.recno) watch->second = {m.recno, now};
    if (now - watch->second.since < std::chrono::milliseconds(kBlankRecordPatienceMs)) return;
  }
  watches.erase(server_);
  own().last_mailbox_record = m.recno;
  const char op = m.op.empty() ? ' ' : m.op.front();
  if (op == kConnectOp) {
    if (addressed(m.r4)) connect_request(m);
    return;
  }
  if (op != kVetoOp && op != kDataOp && op != kDisconnectOp) return;
  if (!addressed(m.r2)) return;
  const double connection = rt::val(m.r4);
  if (!QZ_VSL2ICA(connection)) return;
  if (op == kVetoOp) veto_or_data(m, connection, kVetoArrived);
  if (op == kDataOp) veto_or_data(m, connection, kDataArrived);
  if (op == kDisconnectOp) disconnect(m, connection);
}

void Poll::connect_request(const Message& m) {
  SystemMemoryRecord& mem = framework_state().QZ_SYSMEM;
  mem.peer_name = m.r1;
  mem.peer_type_keyword = m.r2;
  mem.peer_eigenvalue = m.r3;
  own().pending_request = m.recno;
  QZ_CVFILE();
  call_receive_vetoes(m, kConnectionRequest, /*reopen=*/false);
}

bool Poll::call_receive_vetoes(const Message& m, VetoReason reason, bool reopen) {
  for (size_t i = 0; i < comm_tables().QZ_VETOS.size(); ++i) {
    const VetoRecord& veto = comm_tables().QZ_VETOS[i];
    if (veto.server != server_ || !equal_trimmed_upper(veto.name, own().receive_veto)) continue;
    own().veto_reason = reason;
    if (!call_veto(i, m, reopen)) return false;
  }
  return true;
}

bool Poll::call_veto(size_t veto, const Message& m, bool reopen) {
  const std::string address = veto_address(comm_tables().QZ_VETOS[veto]);
  QZ_CVFILE();
  make_own_active();
  QZ_CALLR(address);
  if (!reopen) return true;
  if (!open_shared_table(kMailboxFile)) return false;
  dbf::go(m.recno);
  return true;
}

void Poll::veto_or_data(const Message& m, double connection, VetoReason reason) {
  set_current_connection(static_cast<int64_t>(connection), m.r4_width);
  framework_state().QZ_SYSMEM.target_servers = rt::make_list({m.r1});
  std::string content = rt::trim(m.r3);
  if (reason == kVetoArrived) own().received_veto = content;
  if (!call_receive_vetoes(m, reason, /*reopen=*/true)) return;
  if (reason == kVetoArrived) {
    // The named veto: the last of the own server's vetoes whose name begins with the text.
    const std::optional<size_t> named = last_veto_of(server_, content);
    if (named && !call_veto(*named, m, /*reopen=*/true)) return;
  } else {
    make_own_active();
    store_data_block(std::move(content));
  }
  mark_done(m);
}

void Poll::disconnect(const Message& m, double connection) {
  QZ_VSL2DFCA(connection);
  mark_done(m);
}

void Poll::mark_done(const Message& m) {
  // A program that packed the mailbox while a handler had it closed moved the records: then the
  // record at this number is another message, which is not this poll's to mark. The poll stands
  // on the message already as read since the mailbox was last opened (none can pack it while it
  // is open), unless a handler moved it.
  if (dbf::recno() != m.recno) dbf::go(m.recno);
  if (body_of(dbf::table()->record_bytes(m.recno)) != m.body) return;
  if (!take_shared_lock(m.recno)) return;
  dbf::delete_record();
  // The lock is released with the mailbox, which the poll closes next.
}

}  // namespace

void QZ_CVSER() {
  State& s = framework_state();
  if (s.QZ_SYSMEM.server_location != kSharedFolderLocation || !s.active_server()) return;
  const int64_t server = s.active_index();
  with_shared_table(kMailboxFile, [server] { Poll(server).run(); });
}

}  // namespace qz
