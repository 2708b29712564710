// Registration of the workers register's named routines: the class function AFRAD, which the main
// circuit procedure calls by name to make AFRADOBJ.
#pragma once

namespace app {

void register_workers_routines();

}  // namespace app
