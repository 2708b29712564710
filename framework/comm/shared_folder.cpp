#include "framework/comm/shared_folder.h"

#include "framework/core/state.h"
#include "platform/dbf/work_areas.h"
#include "platform/runtime/routines.h"
#include "platform/runtime/text.h"

namespace qz {

namespace {

SystemMemoryRecord& memory() {
  return framework_state().QZ_SYSMEM;
}

// The canonical name of a shared table given in any case; empty for any other name.
std::string_view shared_table_name(std::string_view file) {
  const std::string_view name = rt::trim_view(file);
  if (rt::equal_upper(name, kRegistryFile)) return kRegistryFile;
  if (rt::equal_upper(name, kMailboxFile)) return kMailboxFile;
  return {};
}

std::string_view base_name(std::string_view file) {
  return file.substr(0, file.find('.'));
}

}  // namespace

void QZ_SVSL(std::string_view location) {
  const double n = rt::val(location);
  SystemMemoryRecord& m = memory();
  if (n == kLayer3Location) {
    m.server_location = kSharedFolderLocation;
    m.layer3_active = true;
    if (rt::routine_exists("QZ_L3STARTUP")) rt::call("QZ_L3STARTUP");
    return;
  }
  // The number as it is: only 2 names the shared folder, any other number (a fraction, 1e20)
  // counts as in-process.
  m.server_location = n;
}

double QZ_GVSL() {
  return memory().server_location;
}

void QZ_SVSP(std::string_view folder) {
  memory().shared_folder = std::string(folder);
}

std::string QZ_GVSP(const rt::Value&) {
  return memory().shared_folder;
}

std::string shared_table_path(std::string_view file) {
  std::string_view folder = memory().shared_folder;
  while (!folder.empty() &&
         (folder.back() == ' ' || folder.back() == '\r' || folder.back() == '\n'))
    folder.remove_suffix(1);
  std::string path(folder);
  path += '\\';
  path += file;
  return path;
}

bool open_shared_table(std::string_view file) {
  SystemMemoryRecord& m = memory();
  if (m.shared_table_open) {
    // A handler may have closed every table meanwhile; then the slot no longer tells the truth.
    if (const int area = dbf::area_of(m.shared_table_alias); area != 0) {
      dbf::select_area(area);
      return rt::equal_upper(m.shared_table_alias, base_name(shared_table_name(file)));
    }
    m.shared_table_open = false;
    m.shared_table_alias.clear();
  }
  const std::string_view name = shared_table_name(file);
  if (name.empty()) return false;
  dbf::select_free();
  if (!dbf::use(shared_table_path(name), base_name(name), /*shared=*/true)) return false;
  m.shared_table_open = true;
  m.shared_table_alias = dbf::alias();
  return true;
}

void QZ_OVFILE(std::string_view file) {
  open_shared_table(file);
}

void QZ_CVFILE() {
  SystemMemoryRecord& m = memory();
  if (!m.shared_table_open) return;
  const std::string alias = m.shared_table_alias;
  m.shared_table_open = false;
  m.shared_table_alias.clear();
  const int area = dbf::area_of(alias);
  if (area == 0) return;
  dbf::select_area(area);
  dbf::close_area();
}

}  // namespace qz
