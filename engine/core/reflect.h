#pragma once
// The defining half of component types: ENGINE_TYPE, the value kinds of fields beyond the
// scalars, and what the content loader needs. Include it in the modules' registration files and
// the few others that read fields, not in headers (engine/core/type_info.h is the light half).
// The field table serves three jobs: reading content JSON, the member-wise copy made when a
// template is instantiated, and remapping references that point inside the copied template.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/content_error.h"
#include "engine/core/type_info.h"

namespace engine {

// Source object id -> copy's object id, built while a template is instantiated.
struct RefMap {
  struct Hash {
    // Both halves are mixed in 64 bits and folded: where size_t has 32 bits (wasm32, 32-bit
    // Android) shifting it by 32 is undefined, and the copy's references were not remapped.
    size_t operator()(const ObjectId& id) const {
      uint64_t k = (uint64_t{id.index} << 32) | id.generation;
      k ^= k >> 33;
      k *= 0xff51afd7ed558ccdULL;
      k ^= k >> 33;
      return static_cast<size_t>(k ^ (k >> 32));
    }
  };
  std::unordered_map<ObjectId, ObjectId, Hash> map;
  ObjectId operator()(ObjectId id) const {
    auto it = map.find(id);
    return it == map.end() ? id : it->second;
  }
};

// Services the field readers need from the loader.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  // Throws ContentError naming the file and the current JSON path.
  [[noreturn]] void fail(const std::string& problem) {
    raise(problem);
    throw ContentError(problem);  // raise() throws; this only satisfies [[noreturn]]
  }
  virtual void raise(const std::string& problem) = 0;
  virtual void pushPath(const std::string& part) = 0;
  virtual void popPath() = 0;
  // Records a reference to resolve once the whole file is built. `check` returns the object to
  // store (or nullptr when the path names an object without the wanted component).
  virtual void deferRef(const std::string& path, ObjectId* slot,
                        std::function<Object*(GameObject*)> pick, const char* wanted) = 0;
  // Loads (cached) an asset of a type by content path; throws ContentError on failure.
  virtual std::shared_ptr<void> loadAsset(const std::string& path, std::type_index type) = 0;
  // Loads (cached) a template file and returns its root.
  virtual GameObject* loadTemplate(const std::string& path) = 0;
};

struct ScopedPath {
  LoadContext& ctx;
  ScopedPath(LoadContext& c, const std::string& p) : ctx(c) { ctx.pushPath(p); }
  ~ScopedPath() { ctx.popPath(); }
};

// Records (plain structs) provide `static void reflect(RecordBuilder<T>&)`; the value kinds beyond
// the scalars are specialised in field_traits.h.

}  // namespace engine

// In the module's registration file: ENGINE_TYPE(Class, "Name") { t.field("m_X", &Class::m_X); }
// defines the class's type record; the module's registration function adds it with addTypes.
#undef ENGINE_TYPE
#define ENGINE_TYPE(Class, Name)                                              \
  const ::engine::TypeInfo& Class::staticType() {                             \
    static const ::engine::TypeInfo info =                                    \
        ::engine::TypeInfo::make<Class, Class::Super>(Name, &Class::reflect); \
    return info;                                                              \
  }                                                                           \
  void Class::reflect([[maybe_unused]] ::engine::TypeBuilder<Class>& t)

#include "engine/core/field_traits.h"
