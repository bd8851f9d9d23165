/*
 * Keeps the list of enabled mesh renderers and turns each one's mesh name or authored geometry
 * into a library handle. The setters only store the choice and reset the cached handle; the lookup
 * waits until meshHandle() is called. Authored geometry takes precedence over the name.
 */
#include "engine/core/engine_part.h"
#include "engine/render/mesh_renderer.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"

#include <algorithm>

namespace engine {

ENGINE_REGISTER(MeshRenderer, "MeshRenderer") {
  t.field("mesh", &MeshRenderer::mesh_)
      .field("colour", &MeshRenderer::colour_)
      .field("vertices", &MeshRenderer::vertices_)
      .field("triangles", &MeshRenderer::triangles_);
}

namespace {
using Renderers = EngineList<MeshRenderer, PartId::MeshRenderers>;
std::vector<MeshRenderer*>& registry() { return enginePart<Renderers>().items; }
}  // namespace

const std::vector<MeshRenderer*>& MeshRenderer::activeRenderers() { return registry(); }
std::unique_ptr<EnginePart> MeshRenderer::makeRegistry() { return std::make_unique<Renderers>(); }

void MeshRenderer::onEnable() { registry().push_back(this); }

void MeshRenderer::onDisable() {
  auto& list = registry();
  // std::remove keeps the others in order, so the list stays in order of enabling.
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void MeshRenderer::setMesh(const std::string& name) {
  mesh_ = name;
  // Leftover authored geometry would win over the new name in meshHandle().
  vertices_.clear();
  triangles_.clear();
  handle_ = -1;
}

void MeshRenderer::setMesh(MeshKind kind) {
  // Indexed by the enum value, so the order must match MeshKind. Custom, the ninth, has no shape
  // of its own and maps to "None".
  static const char* names[] = {"None", "Sphere", "Capsule", "Box", "Cylinder", "Torus", "Plane", "Quad", "None"};
  setMesh(std::string(names[static_cast<int>(kind)]));
}

void MeshRenderer::setGeometry(std::vector<glm::vec3> vertices, std::vector<int> triangles) {
  vertices_ = std::move(vertices);
  triangles_ = std::move(triangles);
  // The name has not changed, so the check in meshHandle() would not notice the new geometry
  // without this reset.
  handle_ = -1;
}

MeshHandle MeshRenderer::meshHandle() const {
  // Content copies fields without the cached handle, and a field may have been changed
  // since: look up again whenever the name differs from what the cache was made for.
  if (handle_ >= 0 && resolvedFor_ == mesh_) return handle_;
  resolvedFor_ = mesh_;
  if (!vertices_.empty() || !triangles_.empty()) {
    MeshData data;
    data.positions = vertices_;
    bool ok = triangles_.size() % 3 == 0;
    for (int i : triangles_) {
      if (i < 0 || static_cast<std::size_t>(i) >= vertices_.size()) ok = false;
      // A negative index has already cleared ok; clamping it only keeps the cast from wrapping to
      // a huge value.
      data.indices.push_back(static_cast<std::uint32_t>(std::max(i, 0)));
    }
    if (!ok || !data.valid()) {
      logError("MeshRenderer on '{}': bad authored geometry ({} vertices, {} triangle indices)",
               gameObject() ? gameObject()->name().c_str() : "?", vertices_.size(), triangles_.size());
      // Caching 0 rather than -1 makes the failure count as resolved, so the error is not logged
      // again on the next call.
      return handle_ = 0;
    }
    return handle_ = MeshLibrary::instance().addShared(std::move(data));
  }
  const MeshHandle h = MeshLibrary::instance().find(mesh_);
  if (h < 0) {
    logError("MeshRenderer on '{}': unknown mesh '{}'", gameObject() ? gameObject()->name().c_str() : "?", mesh_);
    return handle_ = 0;
  }
  return handle_ = h;
}

}  // namespace engine
