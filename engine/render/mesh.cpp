/*
 * Generates the built-in shapes as indexed triangles and keeps meshes in a library addressed by
 * handle. The round shapes except the torus come from sweeping a profile around y, and triangles
 * are wound so that (b-a)x(c-a) points outward. The library registers one mesh per kind first,
 * then links coarser versions to some of them. A handle is an index into its list, so entries must
 * keep their positions.
 */
#include "engine/render/mesh.h"

#include <glm/gtc/constants.hpp>

namespace engine {

// The cross product is left unnormalized while summing, so larger triangles weigh more in a shared
// vertex's normal. Indices are not checked here and must be below positions.size(); a leftover one
// or two at the end are ignored.
void MeshData::computeNormals() {
  normals.assign(positions.size(), glm::vec3(0.0f));
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    const auto a = indices[i], b = indices[i + 1], c = indices[i + 2];
    const glm::vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (auto& n : normals) {
    // Vertices used by no triangle, or only by degenerate ones, sum to about zero; they get
    // straight up instead of a division by zero.
    const float len = glm::length(n);
    n = len > 1e-12f ? n / len : glm::vec3(0.0f, 1.0f, 0.0f);
  }
}

// Missing normals are acceptable, since add() computes them, but a partial set is not.
bool MeshData::valid() const {
  if (positions.empty() || indices.empty() || indices.size() % 3 != 0) return false;
  if (!normals.empty() && normals.size() != positions.size()) return false;
  for (auto i : indices)
    if (i >= positions.size()) return false;
  return true;
}

namespace meshes {
namespace {

constexpr float kPi = glm::pi<float>();

// A surface of revolution around y from a profile of (radius, y, normal-radial, normal-y)
// points; smooth normals along the profile come from the caller.
struct ProfilePoint {
  // The normal part need not be unit length, as revolve() normalizes it, but it must not be zero.
  float r, y, nr, ny;
};

// Each row has slices + 1 vertices, the last repeating the first's place, so s + 1 needs no
// wrap-around. With 12 slices the stride is 13, and the cell at row 1, slice 0 has corners 13, 14,
// 26 and 27, giving triangles 13-26-14 and 14-26-27. The profile must run from top to bottom, or
// the faces turn inward.
MeshData revolve(const std::vector<ProfilePoint>& profile, int slices) {
  MeshData m;
  const int rows = static_cast<int>(profile.size());
  for (int i = 0; i < rows; ++i) {
    for (int s = 0; s <= slices; ++s) {
      const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(slices);
      const float cx = glm::cos(a), sz = -glm::sin(a);
      const auto& p = profile[i];
      m.positions.emplace_back(p.r * cx, p.y, p.r * sz);
      m.normals.push_back(glm::normalize(glm::vec3(p.nr * cx, p.ny, p.nr * sz)));
    }
  }
  const std::uint32_t stride = static_cast<std::uint32_t>(slices + 1);
  for (int i = 0; i + 1 < rows; ++i) {
    for (int s = 0; s < slices; ++s) {
      const std::uint32_t a = i * stride + s, b = a + 1, c = a + stride, d = c + 1;
      // Profile runs top to bottom; this winding faces outward. Rows of radius 0 (poles)
      // would only give degenerate triangles.
      if (profile[i].r > 0.0f) m.indices.insert(m.indices.end(), {a, c, b});
      // Compared with exact zero, so a profile that closes at a pole has to supply a true 0 there.
      if (profile[i + 1].r > 0.0f) m.indices.insert(m.indices.end(), {b, c, d});
    }
  }
  return m;
}

// Adds its own rim vertices instead of sharing those of the side wall, because the normals differ
// and the edge should stay sharp. The angles match revolve(), so with equal slices the rims
// coincide.
void appendDisc(MeshData& m, float radius, float y, bool up, int slices) {
  const std::uint32_t centre = static_cast<std::uint32_t>(m.positions.size());
  const glm::vec3 n(0.0f, up ? 1.0f : -1.0f, 0.0f);
  m.positions.emplace_back(0.0f, y, 0.0f);
  m.normals.push_back(n);
  for (int s = 0; s <= slices; ++s) {
    const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(slices);
    m.positions.emplace_back(radius * glm::cos(a), y, -radius * glm::sin(a));
    m.normals.push_back(n);
  }
  for (int s = 0; s < slices; ++s) {
    const std::uint32_t a = centre + 1 + s, b = a + 1;
    // Angles run counter-clockwise seen from above, so the downward disc swaps two corners to face
    // the other way.
    if (up)
      m.indices.insert(m.indices.end(), {centre, a, b});
    else
      m.indices.insert(m.indices.end(), {centre, b, a});
  }
}

}  // namespace

// The unit profile point doubles as its normal. 12 slices and 8 stacks give 9 rows of 13 vertices
// and 12 * (2 * 8 - 2) = 168 triangles, the poles saving one per slice each.
MeshData sphere(float radius, int slices, int stacks) {
  std::vector<ProfilePoint> profile;
  for (int i = 0; i <= stacks; ++i) {
    const float t = kPi * static_cast<float>(i) / static_cast<float>(stacks);
    // Exact zeros at the poles keep them closed points.
    const float r = (i == 0 || i == stacks) ? 0.0f : glm::sin(t), y = glm::cos(t);
    profile.push_back({radius * r, radius * y, r, y});
  }
  return revolve(profile, slices);
}

MeshData capsule(float radius, float height, int slices, int capStacks) {
  // The height is measured tip to tip, so radius 0.5 and height 2 leave a straight part from -0.5
  // to 0.5. A height below twice the radius gives a plain sphere.
  const float half = glm::max(height * 0.5f - radius, 0.0f);
  std::vector<ProfilePoint> profile;
  for (int i = 0; i <= capStacks; ++i) {
    const float t = 0.5f * kPi * static_cast<float>(i) / static_cast<float>(capStacks);
    profile.push_back(
        {radius * glm::sin(t), half + radius * glm::cos(t), glm::sin(t), glm::cos(t)});
  }
  // Starts with a second equator row at -half; the band between the two equators is the straight
  // wall.
  for (int i = 0; i <= capStacks; ++i) {
    const float t = 0.5f * kPi + 0.5f * kPi * static_cast<float>(i) / static_cast<float>(capStacks);
    // sin(0) is exactly 0 at the top pole, but the float sine of pi is not, so the bottom one is
    // set by hand.
    const float r = i == capStacks ? 0.0f : glm::sin(t);
    profile.push_back({radius * r, -half + radius * glm::cos(t), r, glm::cos(t)});
  }
  return revolve(profile, slices);
}

// Faces share no vertices, which keeps the normals flat: 24 vertices and 36 indices.
MeshData box(glm::vec3 size) {
  MeshData m;
  const glm::vec3 h = size * 0.5f;
  const glm::vec3 normals[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
  for (const auto& n : normals) {
    // Any tangent a perpendicular to n with v = n x a gives a x v = n: counter-clockwise
    // seen from outside.
    const glm::vec3 a = glm::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    const glm::vec3 v = glm::cross(n, a);
    const std::uint32_t base = static_cast<std::uint32_t>(m.positions.size());
    const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& c : corners) {
      // The corner is built on a cube from -1 to 1 and then scaled per axis. For size (2, 4, 6)
      // the +x face's first corner is (1, -1, -1) times (1, 2, 3), or (1, -2, -3).
      m.positions.push_back((n + a * c.x + v * c.y) * h);
      m.normals.push_back(n);
    }
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  return m;
}

MeshData cylinder(float radius, float height, int slices) {
  const float h = height * 0.5f;
  MeshData m = revolve({{radius, h, 1.0f, 0.0f}, {radius, -h, 1.0f, 0.0f}}, slices);
  appendDisc(m, radius, h, true, slices);
  appendDisc(m, radius, -h, false, slices);
  return m;
}

// The ring lies around the y axis, and its outer radius is the sum of both radii. Vertices are
// repeated at the seam in both directions, so 16 rings and 6 sides make 17 * 7 = 119 of them.
MeshData torus(float majorRadius, float minorRadius, int rings, int sides) {
  MeshData m;
  for (int i = 0; i <= rings; ++i) {
    const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(rings);
    const glm::vec3 radial(glm::cos(a), 0.0f, -glm::sin(a));
    for (int j = 0; j <= sides; ++j) {
      const float b = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(sides);
      // Unit length already, since radial and y are perpendicular unit vectors; it serves as both
      // the tube offset and the normal.
      const glm::vec3 n = radial * glm::cos(b) + glm::vec3(0.0f, glm::sin(b), 0.0f);
      m.positions.push_back(radial * majorRadius + n * minorRadius);
      m.normals.push_back(n);
    }
  }
  const std::uint32_t stride = static_cast<std::uint32_t>(sides + 1);
  for (int i = 0; i < rings; ++i) {
    for (int j = 0; j < sides; ++j) {
      const std::uint32_t a = i * stride + j, b = a + 1, c = a + stride, d = c + 1;
      m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
    }
  }
  return m;
}

// Lies in the x-z plane and faces +y only.
MeshData plane(float size) {
  const float h = size * 0.5f;
  MeshData m;
  m.positions = {{-h, 0, h}, {h, 0, h}, {h, 0, -h}, {-h, 0, -h}};
  m.normals.assign(4, glm::vec3(0, 1, 0));
  m.indices = {0, 1, 2, 0, 2, 3};
  return m;
}

// Stands in the x-y plane and faces -z, towards a camera placed at negative z with no rotation.
MeshData quad(float size) {
  const float h = size * 0.5f;
  MeshData m;
  m.positions = {{-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {h, -h, 0}};
  m.normals.assign(4, glm::vec3(0, 0, -1));
  m.indices = {0, 1, 2, 0, 2, 3};
  return m;
}

MeshData forKind(MeshKind kind) {
  switch (kind) {
    case MeshKind::Sphere: return sphere();
    case MeshKind::Capsule: return capsule();
    case MeshKind::Box: return box();
    case MeshKind::Cylinder: return cylinder();
    case MeshKind::Torus: return torus();
    case MeshKind::Plane: return plane();
    case MeshKind::Quad: return quad();
    // These have no generated shape and return an empty mesh, for which valid() is false.
    case MeshKind::None:
    case MeshKind::Custom: break;
  }
  return {};
}

}  // namespace meshes

MeshLibrary& MeshLibrary::instance() { return enginePart<MeshLibrary>(); }
const MeshLibrary* MeshLibrary::current() { return findEnginePart<MeshLibrary>(); }

std::unique_ptr<EnginePart> MeshLibrary::makePart() {
  return std::unique_ptr<EnginePart>(new MeshLibrary());
}

namespace {
// Gives each library built in the process its own number, so a new one can be told from an earlier
// one even at the same address.
uint64_t g_nextLibrarySerial = 1;
}  // namespace

MeshLibrary::MeshLibrary() : m_Serial(g_nextLibrarySerial++) {
  // Must follow the order of MeshKind up to Quad: k picks both the name and the shape, and as
  // these are added first, k is also the resulting handle.
  const char* names[] = {"None", "Sphere", "Capsule", "Box", "Cylinder", "Torus", "Plane", "Quad"};
  for (int k = 0; k <= static_cast<int>(MeshKind::Quad); ++k)
    add(names[k], meshes::forKind(static_cast<MeshKind>(k)));
  // Since C++17 the right side of an assignment is evaluated first, so add() has grown the list
  // before the entry is looked up. A reference to the entry taken before add() might not survive
  // it.
  m_Meshes[handleOf(MeshKind::Sphere)].low = add("Sphere.low", meshes::sphere(0.5f, 12, 8));
  m_Meshes[handleOf(MeshKind::Capsule)].low =
      add("Capsule.low", meshes::capsule(0.5f, 2.0f, 12, 4));
  m_Meshes[handleOf(MeshKind::Cylinder)].low =
      add("Cylinder.low", meshes::cylinder(0.5f, 2.0f, 12));
  m_Meshes[handleOf(MeshKind::Torus)].low = add("Torus.low", meshes::torus(0.44f, 0.06f, 16, 6));
}

// The radius is measured from the mesh's own origin, not its centre, so an off-centre mesh gets a
// larger one. A unit cube gives about 0.866. The final -1 means no coarser version.
MeshHandle MeshLibrary::add(std::string name, MeshData data) {
  if (data.normals.empty() && !data.positions.empty()) data.computeNormals();
  float radius = 0.0f;
  for (const auto& p : data.positions) radius = glm::max(radius, glm::length(p));
  m_Meshes.push_back({std::move(name), std::move(data), radius, -1});
  return static_cast<MeshHandle>(m_Meshes.size() - 1);
}

// Falls back to the handle it was given when it is out of range or has no coarser version, so the
// result can be used without a test.
MeshHandle MeshLibrary::lowDetail(MeshHandle handle) const {
  if (handle <= 0 || handle >= static_cast<int>(m_Meshes.size())) return handle;
  return m_Meshes[handle].low >= 0 ? m_Meshes[handle].low : handle;
}

float MeshLibrary::boundingRadius(MeshHandle handle) const {
  if (handle <= 0 || handle >= static_cast<int>(m_Meshes.size())) return 0.0f;
  return m_Meshes[handle].radius;
}

MeshHandle MeshLibrary::addShared(MeshData data) {
  // Normals are filled in before comparing because stored entries already have theirs; otherwise
  // equal geometry would not match.
  if (data.normals.empty()) data.computeNormals();
  for (std::size_t i = 0; i < m_Meshes.size(); ++i) {
    const MeshData& m = m_Meshes[i].data;
    // Only unnamed entries are shared, and only on exact equality of all three arrays. The search
    // is linear, so its cost grows with the library.
    if (m_Meshes[i].name.empty() && m.positions == data.positions && m.indices == data.indices &&
        m.normals == data.normals)
      return static_cast<MeshHandle>(i);
  }
  return add(std::string(), std::move(data));
}

MeshHandle MeshLibrary::find(const std::string& name) const {
  // Shared meshes have empty names, so an empty query would otherwise return an arbitrary one of
  // them.
  if (name.empty()) return -1;
  for (std::size_t i = 0; i < m_Meshes.size(); ++i)
    if (m_Meshes[i].name == name) return static_cast<MeshHandle>(i);
  return -1;
}

const MeshData* MeshLibrary::get(MeshHandle handle) const {
  // Handle 0 is the "None" entry and gives null just like one out of range.
  if (handle <= 0 || handle >= static_cast<int>(m_Meshes.size())) return nullptr;
  return &m_Meshes[handle].data;
}

}  // namespace engine
