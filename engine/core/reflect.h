#pragma once
// Component types and their fields. Each component class declares ENGINE_COMPONENT(Class, Base)
// in its body and lists its serialized fields in its .cpp with ENGINE_REGISTER(Class, "Name").
// The field table serves three jobs: reading content JSON, the member-wise copy made when a
// template is instantiated, and remapping references that point inside the copied template.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class Component;
class GameObject;
using Json = nlohmann::json;

// Bad content: the message names the file, the JSON path and the problem.
class ContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Source object id -> copy's object id, built while a template is instantiated.
struct RefMap {
  struct Hash {
    size_t operator()(const ObjectId& id) const { return (size_t(id.index) << 32) ^ id.generation; }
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

// How a field's value type is read, copied and remapped. Specialised below for the value kinds
// content uses; records (plain structs) provide `static void reflect(RecordBuilder<T>&)`.
template <typename T, typename = void>
struct FieldTraits;

template <typename T>
struct RecordFields;

struct FieldInfo {
  std::string name;
  std::function<void(void* self, const Json&, LoadContext&)> read;
  std::function<void(void* dst, const void* src)> copy;
  std::function<void(void* self, const RefMap&)> remap;  // empty when the field holds no references
};

template <typename T>
class FieldListBuilder {
 public:
  explicit FieldListBuilder(std::vector<FieldInfo>& out) : out_(out) {}
  template <typename M>
  FieldListBuilder& field(const char* name, M T::*member) {
    FieldInfo f;
    f.name = name;
    f.read = [member](void* self, const Json& j, LoadContext& ctx) {
      FieldTraits<M>::read(j, static_cast<T*>(self)->*member, ctx);
    };
    f.copy = [member](void* dst, const void* src) {
      static_cast<T*>(dst)->*member = static_cast<const T*>(src)->*member;
    };
    if constexpr (FieldTraits<M>::kHasRefs) {
      f.remap = [member](void* self, const RefMap& m) { FieldTraits<M>::remap(static_cast<T*>(self)->*member, m); };
    }
    out_.push_back(std::move(f));
    return *this;
  }

 private:
  std::vector<FieldInfo>& out_;
};

template <typename T>
using TypeBuilder = FieldListBuilder<T>;
template <typename T>
using RecordBuilder = FieldListBuilder<T>;

class TypeInfo {
 public:
  std::string name;
  const TypeInfo* base = nullptr;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
  std::function<void*(Component*)> self;               // Component* -> this type's this
  std::function<bool(const Component*)> matches;       // dynamic type check
  std::vector<FieldInfo> fields;                        // own fields only

  bool isA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
      if (t == &other) return true;
    return false;
  }

  // Registry by name.
  static const TypeInfo* find(std::string_view name);
  static void add(const TypeInfo* info);
  static std::vector<const TypeInfo*> all();

  template <typename C, typename Base>
  static TypeInfo make(const char* name, void (*reflect)(TypeBuilder<C>&)) {
    TypeInfo info;
    info.name = name;
    if constexpr (!std::is_void_v<Base>) info.base = &Base::staticType();
    info.type = typeid(C);
    if constexpr (!std::is_abstract_v<C> && std::is_default_constructible_v<C>)
      info.create = [] { return std::unique_ptr<Component>(new C()); };
    info.self = [](Component* c) -> void* { return static_cast<C*>(c); };
    info.matches = [](const Component* c) { return dynamic_cast<const C*>(c) != nullptr; };
    TypeBuilder<C> b(info.fields);
    if (reflect) reflect(b);
    return info;
  }
};

template <typename C>
struct TypeRegistrar {
  TypeRegistrar() { TypeInfo::add(&C::staticType()); }
};

// Copies the fields of `src` onto `dst` for every type level both share (own and inherited
// fields). Returns false when the types differ.
bool copyFields(Component& dst, const Component& src);
// Copies only the fields the exact type declares itself (not inherited ones).
bool copyOwnFields(Component& dst, const Component& src);
void remapFields(Component& c, const RefMap& map);

}  // namespace engine

#define ENGINE_COMPONENT(Class, Base)                                                   \
 public:                                                                                \
  using Super = Base;                                                                   \
  static const ::engine::TypeInfo& staticType();                                        \
  const ::engine::TypeInfo& type() const override { return staticType(); }             \
  static void reflect(::engine::TypeBuilder<Class>& t);

#define ENGINE_CAT2(a, b) a##b
#define ENGINE_CAT(a, b) ENGINE_CAT2(a, b)

// In the class's .cpp: ENGINE_REGISTER(Class, "Name") { t.field("m_X", &Class::m_X); }
#define ENGINE_REGISTER(Class, Name)                                                        \
  const ::engine::TypeInfo& Class::staticType() {                                           \
    static const ::engine::TypeInfo info =                                                  \
        ::engine::TypeInfo::make<Class, Class::Super>(Name, &Class::reflect);               \
    return info;                                                                            \
  }                                                                                         \
  static const ::engine::TypeRegistrar<Class> ENGINE_CAT(s_typeRegistrar_, __COUNTER__);    \
  void Class::reflect([[maybe_unused]] ::engine::TypeBuilder<Class>& t)

#include "engine/core/field_traits.h"
