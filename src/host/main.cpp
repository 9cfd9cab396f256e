/*
 * Runs the application and turns any escaping exception into a message on standard error and the
 * startup-failure exit code.
 */
#include <exception>
#include <iostream>

#include "application.h"

int main() {
  try {
    return quarnel::app_main();
  } catch (const std::exception& e) {
    std::cerr << "quarnel: " << e.what() << std::endl;
  } catch (...) {
    std::cerr << "quarnel: unknown failure" << std::endl;
  }
  return quarnel::kExitStartupFailure;
}
