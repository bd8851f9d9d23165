#pragma once
// Draws a mesh at its object's transform in one colour. Disabled or inactive renderers draw
// nothing (a hidden ball is a disabled renderer).
#include <memory>
#include "engine/core/component.h"
#include "engine/render/mesh.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace engine {

struct EnginePart;

class MeshRenderer : public Component {
  ENGINE_COMPONENT(MeshRenderer, Component)

 public:
  // A built-in primitive ("Sphere", "Capsule", "Box", "Cylinder", "Torus", "Plane", "Quad") or
  // the name of a mesh added to the MeshLibrary.
  const std::string& mesh() const { return m_Mesh; }
  void setMesh(const std::string& name);
  void setMesh(MeshKind kind);
  glm::vec4 colour() const { return m_Colour; }
  void setColour(const glm::vec4& colour) { m_Colour = colour; }
  // Authored geometry of this renderer alone: vertex positions and triangles as index
  // triples; when set it replaces the named mesh.
  void setGeometry(std::vector<glm::vec3> vertices, std::vector<int> triangles);

  // Library handle of what to draw; 0 when there is nothing valid (logged once).
  MeshHandle meshHandle() const;

  // Renderers that are active and enabled, in the order they became so.
  static const std::vector<MeshRenderer*>& activeRenderers();
  static std::unique_ptr<EnginePart> makeRegistry();  // the engine owns the list

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  std::string m_Mesh = "Box";
  glm::vec4 m_Colour{1.0f};
  std::vector<glm::vec3> m_Vertices;
  std::vector<int> m_Triangles;
  mutable MeshHandle m_Handle = -1;  // -1: not looked up yet
  mutable std::string m_ResolvedFor;
};

}  // namespace engine
