// The game and the engine as one shared library for the test suites: its content comes whole
// from the static libraries it links (tests/CMakeLists.txt); this file only gives it a source.
