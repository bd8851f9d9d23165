// Command line and run loop of the executable.
