/*
 * Creates a new user's working folder and drives the make-workfolder command. make_work_folder
 * makes data/ and Image/, then hands each table layout and each background picture to
 * make_unless_there with a creator lambda. The made, kept and failed names all go into one
 * Outcome. run_command parses the arguments, picks the working or the shared folder, and turns the
 * Outcome into printed lines and an exit code.
 */
#include "tools/workfolder/work_folder.h"

#include <system_error>

#include "platform/dbf/table.h"
#include "tools/workfolder/background_pictures.h"
#include "tools/workfolder/shared_tables.h"
#include "tools/workfolder/table_layouts.h"
#include "tools/workfolder/task_template.h"

namespace workfolder {

namespace fs = std::filesystem;

namespace {

constexpr const char* kTemplateTable = "thelist.dbf";

// Reopens the newly created table and appends one record per template item, writing code, text and
// type by field index. Any failed append or write returns false before commit, so the table is
// committed only after every item is in.
bool fill_template(const fs::path& path) {
  dbf::OpenFailure why = dbf::OpenFailure::None;
  int os_code = 0;
  auto table = dbf::Table::open(path.string(), false, why, os_code);
  if (!table) return false;
  const int code = table->field_index("F_BANCODE");
  const int text = table->field_index("F_BANTEXT");
  const int type = table->field_index("F_BANTYPE");
  for (const TemplateItem& item : task_template()) {
    // A record number of 0 means no record could be added.
    const int rec = table->append_blank();
    if (rec == 0 || !table->write(rec, code, item.code) || !table->write(rec, text, item.text) ||
        !table->write(rec, type, item.type)) {
      return false;
    }
  }
  table->commit();
  return true;
}

}  // namespace

Outcome make_work_folder(const fs::path& folder) {
  Outcome out;
  std::error_code ec;
  // Errors are discarded, so the run carries on to the file steps either way.
  fs::create_directories(folder / "data", ec);
  fs::create_directories(folder / "Image", ec);

  for (const TableLayout& layout : table_layouts()) {
    const fs::path path = folder / "data" / layout.file;
    make_unless_there(
        path, "data/" + layout.file,
        [&] {
          // The && short-circuits, so the template is filled only after creation succeeded and
          // only for thelist.dbf. Every other table counts as made once it is created.
          return dbf::Table::create(path.string(), layout.fields, nullptr,
                                    dbf::kLanguageDriverArabic) &&
                 (layout.file != kTemplateTable || fill_template(path));
        },
        out);
  }

  struct Picture {
    const char* name;
    int width;
    int height;
  };
  // Each picture is written by write_background at its own fixed size.
  for (const Picture& pic : {Picture{"Image/mainback.jpg", kMainBackWidth, kMainBackHeight},
                             Picture{"Image/back.jpg", kBackWidth, kBackHeight}}) {
    const fs::path path = folder / pic.name;
    make_unless_there(
        path, pic.name, [&] { return write_background(path.string(), pic.width, pic.height); },
        out);
  }
  return out;
}

int run_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  constexpr const char* kUsage =
      "usage: make-workfolder [folder]\n"
      "       make-workfolder --shared folder\n"
      "Makes the working folder of a new user in folder (the current folder when none is\n"
      "given): data/ with the program's tables and Image/ with its background pictures.\n"
      "With --shared, writes the two empty tables of a shared folder (QZ1.DBF, the server\n"
      "registry, and QZ2.DBF, the mailbox) into folder, for servers in several processes.\n"
      "Files that exist already are kept as they are.\n"
      "  -h, --help  print this and make nothing\n";
  fs::path folder = ".";
  bool have_folder = false;
  bool shared = false;
  // Arguments are read left to right. Help returns as soon as it is met and an unknown option
  // stops the run. Only the first plain argument becomes the folder, and later ones are ignored.
  for (const std::string& a : args) {
    if (a == "-h" || a == "--help") {
      out << kUsage;
      return 0;
    }
    if (a == "--shared") {
      shared = true;
      continue;
    }
    // An empty argument does not count as an option and is taken as the folder.
    if (!a.empty() && a.front() == '-') {
      err << "make-workfolder: unknown option " << a
          << " (make-workfolder --help tells the usage)\n";
      return 2;
    }
    if (!have_folder) folder = a;
    have_folder = true;
  }
  if (shared && !have_folder) {
    err << "make-workfolder: --shared needs the folder to write the shared tables into\n";
    return 2;
  }
  const Outcome result = shared ? make_shared_tables(folder) : make_work_folder(folder);
  for (const std::string& f : result.made) out << "made " << f << "\n";
  for (const std::string& f : result.kept) out << "kept " << f << " (exists)\n";
  for (const std::string& f : result.failed) err << "could not make " << f << "\n";
  // Every made, kept and failed line is printed first, and the code is 1 whenever result.ok() is
  // false.
  return result.ok() ? 0 : 1;
}

}  // namespace workfolder
