#pragma once
// The one data asset of a type, found among the loaded assets on first use and kept.
#include <functional>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/core/static_state.h"

// How data assets are loaded from the content store when none is loaded yet; boot installs it.
class AssetResources {
 public:
  using Loader = std::function<void(const std::string& typeName)>;
  static void setLoader(Loader loader) { loader_() = std::move(loader); }
  static void loadAll(const std::string& typeName) {
    if (loader_()) loader_()(typeName);
  }

 private:
  static Loader& loader_() {
    static Loader l;
    return l;
  }
};

template <typename T>
class SingletonDataAsset : public engine::Asset {
 public:
  static T* Instance() {
    if (s_Instance) return s_Instance;
    auto list = engine::World::instance().findAssetsOfType<T>();
    if (list.empty()) {
      AssetResources::loadAll(T::kTypeName);
      list = engine::World::instance().findAssetsOfType<T>();
    }
    if (!list.empty() && list.front()) {
      static const bool resetHooked = [] {
        StaticState::onWorldReset([] { s_Instance = nullptr; });
        return true;
      }();
      (void)resetHooked;
      s_Instance = list.front();
    }
    if (list.size() > 1)
      engine::logError("[SingletonDataAsset] You have more than 1 object of type - {}. Choosing first.", T::kTypeName);
    if (list.empty())
      engine::logError(
          "[SingletonDataAsset] Something is wrong. Can't find the object - {}. Make sure it's on the Resources folder.",
          T::kTypeName);
    return s_Instance;
  }

 private:
  inline static T* s_Instance = nullptr;
};
