#include "app/workers/edited_worker.h"

#include "platform/dbf/work_areas.h"
#include "platform/runtime/eval.h"
#include "platform/runtime/value.h"

namespace app {

namespace {

constexpr int kEndOfTable = 0;
constexpr int kGone = -1;

struct Remembered {
  bool active = false;
  int recno = kEndOfTable;
  rt::Value code;
};

// One edit form exists at a time (the kit refuses a second of the same name), so one slot.
Remembered& remembered() {
  static Remembered r;
  return r;
}

dbf::Table* afrad_table() {
  return dbf::table(dbf::area_of("afrad"));
}

}  // namespace

void remember_edited_worker() {
  Remembered& r = remembered();
  r.active = true;
  r.recno = dbf::eof() ? kEndOfTable : dbf::recno();
  r.code = dbf::get("F_CODE");
}

void follow_pack_of_afrad() {
  Remembered& r = remembered();
  dbf::Table* table = afrad_table();
  if (!r.active || r.recno <= kEndOfTable || !table) return;
  if (r.recno > table->record_count() || table->is_deleted(r.recno)) {
    r.recno = kGone;
    return;
  }
  int deleted_ahead = 0;
  for (int n = 1; n < r.recno; ++n) deleted_ahead += table->is_deleted(n) ? 1 : 0;
  r.recno -= deleted_ahead;
}

EditedWorker go_to_edited_worker() {
  Remembered& r = remembered();
  dbf::select_alias("afrad");
  if (r.recno == kEndOfTable) {
    dbf::go(0);
    return EditedWorker::EndOfTable;
  }
  if (r.recno == kGone || r.recno > dbf::record_count()) return EditedWorker::Gone;
  dbf::go(r.recno);
  // The code check guards against anything that renumbered the table without a pack of ours.
  if (dbf::deleted() || !rt::exact_equal(dbf::get("F_CODE"), r.code)) return EditedWorker::Gone;
  return EditedWorker::Found;
}

void forget_edited_worker() {
  remembered() = Remembered{};
}

}  // namespace app
