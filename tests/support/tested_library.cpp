// The game and the engine as one shared library for the test suites: it is made of their object
// files (tests/CMakeLists.txt); this file only gives it a source.
