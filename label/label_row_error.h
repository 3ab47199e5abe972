// The failure of one row of a label definition file: the row is dropped, the others are painted.
#pragma once

#include <stdexcept>

namespace scalink {

class ELabelRowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace scalink
