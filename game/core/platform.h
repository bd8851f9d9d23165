#pragma once
// The platform services the game uses: preferences, the publisher SDK, files in the data
// directory, haptics and the display.
#include "engine/platform/analytics.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/data_dir.h"
#include "engine/platform/display.h"
#include "engine/platform/haptics.h"
#include "engine/platform/prefs.h"

namespace game {}  // namespace game
