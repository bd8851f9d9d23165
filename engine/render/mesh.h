#pragma once
// Triangle meshes on the CPU side: the built-in primitives and authored vertex/index arrays.
// The renderer uploads them on first use; headless runs never touch the GPU copies.
#include <glm/glm.hpp>
#include "engine/core/engine_part.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Primitive sizes: sphere of diameter 1, box 1x1x1, capsule and cylinder 2 tall with
// diameter 1 along y, torus (a hoop) lying in the x-z plane with outer diameter 1, plane
// 10x10 in x-z facing +y, quad 1x1 in x-y facing -z (towards the default camera).
enum class MeshKind { None = 0, Sphere, Capsule, Box, Cylinder, Torus, Plane, Quad, Custom };

using MeshHandle = int;  // index into MeshLibrary; the built-ins use their MeshKind value

struct MeshData {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;      // one per position; computed when left empty
  std::vector<std::uint32_t> indices;  // triangles (a, b, c) with (b-a)x(c-a) pointing outward
  void computeNormals();
  bool valid() const;
};

namespace meshes {
MeshData sphere(float radius = 0.5f, int slices = 24, int stacks = 16);
MeshData capsule(float radius = 0.5f, float height = 2.0f, int slices = 24, int capStacks = 8);
MeshData box(glm::vec3 size = glm::vec3(1.0f));
MeshData cylinder(float radius = 0.5f, float height = 2.0f, int slices = 24);
MeshData torus(float majorRadius = 0.44f, float minorRadius = 0.06f, int rings = 32,
               int sides = 12);
MeshData plane(float size = 10.0f);
MeshData quad(float size = 1.0f);
MeshData forKind(MeshKind kind);
}  // namespace meshes

// Every mesh the renderer may draw, by handle. Built-ins are registered on first access.
class MeshLibrary final : public EnginePart {
 public:
  static constexpr PartId kPart = PartId::MeshLibrary;
  static MeshLibrary& instance();
  // The running engine's library, or null when none runs.
  static const MeshLibrary* current();
  // Different for every library the process makes, so a GPU cache can tell a new one.
  uint64_t serial() const { return m_Serial; }
  static std::unique_ptr<EnginePart> makePart();
  MeshHandle add(std::string name, MeshData data);
  // Adds unnamed geometry, or returns the handle of identical geometry added before, so that
  // every copy of an authored object shares one mesh.
  MeshHandle addShared(MeshData data);
  // Handle of a named authored mesh, -1 when unknown.
  MeshHandle find(const std::string& name) const;
  const MeshData* get(MeshHandle handle) const;
  static MeshHandle handleOf(MeshKind kind) { return static_cast<int>(kind); }
  // A coarser version of a round primitive for draws that are small on screen (the software
  // renderer shades vertices on one thread); the handle itself when there is none.
  MeshHandle lowDetail(MeshHandle handle) const;
  // Radius of the sphere around the mesh's origin that holds all of it.
  float boundingRadius(MeshHandle handle) const;
  int size() const { return static_cast<int>(m_Meshes.size()); }

 private:
  MeshLibrary();
  uint64_t m_Serial;
  struct Entry {
    std::string name;
    MeshData data;
    float radius = 0.0f;
    MeshHandle low = -1;
  };
  std::vector<Entry> m_Meshes;
};

}  // namespace engine
