#pragma once
// In a browser the data directory is kept in IndexedDB: the page mounts it and reads it in
// before the game starts (app/web/index.html). The browser writes it back only when asked, so
// every finished atomic write asks: a tab closed right after a level win keeps that level.
// Natively this does nothing.
namespace engine {

class WebStorage {
 public:
  // Starts copying the data directory to IndexedDB; one asked for while another runs follows it.
  static void flush();
};

}  // namespace engine
