// mdrview: shows a bulletin as callers see it.
#include <unistd.h>

#include <iostream>

#include "app.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  mdrview::Console console{std::cout, std::cerr, std::cin, isatty(STDOUT_FILENO) == 1};
  return mdrview::runMdrview({argv + 1, argv + argc}, console);
}
