#pragma once
// The page around the web build (app/web/index.html): what the browser tells of the screen,
// and what the game asks of it. Natively every query answers "no page" and the requests do
// nothing, so callers need no build switches.
namespace engine {

class WebPage {
 public:
  // Dots per inch from the page's device pixel ratio: a browser's CSS pixel is a phone's
  // density-independent pixel (1/160 inch), not SDL's 1/96. 0 without a page.
  static float density();
  static bool hidden();
  // Vibrates through navigator.vibrate; false when there is no page or it cannot.
  static bool vibrate(int milliseconds);
  // True when another tab of the game holds the saves (the page's Web Lock went elsewhere).
  static bool savesHeldElsewhere();
  // At the start and before each browser frame: takes the page's safe area
  // (env(safe-area-inset-*)).
  static void followScreen();
  // The run ended (a script's quit, --frames): the page says so instead of a still picture.
  static void runEnded(int exitCode);
};

}  // namespace engine
