// What happens when libscalink.so is loaded and unloaded. Programs that link the internals statically
// (tests, tools) call these themselves.
#pragma once

namespace scalink {

// Has the time-out configuration read when it is first needed, starts the library's logging, sets
// the last-task error to 0 and initialises the library as SDK_Initialize does.
void LibraryLoad();
// Finalises as SDK_Finalize does (stopping and awaiting every task), then ends the logging.
void LibraryUnload();

}  // namespace scalink
