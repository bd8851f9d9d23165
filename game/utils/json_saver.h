#pragma once
// Records as JSON files in the data directory, one file per id: <data dir>/<id>. An id must be a
// plain file name that is not one of the directory's own files (preferences, analytics log and
// their temporaries and set-aside copies); anything else is refused before any file access. A
// record that could not be read back (NaN, infinity, text that is not UTF-8) is refused too.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/content/json_text.h"
#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/platform/data_dir.h"

namespace game {

struct JsonSaverMaintenance;

class JsonSaver : public engine::Component {
  ENGINE_COMPONENT(JsonSaver, engine::Component)

 public:
  // The data directory, looked up on first use and kept.
  const std::string& SavePath();

  // False (and saveData empty) when nothing is saved under id, or the file does not parse; a
  // file that does not parse is logged and left where it is.
  template <typename T>
  bool HasSave(std::optional<T>& saveData, const std::string& id) {
    saveData.reset();
    std::string text;
    if (!readSave(id, text)) return false;
    std::string error;
    nlohmann::json doc;
    if (engine::JsonText::parse(text, doc, error)) {
      try {
        saveData.emplace(doc.get<T>());
        return true;
      } catch (const std::exception& e) {
        error = e.what();
      }
    }
    saveData.reset();
    engine::logError("JsonSaver: the save \"{}\" does not parse ({}); it is left in place", id,
                     error);
    return false;
  }

  template <typename T>
  void Save(const T& saveData, const std::string& id) {
    nlohmann::json doc;
    try {
      doc = nlohmann::json(saveData);
    } catch (const std::exception& e) {
      engine::logError("JsonSaver: the save \"{}\" was not written ({})", id, e.what());
      return;
    }
    writeRecord(id, doc);
  }

  void ClearSave(const std::string& id);

  // The file of an id, or none (with an error log) for an id that is not a plain file name.
  std::optional<std::filesystem::path> filePath(const std::string& id);
  static bool isValidId(const std::string& id);

 private:
  friend struct JsonSaverMaintenance;
  // Asks every clearable component in the scene to clear itself.
  void clearSavings();
  bool readSave(const std::string& id, std::string& out);
  void writeRecord(const std::string& id, const nlohmann::json& doc);
  // False (with an error log) when another running copy of the game holds the data directory.
  bool mayWrite(const std::string& id, const char* what);

  std::string m_SavePath;
};

}  // namespace game
