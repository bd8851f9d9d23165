#pragma once
// Parsing JSON from files we cannot trust: every failure (malformed text, a number beyond double
// range, nesting deep enough to exhaust the stack of the code that walks the result) comes back
// as a message instead of an exception or a crash.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class JsonText {
 public:
  // Deeper than this is refused before parsing: copying, printing and our own loaders walk the
  // document recursively, and no file of ours comes near it.
  static constexpr int kMaxDepth = 256;

  // Parses text into out. On failure returns false with the reason (and, for depth, the line).
  static bool parse(std::string_view text, nlohmann::json& out, std::string& error,
                    int maxDepth = kMaxDepth);
  // The reason text is nested deeper than maxDepth, or empty when it is not. Brackets inside
  // strings do not count.
  static std::string depthProblem(std::string_view text, int maxDepth = kMaxDepth);
  // True when every string in the document (keys included) is valid UTF-8 and every number is
  // finite, so dump() cannot throw and parse() reads back the same document.
  static bool isRoundTrippable(const nlohmann::json& doc, std::string& why);
  static bool isValidUtf8(std::string_view s);
};

}  // namespace engine
