// Layer3Test runs on a shared folder of its own (SharedFolderTest), which is also its current
// folder, with the objects' routines registered and the server CLIENT active. "VETOPATH.TXT"
// names the folder with blanks and line breaks around it, as an editor leaves it. The socket
// server "TCPIP" is played by a forked process that reads QZ2.DBF as the real one would: it
// notes every record as "<sender>><addressee> <op> <value>" and, when asked, answers each
// "SENDDATA" command with a data message in the framework's own form.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "shared_folder_fixture.h"

namespace qz_test {

class Layer3Test : public SharedFolderTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // QZ_SVSL("3") as a program calls it.
  static void switch_on();
  void write_vetopath(const std::string& contents) const;

  // The socket server: started to answer while the test goes on, or only to read what the
  // mailbox holds; socket_server_saw() stops it and gives every record it read, in order.
  void start_socket_server(bool answer);
  std::vector<std::string> socket_server_saw();

  // From here on the file lock of the record at `position` (1-based, counting the records this
  // process appends from now) fails every try, as when another process holds it.
  void fail_record(int position);

 private:
  std::unique_ptr<ChildProcess> socket_server_;
  std::filesystem::path previous_folder_;
};

}  // namespace qz_test
