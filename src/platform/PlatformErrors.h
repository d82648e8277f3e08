#pragma once

#include <stdexcept>
#include <string>

// The class library's error for a component that is not of the class an operation requires.
class EInvalidCast : public std::runtime_error {
public:
    EInvalidCast() : std::runtime_error("Invalid class typecast") {}
};

// The class library's silent abort: an error that ends an operation and that the standard
// error display never shows.
class EAbort : public std::runtime_error {
public:
    EAbort() : std::runtime_error("Operation aborted") {}
};

// The class library's error for an index past the items of a list.
class EListError : public std::out_of_range {
public:
    explicit EListError(int index)
        : std::out_of_range("List index out of bounds (" + std::to_string(index) + ")") {}
};
