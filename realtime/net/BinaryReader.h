#pragma once
// Zestrun::BinaryReader — reads little-endian values from a byte span.
// Reading past the end throws EndOfStreamException and moves nothing.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/errors/Exceptions.h"

class EndOfStreamException : public Exception {
public:
    using Exception::Exception;
};

namespace Zestrun {

class BinaryReader {
public:
    BinaryReader(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}
    explicit BinaryReader(const std::vector<uint8_t>& bytes) : BinaryReader(bytes.data(), bytes.size()) {}

    uint8_t ReadByte() { return static_cast<uint8_t>(Read(1)); }
    uint32_t ReadUInt32() { return static_cast<uint32_t>(Read(4)); }
    int32_t ReadInt32() { return static_cast<int32_t>(Read(4)); }
    // Up to `count` bytes: fewer when the input ends first.
    std::vector<uint8_t> ReadBytes(size_t count) {
        const size_t n = count < m_Size - m_At ? count : m_Size - m_At;
        std::vector<uint8_t> out(m_Data + m_At, m_Data + m_At + n);
        m_At += n;
        return out;
    }
    size_t Position() const { return m_At; }

private:
    uint64_t Read(size_t bytes) {
        if (m_Size - m_At < bytes) throw EndOfStreamException("Unable to read beyond the end of the stream.");
        uint64_t v = 0;
        for (size_t i = 0; i < bytes; ++i) v |= static_cast<uint64_t>(m_Data[m_At + i]) << (8 * i);
        m_At += bytes;
        return v;
    }
    const uint8_t* m_Data;  // the input
    size_t m_Size;          // its length
    size_t m_At = 0;        // next byte to read
};

}  // namespace Zestrun
