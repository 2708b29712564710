// The mailbox QZ2.DBF and the server registry QZ1.DBF of the shared folder. Every record is
// appended whole (its fields in it before the header's count shows it) under the table's file
// lock, then committed; a reader therefore never meets a record half written by this system. A
// busy lock is waited for in the kernel's queue and granted the moment its holder lets go; only a
// holder that keeps it past kLockWaitDeadline (a stopped or hung process) makes it fail, with the
// console line "Lock Process Failed", and the record is then not written. Every record is appended
// through append_shared_record() (the layer-3 client's sends take the mailbox paths below), and
// every record lock is taken through take_shared_lock().
#pragma once

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "platform/runtime/value.h"

namespace qz {

// Fields of a mailbox record.
inline constexpr std::string_view kOpCode = "OP_CODE";
inline constexpr std::string_view kSender = "QZ_R1";  // sender's server name
inline constexpr std::string_view kField2 = "QZ_R2";  // type keyword (op 1), else target name
inline constexpr std::string_view kField3 = "QZ_R3";  // eigenvalue, veto text or data
inline constexpr std::string_view kField4 = "QZ_R4";  // target name (op 1), else connection number
inline constexpr std::string_view kField5 = "QZ_R5";  // "FALSE"; "TRUE" once a request is accepted
// Fields of a registry record: a server's name, type keyword and eigenvalue.
inline constexpr std::string_view kRegistryName = "QZ_F1";
inline constexpr std::string_view kRegistryType = "QZ_F2";
inline constexpr std::string_view kRegistryEigenvalue = "QZ_F3";

enum MailboxOp : char {
  kConnectOp = '1',
  kVetoOp = '2',
  kDataOp = '3',
  kDisconnectOp = '4',
};

inline constexpr std::string_view kLockFailedLine = "Lock Process Failed";
// How long a writer or poller waits for a file or record lock that another process holds.
inline constexpr std::chrono::milliseconds kLockWaitDeadline{5000};
// A record number the server took from the table is written right-aligned in this many
// characters; one it read from a message, in the width of QZ_R4.
inline constexpr int kRecordNumberWidth = 10;

using FieldValues = std::initializer_list<std::pair<std::string_view, rt::Value>>;

// The file lock (recno 0) or the lock of record `recno` of the current shared table, waited for
// while busy up to kLockWaitDeadline; false, with the line printed, when it could not be had.
bool take_shared_lock(int recno = 0);

// The writer sequence on the open, current shared table: the record made from the fields, then
// file lock (waited for while busy), the record appended whole, commit, unlock. Its record
// number, or 0 (the line printed) when the lock could not be had. An unknown field or a value
// a field cannot hold raises its error before the lock is asked for: then no lock is waited for
// and no line printed, whether the lock is free or not.
int append_shared_record(FieldValues fields);

// What the mailbox carries of a value sent as data: a text as it is, a number, logical or date in
// its default text form; a list, code block, object or nil gives the empty text.
std::string mailbox_text(const rt::Value& data);

// The active server's current connection record number as its messages carry it.
std::string connection_number_text();
// Records where the active server's current connection record number came from: read from a
// message (`width` the width of QZ_R4 there) or taken from the table (kRecordNumberWidth).
void set_current_connection(int64_t recno, int width);

// The mailbox paths of connect, send, disconnect, accept and refuse, on the active server; the
// messaging layer calls them at server location 2 (installed as its SharedFolderWay). A connect
// makes the active server's current connection record 0 until one of its requests is written.
// The sends and the disconnect write nothing for a connection without a request record (0): the
// sends then return false, and each target's message counts as unwritten.
void mailbox_connect();
bool mailbox_send_veto(std::string_view veto_text);
bool mailbox_send_data(const rt::Value& data);
void mailbox_disconnect();
void mailbox_accept();
void mailbox_refuse();

// The entry of a new server in QZ1.DBF (installed as the core's server registry seam).
void register_in_server_registry(std::string_view name, std::string_view type_keyword,
                                 std::string_view eigenvalue);

// True when n is one of the active server's open connections (numeric equality).
bool QZ_VSL2ICA(double n);
// Drops the open connection n of the active server and marks its request record deleted, with
// the mailbox open and current; the current record is as it was afterwards.
void QZ_VSL2DFCA(double n);

}  // namespace qz
