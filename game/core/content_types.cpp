#include "game/core/content_types.h"

#include "engine/content/content.h"

namespace {
// The engine registers its WAV loader from a static initialiser that a static-library link may
// drop; registering it again from the game (always linked whole) makes sure sounds load.
struct ContentLoaders {
  ContentLoaders() {
    engine::Content::registerLoader(typeid(engine::AudioClip), [](const std::string& path) -> std::shared_ptr<void> {
      std::string error;
      auto clip = engine::AudioClip::loadWav(path, &error);
      if (!clip) throw engine::ContentError(path + ": " + (error.empty() ? "cannot load the sound" : error));
      return clip;
    });
  }
};
const ContentLoaders s_contentLoaders;
}  // namespace
