#pragma once

#include <QtGlobal>

#include <utility>

// A container that the documents of one thread pass on to each other: each takes the thread's
// spare when it first writes, empty but with the capacity it grew to, and gives it back when done
// with it, so that a document's large buffers are allocated, and their pages faulted in, once per
// thread rather than once per document. A buffer still shared with a copy when given back is left
// to that copy when taken again; one grown past 16 MiB is not kept.
template <typename Container> class ThreadSpare {
public:
    ThreadSpare() = default;

    ThreadSpare(ThreadSpare&& other) noexcept { swap(other); }
    ThreadSpare& operator=(ThreadSpare&& other) noexcept {
        swap(other);
        return *this;
    }

    ~ThreadSpare() {
        if (!taken_ || gone() || qsizetype(value_.capacity() * sizeof(*value_.data())) > keptBytes)
            return;
        Container& spare = kept().container;
        if (value_.capacity() > spare.capacity())
            std::swap(value_, spare);
    }

    // The container, the thread's spare from the first use on; read before, it is empty.
    Container& operator*() {
        if (!taken_) {
            taken_ = true;
            if (!gone())
                std::swap(value_, kept().container);
            value_.resize(0);
        }
        return value_;
    }
    const Container& operator*() const { return value_; }
    Container* operator->() { return &**this; }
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

    void swap(ThreadSpare& other) noexcept {
        std::swap(value_, other.value_);
        std::swap(taken_, other.taken_);
    }

    Container value_;
    bool taken_ = false; // value_ came from the spare, and goes back to it
};
