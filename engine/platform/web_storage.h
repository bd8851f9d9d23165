#pragma once
// In a browser the data directory is kept in IndexedDB: the page mounts it and reads it in
// before the game starts (app/web/page.js). The browser writes it back only when asked, so every
// finished atomic write asks at once: a tab closed right after a level win keeps that level.
// Natively this does nothing.
namespace engine {

class WebStorage {
 public:
  // `path` was just written: store it in IndexedDB now, then bring the whole directory up to date.
  static void fileWritten(const char* path);
};

}  // namespace engine
