// How many threads the test process has now: a task's thread must be gone once the task has ended.
#pragma once

#include <cstddef>

namespace scalink::test {

size_t ThreadCount();

}  // namespace scalink::test
