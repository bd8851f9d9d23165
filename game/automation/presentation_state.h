#pragma once
// The state line's fields of the screen adaptation, the settings, the off-screen pointer, the
// tutorial and the figures' falls:
//   "ui":{"match":w,"safe":[minx,miny,maxx,maxy]}   the canvas weighting, the safe panel's anchors
//   "tutorial":"Stage" or null                      null once the tutorial is off (or absent)
//   "settings":{"open":b,"music":b,"sound":b,"vibration":b}   the toggles as stored
//   "pointer":{"shown":b,"pos":[x,y],"angle":deg}   the HUD's arrow, pixels from the bottom-left
//   "fallen":{"Player":b,"Enemy":b}                 each figure of the level, by object name
#include <nlohmann/json.hpp>

namespace game {

class PresentationState {
 public:
  static nlohmann::ordered_json ui();
  static nlohmann::ordered_json tutorial();
  static nlohmann::ordered_json settings();
  static nlohmann::ordered_json pointer();
  static nlohmann::ordered_json fallen();
};

}  // namespace game
