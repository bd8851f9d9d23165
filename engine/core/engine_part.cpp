/*
 * Owns the engine's parts in slots indexed by PartId, with a separate record of the order in which
 * they were made. Teardown follows that record backwards, so a part goes before those made earlier
 * that it may use. The part names serve the message printed when a part is asked for and none is
 * there.
 */
#include "engine/core/engine_part.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

const char* partName(PartId id) {
  switch (id) {
    case PartId::Objects: return "object table";
    case PartId::Time: return "time";
    case PartId::Random: return "random source";
    case PartId::DataDir: return "data directory";
    case PartId::Prefs: return "preferences";
    case PartId::Content: return "content";
    case PartId::Display: return "display";
    case PartId::World: return "world";
    case PartId::Input: return "input";
    case PartId::Physics: return "physics";
    case PartId::Tweens: return "tweens";
    case PartId::UiEvents: return "UI event system";
    case PartId::Canvases: return "canvases";
    case PartId::Sprites: return "sprites";
    case PartId::Cameras: return "cameras";
    case PartId::MeshLibrary: return "mesh library";
    case PartId::MeshRenderers: return "mesh renderers";
    case PartId::ParticleSystems: return "particle systems";
    case PartId::FollowCameras: return "follow cameras";
    case PartId::Analytics: return "analytics";
    case PartId::Haptics: return "haptics";
    case PartId::Audio: return "audio";
    case PartId::Count: break;
  }
  // Reached for Count and for values outside the enum.
  return "?";
}

EngineParts::~EngineParts() { clear(); }

void EngineParts::make(PartId id, std::unique_ptr<EnginePart> (*factory)()) {
  auto& slot = m_Parts[static_cast<size_t>(id)];
  // A second call for the same part keeps the first and records nothing, so m_Made holds each id
  // at most once and cannot overflow.
  if (slot) return;
  slot = factory();
  // Recorded after the factory returns: if it throws, clear() has no empty slot to visit.
  m_Made[m_MadeCount++] = id;
}

void EngineParts::clear() {
  while (m_MadeCount > 0) {
    // Parts made as Objects, Time, Random are dropped as Random, Time, Objects.
    const PartId id = m_Made[--m_MadeCount];
    // Still reachable while its destructor runs, which may unregister from itself.
    auto& slot = m_Parts[static_cast<size_t>(id)];
    // reset() would null the slot before running the destructor, hiding the part from itself.
    // Deleting through get() keeps it visible, and release() then forgets the pointer without
    // deleting twice.
    delete slot.get();
    (void)slot.release();
  }
}

void noEnginePart(PartId id) {
  // Not through the log: the log's sink may belong to what is being torn down.
  std::fprintf(stderr,
               "engine: no engine is running to serve the %s (make an engine::Engine first)\n",
               partName(id));
  std::abort();
}

}  // namespace engine
