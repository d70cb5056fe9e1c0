#pragma once
// The game's list shuffle: an in-place Fisher–Yates shuffle from the top,
// drawing from the program's one shared generator (engine::Random), so that a
// seeded run deals the same names, skins and colours every time.
#include <utility>
#include <vector>

#include "platform/services/Random.h"

class ListExtention {
public:
    // n = count; while n > 1: k uniform in [0, n), n -= 1, swap elements k and n.
    // A list of zero or one element is left alone and draws nothing.
    template <class T> static void Shuffle(std::vector<T>& list) {
        int n = static_cast<int>(list.size());
        while (n > 1) {
            int k = engine::Random::range(0, n);
            --n;
            using std::swap;
            swap(list[k], list[n]);
        }
    }
};
