#pragma once
// Byte streams for the simulation files, and the record-block rule that every
// model object's SwopTofStream follows.
//
// A record block is an int32 length followed by that many bytes of the record.
// Writing stores the record's full size. Reading trusts a shorter length (it
// fills only the leading bytes and leaves the rest of the record as it was),
// but a negative length or one larger than the record is a read error: the
// file is refused, nothing is allocated or read on its word.
//
// All numbers are little-endian. Records are plain structs whose layout is the
// file format; on a little-endian host their bytes are written as they stand.

#include <bit>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace cx {

static_assert(std::endian::native == std::endian::little,
              "simulation records are written byte for byte and need a little-endian host");

// A read that runs past the end of the data, or data that cannot be what the
// file claims. The file commands report it as "Error opening file: " + path.
class EReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class EWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TStream {
public:
    virtual ~TStream() = default;
    // Reads exactly count bytes or throws EReadError (and then reads nothing).
    virtual void ReadBuffer(void* buf, std::size_t count) = 0;
    virtual void WriteBuffer(const void* buf, std::size_t count) = 0;
    virtual std::int64_t Position() const = 0;
    virtual std::int64_t Size() const = 0;
    virtual void Seek(std::int64_t pos) = 0;

    std::int64_t Remaining() const { return Size() - Position(); }

    std::int32_t ReadInt32()
    {
        std::int32_t v;
        ReadBuffer(&v, sizeof v);
        return v;
    }
    void WriteInt32(std::int32_t v) { WriteBuffer(&v, sizeof v); }
};

// A stream over a byte vector: the files are read into memory whole and
// written from memory whole, so a failed read touches no live object and a
// save can be written atomically.
class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(std::vector<std::uint8_t> data)
        : m_data(std::move(data))
    {
    }

    void ReadBuffer(void* buf, std::size_t count) override;
    void WriteBuffer(const void* buf, std::size_t count) override;
    std::int64_t Position() const override { return m_pos; }
    std::int64_t Size() const override { return std::int64_t(m_data.size()); }
    void Seek(std::int64_t pos) override;

    const std::vector<std::uint8_t>& Data() const { return m_data; }

private:
    std::vector<std::uint8_t> m_data;
    std::int64_t m_pos = 0;
};

// Writes (write = true) or reads one record block of `size` bytes at `rec`.
void SwopBlock(TStream& s, void* rec, std::int32_t size, bool write);

template <typename T>
void SwopRecord(TStream& s, T& rec, bool write)
{
    static_assert(std::is_trivially_copyable_v<T>);
    SwopBlock(s, &rec, std::int32_t(sizeof(T)), write);
}

} // namespace cx
