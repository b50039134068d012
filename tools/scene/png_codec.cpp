/*
 * Decodes PNG files to 8-bit RGBA or 16-bit gray images, encodes RGB and 16-bit gray PNG files,
 * and moves whole files to and from disk. Both decoders go through decode_png, which checks the
 * chunks, joins the image data, has inflate_zlib unpack it with the exact expected size as its
 * limit, and undoes the row filters into a Decoded; the decoders then convert its samples. The
 * encoders build unfiltered rows and hand them to encode, which wraps them in uncompressed deflate
 * blocks. Decoding and file functions report failure by false or null plus a message in *error,
 * and output may then be partly filled.
 */
#include "png_codec.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "output_file.h"

namespace scene::png_codec {

// --- checksums ------------------------------------------------------------------------

namespace {
// Entry n is what eight one-bit steps, low bit first, make of byte n, so crc32 can advance a whole
// byte with one lookup.
std::array<uint32_t, 256> make_crc_table() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}
}  // namespace

// The inversion on entry cancels the one on exit, so an earlier result can be passed as crc to
// continue: crc32(b, m, crc32(a, n)) is the checksum of a followed by b.
uint32_t crc32(const uint8_t* data, std::size_t size, uint32_t crc) {
    static const std::array<uint32_t, 256> table = make_crc_table();
    uint32_t c = crc ^ 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// The low half of the result is the running byte sum, the high half the sum of those sums. Both
// are unpacked from adler, so a previous result continues the checksum over the next piece.
uint32_t adler32(const uint8_t* data, std::size_t size, uint32_t adler) {
    uint32_t a = adler & 0xFFFF, b = adler >> 16;
    // 5552 bytes is the longest run whose sums cannot overflow 32 bits.
    while (size > 0) {
        std::size_t run = size < 5552 ? size : 5552;
        size -= run;
        for (std::size_t i = 0; i < run; ++i) {
            a += *data++;
            b += a;
        }
        // Reducing once per run is enough: starting from 65520 in both sums, 5552 bytes of 255
        // bring b to 4294690200, just under 2^32.
        a %= 65521;
        b %= 65521;
    }
    return b << 16 | a;
}

// --- inflate ---------------------------------------------------------------------------

namespace {

// After a successful read fewer than 8 bits stay in buffer, so position is the first byte not yet
// touched; stored and inflate_zlib rely on this. A failed read may have advanced position without
// keeping the bits, so the source must not be read again after it.
struct Bit_Source {
    const uint8_t* data;
    std::size_t size;
    std::size_t position = 0;
    uint32_t buffer = 0;
    int count = 0;

    // n <= 16 bits, least significant first, as deflate packs them.
    bool bits(int n, uint32_t* out) {
        uint32_t value = buffer;
        while (count < n) {
            if (position >= size) return false;
            value |= uint32_t(data[position++]) << count;
            count += 8;
        }
        // Bits not asked for stay for the next call. With byte 0xB5 and n = 3 the result is 5, and
        // 0x16 remains with count 5. For n = 0 nothing is read and the result is 0, which the
        // codes without extra bits need.
        buffer = n < 32 ? value >> n : 0;
        count -= n;
        *out = value & ((uint32_t(1) << n) - 1);
        return true;
    }
    // Drops only the unread rest of the current byte, since buffer never holds a whole one between
    // reads.
    void align() {
        buffer = 0;
        count = 0;
    }
};

constexpr int kMaxBits = 15;

// count[len] is the number of codes of that length, with count[0] the symbols that have no code.
// symbol lists the coded symbols by length, then by value; that order alone defines the codes. The
// largest alphabet built here has 288 symbols, within the 320 entries.
struct Huffman {
    uint16_t count[kMaxBits + 1];
    uint16_t symbol[320];
};

// Canonical code from code lengths. Result: 0 complete, < 0 over-subscribed,
// > 0 incomplete.
int build(Huffman* h, const uint8_t* length, int n) {
    std::memset(h->count, 0, sizeof h->count);
    // Lengths index count directly, so callers must pass none above kMaxBits. Those read from a
    // stream are 3-bit values or symbols below 16.
    for (int i = 0; i < n; ++i) ++h->count[length[i]];
    // An alphabet without codes counts as complete. symbol stays unfilled, but decode never reads
    // it because the counts for lengths 1 to 15 are all zero.
    if (h->count[0] == n) return 0;
    // left is the number of codes still free at the current length; it doubles with each added
    // bit. Lengths {2, 1, 3, 3} leave 1, 1, 0: complete. Three codes of length 1 give 2 - 3 = -1:
    // over-subscribed.
    int left = 1;
    for (int len = 1; len <= kMaxBits; ++len) {
        left <<= 1;
        left -= h->count[len];
        if (left < 0) return left;
    }
    uint16_t offsets[kMaxBits + 1];
    // offsets[len] is where the symbols of that length start. For lengths {2, 1, 3, 3} the starts
    // are 0, 1 and 2, and symbol becomes {1, 0, 2, 3}.
    offsets[1] = 0;
    for (int len = 1; len < kMaxBits; ++len) offsets[len + 1] = uint16_t(offsets[len] + h->count[len]);
    for (int i = 0; i < n; ++i)
        if (length[i] != 0) h->symbol[offsets[length[i]]++] = uint16_t(i);
    return left;
}

// A symbol, or -1 when the input ends, -2 for a code the table lacks.
int decode(Bit_Source& s, const Huffman& h) {
    // first is the lowest code of the current length and index the place of its symbol. With
    // lengths {2, 1, 3, 3} the bits 1, 1, 0 pass lengths 1 and 2 and reach code 6, first 6, index
    // 2 at length 3, which yields symbol[2] = 2.
    int code = 0, first = 0, index = 0;
    for (int len = 1; len <= kMaxBits; ++len) {
        uint32_t bit;
        if (!s.bits(1, &bit)) return -1;
        // Huffman codes arrive highest bit first, unlike the other fields, so they are read one
        // bit at a time and shifted in from the right.
        code |= int(bit);
        const int count = h.count[len];
        if (code - count < first) return h.symbol[index + (code - first)];
        index += count;
        first += count;
        first <<= 1;
        code <<= 1;
    }
    return -2;
}

// Indexed by symbol - 257. Symbol 265 is index 8: base 11 plus one extra bit, so length 11 or 12.
// Symbol 285 is always 258.
constexpr uint16_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                      31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// Indexed by the distance symbol itself: symbol 4 has base 5 and one extra bit, so distance 5 or
// 6.
constexpr uint16_t kDistanceBase[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                                        193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6,
                                        6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Each method that writes output checks the limit first, so out->size() never exceeds limit and
// limit - out->size() cannot wrap. out also serves as the window that back references copy from,
// so it must hold everything produced so far.
struct Inflater {
    Bit_Source source;
    std::size_t limit;
    std::vector<uint8_t>* out;
    std::string* error;

    bool fail(const char* message) {
        *error = message;
        return false;
    }

    bool stored() {
        source.align();
        // The four header bytes must be there before p is read, and position moves past them
        // before the payload is measured.
        if (source.size - source.position < 4) return fail("truncated stored block");
        const uint8_t* p = source.data + source.position;
        const unsigned length = unsigned(p[0]) | unsigned(p[1]) << 8;
        const unsigned complement = unsigned(p[2]) | unsigned(p[3]) << 8;
        // The length is stored twice, the second time inverted: length 5 must be followed by
        // 0xFFFA.
        if ((length ^ 0xFFFFu) != complement) return fail("stored block length check failed");
        source.position += 4;
        if (source.size - source.position < length) return fail("truncated stored block");
        if (limit - out->size() < length) return fail("image data larger than the header says");
        out->insert(out->end(), source.data + source.position, source.data + source.position + length);
        source.position += length;
        return true;
    }

    // Symbols below 256 are literal bytes, 256 ends the block, and higher ones start a copy:
    // length code, its extra bits, distance code, its extra bits, read in exactly that order.
    bool codes(const Huffman& lengths, const Huffman& distances) {
        for (;;) {
            int symbol = decode(source, lengths);
            if (symbol < 0) return fail(symbol == -1 ? "truncated compressed data" : "invalid code");
            if (symbol < 256) {
                if (out->size() >= limit) return fail("image data larger than the header says");
                out->push_back(uint8_t(symbol));
                continue;
            }
            if (symbol == 256) return true;
            symbol -= 257;
            // The fixed code also has symbols 286 and 287, which would index past the 29 table
            // entries.
            if (symbol >= 29) return fail("invalid length code");
            uint32_t extra;
            if (!source.bits(kLengthExtra[symbol], &extra)) return fail("truncated compressed data");
            const std::size_t length = kLengthBase[symbol] + extra;
            symbol = decode(source, distances);
            if (symbol < 0) return fail(symbol == -1 ? "truncated compressed data" : "invalid code");
            if (symbol >= 30) return fail("invalid distance code");
            if (!source.bits(kDistanceExtra[symbol], &extra)) return fail("truncated compressed data");
            const std::size_t distance = kDistanceBase[symbol] + extra;
            // Since distance is at least 1, this check keeps from inside the existing output.
            if (distance > out->size()) return fail("distance reaches before the start of the data");
            if (limit - out->size() < length) return fail("image data larger than the header says");
            const std::size_t from = out->size() - distance;
            // Source and target may overlap, so the copy goes byte by byte: distance 1 with length
            // 5 repeats the last byte five times. It indexes the vector afresh each time because
            // push_back may move the storage.
            for (std::size_t i = 0; i < length; ++i) out->push_back((*out)[from + i]);
        }
    }

    // The tables depend on no input, so they are built once, on the first fixed block, and shared
    // by later calls.
    bool fixed() {
        struct Tables {
            Huffman lengths, distances;
            Tables() {
                uint8_t l[288];
                int i = 0;
                for (; i < 144; ++i) l[i] = 8;
                for (; i < 256; ++i) l[i] = 9;
                for (; i < 280; ++i) l[i] = 7;
                for (; i < 288; ++i) l[i] = 8;
                build(&lengths, l, 288);
                for (i = 0; i < 30; ++i) l[i] = 5;
                // Thirty 5-bit codes leave two of the 32 unused, so this build reports an
                // incomplete code. The result is ignored because decode turns the unused codes
                // into an error.
                build(&distances, l, 30);
            }
        };
        static const Tables tables;
        return codes(tables.lengths, tables.distances);
    }

    // Reads the code lengths of both alphabets, themselves Huffman coded, then builds the two
    // tables and decodes the block with them.
    bool dynamic() {
        uint32_t nlen, ndist, ncode;
        if (!source.bits(5, &nlen) || !source.bits(5, &ndist) || !source.bits(4, &ncode))
            return fail("truncated compressed data");
        nlen += 257;
        ndist += 1;
        ncode += 4;
        // These bounds hold the two alphabets to 286 + 30 = 316 lengths, which fits the 320-entry
        // array.
        if (nlen > 286 || ndist > 30) return fail("bad code counts");
        static constexpr uint8_t kOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
        uint8_t lengths[320] = {};
        for (uint32_t i = 0; i < ncode; ++i) {
            uint32_t v;
            if (!source.bits(3, &v)) return fail("truncated compressed data");
            // The first 19 entries of lengths serve briefly for the code length code. Once build
            // has made its table they are free to be overwritten by the loop below, which writes
            // at least 258 entries.
            lengths[kOrder[i]] = uint8_t(v);
        }
        Huffman code_lengths;
        if (build(&code_lengths, lengths, 19) != 0) return fail("incomplete code length code");
        uint32_t index = 0;
        // Literal and distance lengths form one sequence, so a repeat may run across the border
        // between them.
        while (index < nlen + ndist) {
            int symbol = decode(source, code_lengths);
            if (symbol < 0) return fail(symbol == -1 ? "truncated compressed data" : "invalid code");
            if (symbol < 16) {
                lengths[index++] = uint8_t(symbol);
                continue;
            }
            uint8_t value = 0;
            uint32_t repeat;
            // Symbol 16 repeats the previous length 3 to 6 times, 17 writes 3 to 10 zeros, and 18
            // writes 11 to 138 zeros.
            if (symbol == 16) {
                if (index == 0) return fail("repeat with no previous length");
                value = lengths[index - 1];
                if (!source.bits(2, &repeat)) return fail("truncated compressed data");
                repeat += 3;
            } else if (symbol == 17) {
                if (!source.bits(3, &repeat)) return fail("truncated compressed data");
                repeat += 3;
            } else {
                if (!source.bits(7, &repeat)) return fail("truncated compressed data");
                repeat += 11;
            }
            if (index + repeat > nlen + ndist) return fail("too many code lengths");
            while (repeat--) lengths[index++] = value;
        }
        // Without a code for 256 the block could never end properly.
        if (lengths[256] == 0) return fail("no end-of-block code");
        Huffman literal_codes, distance_codes;
        int left = build(&literal_codes, lengths, int(nlen));
        // An incomplete code is accepted only if it has a single symbol. For the literals that
        // symbol can only be 256, checked above.
        if (left < 0 || (left > 0 && int(nlen) - literal_codes.count[0] != 1)) return fail("bad literal code");
        left = build(&distance_codes, lengths + nlen, int(ndist));
        // A distance alphabet with no codes passes too, since build returns 0 for it; a block of
        // literals alone never needs one.
        if (left < 0 || (left > 0 && int(ndist) - distance_codes.count[0] != 1)) return fail("bad distance code");
        return codes(literal_codes, distance_codes);
    }

    bool run() {
        for (;;) {
            uint32_t last, type;
            if (!source.bits(1, &last) || !source.bits(2, &type)) return fail("truncated compressed data");
            bool ok = type == 0 ? stored() : type == 1 ? fixed() : type == 2 ? dynamic() : fail("bad block type");
            if (!ok) return false;
            if (last) return true;
        }
    }
};

}  // namespace

// Output shorter than limit is not an error here; the caller must compare the size. Bytes after
// the checksum are ignored.
bool inflate_zlib(const uint8_t* data, std::size_t size, std::size_t limit, std::vector<uint8_t>* out,
                  std::string* error) {
    out->clear();
    if (size < 2) return (*error = "truncated compressed data", false);
    const unsigned cmf = data[0], flg = data[1];
    // Requires method 8, a window of at most 32K, a header divisible by 31 and no preset
    // dictionary. The pair 0x78 0x01 that encode writes passes: 30721 = 31 * 991.
    if ((cmf & 0x0F) != 8 || (cmf >> 4) > 7 || (cmf * 256 + flg) % 31 != 0 || (flg & 0x20))
        return (*error = "bad zlib header", false);
    Inflater inflater{Bit_Source{data + 2, size - 2}, limit, out, error};
    if (!inflater.run()) return false;
    // The 2 skips the zlib header, which the bit source does not see. Unused bits of the last
    // deflate byte are padding, so the big-endian checksum starts at position.
    const std::size_t at = 2 + inflater.source.position;
    if (size - at < 4) return (*error = "truncated compressed data", false);
    const uint32_t expected = uint32_t(data[at]) << 24 | uint32_t(data[at + 1]) << 16 | uint32_t(data[at + 2]) << 8 |
                              uint32_t(data[at + 3]);
    if (expected != adler32(out->data(), out->size())) return (*error = "image data checksum mismatch", false);
    return true;
}

// --- PNG decoding --------------------------------------------------------------------------

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

uint32_t be32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// Samples in rows and key keep the file's bit depth; palette entries are red, green, blue, alpha.
struct Decoded {
    uint32_t width = 0, height = 0;
    int bit_depth = 0, color_type = 0, channels = 0;
    std::size_t row_bytes = 0;
    std::vector<uint8_t> rows;  // unfiltered, row_bytes each
    uint8_t palette[256][4] = {};
    bool has_key = false;
    uint16_t key[3] = {};
};

int channels_of(int color_type) {
    switch (color_type) {
    case 0: return 1;
    case 2: return 3;
    case 3: return 1;
    case 4: return 2;
    case 6: return 4;
    default: return 0;
    }
}

// Also rejects unknown color types, so channels_of is never left with its 0 once a header is
// accepted.
bool depth_allowed(int color_type, int depth) {
    switch (color_type) {
    case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6: return depth == 8 || depth == 16;
    default: return false;
    }
}

// Picks the neighbour closest to a + b - c; ties go to a, then b, so the order of tests matters.
// For a = 10, b = 20, c = 12 the estimate is 18, the gaps are 8, 2 and 6, and the result is 20.
uint8_t paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = p > a ? p - a : a - p;
    const int pb = p > b ? p - b : b - p;
    const int pc = p > c ? p - c : c - p;
    if (pa <= pb && pa <= pc) return uint8_t(a);
    return pb <= pc ? uint8_t(b) : uint8_t(c);
}

bool decode_png(const std::vector<uint8_t>& file, Decoded* d, std::string* error) {
    auto fail = [error](const std::string& message) {
        *error = message;
        return false;
    };
    if (!check_signature(file.data(), file.size(), error)) return false;
    // The signature check guarantees 8 bytes, and each chunk is measured before at moves on, so at
    // never passes the end and file.size() - at cannot wrap.
    std::size_t at = 8;
    bool seen_header = false, seen_end = false, seen_data = false;
    std::vector<uint8_t> compressed;
    // Alpha starts opaque because tRNS may cover only some entries. Colors past the end of the
    // palette stay zero, so any 8-bit index finds an entry.
    for (int i = 0; i < 256; ++i) d->palette[i][3] = 255;
    int palette_entries = 0;
    while (!seen_end) {
        // A chunk takes 12 bytes besides its data: length, type and checksum.
        if (file.size() - at < 12) return fail("truncated PNG file");
        const uint32_t length = be32(&file[at]);
        const uint8_t* type = &file[at + 4];
        if (length > 0x7FFFFFFFu || file.size() - at - 12 < length) return fail("truncated PNG file");
        const uint8_t* data = &file[at + 8];
        const bool critical = (type[0] & 0x20) == 0;
        // The checksum covers the type and the data but not the length field.
        const bool crc_ok = be32(data + length) == crc32(type, length + 4);
        at += 12 + std::size_t(length);
        if (!crc_ok) {
            if (critical) return fail("PNG chunk checksum mismatch");
            continue;  // an ancillary chunk that is damaged is only skipped
        }
        const std::string name(reinterpret_cast<const char*>(type), 4);
        // Later branches use color_type, so the header has to be read before them.
        if (!seen_header && name != "IHDR") return fail("PNG file does not start with a header");
        if (name == "IHDR") {
            if (seen_header || length != 13) return fail("bad PNG header");
            seen_header = true;
            d->width = be32(data);
            d->height = be32(data + 4);
            d->bit_depth = data[8];
            d->color_type = data[9];
            // The size is bounded before any buffer is sized from it. The product is taken in 64
            // bits so that it cannot wrap first.
            if (d->width < 1 || d->height < 1 || d->width > uint32_t(kMaxPngSide) || d->height > uint32_t(kMaxPngSide) ||
                int64_t(d->width) * int64_t(d->height) > kMaxPngPixels)
                return fail("PNG image size out of range");
            if (!depth_allowed(d->color_type, d->bit_depth)) return fail("bad PNG color type or bit depth");
            if (data[10] != 0 || data[11] != 0) return fail("unknown PNG compression or filter method");
            if (data[12] == 1) return fail("interlaced PNG files are not supported");
            if (data[12] != 0) return fail("unknown PNG interlace method");
            d->channels = channels_of(d->color_type);
            // Rows are padded to whole bytes: 10 one-bit gray pixels take (10 + 7) / 8 = 2 bytes.
            d->row_bytes = (std::size_t(d->width) * std::size_t(d->channels * d->bit_depth) + 7) / 8;
        } else if (name == "PLTE") {
            if (length % 3 != 0 || length / 3 > 256 || length == 0 || seen_data) return fail("bad PNG palette");
            palette_entries = int(length / 3);
            for (int i = 0; i < palette_entries; ++i)
                for (int c = 0; c < 3; ++c) d->palette[i][c] = data[3 * i + c];
        } else if (name == "tRNS") {
            if (d->color_type == 3) {
                if (length > 256) return fail("bad PNG transparency");
                for (uint32_t i = 0; i < length; ++i) d->palette[i][3] = data[i];
            } else if (d->color_type == 0 || d->color_type == 2) {
                const uint32_t n = d->color_type == 0 ? 1 : 3;
                if (length != 2 * n) return fail("bad PNG transparency");
                // The key stays at the file's bit depth because decode_rgba compares it with
                // unconverted samples.
                for (uint32_t c = 0; c < n; ++c) d->key[c] = uint16_t(data[2 * c] << 8 | data[2 * c + 1]);
                d->has_key = true;
            }
        } else if (name == "IDAT") {
            seen_data = true;
            // The image data is one zlib stream that may be cut anywhere between chunks, so it is
            // joined before inflating.
            compressed.insert(compressed.end(), data, data + length);
        } else if (name == "IEND") {
            seen_end = true;
        } else if (critical) {
            return fail("unknown critical PNG chunk " + name);
        }
    }
    if (!seen_data) return fail("PNG file has no image data");
    if (d->color_type == 3 && palette_entries == 0) return fail("PNG palette missing");

    const std::size_t stride = d->row_bytes + 1;
    // Each packed row has one filter byte in front of its row_bytes.
    const std::size_t expected = stride * d->height;
    std::vector<uint8_t> raw;
    std::string inflate_error;
    if (!inflate_zlib(compressed.data(), compressed.size(), expected, &raw, &inflate_error))
        return fail("bad PNG image data: " + inflate_error);
    if (raw.size() != expected) return fail("bad PNG image data: too short");

    // Distance to the matching byte of the pixel on the left, at least 1: 16-bit RGB gives 6,
    // one-bit gray gives 1.
    const std::size_t bpp = std::size_t(d->channels * d->bit_depth + 7) / 8;
    d->rows.assign(d->row_bytes * d->height, 0);
    for (uint32_t y = 0; y < d->height; ++y) {
        const uint8_t filter = raw[stride * y];
        const uint8_t* in = &raw[stride * y + 1];
        uint8_t* row = &d->rows[d->row_bytes * y];
        const uint8_t* up = y > 0 ? &d->rows[d->row_bytes * (y - 1)] : nullptr;
        for (std::size_t x = 0; x < d->row_bytes; ++x) {
            // a is the byte to the left, b the one above and c the one above left, all already
            // unfiltered and 0 outside the image. Rows and bytes must therefore be handled in
            // increasing order.
            const int a = x >= bpp ? row[x - bpp] : 0;
            const int b = up ? up[x] : 0;
            const int c = up && x >= bpp ? up[x - bpp] : 0;
            int v;
            switch (filter) {
            case 0: v = in[x]; break;
            case 1: v = in[x] + a; break;
            case 2: v = in[x] + b; break;
            case 3: v = in[x] + ((a + b) >> 1); break;
            case 4: v = in[x] + paeth(a, b, c); break;
            default: return fail("bad PNG row filter");
            }
            // Filters work modulo 256: 200 + 100 is stored as 44. The sum a + b of filter 3 is
            // halved before any wrapping.
            row[x] = uint8_t(v);
        }
    }
    return true;
}

// Sample k of a row at the file's bit depth.
unsigned sample(const Decoded& d, const uint8_t* row, std::size_t k) {
    switch (d.bit_depth) {
    case 16: return unsigned(row[2 * k]) << 8 | row[2 * k + 1];
    case 8: return row[k];
    default: {
        // Small samples are packed from the high bit down. At depth 2, sample 5 starts at bit 10:
        // byte 1, shift 8 - 2 - 2 = 4.
        const std::size_t bit = k * std::size_t(d.bit_depth);
        const unsigned shift = unsigned(8 - d.bit_depth) - unsigned(bit & 7);
        return (row[bit >> 3] >> shift) & ((1u << d.bit_depth) - 1);
    }
    }
}

uint8_t to8(const Decoded& d, unsigned v) {
    if (d.bit_depth == 16) return uint8_t(v >> 8);
    if (d.bit_depth == 8) return uint8_t(v);
    // Scales the full range onto 0 to 255: at depth 2 the values 0, 1, 2, 3 become 0, 85, 170,
    // 255.
    return uint8_t(v * 255 / ((1u << d.bit_depth) - 1));
}

}  // namespace

bool check_signature(const uint8_t* data, std::size_t size, std::string* error) {
    if (size >= sizeof kSignature && std::memcmp(data, kSignature, sizeof kSignature) == 0) return true;
    *error = "not a PNG file";
    return false;
}

bool decode_rgba(const std::vector<uint8_t>& file, Rgba_Image* image, std::string* error) {
    Decoded d;
    if (!decode_png(file, &d, error)) return false;
    image->width = int32_t(d.width);
    image->height = int32_t(d.height);
    image->rgba.assign(std::size_t(d.width) * d.height * 4, 0);
    for (uint32_t y = 0; y < d.height; ++y) {
        const uint8_t* row = &d.rows[d.row_bytes * y];
        for (uint32_t x = 0; x < d.width; ++x) {
            uint8_t* out = &image->rgba[(std::size_t(y) * d.width + x) * 4];
            const std::size_t k = std::size_t(x) * d.channels;
            switch (d.color_type) {
            case 0: {
                const unsigned g = sample(d, row, k);
                out[0] = out[1] = out[2] = to8(d, g);
                // The key is compared before conversion; after it, 16-bit values differing only in
                // the low byte would match as well.
                out[3] = d.has_key && g == d.key[0] ? 0 : 255;
                break;
            }
            case 2: {
                const unsigned r = sample(d, row, k), g = sample(d, row, k + 1), b = sample(d, row, k + 2);
                out[0] = to8(d, r);
                out[1] = to8(d, g);
                out[2] = to8(d, b);
                out[3] = d.has_key && r == d.key[0] && g == d.key[1] && b == d.key[2] ? 0 : 255;
                break;
            }
            case 3: {
                const unsigned i = sample(d, row, k);
                std::memcpy(out, d.palette[i], 4);
                break;
            }
            case 4:
                out[0] = out[1] = out[2] = to8(d, sample(d, row, k));
                out[3] = to8(d, sample(d, row, k + 1));
                break;
            // Only color type 6 gets here, as decode_png has refused the rest.
            default:
                for (int c = 0; c < 4; ++c) out[c] = to8(d, sample(d, row, k + std::size_t(c)));
                break;
            }
        }
    }
    return true;
}

bool decode_gray16(const std::vector<uint8_t>& file, Gray16_Image* image, std::string* error) {
    Decoded d;
    if (!decode_png(file, &d, error)) return false;
    // Tested only after a full decode, so a damaged file gets the decoder's message instead of
    // this one.
    if (d.color_type != 0 || d.bit_depth != 16) return (*error = "not a 16-bit grayscale PNG file", false);
    image->width = int32_t(d.width);
    image->height = int32_t(d.height);
    image->values.assign(std::size_t(d.width) * d.height, 0);
    for (uint32_t y = 0; y < d.height; ++y)
        for (uint32_t x = 0; x < d.width; ++x)
            image->values[std::size_t(y) * d.width + x] = uint16_t(sample(d, &d.rows[d.row_bytes * y], x));
    return true;
}

// --- PNG encoding --------------------------------------------------------------------------

namespace {

void put32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v >> 24));
    out.push_back(uint8_t(v >> 16));
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

// data must not point into out, which grows here. An empty chunk such as IEND still takes 12
// bytes.
void chunk(std::vector<uint8_t>& out, const char* type, const uint8_t* data, std::size_t size) {
    put32(out, uint32_t(size));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + size);
    put32(out, crc32(&out[start], size + 4));
}

// rows: the filtered scan lines (a filter byte 0 and the row's bytes each).
std::vector<uint8_t> encode(uint32_t width, uint32_t height, uint8_t depth, uint8_t color_type,
                            const std::vector<uint8_t>& rows) {
    std::vector<uint8_t> out(kSignature, kSignature + 8);
    uint8_t header[13];
    for (int i = 0; i < 4; ++i) {
        header[i] = uint8_t(width >> (24 - 8 * i));
        header[4 + i] = uint8_t(height >> (24 - 8 * i));
    }
    header[8] = depth;
    header[9] = color_type;
    // Compression, filter method and interlacing are all 0, the only values decode_png accepts.
    header[10] = header[11] = header[12] = 0;
    chunk(out, "IHDR", header, sizeof header);

    // A zlib stream of stored blocks: the reader needs no compressor's help.
    std::vector<uint8_t> z = {0x78, 0x01};
    std::size_t at = 0;
    do {
        // A stored block carries a 16-bit length, so 65535 is its maximum; 70000 bytes become
        // blocks of 65535 and 4465. With no rows at all the do loop still writes the final block,
        // empty.
        const std::size_t n = rows.size() - at < 65535 ? rows.size() - at : 65535;
        const bool last = at + n == rows.size();
        // Block type 0 and the last flag fill three bits; the remaining five are the padding a
        // stored block needs before its length.
        z.push_back(last ? 1 : 0);
        z.push_back(uint8_t(n));
        z.push_back(uint8_t(n >> 8));
        z.push_back(uint8_t(~n));
        z.push_back(uint8_t(~n >> 8));
        z.insert(z.end(), rows.begin() + std::ptrdiff_t(at), rows.begin() + std::ptrdiff_t(at + n));
        at += n;
    } while (at < rows.size());
    // The checksum is over the unpacked rows, not over the blocks with their headers.
    put32(z, adler32(rows.data(), rows.size()));
    // Splits the stream into IDAT chunks of at most 1 MiB, without regard to block borders.
    for (std::size_t from = 0; from < z.size(); from += std::size_t(1) << 20) {
        const std::size_t n = z.size() - from < (std::size_t(1) << 20) ? z.size() - from : std::size_t(1) << 20;
        chunk(out, "IDAT", &z[from], n);
    }
    chunk(out, "IEND", nullptr, 0);
    return out;
}

}  // namespace

// Alpha is dropped. image.rgba must hold width * height * 4 bytes; the size is not checked here.
std::vector<uint8_t> encode_rgb(const Rgba_Image& image) {
    std::vector<uint8_t> rows;
    rows.reserve((std::size_t(image.width) * 3 + 1) * std::size_t(image.height));
    for (int32_t y = 0; y < image.height; ++y) {
        rows.push_back(0);
        for (int32_t x = 0; x < image.width; ++x) {
            const uint8_t* p = &image.rgba[(std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 4];
            rows.insert(rows.end(), p, p + 3);
        }
    }
    return encode(uint32_t(image.width), uint32_t(image.height), 8, 2, rows);
}

std::vector<uint8_t> encode_gray16(const Gray16_Image& image) {
    std::vector<uint8_t> rows;
    rows.reserve((std::size_t(image.width) * 2 + 1) * std::size_t(image.height));
    for (int32_t y = 0; y < image.height; ++y) {
        rows.push_back(0);
        for (int32_t x = 0; x < image.width; ++x) {
            const uint16_t v = image.values[std::size_t(y) * std::size_t(image.width) + std::size_t(x)];
            // PNG stores 16-bit samples high byte first, whatever the machine's byte order.
            rows.push_back(uint8_t(v >> 8));
            rows.push_back(uint8_t(v));
        }
    }
    return encode(uint32_t(image.width), uint32_t(image.height), 16, 0, rows);
}

// --- files --------------------------------------------------------------------------------

std::FILE* open_for_reading(const std::string& path, std::string* error) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        *error = "cannot open " + path + ": it is a directory";
        return nullptr;
    }
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) *error = "cannot open " + path + ": " + std::strerror(errno);
    return f;
}

bool read_file(const std::string& path, std::vector<uint8_t>* bytes, std::size_t limit, std::string* error) {
    bytes->clear();
    std::FILE* f = open_for_reading(path, error);
    if (!f) return false;
    uint8_t buffer[65536];
    bool ok = true;
    for (;;) {
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, f);
        if (n > 0) {
            // Checked before appending, so the size never passes limit and the subtraction cannot
            // wrap. A file of exactly limit bytes is accepted.
            if (limit - bytes->size() < n) {
                *error = path + " is too large";
                ok = false;
                break;
            }
            bytes->insert(bytes->end(), buffer, buffer + n);
        }
        // A short count means end of file or an error, and only ferror tells which. A file of
        // exactly 65536 bytes takes a second read that returns 0.
        if (n < sizeof buffer) {
            if (std::ferror(f)) {
                *error = "cannot read " + path + ": " + std::strerror(errno);
                ok = false;
            }
            break;
        }
    }
    std::fclose(f);
    return ok;
}

bool write_stream(std::FILE* f, const std::vector<uint8_t>& bytes, std::string* error) {
    // Cleared so that an error left by an earlier call is not reported as the cause.
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size()) return true;
    *error = errno ? std::strerror(errno) : "write error";
    return false;
}

bool write_file(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
    Output_File out;
    if (!out.open(path, error)) return false;
    std::string reason;
    // commit is reached only once the stream has taken all the bytes; a failed write returns
    // without it.
    if (!write_stream(out.stream(), bytes, &reason)) return (*error = "cannot write " + out.name() + ": " + reason, false);
    return out.commit(error);
}

}  // namespace scene::png_codec
