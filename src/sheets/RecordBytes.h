#pragma once
// Little-endian field access and the fixed-width text fields of the stored
// sheet records. Every record is written and read field by field at its
// offset; a record is never copied as a C++ object.

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace numexa {

using ByteSpan = std::span<std::uint8_t>;
using ConstByteSpan = std::span<const std::uint8_t>;

namespace le {

inline void PutU8(ByteSpan b, std::size_t off, std::uint8_t v) { b[off] = v; }

inline void PutU32(ByteSpan b, std::size_t off, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[off + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

inline void PutI32(ByteSpan b, std::size_t off, std::int32_t v) { PutU32(b, off, static_cast<std::uint32_t>(v)); }

inline void PutF64(ByteSpan b, std::size_t off, double v)
{
    const auto bits = std::bit_cast<std::uint64_t>(v);
    for (int i = 0; i < 8; ++i)
        b[off + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(bits >> (8 * i));
}

inline std::uint8_t GetU8(ConstByteSpan b, std::size_t off) { return b[off]; }

inline std::uint32_t GetU32(ConstByteSpan b, std::size_t off)
{
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(b[off + static_cast<std::size_t>(i)]) << (8 * i);
    return v;
}

inline std::int32_t GetI32(ConstByteSpan b, std::size_t off) { return static_cast<std::int32_t>(GetU32(b, off)); }

inline double GetF64(ConstByteSpan b, std::size_t off)
{
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
        bits |= static_cast<std::uint64_t>(b[off + static_cast<std::size_t>(i)]) << (8 * i);
    return std::bit_cast<double>(bits);
}

template <typename T, std::size_t N>
void PutBytes(ByteSpan b, std::size_t off, const std::array<T, N>& a)
{
    static_assert(sizeof(T) == 1);
    for (std::size_t i = 0; i < N; ++i)
        b[off + i] = static_cast<std::uint8_t>(a[i]);
}

template <typename T, std::size_t N>
void GetBytes(ConstByteSpan b, std::size_t off, std::array<T, N>& a)
{
    static_assert(sizeof(T) == 1);
    for (std::size_t i = 0; i < N; ++i)
        a[i] = static_cast<T>(b[off + i]);
}

template <std::size_t N>
void PutI32s(ByteSpan b, std::size_t off, const std::array<std::int32_t, N>& a)
{
    for (std::size_t i = 0; i < N; ++i)
        PutI32(b, off + 4 * i, a[i]);
}

template <std::size_t N>
void GetI32s(ConstByteSpan b, std::size_t off, std::array<std::int32_t, N>& a)
{
    for (std::size_t i = 0; i < N; ++i)
        a[i] = GetI32(b, off + 4 * i);
}

template <std::size_t N>
void PutF64s(ByteSpan b, std::size_t off, const std::array<double, N>& a)
{
    for (std::size_t i = 0; i < N; ++i)
        PutF64(b, off + 8 * i, a[i]);
}

template <std::size_t N>
void GetF64s(ConstByteSpan b, std::size_t off, std::array<double, N>& a)
{
    for (std::size_t i = 0; i < N; ++i)
        a[i] = GetF64(b, off + 8 * i);
}

} // namespace le

// The text of a NUL-terminated field of `width` bytes: the bytes up to the
// first NUL, or the whole field when it holds none.
inline std::string FieldText(const char* field, std::size_t width)
{
    const void* nul = std::memchr(field, 0, width);
    std::size_t len = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - field) : width;
    return std::string(field, len);
}

// Copies up to `room` characters of text to `out`, leaving out NUL bytes (a
// NUL inside a stored text would end it early, and in a packed field shift
// every later text by one); returns the count copied.
inline std::size_t CopyTextWithoutNuls(char* out, std::size_t room, std::string_view text)
{
    if (text.find('\0') == std::string_view::npos) {
        const std::size_t len = text.size() < room ? text.size() : room;
        if (len > 0)
            std::memcpy(out, text.data(), len);
        return len;
    }
    std::size_t len = 0;
    for (char c : text) {
        if (len >= room)
            break;
        if (c != '\0')
            out[len++] = c;
    }
    return len;
}

// The characters of a text that a field stores: all but its NUL bytes.
inline std::size_t StoredLength(std::string_view text)
{
    return text.size() - static_cast<std::size_t>(std::count(text.begin(), text.end(), '\0'));
}

// Copies text with its closing NUL into a field of `width` bytes; a longer
// text is cut to width - 1 characters, and NUL bytes inside it are left out.
// The bytes behind the NUL keep what they held. True when the whole text
// found room, false when it was cut.
inline bool SetFieldText(char* field, std::size_t width, std::string_view text)
{
    if (width == 0)
        return text.empty();
    const std::size_t len = CopyTextWithoutNuls(field, width - 1, text);
    field[len] = '\0';
    return len == text.size() || len == StoredLength(text);
}

// A text that a save had to cut to fit its field: which text it is, the
// characters it has on screen and the characters the field kept.
struct ShortenedText {
    std::string what; // "formula A", "cell B13", "the note", ...
    std::size_t length = 0;
    std::size_t kept = 0;
    bool operator==(const ShortenedText&) const = default;
};

// What one save cut, in the order the fields were written.
using ShortenedTexts = std::vector<ShortenedText>;

// One text of a packed field that was cut: its place among the texts.
struct PackedCut {
    std::size_t index = 0;
    std::size_t length = 0;
    std::size_t kept = 0;
};

// A fixed-width text field. Its raw bytes are kept, so a record read and
// written again is the same bytes.
template <std::size_t N>
struct TextField {
    static_assert(N >= 1);
    std::array<char, N> bytes{};

    static constexpr std::size_t Width = N;
    std::string text() const { return FieldText(bytes.data(), N); }
    // True when the whole text fit; false when it was cut to N - 1 characters.
    bool setText(std::string_view t) { return SetFieldText(bytes.data(), N, t); }
    // The same, adding the text to `cut` under the name what() gives when it
    // had to be cut (the name is made only then).
    template <typename NameFn>
    void setText(std::string_view t, ShortenedTexts& cut, NameFn what)
    {
        if (!setText(t))
            cut.push_back({std::string(what()), StoredLength(t), N - 1});
    }
    bool operator==(const TextField&) const = default;
};

template <std::size_t N>
void PutText(ByteSpan b, std::size_t off, const TextField<N>& t) { le::PutBytes(b, off, t.bytes); }

template <std::size_t N>
void GetText(ConstByteSpan b, std::size_t off, TextField<N>& t) { le::GetBytes(b, off, t.bytes); }

// A packed text field: `Count` texts one after another, each ended by its
// NUL, the first at the field's start. An empty text is a lone NUL.
template <std::size_t N, std::size_t Count = 16>
struct PackedTexts {
    static_assert(N >= Count);
    std::array<char, N> bytes{};

    static constexpr std::size_t Width = N;

    // The Count texts. Unpacking never reads beyond the field: a text that
    // runs to the field's end without a NUL ends there, and the texts after
    // it are empty.
    std::array<std::string, Count> unpack() const
    {
        std::array<std::string, Count> out;
        std::size_t pos = 0;
        for (std::size_t i = 0; i < Count && pos < N; ++i) {
            out[i] = FieldText(bytes.data() + pos, N - pos);
            pos += out[i].size() + 1;
        }
        return out;
    }

    // Packs the texts. Every text keeps its place: when the texts do not fit,
    // each is cut so that it and the texts after it still find room for
    // their NULs, and a NUL byte inside a text is left out. The bytes behind
    // the last NUL keep what they held. Returns the texts that were cut, in
    // their order (none when all fit).
    template <typename Range>
    std::vector<PackedCut> pack(const Range& texts)
    {
        std::vector<PackedCut> cuts;
        std::size_t pos = 0;
        std::size_t i = 0;
        for (const auto& t : texts) {
            if (i >= Count)
                break;
            std::string_view text(t);
            std::size_t room = N - pos - (Count - i); // characters this text may take
            std::size_t len = CopyTextWithoutNuls(bytes.data() + pos, room, text);
            bytes[pos + len] = '\0';
            if (len != text.size() && len != StoredLength(text))
                cuts.push_back({i, StoredLength(text), len});
            pos += len + 1;
            ++i;
        }
        for (; i < Count; ++i)
            bytes[pos++] = '\0';
        return cuts;
    }

    // The same, adding each cut text to `cut` under the name what(index)
    // gives (made only for a cut text).
    template <typename Range, typename NameFn>
    void pack(const Range& texts, ShortenedTexts& cut, NameFn what)
    {
        for (const PackedCut& c : pack(texts))
            cut.push_back({std::string(what(c.index)), c.length, c.kept});
    }

    bool operator==(const PackedTexts&) const = default;
};

template <std::size_t N, std::size_t C>
void PutText(ByteSpan b, std::size_t off, const PackedTexts<N, C>& t) { le::PutBytes(b, off, t.bytes); }

template <std::size_t N, std::size_t C>
void GetText(ConstByteSpan b, std::size_t off, PackedTexts<N, C>& t) { le::GetBytes(b, off, t.bytes); }

// Arrays of text fields laid out one after another from off.
template <std::size_t W, std::size_t N>
void PutTexts(ByteSpan b, std::size_t off, const std::array<TextField<W>, N>& a)
{
    for (std::size_t i = 0; i < N; ++i)
        PutText(b, off + W * i, a[i]);
}

template <std::size_t W, std::size_t N>
void GetTexts(ConstByteSpan b, std::size_t off, std::array<TextField<W>, N>& a)
{
    for (std::size_t i = 0; i < N; ++i)
        GetText(b, off + W * i, a[i]);
}

// A record encoded into a zero-filled buffer of its size.
template <typename Rec>
std::vector<std::uint8_t> ImageOf(const Rec& r)
{
    std::vector<std::uint8_t> out(Rec::Size, 0);
    r.encode(ByteSpan(out));
    return out;
}

} // namespace numexa
