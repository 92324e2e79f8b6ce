// Builds the window tests' precompiled headers; it has no code of its own.
