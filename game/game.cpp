// The game library. Component types register themselves from their own files.
