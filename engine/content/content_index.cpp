/*
 * Lists the JSON files under the content root and answers lookups by top-level "type" from that
 * list. entries() is the way in: it runs build() when nothing is built or Content::root() has
 * changed, and filesOfType() filters what it returns. build() reads the .json files through
 * AtomicFile and hands their text to peekType(), whose SAX handler quits once the type is known.
 * The list sits in one shared State, so a reference from entries() describes it only until the
 * next rebuild or reset().
 */
#include "engine/content/content_index.h"

#include <algorithm>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/content/content.h"
#include "engine/content/json_text.h"
#include "engine/platform/atomic_file.h"

namespace engine {
namespace {

struct State {
  bool built = false;
  std::string root;
  std::vector<ContentIndex::Entry> entries;
  int builds = 0;
};
State& state() {
  static State s;
  return s;
}

// Stops at the top-level "type" value; everything else is only checked for syntax.
class TypePeek : public nlohmann::json_sax<nlohmann::json> {
 public:
  std::string type;
  std::string error;
  bool done = false;

  bool null() override { return value(); }
  bool boolean(bool) override { return value(); }
  bool number_integer(number_integer_t) override { return value(); }
  bool number_unsigned(number_unsigned_t) override { return value(); }
  bool number_float(number_float_t, const string_t&) override { return value(); }
  bool string(string_t& s) override {
    if (wantType_) {
      type = s;
      done = true;
      // Returning false makes sax_parse stop and report false, just as for bad text; done is what
      // tells the two apart.
      return false;  // found: stop reading
    }
    return value();
  }
  bool binary(binary_t&) override { return value(); }
  bool start_object(std::size_t) override { return open(); }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(); }
  bool end_array() override { return close(); }
  bool key(string_t& k) override {
    // depth_ is 1 only directly inside the outermost container. In {"a": {"type": "x"}, "type":
    // "y"} the inner key arrives at depth 2 and is passed over, so the result is y.
    wantType_ = depth_ == 1 && k == "type";
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    error = std::string("malformed JSON: ") + e.what();
    return false;
  }

 private:
  // A value that is not a string uses up the pending key, so {"type": 3} ends with no type and no
  // error.
  bool value() {
    wantType_ = false;
    return true;
  }
  bool open() {
    wantType_ = false;
    ++depth_;
    return true;
  }
  bool close() {
    --depth_;
    return true;
  }
  int depth_ = 0;
  bool wantType_ = false;
};

void build(State& s) {
  namespace fs = std::filesystem;
  // The old count is read before the assignment replaces the state, so it carries over.
  s = State{true, Content::root(), {}, s.builds + 1};
  const fs::path root = s.root;
  std::error_code ec;
  if (!fs::is_directory(root, ec)) return;
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    // Kept apart from ec, which ends the walk: trouble with one file must not stop the rest.
    std::error_code fileEc;
    if (!it->is_regular_file(fileEc) || it->path().extension() != ".json") continue;
    ContentIndex::Entry e;
    e.path = fs::relative(it->path(), root, fileEc).generic_string();
    FileContents c = AtomicFile::read(it->path());
    if (c.outcome != ReadOutcome::Ok) e.error = e.path + ": cannot read the file (" + c.error + ")";
    else if (std::string why; !ContentIndex::peekType(c.data, e.type, why)) e.error = e.path + ": " + why;
    s.entries.push_back(std::move(e));
  }
  // Directory iteration has no defined order; filesOfType() gets its path order from this sort.
  std::sort(s.entries.begin(), s.entries.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
}

}  // namespace

bool ContentIndex::peekType(std::string_view text, std::string& type, std::string& error) {
  type.clear();
  error.clear();
  TypePeek peek;
  nlohmann::json::sax_parse(text.begin(), text.end(), &peek);
  if (peek.done) {
    type = peek.type;
    return true;
  }
  error = peek.error;
  // True with an empty type means well-formed JSON that declares none. Once a type is found, the
  // text after it is not checked.
  return error.empty();
}

const std::vector<ContentIndex::Entry>& ContentIndex::entries() {
  State& s = state();
  if (!s.built || s.root != Content::root()) build(s);
  return s.entries;
}

std::vector<std::string> ContentIndex::filesOfType(std::string_view typeName) {
  std::vector<std::string> out;
  for (const Entry& e : entries())
    if (e.error.empty() && e.type == typeName) out.push_back(e.path);
  return out;
}

void ContentIndex::reset() {
  State& s = state();
  s.built = false;
  s.entries.clear();
}

int ContentIndex::builds() { return state().builds; }

}  // namespace engine
