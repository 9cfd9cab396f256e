/*
 * Arranges for this process to start again once it exits normally. relaunch_at_exit stores the
 * executable path and the arguments in one function-local record, then registers start_again with
 * atexit. At exit, start_again spawns that program from the stored record and does not wait for
 * it. The record must be filled before exit, because start_again reads only what was stored.
 */
#include "platform/relaunch.h"

#include <glib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "platform/glib_ptr.h"

namespace quarnel {

namespace {

struct Relaunch {
  std::string program;
  std::vector<std::string> arguments;
};

// The record is constructed here before atexit registers start_again, so the language destroys it
// only after that handler has run.
Relaunch& pending() {
  static Relaunch relaunch;
  return relaunch;
}

void start_again() {
  const Relaunch& relaunch = pending();
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(relaunch.program.c_str()));
  for (const std::string& argument : relaunch.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  GError* raw_error = nullptr;
  // No shell: the arguments go to the program as they are.
  if (!g_spawn_async(nullptr, argv.data(), nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, nullptr, &raw_error)) {
    GErrorPtr error(raw_error);
    std::cerr << "quarnel: could not start the program again: " << (error ? error->message : "unknown error")
              << std::endl;
  }
}

}  // namespace

std::string running_executable() {
  std::error_code ec;
  std::string path = std::filesystem::read_symlink("/proc/self/exe", ec).string();
  constexpr std::string_view kDeleted = " (deleted)";
  // Strips the kernel's suffix, so "/usr/bin/q (deleted)" gives "/usr/bin/q"; when the link cannot
  // be read, the path is empty.
  if (path.size() > kDeleted.size() && path.compare(path.size() - kDeleted.size(), kDeleted.size(), kDeleted) == 0) {
    path.resize(path.size() - kDeleted.size());
  }
  return path;
}

std::vector<std::string> current_arguments() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> arguments;
  std::size_t start = 0;
  while (start < all.size()) {
    std::size_t end = all.find('\0', start);
    if (end == std::string::npos) end = all.size();
    arguments.push_back(all.substr(start, end - start));
    start = end + 1;
  }
  // Each argument in cmdline ends in a NUL, so "q\0-a\0" splits into "q" and "-a"; the first one,
  // the program path, is dropped.
  if (!arguments.empty()) arguments.erase(arguments.begin());
  return arguments;
}

void relaunch_at_exit() {
  static bool registered = false;
  // Later calls return here, so the record is filled and start_again registered only once per
  // process.
  if (registered) return;
  registered = true;
  pending().program = running_executable();
  pending().arguments = current_arguments();
  std::atexit(start_again);
}

}  // namespace quarnel
