// What happens when libscalink.so is loaded and unloaded. Programs that link the internals statically
// (tests, tools) call these themselves.
#pragma once

namespace scalink {

// Has the time-out configuration read when it is first needed, starts the library's logging, sets
// the last-task error to 0 and initialises the library as SDK_Initialize does.
void LibraryLoad();
// Finalises as SDK_Finalize does (stopping and awaiting every task), then ends the logging.
void LibraryUnload();

// The Windows DLL's forms, run by DllMain under the loader lock: no thread is started, waited for or
// joined. Attach does what LibraryLoad does but leaves out the log housekeeping thread (the first task
// starts it, see library_pin.h). Detach, on
// FreeLibrary, finds no task thread (a task pins the library until SDK_Finalize has joined it) and
// frees the library's state and logger; at process exit the other threads are gone, maybe holding
// locks, so it touches nothing.
void LibraryAttach();
void LibraryDetach(bool ProcessExit);

}  // namespace scalink
