#pragma once
// Drives the frames. On the desktop a plain loop; in a browser the page's animation frames call
// the frame function, since a loop of our own would never hand the page back and it would freeze.
#include <functional>

namespace engine {

class MainLoop {
 public:
  // Calls frame() until it returns false, then done(), whose exit code it returns. On the desktop
  // both have run when this returns. In a browser it returns 0 at once and the frames follow, so
  // whatever they use must be owned by the two functions.
  static int run(std::function<bool()> frame, std::function<int()> done);
  // True in a browser: a frame must not wait (the page paces it), and the run cannot end the
  // process, so a quit would only leave a still picture.
  static bool browserDriven();
};

}  // namespace engine
