/*
 * Keeps a table of type records by name and walks their field lists to copy, remap and read
 * component values. copyFields duplicates references as they are, so a copy still points at the
 * source's objects until remapFields has run over it. The JSON readers report bad input through
 * the LoadContext, which knows the current path.
 */
#include "engine/core/reflect.h"

#include <map>

#include "engine/core/game_object.h"

namespace engine {
namespace {
// Built on first use, so registration does not depend on the order of static initialisation.
// std::less<> lets find search by string_view without building a string.
std::map<std::string, const TypeInfo*, std::less<>>& registry() {
  static std::map<std::string, const TypeInfo*, std::less<>> r;
  return r;
}
}  // namespace

const TypeInfo* TypeInfo::find(std::string_view name) {
  auto& r = registry();
  auto it = r.find(name);
  return it == r.end() ? nullptr : it->second;
}

// Stores only the pointer, so the record must outlive the table. A second record with the same
// name replaces the first.
void TypeInfo::add(const TypeInfo* info) { registry()[info->name] = info; }

std::vector<const TypeInfo*> TypeInfo::all() {
  std::vector<const TypeInfo*> out;
  for (auto& [_, t] : registry()) out.push_back(t);
  return out;
}

bool copyFields(Component& dst, const Component& src) {
  const TypeInfo& t = src.type();
  // Types are compared by the address of their record. On a mismatch nothing has been written yet.
  if (&dst.type() != &t) return false;
  for (const TypeInfo* level = &t; level; level = level->base) {
    void* d = level->self(&dst);
    const void* s = level->self(const_cast<Component*>(&src));
    for (const FieldInfo& f : level->fields) f.copy(d, s);
  }
  return true;
}

bool copyOwnFields(Component& dst, const Component& src) {
  const TypeInfo& t = src.type();
  if (&dst.type() != &t) return false;
  void* d = t.self(&dst);
  const void* s = t.self(const_cast<Component*>(&src));
  for (const FieldInfo& f : t.fields) f.copy(d, s);
  return true;
}

// Ids absent from the map come back unchanged, so references to objects outside the copied
// template keep their target.
void remapFields(Component& c, const RefMap& map) {
  for (const TypeInfo* level = &c.type(); level; level = level->base) {
    void* self = level->self(&c);
    for (const FieldInfo& f : level->fields)
      if (f.remap) f.remap(self, map);
  }
}

// Driven by the keys in the JSON: a field with no key keeps the value it already had, and an
// unknown key ends the read by throwing.
void readFields(void* self, const std::vector<FieldInfo>& fields, const Json& j, LoadContext& ctx,
                const char* typeName) {
  for (auto it = j.begin(); it != j.end(); ++it) {
    const FieldInfo* field = nullptr;
    for (const FieldInfo& f : fields)
      if (f.name == it.key()) field = &f;
    // Pushed before the check below, so the error path includes the unknown key itself.
    ScopedPath p(ctx, it.key());
    if (!field) ctx.fail(std::string("unknown field of ") + typeName);
    field->read(self, it.value(), ctx);
  }
}

Object* pickComponent(GameObject* object, const TypeInfo& type) {
  if (!object) return nullptr;
  for (const auto& c : object->components())
    if (!c->isDestroyed() && c->type().isA(type)) return c.get();
  return nullptr;
}

Object* pickObject(GameObject* object) { return object; }

namespace detail {
bool readBool(const Json& j, LoadContext& ctx) {
  if (!j.is_boolean()) wrongType<bool>(j, ctx, "a boolean");
  return j.get<bool>();
}

StoredInteger readInteger(const Json& j, LoadContext& ctx, const char* wanted) {
  if (!j.is_number_integer()) wrongType<int64_t>(j, ctx, wanted);
  StoredInteger out;
  // The JSON library parses 5 as unsigned and -5 as signed. Keeping them apart preserves values
  // above the int64_t maximum; 3.0 counts as a float and is refused above.
  out.isUnsigned = j.is_number_unsigned();
  if (out.isUnsigned)
    out.unsignedValue = j.get<uint64_t>();
  else
    out.value = j.get<int64_t>();
  return out;
}

double readNumber(const Json& j, LoadContext& ctx) {
  if (!j.is_number()) wrongType<double>(j, ctx, "a number");
  return j.get<double>();
}

void outOfRange(LoadContext& ctx) { ctx.fail("the number is out of range"); }

std::string readString(const Json& j, LoadContext& ctx) {
  if (!j.is_string()) wrongType<std::string>(j, ctx, "a string");
  return j.get<std::string>();
}
}  // namespace detail

}  // namespace engine
