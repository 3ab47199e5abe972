// Load and unload hooks of libscalink.so. The internals are linked statically into tests and tools,
// which call the same lifecycle functions themselves.
