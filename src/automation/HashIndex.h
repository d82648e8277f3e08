#pragma once

#include <QtGlobal>

#include <cstddef>
#include <vector>

// Positions 0, 1, 2, ... by the hash of their keys, which the caller keeps: one array of positions
// probed linearly and kept at most half full, so that a look-up reads a slot or two of a small
// array and checks the key of the position found, which the caller reads next anyway.
class HashIndex {
public:
    // The position stored under hash for which matches(position) is true; -1 when none is.
    template <typename Matches> qsizetype find(std::size_t hash, Matches matches) const {
        if (slots_.empty())
            return -1;
        for (std::size_t i = hash & mask();; i = (i + 1) & mask()) {
            const qint32 position = slots_[i];
            if (position < 0)
                return -1;
            if (matches(qsizetype(position)))
                return position;
        }
    }

    // Adds the next position under hash and returns it.
    qsizetype add(std::size_t hash) {
        if (2 * (hashes_.size() + 1) > slots_.size())
            grow();
        hashes_.push_back(hash);
        place(qint32(hashes_.size() - 1));
        return qsizetype(hashes_.size() - 1);
    }

private:
    std::size_t mask() const { return slots_.size() - 1; }

    void place(qint32 position) {
        std::size_t i = hashes_[size_t(position)] & mask();
        while (slots_[i] >= 0)
            i = (i + 1) & mask();
        slots_[i] = position;
    }

    void grow() {
        slots_.assign(slots_.empty() ? 16 : 2 * slots_.size(), -1);
        for (size_t position = 0; position < hashes_.size(); ++position)
            place(qint32(position));
    }

    std::vector<qint32> slots_;       // positions, -1 for none; a power of two of them
    std::vector<std::size_t> hashes_; // by position
};
