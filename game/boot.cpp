#include "game/boot.h"

#include <cstdio>
#include <memory>
#include <set>

#include "engine/content/content.h"
#include "engine/content/content_index.h"
#include "engine/core/log.h"
#include "game/automation/script.h"
#include "game/automation/state_log.h"
#include "game/core/platform.h"
#include "game/core/singleton_data_asset.h"

namespace game {
namespace {

struct Automation {
  std::unique_ptr<ScriptRunner> script;
  std::unique_ptr<StateLog> state;
  bool stopped = false;
  int exitCode = 0;
};

Automation& automation() {
  static Automation a;
  return a;
}

// Types the resources fallback has already looked for: a type that is still missing after its
// one look costs the caller its logged error, but never the disk again.
std::set<std::string>& lookedFor() {
  static std::set<std::string> s;
  return s;
}

// Data assets that no scene names are looked for among the data files of the content index: the
// JSON files whose top-level "type" is the wanted asset type.
void loadDataAssetsOfType(const std::string& typeName) {
  if (!lookedFor().insert(typeName).second) return;
  for (const std::string& rel : engine::ContentIndex::filesOfType(typeName)) {
    try {
      engine::Content::loadDataAsset(rel);
    } catch (const engine::ContentError& e) {
      engine::logError("{}", e.what());
    }
  }
}

// Every data asset of the content is read at boot, so a damaged one (the configuration above
// all) stops the game with its file and JSON path instead of leaving it on built-in values.
bool preloadDataAssets(std::string& error) {
  for (const engine::ContentIndex::Entry& e : engine::ContentIndex::entries()) {
    if (!e.error.empty()) {
      error = e.error;
      return false;
    }
    if (e.type.empty() || !engine::AssetType::find(e.type)) continue;
    try {
      engine::Content::loadDataAsset(e.path);
    } catch (const engine::ContentError& ex) {
      error = ex.what();
      return false;
    }
  }
  return true;
}

}  // namespace

bool boot(const BootOptions& options) {
  Automation& a = automation();
  a = Automation{};
  if (!options.contentDir.empty()) engine::Content::setRoot(options.contentDir);
  AssetResources::setLoader(&loadDataAssetsOfType);
  lookedFor().clear();

  if (!options.scriptFile.empty()) {
    std::vector<ScriptCommand> commands;
    std::string error;
    if (!Script::load(options.scriptFile, commands, error)) {
      engine::logError("{}", error);
      return false;
    }
    a.script = std::make_unique<ScriptRunner>(std::move(commands), options.scriptFile);
  }
  if (options.stateEvery > 0) {
    a.state = std::make_unique<StateLog>(options.stateEvery, [](const std::string& line) {
      std::fputs(line.c_str(), stdout);
      std::fputc('\n', stdout);
      std::fflush(stdout);
    });
    a.state->install();
  }
  if (options.level) engine::Prefs::setInt("LevelSaving", *options.level);

  std::string error;
  if (!preloadDataAssets(error)) {
    engine::logError("{}", error);
    return false;
  }
  if (!engine::Content::loadScene(options.scene, &error)) return false;
  return true;
}

bool afterFrame() {
  Automation& a = automation();
  if (a.stopped) return false;
  if (a.state) a.state->afterFrame();
  if (a.script && !a.script->step()) {
    a.stopped = true;
    if (a.script->failed()) a.exitCode = 1;
    return false;
  }
  return true;
}

int exitCode() { return automation().exitCode; }

}  // namespace game
