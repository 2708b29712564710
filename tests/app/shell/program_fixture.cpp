/*
 * Runs the whole program in this process for each test. SetUp resets every layer, starts the kit,
 * makes a fresh working folder and enters it, registers the program's modules and sets a
 * do-nothing exit function. TearDown resets again and goes back to the folder saved in SetUp.
 * run_program builds a C-style argv for app::run_program, and the table helpers work on the
 * folder's tables by field name.
 */
#include "tests/app/shell/program_fixture.h"

#include "app/program_modules.h"
#include "app/shell/start_up.h"
#include "platform/gui/kit_state.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"
#include "tests/app/every_layer_reset.h"
#include "tools/workfolder/work_folder.h"

namespace fs = std::filesystem;

namespace test {

void ProgramFixture::SetUp() {
  reset_every_layer();
  gui::kit_init();  // the pictures of the working folder are drawn with Qt
  ASSERT_TRUE(workfolder::make_work_folder(folder_.path()).ok());
  // Saved before the change so TearDown can return to it.
  previous_folder_ = fs::current_path();
  fs::current_path(folder_.path());
  app::register_program_modules();
  rt::set_exit_function([](int) {});
}

void ProgramFixture::TearDown() {
  reset_every_layer();
  fs::current_path(previous_folder_);
}

int ProgramFixture::run_program(gui::test::Scenario& s, std::vector<std::string> words) {
  words.insert(words.begin(), "hotel");
  std::vector<char*> argv;
  // The pointers point into words, which lives until run_program returns; {"one"} gives argc 2 and
  // argv {"hotel", "one", nullptr}.
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  int code = -1;
  s.run([&] { code = app::run_program(static_cast<int>(words.size()), argv.data()); });
  return code;
}

std::unique_ptr<dbf::Table> ProgramFixture::open_table(const char* path) {
  dbf::OpenFailure why = dbf::OpenFailure::None;
  int os_code = 0;
  return dbf::Table::open(path, false, why, os_code);
}

rt::Value ProgramFixture::read(dbf::Table& t, int recno, const char* field) {
  return t.read(recno, t.field_index(field));
}

void ProgramFixture::add_record(const char* path,
                                const std::vector<std::pair<const char*, rt::Value>>& fields) {
  auto table = open_table(path);
  ASSERT_TRUE(table) << path;
  const int n = table->append_blank();
  for (const auto& [field, value] : fields)
    ASSERT_TRUE(table->write(n, table->field_index(field), value)) << path << " " << field;
}

std::string w(std::u8string_view utf8) {
  return rt::ar(utf8);
}

}  // namespace test
