#pragma once

#include <stdexcept>

// The class library's error for a component that is not of the class an operation requires.
class EInvalidCast : public std::runtime_error {
public:
    EInvalidCast() : std::runtime_error("Invalid class typecast") {}
};
