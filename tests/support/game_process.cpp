/*
 * Runs shell commands through popen and turns their output into data a test can check.
 * forEachGameLine cuts the output into lines, and runGameLines gives it a callback that sorts them
 * by JSON shape. Pipes are read to the end before pclose, which waits for the child and yields its
 * status.
 */
#include "tests/support/game_process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

namespace testsupport {

ScratchDir::ScratchDir(std::string_view tag) {
  const char* base = std::getenv("TMPDIR");
  std::string tmpl =
      std::string(base && *base ? base : "/tmp") + "/gripdunk-" + std::string(tag) + "-XXXXXX";
  // mkdtemp overwrites the trailing XXXXXX in place, so it needs a writable buffer.
  if (!mkdtemp(tmpl.data())) {
    ADD_FAILURE() << "cannot make a scratch directory from " << tmpl;
    return;
  }
  m_Path = tmpl;
}

ScratchDir::~ScratchDir() {
  if (m_Path.empty()) return;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(m_Path, ec);
}

int forEachGameLine(const std::string& args,
                    const std::function<void(const std::string& line)>& onLine) {
  // The shell splits `args` into words, so callers must quote values that hold spaces.
  const std::string cmd = std::string("SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen '") +
                          GRIPDUNK_BINARY + "' " + args;
  FILE* out = popen(cmd.c_str(), "r");
  if (!out) return -1;
  std::string line;
  char buf[65536];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, out)) > 0) {
    // `line` outlives each read, so "ab" then "c\n" arrives as "abc".
    for (std::size_t i = 0; i < n; ++i) {
      if (buf[i] != '\n') {
        line += buf[i];
        continue;
      }
      onLine(line);
      line.clear();
    }
  }
  if (!line.empty()) onLine(line);
  const int status = pclose(out);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

GameLines runGameLines(const std::string& args) {
  GameLines r;
  r.code = forEachGameLine(args, [&](const std::string& line) {
    // With exceptions off, bad JSON, including an empty line, comes back as a discarded value.
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
      r.other += line + "\n";
    } else if (j.contains("event")) {
      r.events.push_back(std::move(j));
    } else {
      r.states.push_back(std::move(j));
    }
  });
  return r;
}

CommandRun runCommand(const std::string& command) {
  CommandRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  for (std::size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    run.output.append(buffer, got);
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace testsupport
