#pragma once

#include <QtGlobal>

#include <utility>

// A container that the documents of one thread pass on to each other: each takes the thread's
// spare, empty but with the capacity it grew to, and gives it back when done with it, so that a
// document's large buffers are allocated, and their pages faulted in, once per thread rather
// than once per document. A buffer still shared with a copy when given back is left to that copy
// when taken again; one grown past 16 MiB is not kept.
template <typename Container> class ThreadSpare {
public:
    ThreadSpare() {
        if (!gone())
            std::swap(value_, kept().container);
        value_.resize(0);
    }

    ThreadSpare(ThreadSpare&& other) noexcept { std::swap(value_, other.value_); }
    ThreadSpare& operator=(ThreadSpare&& other) noexcept {
        std::swap(value_, other.value_);
        return *this;
    }

    ~ThreadSpare() {
        if (gone() || qsizetype(value_.capacity() * sizeof(*value_.data())) > keptBytes)
            return;
        Container& spare = kept().container;
        if (value_.capacity() > spare.capacity())
            std::swap(value_, spare);
    }

    Container& operator*() { return value_; }
    const Container& operator*() const { return value_; }
    Container* operator->() { return &value_; }
    const Container* operator->() const { return &value_; }

private:
    static constexpr qsizetype keptBytes = qsizetype(16) << 20;

    struct Kept {
        Container container;
        ~Kept() { gone() = true; }
    };

    static Kept& kept() {
        thread_local Kept spare;
        return spare;
    }

    // True once the thread's spare is destroyed, at its end: later documents keep nothing. A
    // flag without destructor can still be read then.
    static bool& gone() {
        thread_local bool destroyed = false;
        return destroyed;
    }

    Container value_;
};
