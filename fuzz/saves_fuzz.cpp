// Save records: a file found on disk must load as a record or be refused; a record built from
// any JSON must be saved so that it loads back equal, or be refused with nothing written.
#include <cstdlib>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/content/json_text.h"
#include "engine/core/game_object.h"
#include "engine/platform/data_dir.h"
#include "fuzz_support.h"
#include "game/utils/json_saver.h"

using namespace game;

namespace {

struct Record {
  int level = 0;
  double time = 0;
  std::string name;
  std::vector<int> stars;
};
void to_json(nlohmann::json& j, const Record& r) {
  j = {{"level", r.level}, {"time", r.time}, {"name", r.name}, {"stars", r.stars}};
}
// nlohmann casts a floating-point number to int unchecked (undefined past int's range), so a
// record type with whole-number fields reads them as a careful game record would.
int wholeNumber(const nlohmann::json& v) {
  if (!v.is_number_integer()) throw std::invalid_argument("expected a whole number");
  return v.get<int>();
}
void from_json(const nlohmann::json& j, Record& r) {
  r.level = wholeNumber(j.at("level"));
  j.at("time").get_to(r.time);
  j.at("name").get_to(r.name);
  if (!j.at("stars").is_array()) throw std::invalid_argument("expected a list of stars");
  r.stars.clear();
  for (const auto& star : j.at("stars")) r.stars.push_back(wholeNumber(star));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto dir = fuzzsupport::scratch() / "saves";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  engine::DataDir::set(dir);
  JsonSaver* saver = engine::GameObject::create("Saver")->addComponent<JsonSaver>();
  const std::string_view bytes = fuzzsupport::text(data, size);

  // As a file on disk, under a name taken from the input too.
  fuzzsupport::writeFile(dir / "record", bytes);
  std::optional<Record> record;
  if (saver->HasSave(record, "record")) saver->Save(*record, "record");
  std::optional<nlohmann::json> any;
  saver->HasSave(any, std::string(bytes.substr(0, 12)));

  // As a record to save: what is written must load back as the same document.
  nlohmann::json doc;
  std::string error;
  if (engine::JsonText::parse(bytes, doc, error)) {
    // Parsed text is always valid UTF-8 and finite; poke in what a game record might hold.
    if (size > 2 && doc.is_object()) {
      if (data[0] & 1) doc["nan"] = std::nan("");
      if (data[0] & 2) doc["raw"] = std::string(bytes.substr(1, 3));
    }
    std::filesystem::remove(dir / "copy");
    saver->Save(doc, "copy");
    std::optional<nlohmann::json> back;
    const bool written = std::filesystem::exists(dir / "copy");
    std::string why;
    if (written != engine::JsonText::isRoundTrippable(doc, why)) std::abort();
    if (written && (!saver->HasSave(back, "copy") || *back != doc)) std::abort();
  }
  fuzzsupport::resetWorld();
  engine::DataDir::set(fuzzsupport::scratch() / "idle");
  return 0;
}
