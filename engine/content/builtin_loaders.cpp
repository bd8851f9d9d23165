// Loaders of the engine's own asset kinds, so content can name them by path.
#include "engine/audio/audio_clip.h"
#include "engine/content/content.h"
#include "engine/core/log.h"

namespace engine {
namespace {

struct BuiltinLoaders {
  BuiltinLoaders() {
    Content::registerLoader(
        typeid(AudioClip), [](const std::string& path) -> std::shared_ptr<void> {
          std::string error;
          auto clip = AudioClip::loadWav(path, &error);
          if (!clip)
            throw ContentError(path + ": " + (error.empty() ? "cannot load the sound" : error));
          return clip;
        });
  }
};
const BuiltinLoaders kSBuiltinLoaders;

}  // namespace
}  // namespace engine
