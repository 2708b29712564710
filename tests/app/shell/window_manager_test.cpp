// The program's fixed forms under a real window manager: on a virtual X server (Xvfb) with
// openbox, the program is started with its new-worker, day list and sheet forms open, and what
// each form asks of the window manager and what openbox then allows are read with xprop. Each
// form asks (Motif hints) to be moved only: no sizing, no minimise, maximise or close box, no
// system menu; openbox takes from it the sizing and the maximising. Openbox draws the minimise and
// close boxes whatever a window asks, so a minimise through the window manager is tried: the form
// is unmapped and shown again at once. The day forms show an icon that draws nothing. Skipped when
// Xvfb, openbox, xprop or xdotool is not installed.
#include <gtest/gtest.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/gui/kit_state.h"
#include "tests/app/shell/child_process.h"
#include "tests/support/temp_folder.h"
#include "tools/workfolder/work_folder.h"

namespace fs = std::filesystem;

namespace {

std::string find_program(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path != nullptr ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    const fs::path candidate = fs::path(dir) / name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return {};
}

// Starts a command in `folder` with these variables set (through env, so that they replace what
// this process has, as ctest's QT_QPA_PLATFORM).
std::unique_ptr<test::ChildProcess> spawn(const std::vector<std::string>& command,
                                          const std::vector<std::string>& variables,
                                          const std::string& folder = ".") {
  std::vector<std::string> args = variables;
  args.insert(args.end(), command.begin(), command.end());
  return std::make_unique<test::ChildProcess>("/usr/bin/env", args, folder,
                                              std::vector<std::string>{});
}

// Runs a command to its end and gives what it printed.
std::string run(const std::vector<std::string>& command, const std::string& display) {
  auto p = spawn(command, {"DISPLAY=" + display});
  std::string out;
  for (const std::string& line : p->read_all()) out += line + "\n";
  p->wait();
  return out;
}

// Polls until `ready` holds; a safety net against a hung server, not a measurement.
template <typename Ready>
bool wait_for(Ready ready) {
  for (int tries = 0; tries < 300; ++tries) {
    if (ready()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

class WindowManagerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { gui::kit_init(); }

  void SetUp() override {
    for (const char* tool : {"Xvfb", "openbox", "xprop", "xdotool"}) {
      tools_[tool] = find_program(tool);
      if (tools_[tool].empty()) GTEST_SKIP() << tool << " is not installed";
    }
    // The server takes a display number nobody uses (its lock file decides, also against a test
    // of another build running at the same time) and names it on its standard output.
    server_ = spawn({"/bin/sh", "-c",
                     "exec \"$0\" -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null",
                     tools_["Xvfb"]},
                    {});
    if (auto number = server_->read_line(std::chrono::seconds(30)); number && !number->empty()) {
      display_ = ":" + *number;
    }
    ASSERT_FALSE(display_.empty()) << "no X server could be started";
    wm_ = spawn({"/bin/sh", "-c", "exec \"$0\" 2>/dev/null", tools_["openbox"]},
                {"DISPLAY=" + display_});
    ASSERT_TRUE(wait_for([&] {
      return run({tools_["xprop"], "-root", "_NET_SUPPORTING_WM_CHECK"}, display_)
                 .find("window id") != std::string::npos;
    })) << "openbox did not take the screen";
    ASSERT_TRUE(workfolder::make_work_folder(folder_.path()).ok());
    program_ = folder_ / fs::path(HOTEL_SCRIPTED_PATH).filename();
    fs::copy_file(HOTEL_SCRIPTED_PATH, program_);
  }

  void TearDown() override {
    wm_.reset();  // each child is ended with its process
    server_.reset();
  }

  std::string xprop(const std::string& id, const std::string& property) {
    return run({tools_["xprop"], "-notype", "-id", id, property}, display_);
  }

  std::map<std::string, std::string> tools_;
  std::string display_;
  std::unique_ptr<test::ChildProcess> server_, wm_;
  test::TempFolder folder_{"hotel-wm"};
  fs::path program_;
};

TEST_F(WindowManagerTest, FixedFormsAskForNoBoxesAndComeBackWhenMinimised) {
  auto started =
      spawn({program_.string()},
            {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + display_, "HOTEL_SCRIPT=forms"}, folder_.string());
  test::ChildProcess& hotel = *started;
  ASSERT_TRUE(hotel.started());
  std::map<std::string, std::string> ids;
  std::string seen;
  for (auto line = hotel.read_line(); line && *line != "up"; line = hotel.read_line()) {
    seen += *line + "\n";
    if (line->rfind("form=", 0) == 0) {
      std::istringstream words(line->substr(5));
      std::string name, id;
      words >> name >> id;
      ids[name] = id;
    }
  }
  for (const char* form : {"winafrad", "winday", "winset"}) {
    SCOPED_TRACE(form);
    ASSERT_TRUE(ids.count(form)) << seen;
    const std::string id = ids[form];
    // Openbox has taken the window once it names the actions it allows.
    ASSERT_TRUE(wait_for([&] {
      return xprop(id, "_NET_WM_ALLOWED_ACTIONS").find("_NET_WM_ACTION_MOVE") != std::string::npos;
    }));
    // Flags and functions, then decorations: move only; a border and a title.
    EXPECT_NE(xprop(id, "_MOTIF_WM_HINTS").find("= 0x3, 0x4, 0xa, 0x0, 0x0"), std::string::npos)
        << xprop(id, "_MOTIF_WM_HINTS");
    const std::string allowed = xprop(id, "_NET_WM_ALLOWED_ACTIONS");
    for (const char* action : {"_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
                               "_NET_WM_ACTION_MAXIMIZE_VERT"}) {
      EXPECT_EQ(allowed.find(action), std::string::npos) << action << " in " << allowed;
    }
    // The icon: a 16 by 16 picture whose every pixel is transparent for the day forms.
    const std::string icon =
        run({tools_["xprop"], "-notype", "-id", id, "-f", "_NET_WM_ICON", "32c", "_NET_WM_ICON"},
            display_);
    const bool day_form = std::string(form) != "winafrad";
    if (day_form) {
      EXPECT_NE(icon.find("= 16, 16, 0, 0, 0"), std::string::npos) << icon.substr(0, 200);
      EXPECT_EQ(icon.find_first_of("123456789abcdef", icon.find("= 16, 16,") + 9),
                std::string::npos)
          << icon.substr(0, 200);
    }

    // Minimised through the window manager, the form is unmapped and mapped again at once, as
    // the structure events of its window, watched from a connection of the test's own, show.
    xcb_connection_t* x = xcb_connect(display_.c_str(), nullptr);
    ASSERT_FALSE(xcb_connection_has_error(x));
    const auto window = static_cast<xcb_window_t>(std::stoul(id));
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, window, XCB_CW_EVENT_MASK, &mask);
    std::free(xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr));  // now selected
    run({tools_["xdotool"], "windowminimize", id}, display_);
    bool unmapped = false, mapped_again = false;
    wait_for([&] {
      while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
        const int type = event->response_type & 0x7f;
        if (type == XCB_UNMAP_NOTIFY) unmapped = true;
        if (type == XCB_MAP_NOTIFY && unmapped) mapped_again = true;
        std::free(event);
      }
      return mapped_again;
    });
    xcb_disconnect(x);
    EXPECT_TRUE(unmapped);
    EXPECT_TRUE(mapped_again);
  }
  hotel.close_input();
  const auto rest = hotel.read_all();
  std::string tail;
  for (const std::string& line : rest) tail += line + "\n";
  EXPECT_EQ(hotel.wait(), 0) << tail;
}

}  // namespace
