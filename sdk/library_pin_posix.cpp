/*
 * Both calls are empty: the load and unload hooks already start and stop the housekeeping.
 */
#include "sdk/library_pin.h"

namespace scalink {

void PinLibraryForTasks() {}

void UnpinLibrary() {}

}  // namespace scalink
