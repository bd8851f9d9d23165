/*
 * Parses the arguments into options and runs with them, returning the runner's exit code; a parse
 * error exits with 2, ahead of any --help.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/runner.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  app::ParseResult parsed = app::parseOptions(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "gripdunk: %s\n(try gripdunk --help)\n", parsed.error.c_str());
    return 2;
  }
  if (parsed.options.help) {
    std::fputs(app::usage(), stdout);
    return 0;
  }
  return app::run(parsed.options);
}
