/*
 * Converts a time_t to local calendar time with localtime_r, which fills the caller's tm instead
 * of a shared buffer.
 */
#include "support/local_time.h"

namespace scalink {

std::tm LocalTimeOf(std::time_t When)
{
    std::tm local{};
    localtime_r(&When, &local);
    return local;
}

}  // namespace scalink
