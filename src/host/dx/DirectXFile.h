// The DirectX file reader: a file object that knows the templates, an
// enumeration of the top-level data objects of one file in memory, and the
// data objects with their names, packed data and children.
//
// The whole file is parsed when the enumeration is created; a file that
// breaks anywhere (a short token, a count beyond the data, a value of the
// wrong kind, an undeclared member type) gives no enumeration at all.
// Objects of templates the reader does not know are skipped. References to
// other objects appear among the children but have no data interface.
//
// Object data is packed as the template lays it out: integers and floats at
// their sizes, nested records inline, arrays back to back, strings as a
// pointer to a NUL-terminated copy that lives as long as the object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/dx/XFileTemplates.h"
#include "host/gfx/D3D8.h"

constexpr HRESULT DXFILE_OK = 0;
constexpr HRESULT DXFILEERR_BADVALUE = static_cast<HRESULT>(0x88760351u);
constexpr HRESULT DXFILEERR_PARSEERROR = static_cast<HRESULT>(0x8876035Bu);
constexpr HRESULT DXFILEERR_NOMOREOBJECTS = static_cast<HRESULT>(0x88760363u);
constexpr HRESULT DXFILEERR_NOTFOUND = static_cast<HRESULT>(0x88760365u);

constexpr uint32_t DXFILELOAD_FROMMEMORY = 0x00000002;

struct DXFILELOADMEMORY {
    const void* lpMemory = nullptr;
    uint32_t dSize = 0;
};

class IDirectXFileData;

// A child of a data object: a data object or a reference to one.
class IDirectXFileObject : public GfxObject {
public:
    // Copies the name with its NUL into buf (*len bytes); with buf null,
    // *len becomes the size needed. An unnamed object has length 0.
    HRESULT GetName(char* buf, uint32_t* len) const;
    // The data interface (AddRef'd); E_FAIL for a reference.
    virtual HRESULT QueryData(IDirectXFileData** data) = 0;

    std::string m_Name;
};

class IDirectXFileDataReference : public IDirectXFileObject {
public:
    HRESULT QueryData(IDirectXFileData** data) override;
};

class IDirectXFileData : public IDirectXFileObject {
public:
    HRESULT QueryData(IDirectXFileData** data) override;
    HRESULT GetType(const XGUID** type) const;
    // The packed data of the whole object (member must be null).
    HRESULT GetData(const char* member, uint32_t* size, void** data);
    // The children in file order, each AddRef'd; DXFILEERR_NOMOREOBJECTS
    // after the last.
    HRESULT GetNextObject(IDirectXFileObject** child);

    XGUID m_Type; // kept by value: objects may outlive the file object
    std::vector<uint8_t> m_Data;
    std::vector<std::unique_ptr<char[]>> m_Strings;
    std::vector<IDirectXFileObject*> m_Children;
    size_t m_NextChild = 0;

protected:
    ~IDirectXFileData() override;
};

class IDirectXFileEnumObject : public GfxObject {
public:
    // The top-level data objects in file order, each AddRef'd;
    // DXFILEERR_NOMOREOBJECTS after the last.
    HRESULT GetNextDataObject(IDirectXFileData** data);

    std::vector<IDirectXFileData*> m_Objects;
    size_t m_Next = 0;

protected:
    ~IDirectXFileEnumObject() override;
};

class IDirectXFile : public GfxObject {
public:
    // Parses a file in memory (loadOptions DXFILELOAD_FROMMEMORY, source a
    // DXFILELOADMEMORY). The standard templates are built in; templates the
    // file declares are registered for it and later files.
    HRESULT CreateEnumObject(const void* source, uint32_t loadOptions, IDirectXFileEnumObject** enumObject);

private:
    XTemplateRegistry m_Templates;
};

HRESULT DirectXFileCreate(IDirectXFile** file);
