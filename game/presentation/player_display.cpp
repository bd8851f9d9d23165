/*
 * Keeps a transform above a head bone and turned like the main camera. resolveReferences looks the
 * bone up, and update then copies position and rotation; a missing bone or camera leaves that part
 * as it was.
 */
#include "game/presentation/player_display.h"

#include "engine/render/camera.h"
#include "game/core/extensions/finding_child_extension.h"
#include "game/presentation/camera_manager.h"

namespace game {

void PlayerDisplay::resolveReferences() {
  if (engine::Transform* parent = transform().parent())
    m_Head = Extensions::FindingChildExtension::FindDeepChild(parent, "head");
}

void PlayerDisplay::update() { follow(); }

void PlayerDisplay::follow() {
  if (engine::Transform* head = m_Head.get())
    transform().setPosition(head->position() + glm::vec3(0.0f, 1.0f, 0.0f) * m_Offset);
  CameraManager* cameras = CameraManager::Instance();
  if (engine::Camera* camera = cameras ? cameras->MainCamera() : nullptr)
    transform().setRotation(camera->transform().rotation());
}

}  // namespace game
