/*
 * Drops messages below a process-wide minimum level and passes the rest to the installed sink, or
 * to stderr when there is none.
 */
#include "engine/core/log.h"

#include <cstdio>

namespace engine {
namespace {
LogLevel g_level = LogLevel::Info;
LogSink g_sink;
}  // namespace

void Log::setLevel(LogLevel level) { g_level = level; }
LogLevel Log::level() { return g_level; }

LogSink Log::setSink(LogSink sink) {
  LogSink old = std::move(g_sink);
  g_sink = std::move(sink);
  return old;
}

void Log::write(LogLevel level, std::string_view message) {
  // With the minimum at Warning (1), Info (0) is dropped. Off needs its own test, since as the
  // highest value it would pass the comparison.
  if (level < g_level || level == LogLevel::Off) return;
  if (g_sink) {
    g_sink(level, message);
    return;
  }
  // The length is passed along because a string_view need not end in a null character.
  std::fprintf(stderr, "[%s] %.*s\n", levelName(level), static_cast<int>(message.size()),
               message.data());
}

bool Log::parseLevel(std::string_view text, LogLevel& out) {
  if (text == "info")
    out = LogLevel::Info;
  else if (text == "warning" || text == "warn")
    out = LogLevel::Warning;
  else if (text == "error")
    out = LogLevel::Error;
  else if (text == "off")
    out = LogLevel::Off;
  else
    return false;
  return true;
}

const char* Log::levelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    case LogLevel::Off: return "off";
  }
  return "?";
}

}  // namespace engine
