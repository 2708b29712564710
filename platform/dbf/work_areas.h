// The work areas of the table engine: numbered areas (1, 2, ...), each holding at most one open
// DBF table under an alias, with a current record, the end-of-table position, a filter, a found
// flag and the remembered locate condition. One area is current. Every failure is raised as a
// run-time error (rt::raise) with the codes the error handler expects; an operation whose error
// the handler answers quietly fails and returns false.
#pragma once

#include <chrono>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dbf/table.h"
#include "platform/runtime/value.h"

namespace dbf {

// Selection. Area numbers start at 1; the current area at start is 1.
int current_area();
void select_area(int area);  // the area becomes current (open or not); 0: the lowest free one
int select_free();           // the lowest free area becomes current; returns it
void select_alias(std::string_view alias);  // raises "Alias does not exist" (15) when unknown
int area_of(std::string_view alias);        // 0 when no open area has that alias

// Opens a table in the current area (closing what it held) and goes to its first record. The
// path is the system's ("data\afrad.dbf"; ".dbf" is added when the name has no extension). The
// alias defaults to the file's base name; an alias another area holds is refused. Shared when
// `shared` is true or the run-time's exclusive setting is off, else exclusive. A second open of
// the same file, even in this process, meets the first one as another process would. A read-only
// open refuses every write with a data type error.
// Errors: open error 21 with operating-system code 2 for a missing file, 32 for a table another
// opener holds, can-default true; a corrupt table is an open error too. Returns false when the
// open failed (the area is then closed). Clears the network-error flag first.
bool use(std::string_view path, std::string_view alias = {}, bool shared = false,
         bool read_only = false);
void close_area();  // the current area
void close_all();
bool used();          // the current area holds an open table
std::string alias();  // of the current area, upper-cased; empty when not used

// Navigation in the current area. Record numbers start at 1. The end-of-table position is
// record_count() + 1: eof() is true, reads give blank values, writes store nothing.
int recno();
int record_count();  // deleted records included
bool eof();
bool bof();
void go(int recno);  // 0 or out of range: the end-of-table position
void go_top();       // the first record that passes the filter
void go_bottom();
void skip(int n = 1);  // over the records that pass the filter

// Fields of the current record of the current area. An unknown field raises error 14; a value the
// field cannot hold raises 33 (type, read-only table) or 34 (a number too wide). In shared use
// a write needs the record (or file) lock, else error 38.
rt::Value get(std::string_view field);
void put(std::string_view field, const rt::Value& value);
bool has_field(std::string_view field);
int field_count();
std::string field_name(int index);  // 1-based

// Appends a blank record and makes it current (locks it when the table is shared and the file
// lock is not held). Fails with append lock error 40 (can-default true) when the lock cannot be
// had; then returns false. Clears the network-error flag first.
bool append_blank();
// Appends a record that holds these field values from its first write, so that a reader in
// another process never sees it blank, and makes it current; fields not named stay blank. The
// locks and failures of append_blank(); an unknown field raises error 14 and a value a field
// cannot hold raises its write error, both before anything is written.
bool append_record(std::initializer_list<std::pair<std::string_view, rt::Value>> fields);
bool append_record(const std::vector<std::pair<std::string, rt::Value>>& fields);
// append_record() in two steps, for a writer that takes the file lock between them and so holds it
// only for the append's reads and writes: ready_record() makes the record of these field values
// in the current area's table, raising the errors append_record() raises for the names and the
// values, before any system call (false when it raised); append_ready() appends that record, once,
// with the locks, failures and errors of append_blank(), and makes it current.
bool ready_record(std::initializer_list<std::pair<std::string_view, rt::Value>> fields);
bool append_ready();

// Locate: from the top, the first record for which the condition block returns true; found()
// tells. continue_locate() goes on from the record after the current one with the remembered
// condition; without an earlier locate in the area it changes nothing and found() stays false.
// Without a match the area is at the end-of-table position.
void locate(const rt::Value& condition);
void continue_locate();
bool found();

// Filter: a condition block that navigation honours; nil removes it. Going by record number
// ignores it. The block is called with its area current and on the record tested. A block
// compiled from a text that names nothing and is true ("1=1") filters nothing: navigation and
// has_filter() take it as no filter, and filter_text() still gives its text.
void set_filter(const rt::Value& condition, std::string text = {});
std::string filter_text();
// Whether record `recno` of `area` passes that area's filter (true without one), for code that
// lists an area's records; the current area and its record are as they were afterwards.
bool passes_filter(int area, int recno);
// Whether `area` has a filter set.
bool has_filter(int area);

// Deletion marks and pack. Marks at the end-of-table position change nothing. Pack needs
// exclusive use (error 37 otherwise) and goes to the first record afterwards.
void delete_record();
void recall();
bool deleted();
void pack();

// Locks between processes and commit (the scheme is in table_locks.h). A failed lock returns
// false and raises nothing. A lock held by another opener fails at once, or, given a `patience`,
// is waited for until it is let go, for at most that long. A record lock adds to the locks the
// area holds; unlock() releases them all with the file lock.
bool file_lock(std::chrono::milliseconds patience = {});
bool record_lock(int recno = 0, std::chrono::milliseconds patience = {});  // 0: the current record
void unlock();
void commit();  // flush to disk

// The network-error flag that the error handler sets for the quiet errors.
bool neterr();
void set_neterr(bool on);

// The table of an area (null when the area is not used), for code that works on the table itself.
Table* table(int area = 0);  // 0: the current area

// Installs the engine into the run-time's name resolution and end work (closing every table at
// quit and exit). Called at start-up; tests call it too (a second call changes nothing).
void install();

}  // namespace dbf
