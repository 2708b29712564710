// The worker that the edit form "winafradedt" was loaded from, followed while the form is open:
// packs of the workers table renumber the records behind a deleted one, so the record number
// alone would point a later save at another worker. The worker is known by its record number,
// kept up to date across every pack the register makes, and checked against its worker code.
#pragma once

namespace app {

enum class EditedWorker {
  Found,       // the worker is the current record of afrad
  EndOfTable,  // the form was loaded from the end-of-table position, which holds no record
  Gone,        // the worker was deleted while the form was open
};

// Takes the current record of afrad (or its end-of-table position) as the edited worker.
void remember_edited_worker();
// Called before afrad is packed: the deleted records ahead of the worker move it up, and the
// worker itself, when deleted, is gone.
void follow_pack_of_afrad();
// Makes the edited worker the current record of afrad and tells whether it is still there.
EditedWorker go_to_edited_worker();
void forget_edited_worker();

}  // namespace app
