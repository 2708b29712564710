// The working folder of a new user: exactly the four tables with their fields and the task
// template, and the two pictures; nothing that exists is ever overwritten.
#include "tools/workfolder/work_folder.h"

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/dbf/table.h"
#include "platform/dbf/work_areas.h"
#include "platform/gui/kit_state.h"
#include "platform/runtime/text.h"
#include "tests/app/lookup_texts.h"
#include "tests/support/temp_folder.h"
#include "tools/workfolder/task_template.h"

namespace fs = std::filesystem;

namespace {

// The language driver byte of a table file's header.
int language_driver(const fs::path& table) {
  // The header buffer starts as zeros, so a missing or short file gives 0 rather than stale bytes.
  // The byte goes through unsigned char so that values above 127 do not come back negative.
  std::ifstream in(table, std::ios::binary);
  std::string head(dbf::kPrefixSize, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  return static_cast<unsigned char>(head[dbf::kLanguageDriverOffset]);
}

// Each test gets its own temporary folder. The working folder sits inside it as "work" and does
// not exist until make_work_folder is called.
class WorkFolderTest : public ::testing::Test {
 protected:
  // The pictures of the working folder are drawn with Qt.
  static void SetUpTestSuite() { gui::kit_init(); }

  // Opens a table under folder_/data. The failure reason and system error code are dropped, and a
  // failed open gives a null pointer, which the tests check before use.
  std::unique_ptr<dbf::Table> open(const std::string& file) {
    dbf::OpenFailure why;
    int os = 0;
    return dbf::Table::open((folder_ / "data" / file).string(), false, why, os);
  }
  // A name the table lacks records a failure here, and max(i, 0) then falls back to the first
  // field, so at() is not handed -1 and the test goes on to report the rest.
  const dbf::FieldDef& field(dbf::Table& t, const char* name) {
    const int i = t.field_index(name);
    EXPECT_GE(i, 0) << name;
    return t.fields().at(static_cast<size_t>(std::max(i, 0)));
  }

  // temp_ must be declared before folder_, because members are built in declaration order and
  // folder_ is computed from temp_.
  test::TempFolder temp_{"hotel-workfolder"};
  const fs::path folder_ = temp_ / "work";  // not there yet: the set-up program makes it
};

// The recursive listing includes folders as well as files, so any extra entry, or a missing one,
// makes the set comparison fail.
TEST_F(WorkFolderTest, MakesTheTablesAndPicturesAndNothingElse) {
  const workfolder::Outcome out = workfolder::make_work_folder(folder_);
  EXPECT_TRUE(out.ok());
  std::set<std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(folder_)) {
    files.insert(fs::relative(e.path(), folder_).string());
  }
  EXPECT_EQ(files, (std::set<std::string>{"data", "data/afrad.dbf", "data/theday.dbf",
                                          "data/thelist.dbf", "data/thedetails.dbf", "Image",
                                          "Image/mainback.jpg", "Image/back.jpg"}));
  // A missing or unreadable picture loads as a null image, whose size cannot equal the expected
  // dimensions.
  EXPECT_EQ(QImage(QString::fromStdString((folder_ / "Image/mainback.jpg").string())).size(),
            QSize(300, 500));
  EXPECT_EQ(QImage(QString::fromStdString((folder_ / "Image/back.jpg").string())).size(),
            QSize(800, 600));
}

// Every field the program reads or writes, with its type.
struct FieldCase {
  // file is a table name under data; fields pairs each field name with its dBASE type letter (N
  // numeric, C character, L logical).
  const char* file;
  std::vector<std::pair<std::string, char>> fields;
};

// Both the field count and each named field's type are compared, so an extra field or a missing
// one fails, while field order is not checked.
TEST_F(WorkFolderTest, TablesCarryEveryFieldWithItsType) {
  workfolder::make_work_folder(folder_);
  std::vector<std::pair<std::string, char>> afrad = {
      {"F_CODE", 'N'},     {"F_NAME", 'C'},    {"F_DARAGA", 'N'}, {"F_GROUP", 'N'},
      {"F_VACATION", 'N'}, {"F_BRANCH", 'N'},  {"F_TAMAM", 'C'},  {"F_TAMAMN", 'C'},
      {"F_OVER", 'C'},     {"F_DARAGAT", 'C'}, {"F_VACT", 'C'},   {"F_BRANCHT", 'C'},
      {"F_LASTS", 'N'},    {"F_LASTH", 'N'},   {"F_LASTST", 'C'}, {"F_LASTHT", 'C'},
      {"F_OVERN", 'C'}};
  // F_CHECK1 to F_CHECK15 are logical fields, which brings afrad to 17 + 15 = 32 fields.
  for (int i = 1; i <= 15; ++i) afrad.emplace_back("F_CHECK" + std::to_string(i), 'L');
  const FieldCase cases[] = {
      {"afrad.dbf", afrad},
      {"theday.dbf", {{"F_DAYDATE", 'C'}, {"F_DAYSEL", 'N'}, {"F_DAYHAR", 'N'}, {"F_DAYVAC", 'N'}}},
      {"thelist.dbf", {{"F_BANCODE", 'N'}, {"F_BANTEXT", 'C'}, {"F_BANTYPE", 'N'}}},
      {"thedetails.dbf",
       {{"F_DAYDATE", 'C'},
        {"F_BANCODE", 'N'},
        {"F_BANTEXT", 'C'},
        {"F_BANTYPE", 'N'},
        {"F_MAN1T", 'C'},
        {"F_MAN1B", 'C'},
        {"F_MAN2T", 'C'},
        {"F_MAN2B", 'C'}}},
  };
  for (const FieldCase& c : cases) {
    auto t = open(c.file);
    ASSERT_TRUE(t) << c.file;
    EXPECT_EQ(t->fields().size(), c.fields.size()) << c.file;
    for (const auto& [name, type] : c.fields) EXPECT_EQ(field(*t, name.c_str()).type, type) << name;
  }
}

TEST_F(WorkFolderTest, WidthsLetTheProgramCopyTextsBetweenTablesUncut) {
  workfolder::make_work_folder(folder_);
  auto afrad = open("afrad.dbf");
  auto theday = open("theday.dbf");
  auto thelist = open("thelist.dbf");
  auto details = open("thedetails.dbf");
  ASSERT_TRUE(afrad && theday && thelist && details);
  // A date such as "2024/01/31" takes 10 characters, so a narrower field would cut it.
  EXPECT_GE(field(*theday, "F_DAYDATE").length, 10);  // "yyyy/mm/dd"
  EXPECT_GE(field(*details, "F_DAYDATE").length, field(*theday, "F_DAYDATE").length);
  EXPECT_GE(field(*details, "F_MAN1T").length, field(*afrad, "F_NAME").length);
  EXPECT_GE(field(*details, "F_MAN1B").length, field(*afrad, "F_BRANCHT").length);
  EXPECT_GE(field(*afrad, "F_LASTST").length, field(*details, "F_BANTEXT").length);
  EXPECT_EQ(field(*details, "F_BANTEXT").length, field(*thelist, "F_BANTEXT").length);
  EXPECT_EQ(field(*details, "F_BANTYPE").type, field(*thelist, "F_BANTYPE").type);
  // Every lookup text fits its text field.
  size_t longest_post = 0;
  // The widest post text in SELAHARR, measured in bytes, bounds F_LASTST, since a post's text is
  // stored there.
  for (const auto& s : test::lookup_items("SELAHARR"))
    longest_post = std::max(longest_post, s.size());
  EXPECT_GE(static_cast<size_t>(field(*afrad, "F_LASTST").length), longest_post);
  // Texts from each of these four lists are stored in fields as wide as F_BRANCHT, so every item
  // must fit that width.
  for (const char* list : {"BRANCHARR", "DARAGAARR", "VACATIONARR", "HARARR"}) {
    for (const auto& s : test::lookup_items(list)) {
      EXPECT_GE(static_cast<size_t>(field(*afrad, "F_BRANCHT").length), s.size());
    }
  }
  // Group numbers and item codes up to 75 fit.
  EXPECT_GE(field(*theday, "F_DAYSEL").length, 2);
  // A width of 2 digits holds numbers up to 99, which covers codes up to 75.
  EXPECT_GE(field(*details, "F_BANCODE").length, 2);
}

// thelist must hold exactly 22 records: the 18 posts first, in SELAHARR order, then four other
// items.
TEST_F(WorkFolderTest, TemplateHoldsTheEighteenPostsThenTheOtherItems) {
  workfolder::make_work_folder(folder_);
  auto t = open("thelist.dbf");
  ASSERT_TRUE(t);
  const int code = t->field_index("F_BANCODE");
  const int text = t->field_index("F_BANTEXT");
  ASSERT_EQ(t->record_count(), 22);
  const std::vector<int> post_codes = {55, 56, 57, 58, 59, 60, 66, 67, 68,
                                       69, 70, 71, 73, 74, 75, 62, 63, 64};
  for (int post = 1; post <= 18; ++post) {
    // Records are numbered from 1, so record 7, for example, must hold code post_codes[6] = 66 and
    // the seventh SELAHARR text.
    EXPECT_EQ(t->read(post, code).number(), post_codes[static_cast<size_t>(post - 1)]) << post;
    // Stored texts are padded with blanks to the field width, so they are right-trimmed. The
    // lookup text is trimmed on both sides before comparing.
    EXPECT_EQ(rt::rtrim(t->read(post, text).text()),
              rt::trim(test::lookup_items("SELAHARR")[static_cast<size_t>(post - 1)]))
        << post;
  }
  // The four items after the posts must not reuse any post code; the set makes that check a single
  // count.
  const std::set<int> posts(post_codes.begin(), post_codes.end());
  const std::u8string_view others[] = {u8"ادارة مدخل الفندق", u8"ادارة مطبخ الفندق",
                                       u8"ادارة مخازن الفندق", u8"ادارة الحجز فى الفندق"};
  for (int rec = 19; rec <= 22; ++rec) {
    EXPECT_EQ(posts.count(static_cast<int>(t->read(rec, code).number())), 0u) << rec;
    EXPECT_EQ(rt::rtrim(t->read(rec, text).text()), rt::ar(others[rec - 19]));
  }
}

TEST_F(WorkFolderTest, NeverOverwritesWhatExists) {
  workfolder::make_work_folder(folder_);
  {
    auto afrad = open("afrad.dbf");
    ASSERT_TRUE(afrad);
    const int rec = afrad->append_blank();
    ASSERT_TRUE(afrad->write(rec, afrad->field_index("F_NAME"), "kept worker"));
  }
  // Deleting theday makes it the one file the second run has to make.
  fs::remove(folder_ / "data/theday.dbf");
  { std::ofstream(folder_ / "Image/back.jpg") << "the user's own picture"; }

  const workfolder::Outcome again = workfolder::make_work_folder(folder_);
  EXPECT_TRUE(again.ok());
  // made lists the relative paths of what this run created, so anything rewritten besides theday
  // would show up here.
  EXPECT_EQ(again.made, (std::vector<std::string>{"data/theday.dbf"}));
  auto afrad = open("afrad.dbf");
  ASSERT_TRUE(afrad);
  EXPECT_EQ(afrad->record_count(), 1);
  EXPECT_EQ(rt::rtrim(afrad->read(1, afrad->field_index("F_NAME")).text()), "kept worker");
  std::ifstream picture(folder_ / "Image/back.jpg");
  std::string content((std::istreambuf_iterator<char>(picture)), {});
  EXPECT_EQ(content, "the user's own picture");
  auto thelist = open("thelist.dbf");
  EXPECT_EQ(thelist->record_count(), 22);  // the template is not written twice
}

// A plain file named "data" stands where the data folder must go, so none of the tables can be
// made.
TEST_F(WorkFolderTest, ReportsWhatCannotBeMade) {
  fs::create_directories(folder_);
  { std::ofstream(folder_ / "data") << "a file where the folder should be"; }
  const workfolder::Outcome out = workfolder::make_work_folder(folder_);
  EXPECT_FALSE(out.ok());
  EXPECT_EQ(out.failed.size(), 4u);  // the four tables; the pictures still come
  // Only the two pictures are counted as made.
  EXPECT_EQ(out.made.size(), 2u);
}

// Other tools learn the code page from the tables themselves: every table carries the mark of
// Windows-1256, and dbfread and python's dbf, told no encoding, give the template's texts byte for
// byte.
TEST_F(WorkFolderTest, OtherToolsReadTheArabicTextsWithoutBeingToldTheCodePage) {
  workfolder::make_work_folder(folder_);
  // Each table header must carry the Arabic language driver mark, which is how other tools learn
  // the code page.
  for (const char* file : {"afrad.dbf", "theday.dbf", "thelist.dbf", "thedetails.dbf"})
    EXPECT_EQ(language_driver(folder_ / "data" / file), dbf::kLanguageDriverArabic) << file;
  std::string expected;
  // Each template text, right-trimmed, on its own line in template order. The comparison is byte
  // for byte against cp1256-encoded output, so it holds only if the template texts are stored in
  // that code page.
  for (const workfolder::TemplateItem& item : workfolder::task_template())
    expected += rt::rtrim(item.text) + "\n";
  const fs::path table = folder_ / "data/thelist.dbf";
  const std::pair<const char*, const char*> readers[] = {
      {"dbfread",
       "import dbfread, sys\n"
       "t = dbfread.DBF(sys.argv[1])\n"
       "texts = [r['F_BANTEXT'] for r in t]\n"},
      {"dbf",
       "import dbf, sys\n"
       "t = dbf.Table(sys.argv[1])\n"
       "t.open()\n"
       "texts = [r.f_bantext for r in t]\n"},
  };
  for (const auto& [module, reader] : readers) {
    SCOPED_TRACE(module);
    // A missing Python module is recorded as a failure, not a skip, and the loop moves on to the
    // next reader.
    if (std::system(
            ("/usr/bin/python3 -W ignore -c 'import " + std::string(module) + "' 2>/dev/null")
                .c_str()) != 0) {
      ADD_FAILURE() << "python3-" << module << " is not installed (tools/install-deps installs it)";
      continue;
    }
    const fs::path script = folder_ / "read.py";
    const fs::path out = folder_ / "texts.txt";
    // The script is the reader's lines followed by one line that writes each text, right-trimmed
    // and encoded as cp1256, with a newline, to the file named by its second argument.
    std::ofstream(script) << reader
                          << "open(sys.argv[2], 'wb').write(b''.join("
                             "s.rstrip().encode('cp1256') + b'\\n' for s in texts))\n";
    // The script must exit with status 0; otherwise no output file is compared.
    ASSERT_EQ(std::system(("/usr/bin/python3 -W ignore " + script.string() + " " + table.string() +
                           " " + out.string())
                              .c_str()),
              0);
    std::ifstream in(out, std::ios::binary);
    std::string got((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(got, expected);
  }
}

// The command line: the usage on -h and --help with nothing made, an unknown option refused with
// nothing made, and a folder argument made as asked.
TEST_F(WorkFolderTest, CommandLineAnswersHelpAndRefusesUnknownOptions) {
  // args is the argument list, code the expected exit status, and out_has and err_has the text
  // each stream must contain. An empty string is always found.
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* out_has;
    const char* err_has;
  };
  const std::string target = (folder_ / "new").string();
  // --help wins wherever it stands, even after a folder. Refusals exit with 2.
  const Case cases[] = {
      {{"--help"}, 0, "usage: make-workfolder [folder]", ""},
      {{"-h"}, 0, "usage: make-workfolder [folder]", ""},
      {{target, "--help"}, 0, "usage: make-workfolder [folder]", ""},
      {{"-x"}, 2, "", "unknown option -x"},
      {{"--force", target}, 2, "", "unknown option --force"},
      {{"--shared"}, 2, "", "--shared needs the folder"},
  };
  fs::create_directories(folder_);
  const fs::path previous = fs::current_path();
  // Running inside folder_ means anything made relative to the current folder would show up in the
  // is_empty check. Only EXPECT checks run before the old folder is restored, so the restore
  // always happens.
  fs::current_path(folder_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    std::ostringstream out, err;
    EXPECT_EQ(workfolder::run_command(c.args, out, err), c.code);
    EXPECT_NE(out.str().find(c.out_has), std::string::npos) << out.str();
    EXPECT_NE(err.str().find(c.err_has), std::string::npos) << err.str();
    if (c.code == 2) {
      // A refused command prints nothing on standard output.
      EXPECT_TRUE(out.str().empty());
    }
    EXPECT_TRUE(fs::is_empty(folder_)) << "something was made";
  }
  std::ostringstream out, err;
  EXPECT_EQ(workfolder::run_command({target}, out, err), 0);
  fs::current_path(previous);
  // Each made file is reported on standard output as "made" followed by its relative path.
  EXPECT_NE(out.str().find("made data/thelist.dbf"), std::string::npos) << out.str();
  EXPECT_TRUE(fs::exists(fs::path(target) / "data/afrad.dbf"));
  EXPECT_TRUE(err.str().empty());
  // The shared tables: the registry and the mailbox, empty, with the fields the system writes.
  const std::string shared = (folder_ / "shared").string();
  std::ostringstream shared_out, shared_err;
  EXPECT_EQ(workfolder::run_command({"--shared", shared}, shared_out, shared_err), 0);
  // --shared makes exactly the two tables, QZ1.DBF then QZ2.DBF, and reports them in that order.
  EXPECT_EQ(shared_out.str(), "made QZ1.DBF\nmade QZ2.DBF\n");
  ASSERT_TRUE(dbf::use(shared + "/QZ2.DBF", {}, true));
  EXPECT_EQ(dbf::record_count(), 0);
  std::vector<std::string> fields;
  // Field numbers run from 1 to field_count.
  for (int i = 1; i <= dbf::field_count(); ++i) fields.push_back(dbf::field_name(i));
  EXPECT_EQ(fields,
            (std::vector<std::string>{"OP_CODE", "QZ_R1", "QZ_R2", "QZ_R3", "QZ_R4", "QZ_R5"}));
  // Closes the open work areas before the files are examined again.
  dbf::close_all();
  // QZ1.DBF is only checked to exist; its fields are not compared.
  EXPECT_TRUE(fs::exists(fs::path(shared) / "QZ1.DBF"));
  for (const char* file : {"QZ1.DBF", "QZ2.DBF"})
    EXPECT_EQ(language_driver(fs::path(shared) / file), dbf::kLanguageDriverArabic) << file;
}

}  // namespace
