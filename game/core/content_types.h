#pragma once
// Content asset types the configuration points at: sound clips and sprites.
//
// SHIM: until the engine's audio and UI pieces are merged, minimal stand-ins keep the game
// compiling. They are replaced by the real headers as soon as those exist.
#include <memory>

#if __has_include("engine/audio/audio_clip.h")
#include "engine/audio/audio_clip.h"
#else
namespace engine {
class AudioClip {};  // SHIM
}  // namespace engine
#endif

#if __has_include("engine/ui/sprite.h")
#include "engine/ui/sprite.h"
#else
namespace engine {
class Sprite {};  // SHIM
}  // namespace engine
#endif

using SoundClip = engine::AudioClipPtr;
using SpritePtr = std::shared_ptr<engine::Sprite>;
