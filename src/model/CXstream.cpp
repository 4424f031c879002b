/*
 * Memory-stream reads, writes and seeks over a byte vector, plus one record block moved through
 * any stream with its length checked.
 */
#include "model/CXstream.h"

namespace cx {

void TMemoryStream::ReadBuffer(void* buf, std::size_t count)
{
    if (count > std::size_t(Remaining()))
        throw EReadError("Read beyond end of stream");
    // Zero-count copies are skipped, as memcpy needs valid pointers even then.
    if (count)
        std::memcpy(buf, m_data.data() + m_pos, count);
    m_pos += std::int64_t(count);
}

void TMemoryStream::WriteBuffer(const void* buf, std::size_t count)
{
    const std::size_t end = std::size_t(m_pos) + count;
    // A write past the end grows the vector; one inside it overwrites in place.
    if (end > m_data.size())
        m_data.resize(end);
    if (count)
        std::memcpy(m_data.data() + m_pos, buf, count);
    m_pos = std::int64_t(end);
}

void TMemoryStream::Seek(std::int64_t pos)
{
    if (pos < 0 || pos > Size())
        throw EReadError("Seek outside stream");
    m_pos = pos;
}

void SwopBlock(TStream& s, void* rec, std::int32_t size, bool write)
{
    if (write) {
        s.WriteInt32(size);
        s.WriteBuffer(rec, std::size_t(size));
        return;
    }
    const std::int32_t n = s.ReadInt32();
    // For a 16-byte record a stored 12 reads 12 bytes; 20 or -1 throws.
    if (n < 0 || n > size)
        throw EReadError("Invalid record length " + std::to_string(n));
    s.ReadBuffer(rec, std::size_t(n));
}

} // namespace cx
