// The engine's packed file form: a 32-bit little-endian expanded size S, then
// an LZ77 bit stream over a 32767-byte window that starts out as zeros.
//
// Items, most significant bit first, until S bytes are produced:
//   literal  0, then the byte in 8 bits
//   match    1, then a 15-bit position P and an 8-bit length N: N bytes copied
//            from 32767 - P bytes back in the output (P = 0 is the farthest)
// The last byte is padded with 0 bits.
//
// An expanded file lives in one block of S + 32767 bytes: the zero window,
// then the S bytes. The caller frees the block with delete[].
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint32_t LZ_WINDOW_SIZE = 32767;
constexpr uint32_t LZ_MIN_MATCH = 4;
// The longest look-ahead the compressor searches: matches stay below it.
constexpr uint32_t LZ_LOOKAHEAD = 256;
// The largest expanded size a file may claim, whatever its stream holds.
constexpr uint32_t LZ_MAX_EXPANDED_SIZE = 256u << 20;

// Reads and expands a whole file. Returns 1 and hands out the block, the data
// (32767 bytes into the block) and S; returns 0 with nothing allocated when
// the file is missing, shorter than its header, or claims an expanded size
// its stream cannot produce.
int LzLoadFile(const char* fileName, uint8_t** block, uint8_t** data, uint32_t* size);

// The same over a file image already in memory.
int LzExpandImage(const uint8_t* image, size_t imageSize, uint8_t** block, uint8_t** data, uint32_t* size);

// Compresses the whole source file into the destination. Returns 1, or 0
// when the source cannot be read or the destination cannot be written.
int LzCompressFile(const char* destFileName, const char* sourceFileName);

// The most bytes a stream of this many bytes can expand to (one 24-bit match
// yields at most 255 bytes).
size_t LzMaxExpandedSize(size_t compressedSize);

// Expands into block (whose first 32767 bytes are zero) up to size bytes and
// returns how many it produced. Never writes past the size bytes nor reads
// past the compressed bytes; a stream that ends early leaves the rest zero.
uint32_t LzDecode(uint8_t* block, uint32_t size, const uint8_t* compressed, size_t compressedSize);

// Writes the bit stream of input (which stands 32767 zero bytes into its
// buffer) into out, which holds at least ceil(9 * inputLength / 8) zeroed
// bytes, and its length in bytes.
void LzEncode(uint8_t* out, uint32_t* outLength, const uint8_t* input, uint32_t inputLength);

// The compressor's window search. window points at the 32767 bytes before
// the pattern. Returns the length (0 when under 4) and the window offset of
// the longest match shorter than lookahead; the earliest offset found wins.
uint32_t LzFindLongestMatch(const uint8_t* window, const uint8_t* pattern, uint32_t windowSize, uint32_t lookahead,
                            uint32_t* offset);

// Looks for the n pattern bytes in the window at or after *offset, among the
// offsets a with a + n < windowSize. Returns 1 with the offset, or 0 with
// the offset 0.
int LzFindMatch(const uint8_t* window, const uint8_t* pattern, uint32_t windowSize, uint32_t n, uint32_t* offset);
