/*
 * Turns the argument strings into an Options record or a one-line error message, and holds the
 * help text. parseOptions walks the arguments from left to right with one branch per option; a
 * value is the argument after its option, and numbers go through parseNumber, which accepts a text
 * only when the whole of it is a number. The first problem ends the parse. Rules that tie several
 * options together wait until the loop is over. Nothing is printed here: the caller gets the
 * result and acts on it.
 */
#include "app/options.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <type_traits>

namespace app {
namespace {

// True only if all of `text` is one number that fits T: "", "+5", " 5" and "12x" are refused.
// Callers must ignore `out` on false, since "12x" has already stored 12 in it by the time the
// leftover "x" is noticed.
template <typename T>
bool parseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
#if defined(__EMSCRIPTEN__)
  if constexpr (std::is_floating_point_v<T>) {
    // The web build's libc++ has no floating-point from_chars. strtod reads the same decimal
    // text; what from_chars refuses (a sign, spaces, hexadecimal) is refused first.
    if (text.empty() || text[0] == '+' || std::isspace(static_cast<unsigned char>(text[0])) ||
        text.find_first_of("xX") != std::string::npos)
      return false;
    // strtod sets errno on a range error but does not clear it on success, so an older ERANGE
    // would make a good number fail.
    errno = 0;
    char* stop = nullptr;
    const double v = std::strtod(text.c_str(), &stop);
    if (stop != end || errno == ERANGE) return false;
    out = static_cast<T>(v);
    return true;
  } else
#endif
  {
    auto [p, ec] = std::from_chars(text.data(), end, out);
    // Without the `p == end` test a number followed by other text would pass, as from_chars stops
    // quietly at the first character it cannot use.
    return ec == std::errc() && p == end;
  }
}

}  // namespace

// The defaults quoted in the text (seed 1, 540x960, density 160, frame 1) are written out by hand
// and must change together with the initialisers in Options.
const char* usage() {
  // tools/make_manpage.py turns this text into the manual page: keep its shape (a heading line
  // ending in ':', options indented by two spaces, their text in the column after them).
  return "usage: gripdunk [options]\n"
         "\n"
         "Plays gripdunk from the saved level: press one of the figure's hands to let go, drag it\n"
         "toward a hold and release to grab; take the ball and dunk it into your basket.\n"
         "In the window F11 or Alt+Enter toggles fullscreen and Escape quits; the game pauses\n"
         "while the window is minimised or has lost the focus.\n"
         "\n"
         "Options:\n"
         "  --headless            run without a window or audio device\n"
         "  --frames N            stop after N frames\n"
         "  --seconds S           stop after S seconds of game time\n"
         "  --seed N              seed of the random source (default 1)\n"
         "  --data-dir DIR        where preferences, saves and the analytics log are kept\n"
         "                        (default: see Files)\n"
         "  --level N             store N as the level to play before booting\n"
         "  --screen WxH          window or screen size in pixels (default 540x960)\n"
         "  --dpi D               screen density when the platform reports none (default 160)\n"
         "  --safe-area X,Y,W,H   the screen's safe area in pixels from the bottom-left\n"
         "                        (default: the whole screen)\n"
         "  --script FILE         timed input and commands, one a line\n"
         "  --autoplay            a bot plays the player's side\n"
         "  --state-every N       print a JSON line of game state every N frames and at events\n"
         "  --screenshot FILE     write the frame given by --at-frame as PNG and exit (needs the "
         "window)\n"
         "  --at-frame N          frame of the screenshot (default 1)\n"
         "  --log-level L         info, warning, error or off (default info)\n"
         "  --content DIR         content directory (default: share/gripdunk beside the program)\n"
         "  --frame-stats         window: log the frame times and when the first frame showed\n"
         "  --help                show this text\n"
         "\n"
         "Files:\n"
         "  $XDG_DATA_HOME/gripdunk  preferences and saves (default ~/.local/share/gripdunk)\n"
         "  $XDG_STATE_HOME/gripdunk the analytics log (default ~/.local/state/gripdunk); with\n"
         "                        --data-dir the log is kept in that directory too\n"
         "\n"
         "Exit status:\n"
         "  0                     a clean run\n"
         "  1                     bad content, a failed script or no window\n"
         "  2                     a bad command line\n";
}

// `args` must not contain the program's name: parsing starts at element 0, and a word that is no
// option is an error. When an option is repeated the later value replaces the earlier one.
ParseResult parseOptions(const std::vector<std::string>& args) {
  ParseResult r;
  Options& o = r.options;
  // Returns a copy of `r` with the message set. Its options hold whatever was read up to then, so
  // the error has to be looked at first.
  auto fail = [&](std::string msg) {
    r.error = std::move(msg);
    return r;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Steps `i` onto the value, so the loop's own ++i then moves past it. The next argument is
    // taken whatever it looks like, even with leading dashes; false means the option was the last
    // argument.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      // Parsing goes on after this, so a bad argument behind --help still gives an error.
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--frame-stats") {
      o.frameStats = true;
    } else if (a == "--frames") {
      int64_t n = 0;
      if (!value(v) || !parseNumber(v, n) || n < 0)
        return fail("--frames needs a whole number of frames, 0 or more");
      o.frames = n;
    } else if (a == "--seconds") {
      double s = 0;
      // Written as !(s >= 0) because "nan" parses as a number and compares false with everything;
      // s < 0 would let it through.
      if (!value(v) || !parseNumber(v, s) || !(s >= 0))
        return fail("--seconds needs a number of seconds, 0 or more");
      o.seconds = s;
    } else if (a == "--seed") {
      // The seed is unsigned, so from_chars refuses a minus sign and "-1" does not wrap to a huge
      // seed.
      if (!value(v) || !parseNumber(v, o.seed)) return fail("--seed needs a whole number");
    } else if (a == "--data-dir") {
      if (!value(o.dataDir) || o.dataDir.empty()) return fail("--data-dir needs a directory");
    } else if (a == "--content") {
      if (!value(o.contentDir) || o.contentDir.empty()) return fail("--content needs a directory");
    } else if (a == "--level") {
      int n = 0;
      if (!value(v) || !parseNumber(v, n) || n < 1)
        return fail("--level needs a level number, 1 or more");
      o.level = n;
    } else if (a == "--screen") {
      if (!value(v)) return fail("--screen needs WxH, for example 540x960");
      size_t x = v.find('x');
      int w = 0, h = 0;
      // The npos test has to come first, as the substr calls rely on `x`. "540x960" splits at 3
      // into "540" and "960"; a second 'x' stays in the height and makes it fail.
      if (x == std::string::npos || !parseNumber(v.substr(0, x), w) ||
          !parseNumber(v.substr(x + 1), h) || w < 16 || h < 16 || w > 16384 || h > 16384)
        return fail("--screen needs WxH with sides from 16 to 16384, for example 540x960");
      o.screenWidth = w;
      o.screenHeight = h;
    } else if (a == "--dpi") {
      if (!value(v) || !parseNumber(v, o.dpi) || !(o.dpi > 0) || o.dpi > 10000)
        return fail("--dpi needs a positive density");
    } else if (a == "--safe-area") {
      if (!value(v)) return fail("--safe-area needs X,Y,W,H in pixels, for example 0,40,540,880");
      std::array<int, 4> area{};
      size_t start = 0;
      bool ok = true;
      // For "0,40,540,880" the fields start at 0, 2, 5 and 9 and end at 1, 4, 8 and 12. The last
      // one runs to the end of the text, so a fifth number leaves "880,1", which is refused; a
      // missing comma ends the loop through `ok`.
      for (int k = 0; k < 4 && ok; ++k) {
        const size_t comma = k < 3 ? v.find(',', start) : v.size();
        ok = comma != std::string::npos && parseNumber(v.substr(start, comma - start), area[k]);
        start = comma + 1;
      }
      if (!ok || area[0] < 0 || area[1] < 0 || area[2] < 1 || area[3] < 1)
        return fail(
            "--safe-area needs X,Y,W,H in pixels (X, Y 0 or more, W, H 1 or more), for example "
            "0,40,540,880");
      o.safeArea = area;
    } else if (a == "--script") {
      if (!value(o.script) || o.script.empty()) return fail("--script needs a file");
    } else if (a == "--state-every") {
      if (!value(v) || !parseNumber(v, o.stateEvery) || o.stateEvery < 1)
        return fail("--state-every needs a whole number of frames, 1 or more");
    } else if (a == "--screenshot") {
      if (!value(o.screenshot) || o.screenshot.empty()) return fail("--screenshot needs a file");
    } else if (a == "--at-frame") {
      if (!value(v) || !parseNumber(v, o.atFrame) || o.atFrame < 1)
        return fail("--at-frame needs a frame number, 1 or more");
    } else if (a == "--log-level") {
      if (!value(v) || !engine::Log::parseLevel(v, o.logLevel))
        return fail("--log-level needs info, warning, error or off");
    } else {
      return fail("unknown option " + a);
    }
  }
  // Checked once the screen size is known, whatever the order of the options.
  if (o.safeArea) {
    const auto& s = *o.safeArea;
    // Summed in 64 bits because an int sum could overflow for a huge offset. Touching the edge is
    // allowed: 0 + 540 fits a width of 540.
    if (int64_t{s[0]} + s[2] > o.screenWidth || int64_t{s[1]} + s[3] > o.screenHeight)
      return fail("--safe-area must lie inside the screen (" + std::to_string(o.screenWidth) + "x" +
                  std::to_string(o.screenHeight) + ")");
  }
  if (!o.screenshot.empty() && o.headless)
    return fail("--screenshot needs the window; leave out --headless");
  // The run would end before the frame to capture.
  if (!o.screenshot.empty() && o.frames && o.atFrame > *o.frames)
    return fail("--at-frame " + std::to_string(o.atFrame) +
                " is past the end of the run (--frames " + std::to_string(*o.frames) + ")");
  return r;
}

}  // namespace app
