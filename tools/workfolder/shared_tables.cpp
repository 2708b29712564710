/*
 * Builds the field lists of the server registry and the mailbox and writes each table into the
 * shared folder through make_unless_there. That call gets the full path, the bare file name to
 * report in the Outcome, and a lambda that creates the empty table.
 */
#include "tools/workfolder/shared_tables.h"

namespace workfolder {

namespace {

// Builds a character ('C') field of `width` characters with the last two FieldDef values left at
// zero.
dbf::FieldDef text(std::string name, int width) {
  return {std::move(name), 'C', width, 0, 0};
}

void make_table(const std::filesystem::path& folder, const std::string& file,
                const std::vector<dbf::FieldDef>& fields, Outcome& out) {
  const std::filesystem::path path = folder / file;
  make_unless_there(
      path, file,
      [&] {
        return dbf::Table::create(path.string(), fields, nullptr, dbf::kLanguageDriverArabic);
      },
      out);
}

}  // namespace

std::vector<dbf::FieldDef> registry_fields() {
  return {text("QZ_F1", kServerNameWidth), text("QZ_F2", kServerNameWidth),
          text("QZ_F3", kMessageTextWidth)};
}

std::vector<dbf::FieldDef> mailbox_fields() {
  return {text("OP_CODE", kOpCodeWidth),   text("QZ_R1", kServerNameWidth),
          text("QZ_R2", kServerNameWidth), text("QZ_R3", kMessageTextWidth),
          text("QZ_R4", kServerNameWidth), text("QZ_R5", kAnswerWidth)};
}

Outcome make_shared_tables(const std::filesystem::path& folder) {
  Outcome out;
  std::error_code ec;
  // The error code is discarded, so a folder that cannot be made does not stop the run and both
  // table steps still go ahead.
  std::filesystem::create_directories(folder, ec);
  make_table(folder, "QZ1.DBF", registry_fields(), out);
  make_table(folder, "QZ2.DBF", mailbox_fields(), out);
  return out;
}

}  // namespace workfolder
