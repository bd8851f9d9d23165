#pragma once
// The JSON files of the content root, listed once: each with the top-level "type" it declares
// (data assets do; templates and scenes do not) or the reason it could not be read. Lookups of
// data assets by type go through this list, so nothing walks the content folder or re-reads a
// file after the first look.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ContentIndex {
 public:
  struct Entry {
    std::string path;   // relative to the content root, '/'-separated
    std::string type;   // top-level "type" string, empty when there is none
    std::string error;  // non-empty: the file is damaged (the reason, naming the file)
  };

  // Built on first use for the current content root; rebuilt when the root changes.
  static const std::vector<Entry>& entries();
  // Paths of the files whose top-level "type" is typeName, in path order.
  static std::vector<std::string> filesOfType(std::string_view typeName);
  // The top-level "type" of one JSON text, or the reason it cannot be told (peeks only as far as
  // needed, so a huge file that names its type first costs little).
  static bool peekType(std::string_view text, std::string& type, std::string& error);
  // Forgets the list (tests).
  static void reset();
  // How many times the folder was walked (tests check that it happens once).
  static int builds();
};

}  // namespace engine
