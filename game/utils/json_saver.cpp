#include "game/utils/json_saver.h"

#include "engine/core/world.h"
#include "engine/platform/file_system.h"
#include "game/core/platform.h"
#include "game/utils/iclearable.h"
#include "engine/core/reflect.h"

ENGINE_REGISTER(JsonSaver, "JsonSaver") {}

const std::string& JsonSaver::SavePath() {
  if (m_SavePath.empty()) m_SavePath = engine::DataDir::path().string();
  return m_SavePath;
}

bool JsonSaver::isValidId(const std::string& id) {
  if (id.empty() || id == "." || id == "..") return false;
  return id.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

std::optional<std::filesystem::path> JsonSaver::filePath(const std::string& id) {
  if (!isValidId(id)) {
    std::string shown;
    for (char c : id) shown += c == '\0' ? std::string("\\0") : std::string(1, c);
    engine::logError("JsonSaver: refused the save id \"{}\" (it must be a plain file name)", shown);
    return std::nullopt;
  }
  return std::filesystem::path(SavePath()) / id;
}

bool JsonSaver::readSave(const std::string& id, std::string& out) {
  auto path = filePath(id);
  if (!path) return false;
  engine::FileContents c = engine::AtomicFile::read(*path);
  if (c.outcome == engine::ReadOutcome::Missing) return false;
  if (c.outcome == engine::ReadOutcome::Failed) {
    engine::logError("JsonSaver: the save \"{}\" cannot be read ({})", id, c.error);
    return false;
  }
  out = std::move(c.data);
  return true;
}

void JsonSaver::writeSave(const std::string& id, const std::string& text) {
  auto path = filePath(id);
  if (!path) return;
  engine::FileStatus st = engine::AtomicFile::write(*path, text);
  if (!st) engine::logError("JsonSaver: the save \"{}\" was not written ({})", id, st.error);
}

void JsonSaver::ClearSave(const std::string& id) {
  auto path = filePath(id);
  if (!path) return;
  engine::FileStatus st = engine::FileSystem::remove(path->string());
  if (!st) engine::logError("JsonSaver: the save \"{}\" was not removed ({})", id, st.error);
}

void JsonSaver::clearSavings() {
  int count = 0;
  for (engine::Component* c : engine::World::instance().findObjectsOfType<engine::Component>()) {
    if (auto* clearable = dynamic_cast<IClearable*>(c)) {
      clearable->Clear();
      ++count;
    }
  }
  engine::logInfo("Was cleared {} save files!", count);
}
