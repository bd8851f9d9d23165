#pragma once
// Content asset types the configuration points at: sound clips and sprites.
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/ui/sprite.h"

namespace game {

using SoundClip = engine::AudioClipPtr;
using SpritePtr = engine::SpritePtr;

}  // namespace game
