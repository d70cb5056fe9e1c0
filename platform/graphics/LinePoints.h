#pragma once
// Storage for the points and normals of a long line (a plume ribbon gains a
// point almost every frame and keeps it all match long: two million points
// by minute 30 of a 21-worm match).
//
// LinePoints: world points kept exactly (three floats each) in blocks of
// kBlockPoints that never move once made, so a growing line never copies
// itself and never holds more spare room than the rest of its last block
// (a doubling vector holds up to as much again). Element addresses stay
// valid while points are added; clear() and resize() below the size free
// whole blocks.
//
// LineNormals: one unit normal per point in 4 bytes (two 16-bit numbers, the
// octahedral map of the unit sphere onto a square). A normal read back is
// within 0.01 degrees of the one stored, and has length 1 within 1e-5. A
// normal that cannot be a direction (zero, not finite) reads back as
// (0, 0, 0), which the renderer takes as "no normal here".
#include <cstddef>
#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

namespace engine {

// A list of T in fixed blocks of 2^Shift elements.
template <class T, unsigned Shift> class BlockList {
public:
    static constexpr size_t kBlockSize = size_t(1) << Shift;

    BlockList() = default;
    BlockList(const BlockList& other) { *this = other; }
    BlockList& operator=(const BlockList& other) {
        if (this == &other)
            return *this;
        clear();
        for (size_t i = 0; i < other.size(); ++i)
            push_back(other[i]);
        return *this;
    }
    BlockList(BlockList&&) noexcept = default;
    BlockList& operator=(BlockList&&) noexcept = default;

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const T& operator[](size_t i) const { return blocks_[i >> Shift][i & (kBlockSize - 1)]; }
    T& operator[](size_t i) { return blocks_[i >> Shift][i & (kBlockSize - 1)]; }
    const T& front() const { return (*this)[0]; }
    const T& back() const { return (*this)[size_ - 1]; }
    T& back() { return (*this)[size_ - 1]; }

    void push_back(const T& value) {
        if ((size_ >> Shift) == blocks_.size())
            blocks_.push_back(std::make_unique<T[]>(kBlockSize));
        (*this)[size_++] = value;
    }
    // New elements are value-initialised (zero).
    void resize(size_t n) {
        while (size_ > n)
            pop_back();
        while (size_ < n)
            push_back(T{});
    }
    void pop_back() {
        --size_;
        if ((size_ & (kBlockSize - 1)) == 0 && (size_ >> Shift) + 1 == blocks_.size())
            blocks_.pop_back();
    }
    void clear() {
        blocks_.clear();
        size_ = 0;
    }
    // Bytes held by the blocks (the block table aside).
    size_t heldBytes() const { return blocks_.size() * kBlockSize * sizeof(T); }

    // Reading in order (range for).
    class const_iterator {
    public:
        const_iterator(const BlockList* list, size_t i) : list_(list), i_(i) {}
        const T& operator*() const { return (*list_)[i_]; }
        const_iterator& operator++() {
            ++i_;
            return *this;
        }
        bool operator==(const const_iterator& o) const { return i_ == o.i_; }
        bool operator!=(const const_iterator& o) const { return i_ != o.i_; }

    private:
        const BlockList* list_;
        size_t i_;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size_}; }

private:
    std::vector<std::unique_ptr<T[]>> blocks_;
    size_t size_ = 0;
};

// 1,024 points: 12 KiB blocks.
class LinePoints : public BlockList<glm::vec3, 10> {
public:
    LinePoints() = default;
    explicit LinePoints(const std::vector<glm::vec3>& points) { assign(points); }
    void assign(const std::vector<glm::vec3>& points) {
        clear();
        for (const glm::vec3& p : points)
            push_back(p);
    }
};

class LineNormals {
public:
    LineNormals() = default;
    explicit LineNormals(const std::vector<glm::vec3>& normals) { assign(normals); }
    void assign(const std::vector<glm::vec3>& normals) {
        clear();
        for (const glm::vec3& n : normals)
            push_back(n);
    }

    size_t size() const { return codes_.size(); }
    bool empty() const { return codes_.empty(); }
    glm::vec3 operator[](size_t i) const { return decode(codes_[i]); }
    void push_back(const glm::vec3& normal) { codes_.push_back(encode(normal)); }
    void set(size_t i, const glm::vec3& normal) { codes_[i] = encode(normal); }
    void resize(size_t n) { codes_.resize(n); }
    void clear() { codes_.clear(); }
    size_t heldBytes() const { return codes_.heldBytes(); }

    // The 4-byte form of a normal (its direction; the length is dropped) and back.
    static uint32_t encode(const glm::vec3& normal);
    static glm::vec3 decode(uint32_t code);

private:
    // 4,096 normals: 16 KiB blocks.
    BlockList<uint32_t, 12> codes_;
};

} // namespace engine
