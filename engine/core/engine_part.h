#pragma once
// Subsystem state belongs to the running engine (engine::Engine, engine/runtime/engine.h), not to
// the process: each subsystem keeps its state in one EnginePart, which the engine makes in the
// order of PartId and drops in reverse. The static façades (World::instance(), Input::, Prefs::
// ...) find the running engine's part through enginePart<T>(); using one while no engine runs is
// a programming error and stops the process with a message naming the part.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

struct EnginePart {
  virtual ~EnginePart() = default;
};

// Construction order: a part may use the parts above it, both while it is made and when dropped.
enum class PartId : uint8_t {
  Objects,          // the object table behind every Ref
  Time,             // the frame clock
  Random,           // the seeded random source
  DataDir,          // the user's data directory and its lock
  Prefs,            // the preferences store
  Content,          // content root, templates, data asset cache
  Display,          // density, screen size, safe area, the window handle
  World,            // the scene: objects, templates, routines, assets, subsystem list
  Input,            // pointer, touch and key state
  Physics,          // the physics world and its component lists
  Tweens,           // tweens and delayed calls
  UiEvents,         // the UI event system
  Canvases,         // enabled canvases
  Sprites,          // built-in sprite cache
  Cameras,          // cameras and lights
  MeshLibrary,      // mesh data by name
  MeshRenderers,    // enabled mesh renderers
  ParticleSystems,  // enabled particle systems
  FollowCameras,    // enabled follow cameras and their frame step
  Analytics,        // the analytics SDK
  Haptics,          // the rumble device and the recorded requests
  Audio,            // mixer and output
  Count
};

const char* partName(PartId id);

// The parts of one engine. The engine installs its set while it lives.
class EngineParts {
 public:
  static constexpr size_t kCount = static_cast<size_t>(PartId::Count);

  EngineParts() = default;
  ~EngineParts();  // drops the parts in reverse order
  EngineParts(const EngineParts&) = delete;
  EngineParts& operator=(const EngineParts&) = delete;

  // Makes the part (parts are made in PartId order; the new one is reachable at once, so a part
  // made later can use it from its constructor).
  void make(PartId id, std::unique_ptr<EnginePart> (*factory)());
  // Drops every part, the last made first.
  void clear();

  EnginePart* get(PartId id) const { return m_Parts[static_cast<size_t>(id)].get(); }

  // The running engine's parts, or null.
  static EngineParts* current() { return current_; }
  static void setCurrent(EngineParts* parts) { current_ = parts; }

 private:
  std::array<std::unique_ptr<EnginePart>, kCount> m_Parts{};
  std::array<PartId, kCount> m_Made{};
  size_t m_MadeCount = 0;
  static inline EngineParts* current_ = nullptr;  // the running engine's
};

// A part that is a list of the enabled components of one kind, and nothing else.
template <typename T, PartId Id>
struct EngineList final : EnginePart {
  static constexpr PartId kPart = Id;
  std::vector<T*> items;
};

[[noreturn]] void noEnginePart(PartId id);

// The running engine's part of type T (T::kPart names it).
template <typename T>
T& enginePart() {
  EngineParts* parts = EngineParts::current();
  EnginePart* p = parts ? parts->get(T::kPart) : nullptr;
  if (!p) noEnginePart(T::kPart);
  return static_cast<T&>(*p);
}

// As enginePart, but null when no engine runs or the part is not made (yet, or any more).
template <typename T>
T* findEnginePart() {
  EngineParts* parts = EngineParts::current();
  return parts ? static_cast<T*>(parts->get(T::kPart)) : nullptr;
}

}  // namespace engine
