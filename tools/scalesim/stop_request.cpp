#include "tools/scalesim/stop_request.h"

#include <cstdio>
#include <thread>

namespace scalink::sim {

void StopAtEndOfInput()
{
    // Left blocked in its read when the program stops some other way: the process ends around it.
    std::thread([] {
        char buffer[256];
        while (std::fread(buffer, 1, sizeof buffer, stdin) > 0) {
        }
        RequestStop();
    }).detach();
}

}  // namespace scalink::sim
