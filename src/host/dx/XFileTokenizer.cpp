/*
 * Splits a DirectX file, text or binary, into one stream of tokens. Open checks the 16-byte header
 * and chooses the reader, then Peek and Next deliver tokens with a lookahead of one. Both readers
 * advance m_Pos, and a failure is final until the next Open. The end of the data and a broken file
 * both arrive as XTOK_END, so m_Failed is what tells them apart. Binary lists are not copied:
 * their tokens point into the caller's data, which must outlive them.
 */
#include "host/dx/XFileTokenizer.h"

#include <cstdlib>
#include <cstring>

namespace {

// Names and strings longer than this are taken for a broken file.
constexpr uint32_t MAX_TEXT_LENGTH = 65535;

// Builds the value byte by byte, so p needs no alignment and the host's byte order does not
// matter. The caller checks that four bytes are there.
uint32_t ReadU32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

bool IsNameStart(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsNameChar(uint8_t c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-'; }
bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }

int HexValue(uint8_t c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The text keywords of templates, matched without case ("DWORD", "float").
XToken KeywordOf(const std::string& word)
{
    // Several spellings share a token, such as BYTE with UCHAR and STRING with LPSTR. The whole
    // word has to match, so "Words" stays a name.
    static const struct {
        const char* word;
        XToken token;
    } table[] = {
        {"template", XTOK_TEMPLATE}, {"WORD", XTOK_WORD},       {"DWORD", XTOK_DWORD},     {"FLOAT", XTOK_FLOAT},
        {"DOUBLE", XTOK_DOUBLE},     {"CHAR", XTOK_CHAR},       {"UCHAR", XTOK_UCHAR},     {"BYTE", XTOK_UCHAR},
        {"SWORD", XTOK_SWORD},       {"SDWORD", XTOK_SDWORD},   {"VOID", XTOK_VOID},       {"STRING", XTOK_LPSTR},
        {"LPSTR", XTOK_LPSTR},       {"UNICODE", XTOK_UNICODE}, {"CSTRING", XTOK_CSTRING}, {"array", XTOK_ARRAY},
    };
    for (const auto& e : table) {
        if (strcasecmp(e.word, word.c_str()) == 0) {
            return e.token;
        }
    }
    return XTOK_NAME;
}

} // namespace

// Sets all the reading state anew, so one tokenizer can be opened again on other data. A header
// such as "xof 0303txt 0032" has the encoding at byte 8 and the float size at byte 12. The version
// at byte 4 is not checked.
bool XFileTokenizer::Open(const uint8_t* data, size_t size)
{
    m_Data = data;
    m_Size = size;
    m_Pos = 16;
    m_Failed = false;
    m_HasPeek = false;
    // The size is tested first, which keeps the comparisons of the header within the data.
    if (size < 16 || std::memcmp(data, "xof ", 4) != 0) {
        return Fail();
    }
    if (std::memcmp(data + 8, "txt ", 4) == 0) {
        m_Binary = false;
    } else if (std::memcmp(data + 8, "bin ", 4) == 0) {
        m_Binary = true;
    } else {
        return Fail();
    }
    if (std::memcmp(data + 12, "0032", 4) == 0) {
        m_FloatSize = 4;
    } else if (std::memcmp(data + 12, "0064", 4) == 0) {
        m_FloatSize = 8;
    } else {
        return Fail();
    }
    return true;
}

// Returns false so that a reader can report an error with "return Fail()". Moving to the end
// leaves nothing more to read.
bool XFileTokenizer::Fail()
{
    m_Failed = true;
    m_Pos = m_Size;
    return false;
}

const XTokenValue& XFileTokenizer::Peek()
{
    if (!m_HasPeek) {
        if (!ReadToken(m_Peek)) {
            // A failed read may have filled in part of the token, such as the type of a malformed
            // number, so it is cleared before it becomes the end mark.
            m_Peek = XTokenValue();
            m_Peek.type = XTOK_END;
        }
        m_HasPeek = true;
    }
    return m_Peek;
}

// Peek fills m_Peek if needed, and its content is then moved out, which empties what an earlier
// Peek returned by reference. Once the data has ended, each further call gives XTOK_END again.
XTokenValue XFileTokenizer::Next()
{
    Peek();
    m_HasPeek = false;
    return std::move(m_Peek);
}

// Reads t.list without a check, so t must hold a binary integer list and i must be below its
// listCount.
uint32_t XFileTokenizer::ListInteger(const XTokenValue& t, uint32_t i) { return ReadU32(t.list + 4u * i); }

double XFileTokenizer::ListFloat(const XTokenValue& t, uint32_t i)
{
    // Numbers from text have no list behind them, so their one value is in textNumber and i is
    // ignored.
    if (t.list == nullptr) {
        return t.textNumber;
    }
    if (t.listStride == 8) {
        // The low half of a double comes first. The bits are copied with memcpy, as reading them
        // through a cast pointer would break the aliasing rules.
        uint64_t bits = static_cast<uint64_t>(ReadU32(t.list + 8u * i)) |
                        (static_cast<uint64_t>(ReadU32(t.list + 8u * i + 4)) << 32);
        double d;
        std::memcpy(&d, &bits, 8);
        return d;
    }
    uint32_t bits = ReadU32(t.list + 4u * i);
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

bool XFileTokenizer::ReadToken(XTokenValue& t)
{
    t = XTokenValue();
    if (m_Failed || m_Data == nullptr) {
        return false;
    }
    return m_Binary ? ReadBinary(t) : ReadText(t);
}

// A token is a 16-bit code, followed for some codes by a payload. Each length is checked against
// the bytes left before m_Pos moves, so a token cut short fails as a whole.
bool XFileTokenizer::ReadBinary(XTokenValue& t)
{
    // Ending exactly between two tokens is a normal end, while a single byte left over is an
    // error.
    if (m_Pos == m_Size) {
        return false;
    }
    if (m_Size - m_Pos < 2) {
        return Fail();
    }
    uint16_t code = ReadU16(m_Data + m_Pos);
    m_Pos += 2;
    size_t left = m_Size - m_Pos;
    switch (code) {
    case XTOK_NAME:
    case XTOK_STRING: {
        if (left < 4) {
            return Fail();
        }
        uint32_t n = ReadU32(m_Data + m_Pos);
        // left is at least 4 here, so the subtraction cannot wrap, and comparing this way avoids a
        // sum that could overflow.
        if (n > MAX_TEXT_LENGTH || n > left - 4) {
            return Fail();
        }
        t.text.assign(reinterpret_cast<const char*>(m_Data + m_Pos + 4), n);
        m_Pos += 4 + n;
        break;
    }
    case XTOK_INTEGER:
        if (left < 4) {
            return Fail();
        }
        t.integer = ReadU32(m_Data + m_Pos);
        // Kept as a number as well, so that a float member can take an integer token.
        t.textNumber = t.integer;
        m_Pos += 4;
        break;
    case XTOK_GUID:
        if (left < 16) {
            return Fail();
        }
        t.guid.Data1 = ReadU32(m_Data + m_Pos);
        t.guid.Data2 = ReadU16(m_Data + m_Pos + 4);
        t.guid.Data3 = ReadU16(m_Data + m_Pos + 6);
        std::memcpy(t.guid.Data4, m_Data + m_Pos + 8, 8);
        m_Pos += 16;
        break;
    case XTOK_INTEGER_LIST:
    case XTOK_FLOAT_LIST: {
        if (left < 4) {
            return Fail();
        }
        uint32_t n = ReadU32(m_Data + m_Pos);
        uint32_t stride = code == XTOK_FLOAT_LIST ? m_FloatSize : 4;
        // Dividing the space left avoids an overflow in n * stride: with 20 bytes left and 8-byte
        // floats, (20 - 4) / 8 allows two elements.
        if (n > (left - 4) / stride) {
            return Fail();
        }
        t.list = m_Data + m_Pos + 4;
        t.listCount = n;
        t.listStride = stride;
        m_Pos += 4 + static_cast<size_t>(n) * stride;
        break;
    }
    // These codes have no payload, so the code alone is the token.
    case XTOK_OBRACE:
    case XTOK_CBRACE:
    case XTOK_OPAREN:
    case XTOK_CPAREN:
    case XTOK_OBRACKET:
    case XTOK_CBRACKET:
    case XTOK_OANGLE:
    case XTOK_CANGLE:
    case XTOK_DOT:
    case XTOK_COMMA:
    case XTOK_SEMICOLON:
    case XTOK_TEMPLATE:
    case XTOK_WORD:
    case XTOK_DWORD:
    case XTOK_FLOAT:
    case XTOK_DOUBLE:
    case XTOK_CHAR:
    case XTOK_UCHAR:
    case XTOK_SWORD:
    case XTOK_SDWORD:
    case XTOK_VOID:
    case XTOK_LPSTR:
    case XTOK_UNICODE:
    case XTOK_CSTRING:
    case XTOK_ARRAY:
        break;
    default:
        // The length of an unknown token cannot be known, so there is no way to skip it and go on.
        return Fail();
    }
    t.type = static_cast<XToken>(code);
    return true;
}

// Skips blanks and comments, then lets the first character decide what kind of token follows.
// Reaching the end while skipping returns false without Fail, as that is a normal end.
bool XFileTokenizer::ReadText(XTokenValue& t)
{
    // Skip white space and comments.
    while (m_Pos < m_Size) {
        uint8_t c = m_Data[m_Pos];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++m_Pos;
        } else if (c == '#' || (c == '/' && m_Pos + 1 < m_Size && m_Data[m_Pos + 1] == '/')) {
            while (m_Pos < m_Size && m_Data[m_Pos] != '\n') {
                ++m_Pos;
            }
        } else {
            break;
        }
    }
    if (m_Pos == m_Size) {
        return false;
    }
    uint8_t c = m_Data[m_Pos];
    switch (c) {
    case '{':
        t.type = XTOK_OBRACE;
        ++m_Pos;
        return true;
    case '}':
        t.type = XTOK_CBRACE;
        ++m_Pos;
        return true;
    case '(':
        t.type = XTOK_OPAREN;
        ++m_Pos;
        return true;
    case ')':
        t.type = XTOK_CPAREN;
        ++m_Pos;
        return true;
    case '[':
        t.type = XTOK_OBRACKET;
        ++m_Pos;
        return true;
    case ']':
        t.type = XTOK_CBRACKET;
        ++m_Pos;
        return true;
    case ',':
        t.type = XTOK_COMMA;
        ++m_Pos;
        return true;
    case ';':
        t.type = XTOK_SEMICOLON;
        ++m_Pos;
        return true;
    default:
        break;
    }
    if (c == '<') {
        // <XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX>
        if (m_Size - m_Pos < 38 || m_Data[m_Pos + 37] != '>') {
            return Fail();
        }
        // g starts after the bracket and spans 36 characters, 32 hex digits and 4 dashes. The size
        // test above covers both brackets too, so the loop below needs no bounds checks.
        const uint8_t* g = m_Data + m_Pos + 1;
        static const int groups[] = {8, 4, 4, 4, 12};
        uint8_t bytes[16];
        int nb = 0;
        int at = 0;
        for (int gi = 0; gi < 5; ++gi) {
            if (gi > 0) {
                if (g[at] != '-') {
                    return Fail();
                }
                ++at;
            }
            for (int k = 0; k < groups[gi]; k += 2) {
                int hi = HexValue(g[at]);
                int lo = HexValue(g[at + 1]);
                if (hi < 0 || lo < 0) {
                    return Fail();
                }
                bytes[nb++] = static_cast<uint8_t>(hi * 16 + lo);
                at += 2;
            }
        }
        t.type = XTOK_GUID;
        // Text writes the high byte first, unlike the binary form: "3D82AB43" becomes 0x3D82AB43.
        // The last two groups are plain bytes and go into Data4 in the order written.
        t.guid.Data1 = (static_cast<uint32_t>(bytes[0]) << 24) | (static_cast<uint32_t>(bytes[1]) << 16) |
                       (static_cast<uint32_t>(bytes[2]) << 8) | bytes[3];
        t.guid.Data2 = static_cast<uint16_t>((bytes[4] << 8) | bytes[5]);
        t.guid.Data3 = static_cast<uint16_t>((bytes[6] << 8) | bytes[7]);
        std::memcpy(t.guid.Data4, bytes + 8, 8);
        m_Pos += 38;
        return true;
    }
    if (c == '"') {
        // A string runs to the next quote, across line breaks if need be, and has no escapes. With
        // quotes at 10 and 13 the length is 13 - 10 - 1 = 2.
        size_t end = m_Pos + 1;
        while (end < m_Size && m_Data[end] != '"') {
            ++end;
        }
        if (end == m_Size || end - m_Pos - 1 > MAX_TEXT_LENGTH) {
            return Fail();
        }
        t.type = XTOK_STRING;
        t.text.assign(reinterpret_cast<const char*>(m_Data + m_Pos + 1), end - m_Pos - 1);
        m_Pos = end + 1;
        return true;
    }
    if (c == '.') {
        if (m_Pos + 1 < m_Size && IsDigit(m_Data[m_Pos + 1])) {
            // a number such as ".5": falls through to the number reader
        } else {
            t.type = XTOK_DOT;
            ++m_Pos;
            return true;
        }
    }
    // The scan takes in whatever could belong to a number and leaves the exact check to strtod or
    // strtoll. A sign inside is accepted right after an exponent letter, so "1.5e-3" is one token
    // but "1-2" gives 1 and then -2.
    if (IsDigit(c) || c == '-' || c == '+' || c == '.') {
        size_t end = m_Pos;
        bool isFloat = false;
        if (m_Data[end] == '-' || m_Data[end] == '+') {
            ++end;
        }
        while (end < m_Size) {
            uint8_t d = m_Data[end];
            if (IsDigit(d)) {
                ++end;
            } else if (d == '.' || d == 'e' || d == 'E') {
                isFloat = true;
                ++end;
                if (d != '.' && end < m_Size && (m_Data[end] == '-' || m_Data[end] == '+')) {
                    ++end;
                }
            } else {
                break;
            }
        }
        size_t len = end - m_Pos;
        if (len > 64) {
            return Fail();
        }
        // The input has no terminating zero, which strtod and strtoll need, so the number is
        // copied. The limit of 64 characters leaves room for the zero.
        char buf[65];
        std::memcpy(buf, m_Data + m_Pos, len);
        buf[len] = 0;
        char* stop = nullptr;
        if (isFloat) {
            // A float in text gets the type of a binary float list, with one element, so that a
            // parser can treat both alike through ListFloat.
            t.type = XTOK_FLOAT_LIST;
            t.textNumber = std::strtod(buf, &stop);
        } else {
            // Integers keep their sign as a number for float members, and
            // wrap into 32 bits for integer members.
            t.type = XTOK_INTEGER;
            long long v = std::strtoll(buf, &stop, 10);
            // The signed and unsigned 32-bit ranges are both allowed: -1 gives the integer
            // 0xFFFFFFFF and the number -1.0, while 4294967296 fails. strtoll clamps larger
            // values, so they fail here too.
            if (v > 0xFFFFFFFFll || v < -0x80000000ll) {
                return Fail();
            }
            t.integer = static_cast<uint32_t>(v);
            t.textNumber = static_cast<double>(v);
        }
        // Catches what the scan let through: "1.2.3" stops after "1.2", and a lone "-" converts
        // nothing.
        if (stop != buf + len) {
            return Fail();
        }
        t.listCount = 1;
        m_Pos = end;
        return true;
    }
    if (IsNameStart(c)) {
        size_t end = m_Pos;
        while (end < m_Size && IsNameChar(m_Data[end])) {
            ++end;
        }
        if (end - m_Pos > MAX_TEXT_LENGTH) {
            return Fail();
        }
        t.text.assign(reinterpret_cast<const char*>(m_Data + m_Pos), end - m_Pos);
        // The text is kept even for a keyword, so the spelling in the file is still at hand.
        t.type = KeywordOf(t.text);
        m_Pos = end;
        return true;
    }
    // Any other character, such as a single slash or a stray '>', starts no token and ends the
    // reading.
    return Fail();
}
