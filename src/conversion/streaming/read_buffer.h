// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Bytes read from the source. Unlike std::string, it makes room for a read
// without filling it first: the read overwrites it anyway, and zero-filling
// every block cost as much as a pass over the source.

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

namespace kelmora::streaming {

class ReadBuffer {
public:
    const char* data() const { return data_.get(); }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    operator std::string_view() const { return {data_.get(), size_}; }

    void clear() { size_ = 0; }
    void assign(std::string_view bytes)
    {
        size_ = 0;
        // memmove: the bytes may be the buffer's own.
        if (!bytes.empty())
            std::memmove(room_for(bytes.size()), bytes.data(), bytes.size());
        size_ = bytes.size();
    }
    // Drops the bytes from `size` on.
    void shrink_to(std::size_t size)
    {
        assert(size <= size_);
        size_ = std::min(size, size_);
    }

    // Room for `count` more bytes past the end, not yet part of the buffer:
    // whatever it holds until written.
    char* room_for(std::size_t count)
    {
        if (capacity_ - size_ < count) {
            const std::size_t capacity = std::max(size_ + count, 2 * capacity_);
            std::unique_ptr<char[]> grown(new char[capacity]);
            if (size_ > 0)
                std::memcpy(grown.get(), data_.get(), size_);
            data_ = std::move(grown);
            capacity_ = capacity;
        }
        return data_.get() + size_;
    }
    // Makes `count` bytes of that room, now written, part of the buffer.
    void grow_by(std::size_t count)
    {
        assert(count <= capacity_ - size_);
        size_ += std::min(count, capacity_ - size_);
    }

private:
    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace kelmora::streaming
