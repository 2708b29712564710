#include "framework/comm/mailbox.h"

#include "framework/comm/delivery.h"
#include "framework/comm/mailbox_tables.h"
#include "framework/comm/shared_folder.h"
#include "framework/core/state.h"
#include "platform/dbf/work_areas.h"
#include "platform/runtime/console.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/text.h"

namespace qz {

namespace {

constexpr std::string_view kFalse = "FALSE";
constexpr std::string_view kTrue = "TRUE";

std::string op_text(MailboxOp op) {
  return std::string(1, static_cast<char>(op));
}

// The sender's side of a veto, data or disconnect message to every target. A connection whose
// connect requests were all lost has no request record (connection 0), whose messages no server
// would take: then nothing is written, each target's message counts as unwritten, and false
// tells the sender.
bool send_to_targets(MailboxOp op, const rt::Value& content) {
  const ServerRecord* own = framework_state().active_server();
  if (!own) return true;
  if (own->current_connection == 0) {
    for_each_target([](const std::string&) { ++mailbox_tables().unwritten_records; });
    return false;
  }
  const std::string sender = own->name;
  const std::string number = connection_number_text();
  const bool disconnect = op == kDisconnectOp;
  with_shared_table(kMailboxFile, [&] {
    for_each_target([&](const std::string& target) {
      append_shared_record({{kOpCode, op_text(op)},
                            {kSender, sender},
                            {kField2, target},
                            {kField3, disconnect ? rt::Value() : content},
                            {kField4, number},
                            {kField5, disconnect ? rt::Value() : rt::Value(kFalse)}});
    });
  });
  return true;
}

// Goes to the pending request record and writes `answer` into QZ_R5 under its record lock;
// false when the lock could not be had (the line printed).
bool answer_pending(int64_t pending, std::string_view answer) {
  dbf::go(static_cast<int>(pending));
  if (!take_shared_lock(static_cast<int>(pending))) return false;
  dbf::put(kField5, answer);
  dbf::commit();
  return true;
}

}  // namespace

bool take_shared_lock(int recno) {
  if (recno == 0 ? dbf::file_lock(kLockWaitDeadline) : dbf::record_lock(recno, kLockWaitDeadline))
    return true;
  rt::console_print(kLockFailedLine);
  return false;
}

int append_shared_record(FieldValues fields) {
  int recno = 0;
  // The record is made before the lock is taken: a value refused raises with no lock asked for,
  // and the lock is held only for the append's reads and writes, the commit and the unlock.
  if (dbf::ready_record(fields) && take_shared_lock()) {
    if (dbf::append_ready()) {
      recno = dbf::recno();
      dbf::commit();
    }
    dbf::unlock();
  }
  if (recno == 0) ++mailbox_tables().unwritten_records;
  return recno;
}

std::string mailbox_text(const rt::Value& data) {
  switch (data.type()) {
    case rt::Type::Text:
      return data.text();
    case rt::Type::Number:
      return rt::str(data.number());
    case rt::Type::Logical:
      return data.logical() ? ".T." : ".F.";
    case rt::Type::Date:
      return rt::dtoc(data.date());
    default:
      return {};
  }
}

std::string connection_number_text() {
  State& s = framework_state();
  const ServerRecord* own = s.active_server();
  if (!own) return {};
  const auto& widths = mailbox_tables().connection_width;
  const auto width = widths.find(s.active_index());
  return rt::str(static_cast<double>(own->current_connection),
                 width == widths.end() ? kRecordNumberWidth : width->second);
}

void set_current_connection(int64_t recno, int width) {
  State& s = framework_state();
  ServerRecord* own = s.active_server();
  if (!own) return;
  own->current_connection = recno;
  mailbox_tables().connection_width[s.active_index()] = width;
}

void mailbox_connect() {
  State& s = framework_state();
  if (!s.active_server()) return;
  const ServerRecord own = *s.active_server();
  // The new connection has no record until one of its requests is written: the messages of a
  // connection whose requests were all lost are never sent under an earlier connection's number.
  set_current_connection(0, kRecordNumberWidth);
  with_shared_table(kMailboxFile, [&] {
    for_each_target([&](const std::string& target) {
      const int recno = append_shared_record({{kOpCode, op_text(kConnectOp)},
                                              {kSender, own.name},
                                              {kField2, own.type_keyword},
                                              {kField3, own.eigenvalue},
                                              {kField4, target},
                                              {kField5, kFalse}});
      if (recno == 0) return;
      set_current_connection(recno, kRecordNumberWidth);
      if (ServerRecord* server = s.active_server()) rt::append(server->open_connections, recno);
    });
  });
}

bool mailbox_send_veto(std::string_view veto_text) {
  return send_to_targets(kVetoOp, std::string(veto_text));
}

bool mailbox_send_data(const rt::Value& data) {
  return send_to_targets(kDataOp, mailbox_text(data));
}

void mailbox_disconnect() {
  send_to_targets(kDisconnectOp, {});
}

void mailbox_accept() {
  State& s = framework_state();
  if (!s.active_server()) return;
  const int64_t pending = s.active_server()->pending_request;
  with_shared_table(kMailboxFile, [&] {
    answer_pending(pending, kTrue);
    const rt::Value requester = dbf::get(kSender);
    // The connection is recorded whether or not the answer could be written.
    ServerRecord* own = s.active_server();
    rt::append(own->open_connections, pending);
    set_current_connection(pending, kRecordNumberWidth);
    s.QZ_SYSMEM.target_servers = rt::make_list({requester});
  });
}

void mailbox_refuse() {
  State& s = framework_state();
  if (!s.active_server()) return;
  const int64_t pending = s.active_server()->pending_request;
  with_shared_table(kMailboxFile, [&] { answer_pending(pending, kFalse); });
}

void register_in_server_registry(std::string_view name, std::string_view type_keyword,
                                 std::string_view eigenvalue) {
  with_shared_table(kRegistryFile, [&] {
    append_shared_record({{kRegistryName, std::string(name)},
                          {kRegistryType, std::string(type_keyword)},
                          {kRegistryEigenvalue, std::string(eigenvalue)}});
  });
}

bool QZ_VSL2ICA(double n) {
  const ServerRecord* own = framework_state().active_server();
  if (!own) return false;
  const rt::Value& open = own->open_connections;
  for (size_t i = 1; i <= rt::length(open); ++i)
    if (rt::slot(open, i).is_number() && rt::slot(open, i).number() == n) return true;
  return false;
}

void QZ_VSL2DFCA(double n) {
  ServerRecord* own = framework_state().active_server();
  if (!own) return;
  // The record to go to: a number beyond the table's range goes to the end-of-table position
  // as any record number past the end does.
  const int recno = rt::whole<int>(n, "QZ_VSL2DFCA");
  const int here = dbf::recno();
  rt::List kept;
  const rt::Value& open = own->open_connections;
  for (size_t i = 1; i <= rt::length(open); ++i) {
    const rt::Value& entry = rt::slot(open, i);
    if (!(entry.is_number() && entry.number() == n)) kept.push_back(entry);
  }
  // The list is changed in place: whoever shares it sees the connection gone.
  *open.list() = std::move(kept);
  dbf::go(recno);
  if (recno >= 1 && take_shared_lock(recno)) {
    dbf::delete_record();
    dbf::unlock();
  }
  dbf::go(here);
}

}  // namespace qz
