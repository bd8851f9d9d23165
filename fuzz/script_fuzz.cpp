// --script files: every line parses into a command or the whole script is refused with
// "FILE:LINE: problem"; parsed coordinates are finite floats.
#include <cmath>
#include <cstdlib>

#include "fuzz_support.h"
#include "game/automation/script.h"

using namespace game;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::scratch();  // the engine the parser's key and target names are read in
  std::vector<ScriptCommand> commands;
  std::string error;
  if (Script::parse(std::string(fuzzsupport::text(data, size)), "s", commands, error)) {
    for (const ScriptCommand& c : commands)
      if (!std::isfinite(c.point.x) || !std::isfinite(c.point.y) || !std::isfinite(c.seconds) ||
          c.seconds < 0)
        std::abort();
  } else if (error.rfind("s:", 0) != 0) {
    std::abort();
  }
  return 0;
}
