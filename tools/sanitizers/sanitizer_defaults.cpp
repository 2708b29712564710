// The sanitizer build's settings, built into every program and test of that build, so that they
// hold however it is started (ctest, a test's own child process, the test discovery): every
// report ends the process with a failure, and the leak check leaves out only what the suppressions
// file names (allocations made and kept inside third-party libraries).
#ifndef HOTEL_LSAN_SUPPRESSIONS
#error "HOTEL_LSAN_SUPPRESSIONS names the leak suppressions file"
#endif

extern "C" {

const char* __asan_default_options() {
  return "halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=0:"
         "strict_init_order=1:check_initialization_order=1";
}

const char* __ubsan_default_options() {
  return "halt_on_error=1:print_stacktrace=1";
}

// Thread-local storage is not scanned for pointers: the leak checker of GCC 12 crashes reading
// the dynamic thread-local blocks that this glibc lays out ("Tracer caught signal 11"). Not
// scanning them can only add reports (a block held by a thread-local alone), never hide one.
const char* __lsan_default_options() {
  return "suppressions=" HOTEL_LSAN_SUPPRESSIONS ":print_suppressions=0:use_tls=0";
}

}  // extern "C"
