#include "engine/content/json_text.h"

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
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth)
        return "nested deeper than " + std::to_string(maxDepth) + " levels (line " + std::to_string(line) + ")";
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return {};
}

bool JsonText::parse(std::string_view text, nlohmann::json& out, std::string& error, int maxDepth) {
  error = depthProblem(text, maxDepth);
  if (!error.empty()) return false;
  try {
    out = nlohmann::json::parse(text.begin(), text.end());
    return true;
  } catch (const nlohmann::json::exception& e) {
    // parse_error for bad text, out_of_range for numbers beyond double range.
    error = std::string("malformed JSON: ") + e.what();
    return false;
  }
}

bool JsonText::isValidUtf8(std::string_view s) {
  size_t i = 0;
  const size_t n = s.size();
  while (i < n) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t extra = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (i + extra >= n) return false;
    for (size_t k = 1; k <= extra; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
    static const uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

bool JsonText::isRoundTrippable(const nlohmann::json& doc, std::string& why) {
  // Walked with an explicit stack: the document may come from anywhere.
  std::vector<std::pair<const nlohmann::json*, std::string>> todo{{&doc, ""}};
  while (!todo.empty()) {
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
        todo.emplace_back(&it.value(), path.empty() ? it.key() : path + "." + it.key());
      }
    } else if (j->is_array()) {
      for (size_t i = 0; i < j->size(); ++i) todo.emplace_back(&(*j)[i], path + "[" + std::to_string(i) + "]");
    }
  }
  return true;
}

}  // namespace engine
