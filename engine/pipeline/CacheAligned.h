// A growable array whose first element starts a cache line: the row kernels
// load and store whole vectors of it, and a vector that straddles two lines
// costs twice. Portable: no Windows header.
#pragma once

#include <cstddef>
#include <new>

template <typename T>
class CacheAligned {
public:
    static constexpr std::align_val_t alignment{64};

    CacheAligned() = default;
    ~CacheAligned() { release(); }
    CacheAligned(const CacheAligned&) = delete;
    CacheAligned& operator=(const CacheAligned&) = delete;
    CacheAligned(CacheAligned&& other) noexcept : data_(other.data_), size_(other.size_) {
        other.data_ = nullptr;
        other.size_ = 0;
    }
    CacheAligned& operator=(CacheAligned&& other) noexcept {
        if (this != &other) {
            release();
            data_ = other.data_;
            size_ = other.size_;
            other.data_ = nullptr;
            other.size_ = 0;
        }
        return *this;
    }

    // Room for at least `count` elements; what was held before is not kept
    // when the array has to grow.
    void reserveUnkept(size_t count) {
        if (count <= size_)
            return;
        release();
        data_ = static_cast<T*>(::operator new(count * sizeof(T), alignment));
        size_ = count;
    }
    T* data() { return data_; }
    const T* data() const { return data_; }
    size_t size() const { return size_; }

private:
    void release() {
        if (data_)
            ::operator delete(data_, alignment);
        data_ = nullptr;
        size_ = 0;
    }

    T* data_ = nullptr;
    size_t size_ = 0;
};
