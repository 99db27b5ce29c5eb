// The token stream of a DirectX file, in either of its two encodings. The
// 16-byte header "xof 0302txt 0064" names the version, the encoding ("txt "
// or "bin ") and the float size of the binary form ("0032" or "0064").
//
// Binary tokens are a little-endian 16-bit code, some with data behind it:
//   NAME 1          u32 length, the characters
//   STRING 2        u32 length, the characters; the separator that ends the
//                   string follows as a token of its own (SEMICOLON or COMMA)
//   INTEGER 3       u32 value
//   GUID 5          16 bytes (u32, u16, u16, 8 bytes)
//   INTEGER_LIST 6  u32 count, count u32 values
//   FLOAT_LIST 7    u32 count, count floats of the header's float size
// and the plain codes for punctuation and keywords (10 to 52).
//
// The text form is tokenised into the same codes: names, quoted strings,
// numbers (integers as INTEGER, the others as FLOAT_LIST of one value),
// GUIDs in angle brackets, punctuation and the keywords of templates.
// Comments run from "//" or "#" to the end of the line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "host/dx/XFileTemplates.h"

enum XToken : uint16_t {
    XTOK_NONE = 0,
    XTOK_NAME = 1,
    XTOK_STRING = 2,
    XTOK_INTEGER = 3,
    XTOK_GUID = 5,
    XTOK_INTEGER_LIST = 6,
    XTOK_FLOAT_LIST = 7,
    XTOK_OBRACE = 10,
    XTOK_CBRACE = 11,
    XTOK_OPAREN = 12,
    XTOK_CPAREN = 13,
    XTOK_OBRACKET = 14,
    XTOK_CBRACKET = 15,
    XTOK_OANGLE = 16,
    XTOK_CANGLE = 17,
    XTOK_DOT = 18,
    XTOK_COMMA = 19,
    XTOK_SEMICOLON = 20,
    XTOK_TEMPLATE = 31,
    XTOK_WORD = 40,
    XTOK_DWORD = 41,
    XTOK_FLOAT = 42,
    XTOK_DOUBLE = 43,
    XTOK_CHAR = 44,
    XTOK_UCHAR = 45,
    XTOK_SWORD = 46,
    XTOK_SDWORD = 47,
    XTOK_VOID = 48,
    XTOK_LPSTR = 49,
    XTOK_UNICODE = 50,
    XTOK_CSTRING = 51,
    XTOK_ARRAY = 52,
    XTOK_END = 0xFFFF, // no more input
};

struct XTokenValue {
    XToken type = XTOK_NONE;
    std::string text;     // NAME and STRING
    uint32_t integer = 0; // INTEGER
    XGUID guid;           // GUID
    // INTEGER_LIST and FLOAT_LIST: the values stay in the input.
    const uint8_t* list = nullptr;
    uint32_t listCount = 0;
    uint32_t listStride = 4;
    double textNumber = 0; // a text FLOAT_LIST holds its single value here
};

class XFileTokenizer {
public:
    // Checks the header. Fails for a short or unknown header and for the
    // compressed encodings.
    bool Open(const uint8_t* data, size_t size);

    bool Failed() const { return m_Failed; }
    // Bytes not yet tokenised: an upper bound on the values still to come.
    size_t Remaining() const { return m_Size - m_Pos; }

    // The next token without consuming it.
    const XTokenValue& Peek();
    // Consumes the next token. XTOK_END at the end, and also after a broken
    // token (Failed() then tells which).
    XTokenValue Next();

    // Reads the n-th value of a list token.
    static uint32_t ListInteger(const XTokenValue& t, uint32_t i);
    static double ListFloat(const XTokenValue& t, uint32_t i);

private:
    bool ReadToken(XTokenValue& t);
    bool ReadBinary(XTokenValue& t);
    bool ReadText(XTokenValue& t);
    bool Fail();

    const uint8_t* m_Data = nullptr;
    size_t m_Size = 0;
    size_t m_Pos = 0;
    bool m_Binary = false;
    uint32_t m_FloatSize = 4;
    bool m_Failed = false;
    bool m_HasPeek = false;
    XTokenValue m_Peek;
};
