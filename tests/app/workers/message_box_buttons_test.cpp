// The buttons of the boxes the workers register shows, as the operator meets them: the delete
// question's "نعم" and "لا" and the new worker's "تم حفظ البيانات" box with "موافق", each with its
// icon and caption inside the button, right to left, without a mnemonic (button_face_check.h).
#include "tests/app/workers/workers_scene.h"
#include "tests/gui/button_face_check.h"

namespace workers_test {
namespace {

using MessageBoxButtons = WorkersScene;

TEST_F(MessageBoxButtons, TheDeleteQuestionAndTheSavedBoxShowTheirButtonsWhole) {
  add_worker({.name = "kept", .group = 1, .code = 3});
  Scenario s;
  s.choose_menu("win1", kSearch)
      .select_row("winbrowse", "browse1", 1)
      .click("winbrowse", "btn4")
      .answer(Answer::No,
              [](const QMessageBox& box) {
                EXPECT_EQ(box.buttons().size(), 2);
                gui_test::expect_button_face(box, QMessageBox::Yes, u8"نعم");
                gui_test::expect_button_face(box, QMessageBox::No, u8"لا");
              })
      .choose_menu("winbrowse", kClose)
      .choose_menu("win1", kNewWorker)
      .choose_menu("winafrad", kSave)
      .answer(Answer::Ok, [](const QMessageBox& box) {
        EXPECT_EQ(box.buttons().size(), 1);
        gui_test::expect_button_face(box, QMessageBox::Ok, u8"موافق");
      });
  run(s);
  ASSERT_EQ(s.messages().size(), 2u);
  EXPECT_EQ(s.messages()[0].kind, "MSGYESNO");
  EXPECT_EQ(s.messages()[1].text, w(u8"تم حفظ البيانات"));
  EXPECT_EQ(names(), (std::vector<std::string>{"kept", ""}));  // No deleted nothing
}

}  // namespace
}  // namespace workers_test
