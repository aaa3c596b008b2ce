// Little-endian bytes, LEB128 varints and zigzag signed values: the building blocks of the replay file.
// The reader never reads past its end: a short or malformed input turns it bad and every read after that
// returns zero.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace Korvane {

class ByteWriter {
public:
    void U8(uint8_t v) { bytes.push_back(static_cast<char>(v)); }
    void Varint(uint64_t v) {
        while (v >= 0x80) {
            U8(static_cast<uint8_t>(v | 0x80));
            v >>= 7;
        }
        U8(static_cast<uint8_t>(v));
    }
    void Signed(int64_t v) { Varint((static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63)); }
    void U64(uint64_t v) {
        for (int i = 0; i < 8; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
    }
    void F64(double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        U64(bits);
    }
    void F32(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        for (int i = 0; i < 4; ++i) U8(static_cast<uint8_t>(bits >> (8 * i)));
    }
    void Text(std::string_view s) {
        Varint(s.size());
        bytes.append(s);
    }
    void Raw(std::string_view s) { bytes.append(s); }

    const std::string& Bytes() const { return bytes; }

private:
    std::string bytes;
};

class ByteReader {
public:
    explicit ByteReader(std::string_view data) : data(data) {}

    bool Good() const { return good; }
    bool AtEnd() const { return pos == data.size(); }
    size_t Remaining() const { return data.size() - pos; }
    void Fail() { good = false; }

    uint8_t U8() {
        if (!good || pos >= data.size()) {
            good = false;
            return 0;
        }
        return static_cast<uint8_t>(data[pos++]);
    }
    uint64_t Varint() {
        uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const uint8_t b = U8();
            if (!good) return 0;
            // The tenth byte may only carry the top bit of a 64-bit value.
            if (shift == 63 && b > 1) break;
            v |= static_cast<uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) return v;
        }
        good = false;
        return 0;
    }
    int64_t Signed() {
        const uint64_t v = Varint();
        return static_cast<int64_t>((v >> 1) ^ (~(v & 1) + 1));
    }
    uint64_t U64() {
        uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(U8()) << (8 * i);
        return good ? v : 0;
    }
    double F64() {
        const uint64_t bits = U64();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    float F32() {
        uint32_t bits = 0;
        for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(U8()) << (8 * i);
        float v;
        std::memcpy(&v, &bits, sizeof v);
        return good ? v : 0.0f;
    }
    // At most `limit` bytes: a length beyond it or beyond the input is damage, not a request to allocate.
    std::string Text(size_t limit) {
        const uint64_t n = Varint();
        if (!good || n > limit || n > Remaining()) {
            good = false;
            return {};
        }
        std::string s(data.substr(pos, n));
        pos += n;
        return s;
    }
    std::string_view Raw(size_t n) {
        if (!good || n > Remaining()) {
            good = false;
            return {};
        }
        std::string_view s = data.substr(pos, n);
        pos += n;
        return s;
    }

private:
    std::string_view data;
    size_t pos = 0;
    bool good = true;
};

}  // namespace Korvane
