/*
 * Checks the meshes that MeshLibrary hands out, both the built-in kinds and one added by name. The
 * built-in ones are measured through boundsOf and then tested triangle by triangle and normal by
 * normal. The added one starts as bare positions and indices, and is read back through its handle.
 */
#include <gtest/gtest.h>

#include "engine/render/mesh.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

namespace {

struct Bounds {
  // Both corners start inverted, so the first vertex replaces them; a mesh without positions keeps
  // them and gives an extent of -2e9.
  glm::vec3 min{1e9f}, max{-1e9f};
};

Bounds boundsOf(const MeshData& m) {
  Bounds b;
  for (const auto& p : m.positions) {
    b.min = glm::min(b.min, p);
    b.max = glm::max(b.max, p);
  }
  return b;
}

}  // namespace

using Meshes = testsupport::EngineTest;

TEST_F(Meshes, PrimitivesHaveTheirSizeAndFaceOutward) {
  struct Case {
    MeshKind kind;
    glm::vec3 extent;
  };
  const Case cases[] = {
      {MeshKind::Sphere, {1, 1, 1}},    {MeshKind::Capsule, {1, 2, 1}},
      {MeshKind::Box, {1, 1, 1}},       {MeshKind::Cylinder, {1, 2, 1}},
      {MeshKind::Torus, {1, 0.12f, 1}}, {MeshKind::Plane, {10, 0, 10}},
      {MeshKind::Quad, {1, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    const MeshData* m = MeshLibrary::instance().get(MeshLibrary::handleOf(c.kind));
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(m->valid());
    ASSERT_EQ(m->normals.size(), m->positions.size());
    const Bounds b = boundsOf(*m);
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(b.max[axis] - b.min[axis], c.extent[axis], 1e-3f) << "axis " << axis;
      // The sum of the two bounds is twice the centre, so zero means the shape straddles the
      // origin evenly.
      EXPECT_NEAR(b.max[axis] + b.min[axis], 0.0f, 1e-3f) << "centred, axis " << axis;
    }
    // Every triangle's winding agrees with its vertices' normals (which point outward).
    int wrong = 0;
    for (std::size_t i = 0; i < m->indices.size(); i += 3) {
      const glm::vec3 a = m->positions[m->indices[i]], bb = m->positions[m->indices[i + 1]],
                      cc = m->positions[m->indices[i + 2]];
      const glm::vec3 face = glm::cross(bb - a, cc - a);
      if (glm::length(face) < 1e-9f) continue;  // degenerate triangles at the poles
      // The sum is left unnormalised because only the sign of the dot product counts.
      const glm::vec3 n =
          m->normals[m->indices[i]] + m->normals[m->indices[i + 1]] + m->normals[m->indices[i + 2]];
      if (glm::dot(face, n) <= 0.0f) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
    for (const auto& n : m->normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
  }
}

TEST_F(Meshes, ClosedPrimitivesPointNormalsAwayFromTheCentre) {
  // A torus cannot join this list: the normals on its inner side point towards the centre.
  for (MeshKind kind : {MeshKind::Sphere, MeshKind::Capsule, MeshKind::Box, MeshKind::Cylinder}) {
    const MeshData* m = MeshLibrary::instance().get(MeshLibrary::handleOf(kind));
    for (std::size_t i = 0; i < m->positions.size(); ++i)
      if (glm::length(m->positions[i]) > 1e-4f) {
        EXPECT_GT(glm::dot(m->normals[i], m->positions[i]), 0.0f);
      }
  }
}

TEST_F(Meshes, AuthoredMeshGetsNormalsAndAHandle) {
  MeshData tri;
  tri.positions = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
  tri.indices = {0, 1, 2};
  const MeshHandle h = MeshLibrary::instance().add("test-triangle", tri);
  EXPECT_EQ(MeshLibrary::instance().find("test-triangle"), h);
  const MeshData* m = MeshLibrary::instance().get(h);
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->normals.size(), 3u);
  // The normal follows the winding: (0,1,0) x (1,0,0) = (0,0,-1).
  EXPECT_NEAR(m->normals[0].z, -1.0f, 1e-6f);
  EXPECT_EQ(MeshLibrary::instance().find("no such mesh"), -1);
  EXPECT_EQ(MeshLibrary::instance().get(-3), nullptr);

  MeshData bad = tri;
  // Index 7 lies beyond the three positions.
  bad.indices = {0, 1, 7};
  EXPECT_FALSE(bad.valid());
}
