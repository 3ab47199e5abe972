/*
 * Counts the process's threads as the entries of /proc/self/task, one entry per thread.
 */
#include "support/thread_count.h"

#include <filesystem>

namespace scalink::test {

size_t ThreadCount()
{
    size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) ++n;
    return n;
}

}  // namespace scalink::test
