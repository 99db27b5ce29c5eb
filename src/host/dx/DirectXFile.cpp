/*
 * Parses X files from memory into reference-counted objects that a caller then walks one by one.
 * XFileParser takes tokens from the tokenizer, stores template definitions in a registry, and uses
 * them to turn each data object's values into one packed byte buffer plus a list of children. A
 * template must therefore be registered before an object of its kind can be read. CreateEnumObject
 * runs the whole parse at once, so syntax errors show up there and the enumeration afterwards only
 * hands out finished objects. Each object owns its data and holds a reference on its children.
 */
#include "host/dx/DirectXFile.h"

#include <cstring>

#include "host/dx/XFileTokenizer.h"

namespace {

// Objects nest no deeper than this, records of records likewise.
constexpr int MAX_DEPTH = 64;

bool IsSeparator(XToken t) { return t == XTOK_COMMA || t == XTOK_SEMICOLON; }

// Maps a type token to the value kind it stands for, the three string tokens to one. None tells
// ParseTemplate that the token must be the name of another template.
XPrimitive PrimitiveOf(XToken t)
{
    switch (t) {
    case XTOK_WORD:
        return XPrimitive::Word;
    case XTOK_DWORD:
        return XPrimitive::Dword;
    case XTOK_FLOAT:
        return XPrimitive::Float;
    case XTOK_DOUBLE:
        return XPrimitive::Double;
    case XTOK_CHAR:
        return XPrimitive::Char;
    case XTOK_UCHAR:
        return XPrimitive::UChar;
    case XTOK_SWORD:
        return XPrimitive::SWord;
    case XTOK_SDWORD:
        return XPrimitive::SDword;
    case XTOK_LPSTR:
    case XTOK_CSTRING:
    case XTOK_UNICODE:
        return XPrimitive::String;
    default:
        return XPrimitive::None;
    }
}

// The kinds that can give an array its size and that are read through NextInteger.
bool IsInteger(XPrimitive p)
{
    return p == XPrimitive::Word || p == XPrimitive::Dword || p == XPrimitive::Char || p == XPrimitive::UChar ||
           p == XPrimitive::SWord || p == XPrimitive::SDword;
}

// A recursive descent parser for one input. Its methods return false on the first error and
// callers pass that straight up, so no attempt is made to resume after bad input. Templates go
// into the registry passed in, which outlives the parser.
class XFileParser {
public:
    // The budget limits how many elements the whole parse may read, 4 per input byte plus 4096, so
    // 1000 bytes allow 8096. If the tokenizer cannot open the data, m_Ok is false and Parse fails
    // without reading a token.
    XFileParser(XTemplateRegistry& templates, const uint8_t* data, size_t size)
        : m_Templates(templates), m_Budget(4 * static_cast<uint64_t>(size) + 4096)
    {
        m_Ok = m_Tok.Open(data, size);
    }

    // Parses the whole file; the top-level data objects go to out.
    bool Parse(std::vector<IDirectXFileData*>& out)
    {
        while (m_Ok) {
            XToken t = m_Tok.Peek().type;
            if (t == XTOK_END) {
                break;
            }
            if (t == XTOK_TEMPLATE) {
                m_Ok = ParseTemplate();
            } else if (t == XTOK_NAME) {
                XTokenValue name = m_Tok.Next();
                IDirectXFileData* obj = nullptr;
                m_Ok = ParseObject(name.text, 0, &obj);
                // Null after a success means that the object's template was unknown and its block
                // was skipped. Otherwise out takes over the reference from creation; objects
                // already there stay in it if a later one fails.
                if (obj) {
                    out.push_back(obj);
                }
            } else if (IsSeparator(t)) {
                m_Tok.Next();
            } else {
                m_Ok = false;
            }
        }
        // The tokenizer is asked as well, because the loop also ends normally on XTOK_END.
        return m_Ok && !m_Tok.Failed();
    }

private:
    bool Expect(XToken t) { return m_Tok.Next().type == t; }

    // Reads "template Name { <guid> members [restriction] }". The new template enters the registry
    // only after its closing brace, so input that breaks off inside it adds nothing.
    bool ParseTemplate()
    {
        m_Tok.Next();
        XTokenValue name = m_Tok.Next();
        if (name.type != XTOK_NAME || !Expect(XTOK_OBRACE)) {
            return false;
        }
        XTokenValue guid = m_Tok.Next();
        if (guid.type != XTOK_GUID) {
            return false;
        }
        auto t = std::make_unique<XTemplate>();
        t->name = name.text;
        t->guid = guid.guid;
        for (;;) {
            XTokenValue tok = m_Tok.Next();
            if (tok.type == XTOK_CBRACE) {
                break;
            }
            // A bracket in the place of a member opens the restriction list. Its presence alone
            // lets objects have children; the names in it are checked for syntax and not kept.
            if (tok.type == XTOK_OBRACKET) {
                if (!ParseRestriction()) {
                    return false;
                }
                t->acceptsChildren = true;
                continue;
            }
            XTemplateMember m;
            bool isArray = tok.type == XTOK_ARRAY;
            if (isArray) {
                tok = m_Tok.Next();
            }
            m.primitive = PrimitiveOf(tok.type);
            if (m.primitive == XPrimitive::None) {
                if (tok.type != XTOK_NAME) {
                    return false;
                }
                // A member that is itself a record must name a template already registered, so
                // definitions have to come before their use.
                m.type = m_Templates.Find(tok.text);
                if (m.type == nullptr) {
                    return false;
                }
            }
            XTokenValue memberName = m_Tok.Next();
            if (memberName.type != XTOK_NAME) {
                return false;
            }
            m.name = memberName.text;
            // One round for each dimension, so "array FLOAT m[4][4]" gives two entries. A size is
            // a constant or the name of an earlier member; the current member is not in t->members
            // yet and cannot size itself.
            while (isArray && m_Tok.Peek().type == XTOK_OBRACKET) {
                m_Tok.Next();
                XTokenValue dim = m_Tok.Next();
                XArrayDim d;
                if (dim.type == XTOK_INTEGER) {
                    d.constant = dim.integer;
                } else if (dim.type == XTOK_NAME && FindSizeMember(*t, dim.text)) {
                    d.sizeMember = dim.text;
                } else {
                    return false;
                }
                if (!Expect(XTOK_CBRACKET)) {
                    return false;
                }
                m.dims.push_back(d);
            }
            // An array needs at least one dimension. A plain member followed by a bracket fails
            // here too, as a semicolon is expected.
            if ((isArray && m.dims.empty()) || !Expect(XTOK_SEMICOLON)) {
                return false;
            }
            t->members.push_back(std::move(m));
        }
        m_Templates.Add(std::move(t));
        return !m_Tok.Failed();
    }

    // Accepts only single integer members, the same ones ReadRecord puts in its scope, so a size
    // name accepted here can be resolved when an object is read.
    static bool FindSizeMember(const XTemplate& t, const std::string& name)
    {
        for (const XTemplateMember& m : t.members) {
            if (m.name == name && m.dims.empty() && IsInteger(m.primitive)) {
                return true;
            }
        }
        return false;
    }

    // "[...]" or "[Name <guid>, Name]": which children an object may hold.
    bool ParseRestriction()
    {
        for (;;) {
            XTokenValue tok = m_Tok.Next();
            switch (tok.type) {
            case XTOK_CBRACKET:
                return true;
            case XTOK_DOT:
            case XTOK_NAME:
            case XTOK_GUID:
            case XTOK_COMMA:
                break;
            default:
                return false;
            }
        }
    }

    // Reads "Template [name] [<guid>] { members children }" after the
    // template's name. An object of an unknown template is skipped
    // (*out stays null).
    bool ParseObject(const std::string& templateName, int depth, IDirectXFileData** out)
    {
        *out = nullptr;
        // Children recurse through ReadChildren, and the limit keeps deeply nested input from
        // exhausting the stack.
        if (depth >= MAX_DEPTH) {
            return false;
        }
        std::string objectName;
        if (m_Tok.Peek().type == XTOK_NAME) {
            objectName = m_Tok.Next().text;
        }
        // An instance guid is allowed by the syntax but read past and not stored.
        if (m_Tok.Peek().type == XTOK_GUID) {
            m_Tok.Next();
        }
        if (!Expect(XTOK_OBRACE)) {
            return false;
        }
        // The lookup waits until the opening brace is consumed, because SkipBlock starts counting
        // from inside the block.
        const XTemplate* t = m_Templates.Find(templateName);
        if (t == nullptr) {
            return SkipBlock();
        }
        auto* obj = new IDirectXFileData;
        obj->m_Name = objectName;
        obj->m_Type = t->guid;
        // Number lists do not carry over between objects. For a child nothing is lost by this,
        // since the parent's own values were finished before its children are read.
        m_ListLeft = 0;
        // A list with values left over holds more numbers than the template has members for, and
        // the object is refused.
        bool ok = ReadRecord(*t, *obj, 0) && m_ListLeft == 0 && ReadChildren(*t, *obj, depth);
        if (!ok) {
            // Frees the children attached so far as well, through the object's destructor.
            obj->Release();
            return false;
        }
        *out = obj;
        return true;
    }

    // Runs to the object's closing brace and consumes it. Nested objects and references go into
    // m_Children in file order; if the template has no restriction list, only separators may come
    // before the brace.
    bool ReadChildren(const XTemplate& t, IDirectXFileData& obj, int depth)
    {
        for (;;) {
            XTokenValue tok = m_Tok.Next();
            if (tok.type == XTOK_CBRACE) {
                return true;
            }
            if (IsSeparator(tok.type)) {
                continue;
            }
            if (!t.acceptsChildren) {
                return false;
            }
            if (tok.type == XTOK_OBRACE) {
                // A reference: "{ name }", "{ <guid> }" or "{ name <guid> }".
                auto* ref = new IDirectXFileDataReference;
                // Attached before the rest is parsed, so that the parent frees it if the reference
                // turns out malformed.
                obj.m_Children.push_back(ref);
                if (m_Tok.Peek().type == XTOK_NAME) {
                    ref->m_Name = m_Tok.Next().text;
                }
                if (m_Tok.Peek().type == XTOK_GUID) {
                    m_Tok.Next();
                }
                if (!Expect(XTOK_CBRACE)) {
                    return false;
                }
            } else if (tok.type == XTOK_NAME) {
                IDirectXFileData* child = nullptr;
                if (!ParseObject(tok.text, depth + 1, &child)) {
                    return false;
                }
                // A child of an unknown template was skipped and leaves no entry.
                if (child) {
                    obj.m_Children.push_back(child);
                }
            } else {
                return false;
            }
        }
    }

    // Passes over a block whose opening brace is already consumed, hence the start at 1: for "a {
    // b } }" the count goes 1, 2, 1, 0. It uses a loop, so nesting in skipped blocks costs no
    // stack, and the end of input stops it with a failure.
    bool SkipBlock()
    {
        int open = 1;
        while (open > 0) {
            XToken t = m_Tok.Next().type;
            if (t == XTOK_END) {
                return false;
            }
            if (t == XTOK_OBRACE) {
                ++open;
            } else if (t == XTOK_CBRACE) {
                --open;
            }
        }
        return true;
    }

    // Appends the values of one record to obj.m_Data in template order, with no padding between
    // members. Nested records are written in place into the same buffer, each with a scope of its
    // own, so an array size refers to members of its own record.
    bool ReadRecord(const XTemplate& t, IDirectXFileData& obj, int depth)
    {
        if (depth >= MAX_DEPTH) {
            return false;
        }
        // Integer members read so far, for the array sizes that follow.
        std::vector<std::pair<const std::string*, uint32_t>> scope;
        for (const XTemplateMember& m : t.members) {
            uint64_t count = 1;
            for (const XArrayDim& d : m.dims) {
                uint32_t n = d.constant;
                if (!d.sizeMember.empty()) {
                    bool found = false;
                    // There is no early exit, so of two members with the same name the later one
                    // gives the size.
                    for (const auto& s : scope) {
                        if (*s.first == d.sizeMember) {
                            n = s.second;
                            found = true;
                        }
                    }
                    if (!found) {
                        return false;
                    }
                }
                // Tested after every factor and not just at the end: count is held to the size of
                // the input before the next 32-bit factor multiplies it, so the 64-bit product
                // cannot overflow. A size of 0 is valid and reads nothing.
                count *= n;
                // Every value comes from the input: more elements than there
                // are bytes left cannot be there.
                if (count > m_Tok.Remaining() + m_ListLeft + 1) {
                    return false;
                }
            }
            uint32_t last = 0;
            for (uint64_t i = 0; i < count; ++i) {
                // Bounds records that consume no input, such as those of a template without
                // members, which the size test above cannot stop once they are nested in arrays.
                if (m_Budget == 0) {
                    return false;
                }
                --m_Budget;
                if (m.primitive == XPrimitive::None) {
                    if (!ReadRecord(*m.type, obj, depth + 1)) {
                        return false;
                    }
                } else if (!ReadValue(m.primitive, obj, &last)) {
                    return false;
                }
            }
            // Only single integers can be sizes. The name pointer stays valid because scope lives
            // no longer than this walk over the template's members.
            if (m.dims.empty() && IsInteger(m.primitive)) {
                scope.emplace_back(&m.name, last);
            }
        }
        return true;
    }

    // Appends one value to the object's buffer in its stored size. The integer output is written
    // for integer kinds only.
    bool ReadValue(XPrimitive p, IDirectXFileData& obj, uint32_t* integer)
    {
        std::vector<uint8_t>& d = obj.m_Data;
        if (p == XPrimitive::String) {
            // A string cannot come out of the middle of a number list.
            if (m_ListLeft != 0) {
                return false;
            }
            SkipSeparators();
            XTokenValue s = m_Tok.Next();
            if (s.type != XTOK_STRING) {
                return false;
            }
            // The buffer receives a pointer and not the characters. The copy is a heap block of
            // its own held by m_Strings, so the pointer stays good when that vector grows and
            // lasts as long as the object.
            auto copy = std::make_unique<char[]>(s.text.size() + 1);
            std::memcpy(copy.get(), s.text.c_str(), s.text.size() + 1);
            const char* ptr = copy.get();
            obj.m_Strings.push_back(std::move(copy));
            Append(d, &ptr, sizeof ptr);
            return true;
        }
        if (p == XPrimitive::Float || p == XPrimitive::Double) {
            double v = 0;
            if (!NextFloat(&v)) {
                return false;
            }
            if (p == XPrimitive::Float) {
                float f = static_cast<float>(v);
                Append(d, &f, 4);
            } else {
                Append(d, &v, 8);
            }
            return true;
        }
        uint32_t v = 0;
        if (!NextInteger(&v)) {
            return false;
        }
        *integer = v;
        // The bytes are laid out lowest first and only the first size of them are kept: 0x12345678
        // stored in 2 bytes becomes 78 56. The full value has already gone to the caller as a
        // possible array size.
        uint32_t size = XPrimitiveSize(p);
        uint8_t bytes[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                            static_cast<uint8_t>(v >> 24)};
        Append(d, bytes, size);
        return true;
    }

    static void Append(std::vector<uint8_t>& d, const void* p, size_t n)
    {
        const auto* b = static_cast<const uint8_t*>(p);
        d.insert(d.end(), b, b + n);
    }

    void SkipSeparators()
    {
        while (IsSeparator(m_Tok.Peek().type)) {
            m_Tok.Next();
        }
    }

    // Values come one by one (text, or single binary integers) or out of
    // the current list token.
    bool NextInteger(uint32_t* v)
    {
        // Loops instead of testing once, so an empty list is passed over and the next token tried.
        // A list can serve several members in a row, since m_ListLeft lasts from call to call.
        while (m_ListLeft == 0) {
            SkipSeparators();
            const XTokenValue& t = m_Tok.Peek();
            if (t.type == XTOK_INTEGER) {
                *v = m_Tok.Next().integer;
                return true;
            }
            if (t.type != XTOK_INTEGER_LIST) {
                return false;
            }
            m_List = m_Tok.Next();
            m_ListLeft = m_List.listCount;
        }
        // A list begun by a float member cannot go on into an integer one.
        if (m_List.type != XTOK_INTEGER_LIST) {
            return false;
        }
        *v = XFileTokenizer::ListInteger(m_List, m_List.listCount - m_ListLeft);
        --m_ListLeft;
        return true;
    }

    // The counterpart of NextInteger for Float and Double, sharing the same current list. A single
    // number is accepted here under XTOK_INTEGER too, but its value is taken from textNumber.
    bool NextFloat(double* v)
    {
        while (m_ListLeft == 0) {
            SkipSeparators();
            const XTokenValue& t = m_Tok.Peek();
            if (t.type == XTOK_INTEGER) {
                *v = m_Tok.Next().textNumber;
                return true;
            }
            if (t.type != XTOK_FLOAT_LIST) {
                return false;
            }
            m_List = m_Tok.Next();
            m_ListLeft = m_List.listCount;
        }
        if (m_List.type != XTOK_FLOAT_LIST) {
            return false;
        }
        *v = XFileTokenizer::ListFloat(m_List, m_List.listCount - m_ListLeft);
        --m_ListLeft;
        return true;
    }

    XTemplateRegistry& m_Templates;
    XFileTokenizer m_Tok;
    bool m_Ok = false;
    // Elements the parse may still read, counted down over all objects together and not refilled.
    uint64_t m_Budget;
    // The number list being used up; it has meaning only while m_ListLeft is above 0.
    XTokenValue m_List;
    uint32_t m_ListLeft = 0;
};

} // namespace

// With a null buffer this only reports the length needed, including the terminator: 5 for "Mesh",
// 0 for an unnamed object. Otherwise *len gives the buffer's size on entry and the length used on
// return; if the buffer is too small, *len is left as it was.
HRESULT IDirectXFileObject::GetName(char* buf, uint32_t* len) const
{
    if (len == nullptr) {
        return E_POINTER;
    }
    uint32_t need = m_Name.empty() ? 0 : static_cast<uint32_t>(m_Name.size() + 1);
    if (buf == nullptr) {
        *len = need;
        return DXFILE_OK;
    }
    if (*len < need) {
        return DXFILEERR_BADVALUE;
    }
    if (need > 0) {
        std::memcpy(buf, m_Name.c_str(), need);
    } else if (*len > 0) {
        // An unnamed object still yields a valid empty string when there is room for the
        // terminator.
        buf[0] = 0;
    }
    *len = need;
    return DXFILE_OK;
}

// A reference holds only a name and is not resolved here, so the caller gets null and a failure
// code.
HRESULT IDirectXFileDataReference::QueryData(IDirectXFileData** data)
{
    *data = nullptr;
    return E_FAIL;
}

// A data object answers with itself and an added reference, which the caller must release.
HRESULT IDirectXFileData::QueryData(IDirectXFileData** data)
{
    AddRef();
    *data = this;
    return DXFILE_OK;
}

// Drops the parent's references only. A child that a caller obtained from GetNextObject lives on
// under the caller's own.
IDirectXFileData::~IDirectXFileData()
{
    for (IDirectXFileObject* c : m_Children) {
        c->Release();
    }
}

// The guid pointer leads into this object and is valid only as long as the object is.
HRESULT IDirectXFileData::GetType(const XGUID** type) const
{
    *type = &m_Type;
    return DXFILE_OK;
}

// Gives out the whole record, so a member name is answered with not found. The memory stays the
// object's, as do the strings its pointers lead to, and no reference is added.
HRESULT IDirectXFileData::GetData(const char* member, uint32_t* size, void** data)
{
    if (member != nullptr) {
        return DXFILEERR_NOTFOUND;
    }
    *size = static_cast<uint32_t>(m_Data.size());
    *data = m_Data.data();
    return DXFILE_OK;
}

// The position is kept in the object itself, so everyone holding the object shares one walk
// through the children. Each child comes with a reference for the caller to release.
HRESULT IDirectXFileData::GetNextObject(IDirectXFileObject** child)
{
    *child = nullptr;
    if (m_NextChild >= m_Children.size()) {
        return DXFILEERR_NOMOREOBJECTS;
    }
    *child = m_Children[m_NextChild++];
    (*child)->AddRef();
    return DXFILE_OK;
}

IDirectXFileEnumObject::~IDirectXFileEnumObject()
{
    for (IDirectXFileData* o : m_Objects) {
        o->Release();
    }
}

// Hands out the top-level objects in file order, each with a reference of the caller's own, so an
// object may outlive the enumerator.
HRESULT IDirectXFileEnumObject::GetNextDataObject(IDirectXFileData** data)
{
    *data = nullptr;
    if (m_Next >= m_Objects.size()) {
        return DXFILEERR_NOMOREOBJECTS;
    }
    *data = m_Objects[m_Next++];
    (*data)->AddRef();
    return DXFILE_OK;
}

HRESULT IDirectXFile::CreateEnumObject(const void* source, uint32_t loadOptions, IDirectXFileEnumObject** enumObject)
{
    *enumObject = nullptr;
    if (loadOptions != DXFILELOAD_FROMMEMORY || source == nullptr) {
        return DXFILEERR_BADVALUE;
    }
    const auto* mem = static_cast<const DXFILELOADMEMORY*>(source);
    if (mem->lpMemory == nullptr) {
        return DXFILEERR_BADVALUE;
    }
    // Created before the parse so that it owns the objects as they are collected; on an error one
    // Release frees them all. The registry belongs to this IDirectXFile, so templates read by an
    // earlier call can be used by this one.
    auto* e = new IDirectXFileEnumObject;
    XFileParser parser(m_Templates, static_cast<const uint8_t*>(mem->lpMemory), mem->dSize);
    if (!parser.Parse(e->m_Objects)) {
        e->Release();
        return DXFILEERR_PARSEERROR;
    }
    *enumObject = e;
    return DXFILE_OK;
}

// The caller receives the reference from creation and ends it with Release.
HRESULT DirectXFileCreate(IDirectXFile** file)
{
    *file = new IDirectXFile;
    return DXFILE_OK;
}
