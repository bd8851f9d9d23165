/*
 * Keeps the list of enabled mesh renderers and turns a renderer's mesh name or authored geometry
 * into a MeshLibrary handle. The setters only store the choice and reset the cached handle to -1.
 * The lookup waits for the next meshHandle() call, which caches its result, failures included.
 */
#include "engine/render/mesh_renderer.h"
#include "engine/core/engine_part.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

#include <algorithm>

namespace engine {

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
  m_Mesh = name;
  // Authored geometry wins over the name in meshHandle(), so the new name would have no effect if
  // it stayed.
  m_Vertices.clear();
  m_Triangles.clear();
  m_Handle = -1;
}

void MeshRenderer::setMesh(MeshKind kind) {
  // Indexed by the enum's value, so the order must follow MeshKind; Custom names no primitive and
  // maps to "None".
  static const char* names[] = {"None",  "Sphere", "Capsule", "Box", "Cylinder",
                                "Torus", "Plane",  "Quad",    "None"};
  setMesh(std::string(names[static_cast<int>(kind)]));
}

void MeshRenderer::setGeometry(std::vector<glm::vec3> vertices, std::vector<int> triangles) {
  m_Vertices = std::move(vertices);
  m_Triangles = std::move(triangles);
  m_Handle = -1;
}

MeshHandle MeshRenderer::meshHandle() const {
  // Content copies fields without the cached handle, and a field may have been changed
  // since: look up again whenever the name differs from what the cache was made for.
  if (m_Handle >= 0 && m_ResolvedFor == m_Mesh) return m_Handle;
  m_ResolvedFor = m_Mesh;
  if (!m_Vertices.empty() || !m_Triangles.empty()) {
    MeshData data;
    data.positions = m_Vertices;
    bool ok = m_Triangles.size() % 3 == 0;
    for (int i : m_Triangles) {
      if (i < 0 || static_cast<std::size_t>(i) >= m_Vertices.size()) ok = false;
      data.indices.push_back(static_cast<std::uint32_t>(std::max(i, 0)));
    }
    if (!ok || !data.valid()) {
      logError("MeshRenderer on '{}': bad authored geometry ({} vertices, {} triangle indices)",
               gameObject() ? gameObject()->name().c_str() : "?", m_Vertices.size(),
               m_Triangles.size());
      // 0 is the handle of MeshKind::None. Being >= 0 it counts as cached, so the error is not
      // logged again until a setter runs or the name changes.
      return m_Handle = 0;
    }
    return m_Handle = MeshLibrary::instance().addShared(std::move(data));
  }
  const MeshHandle h = MeshLibrary::instance().find(m_Mesh);
  if (h < 0) {
    logError("MeshRenderer on '{}': unknown mesh '{}'",
             gameObject() ? gameObject()->name().c_str() : "?", m_Mesh);
    return m_Handle = 0;
  }
  return m_Handle = h;
}

}  // namespace engine
