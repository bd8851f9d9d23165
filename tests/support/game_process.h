#pragma once
// Runs the game binary headless as a child process for end-to-end tests, each in a scratch
// directory of its own.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace testsupport {

// A fresh directory under $TMPDIR (or /tmp) for one test, removed with all it holds at the end.
class ScratchDir {
 public:
  explicit ScratchDir(std::string_view tag);
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return m_Path; }
  std::filesystem::path operator/(const std::string& name) const { return m_Path / name; }
  std::string string() const { return m_Path.string(); }

 private:
  std::filesystem::path m_Path;
};

// Runs GRIPDUNK_BINARY with `args` (silent audio, offscreen video) and hands every whole line of
// its standard output, without the newline, to `onLine`. Lines of any length arrive whole.
// Returns the exit code, or -1 when the process could not start or died by a signal.
int forEachGameLine(const std::string& args,
                    const std::function<void(const std::string& line)>& onLine);

// The JSON lines of a run, split into state lines and event lines, and everything else it printed.
struct GameLines {
  int code = -1;
  std::vector<nlohmann::json> states;
  std::vector<nlohmann::json> events;
  std::string other;  // lines that are not JSON objects, newline-terminated
};

GameLines runGameLines(const std::string& args);

// Runs a shell command and collects its exit code (-1 when it could not start or died by a
// signal) and everything it printed on standard output.
struct CommandRun {
  int exitCode = -1;
  std::string output;
};

CommandRun runCommand(const std::string& command);

}  // namespace testsupport
