#include "game/boot.h"

#include <cstdio>
#include <memory>

#include "engine/content/content.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/automation/auto_player.h"
#include "game/automation/script.h"
#include "game/automation/state_log.h"
#include "game/core/level_saver.h"
#include "game/core/platform.h"
#include "game/core/singleton_data_asset.h"
#include "game/economy/collectable_sender.h"
#include "game/ui/back_key.h"

namespace game {
namespace {

struct Automation {
  std::unique_ptr<ScriptRunner> script;
  std::unique_ptr<StateLog> state;
  std::unique_ptr<AutoPlayer> bot;
  bool stopped = false;
  bool backKeyQuits = true;
  int exitCode = 0;
};

Automation& automation() {
  static Automation a;
  return a;
}

}  // namespace

bool boot(const BootOptions& options) {
  Automation& a = automation();
  a = Automation{};
  if (!options.contentDir.empty()) engine::Content::setRoot(options.contentDir);
  // The boot scene names the data assets to load on first use ("resources").
  AssetResources::setLoader(
      [](const std::string& typeName) { engine::Content::loadResource(typeName); });

  if (!options.scriptFile.empty()) {
    std::vector<ScriptCommand> commands;
    std::string error;
    if (!Script::load(options.scriptFile, commands, error)) {
      engine::logError("{}", error);
      return false;
    }
    a.script = std::make_unique<ScriptRunner>(std::move(commands), options.scriptFile);
  }
  a.backKeyQuits = options.backKeyQuits;
  if (options.autoplay) a.bot = std::make_unique<AutoPlayer>(options.seed);
  if (options.stateEvery > 0) {
    a.state = std::make_unique<StateLog>(options.stateEvery, [](const std::string& line) {
      std::fputs(line.c_str(), stdout);
      std::fputc('\n', stdout);
      std::fflush(stdout);
    });
    a.state->install();
  }
  if (options.level) engine::Prefs::setInt(LevelSaver::kLevelSavingKey, *options.level);

  std::string error;
  if (!engine::Content::loadScene(options.scene, &error)) return false;
  // The data assets the scene names are read now, so a damaged configuration stops the game
  // with its file and JSON path instead of leaving it on built-in values.
  if (!engine::Content::preloadResources(&error)) return false;
  return true;
}

bool afterFrame() {
  Automation& a = automation();
  if (a.stopped) return false;
  if (BackKey::pressed() && !BackKey::handle() && a.backKeyQuits) {
    a.stopped = true;
    return false;
  }
  if (a.state) a.state->afterFrame();
  if (a.bot) {
    a.bot->setPaused(a.script && a.script->botOff());
    if (a.script && a.script->botNewcomer()) a.bot->setNewcomer();
    a.bot->step();
  }
  if (a.script && !a.script->step()) {
    a.stopped = true;
    if (a.script->failed()) a.exitCode = 1;
    return false;
  }
  return true;
}

void shutdown() {
  // A coin counts when it lands; one still flying when the game ends would otherwise be lost.
  for (CollectableSender* sender :
       engine::World::instance().findObjectsOfType<CollectableSender>(true))
    sender->creditInFlight();
}

int exitCode() { return automation().exitCode; }

}  // namespace game
