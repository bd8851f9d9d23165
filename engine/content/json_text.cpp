/*
 * Screens text with a flat character scan before handing it to nlohmann::json, then turns the
 * library's exceptions into messages. The scan has to come first, since it is what bounds the
 * nesting of any document a caller goes on to walk. A separate check walks a finished document for
 * values that JSON text cannot carry. No state is kept between calls.
 */
#include "engine/content/json_text.h"

#include <new>

#include "engine/core/utf8.h"

#include <cmath>
#include <vector>

namespace engine {

std::string JsonText::depthProblem(std::string_view text, int maxDepth) {
  int depth = 0;
  int line = 1;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (c == '\n') ++line;
    if (inString) {
      // The escape covers one character only: in "a\\" the second backslash uses it up, so the
      // quote after it closes the string.
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // Open levels are counted, not brackets in total: with maxDepth 2, "[[],[]]" passes but
      // "[[[" is refused at its third bracket.
      if (++depth > maxDepth)
        return "nested deeper than " + std::to_string(maxDepth) + " levels (line " +
               std::to_string(line) + ")";
    } else if ((c == ']' || c == '}') && depth > 0) {
      // Bracket kinds are not matched and a stray closer is ignored; the parser reports both.
      --depth;
    }
  }
  return {};
}

bool JsonText::parse(std::string_view text, nlohmann::json& out, std::string& error, int maxDepth) {
  error = depthProblem(text, maxDepth);
  if (!error.empty()) return false;
  try {
    // Assigned only once parsing succeeds, so malformed text leaves out as it was.
    out = nlohmann::json::parse(text.begin(), text.end());
    return true;
  } catch (const nlohmann::json::exception& e) {
    // parse_error for bad text, out_of_range for numbers beyond double range.
    error = std::string("malformed JSON: ") + e.what();
    return false;
  } catch (const std::bad_alloc&) {
    // A large file of tiny values takes many times its size in memory.
    out = nullptr;
    error = "not enough memory to parse it";
    return false;
  }
}

bool JsonText::isValidUtf8(std::string_view s) {
  std::size_t i = 0;
  std::uint32_t cp = 0;
  while (i < s.size()) {
    if (!utf8::next(s, i, cp)) return false;
  }
  return true;
}

bool JsonText::isRoundTrippable(const nlohmann::json& doc, std::string& why) {
  // Walked with an explicit stack: the document may come from anywhere.
  std::vector<std::pair<const nlohmann::json*, std::string>> todo{{&doc, ""}};
  while (!todo.empty()) {
    // Copied out because pop_back destroys the element. Last children are visited first, so the
    // fault reported need not be the first in the document.
    auto [j, path] = todo.back();
    todo.pop_back();
    if (j->is_number_float() && !std::isfinite(j->get<double>())) {
      why = "the number at \"" + path + "\" is not finite";
      return false;
    }
    if (j->is_string() && !isValidUtf8(j->get_ref<const std::string&>())) {
      why = "the text at \"" + path + "\" is not UTF-8";
      return false;
    }
    if (j->is_object()) {
      for (auto it = j->begin(); it != j->end(); ++it) {
        if (!isValidUtf8(it.key())) {
          why = "a key in \"" + path + "\" is not UTF-8";
          return false;
        }
        // Paths grow on the way down: "a", then "a[0]", then "a[0].b".
        todo.emplace_back(&it.value(), path.empty() ? it.key() : path + "." + it.key());
      }
    } else if (j->is_array()) {
      for (size_t i = 0; i < j->size(); ++i)
        todo.emplace_back(&(*j)[i], path + "[" + std::to_string(i) + "]");
    }
  }
  return true;
}

}  // namespace engine
