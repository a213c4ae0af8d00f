#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/com/Dispatch.h"

namespace qm::host {

// An open document.
class IGenericDocument : public platform::IDispatch {
public:
    using Base = platform::IDispatch;
    static constexpr platform::IID kIid =
        platform::MakeGuid("{DEAB7DC3-0AD0-442E-B453-5A8355E6350B}");

    virtual platform::HRESULT FullName(std::u16string* name) = 0;
};

// The selection of a text document.
class ITextSelection : public platform::IDispatch {
public:
    using Base = platform::IDispatch;
    static constexpr platform::IID kIid =
        platform::MakeGuid("{B8D45059-0F3C-442E-9301-BF8E329B5F3A}");

    // The caret's column, from 1.
    virtual platform::HRESULT CurrentColumn(std::int32_t* column) = 0;
    // The selected text.
    virtual platform::HRESULT Text(std::u16string* text) = 0;
    // Selects the caret's whole line.
    virtual platform::HRESULT SelectLine() = 0;
};

class ITextDocument : public IGenericDocument {
public:
    using Base = IGenericDocument;
    static constexpr platform::IID kIid =
        platform::MakeGuid("{5B1D85AD-E30C-4FDF-93FB-6D038220FD0D}");

    // The selection, answering ITextSelection.
    virtual platform::HRESULT Selection(platform::IDispatch** selection) = 0;
};

// The open documents, in the order they were opened.
class IDocuments : public platform::IDispatch {
public:
    using Base = platform::IDispatch;
    static constexpr platform::IID kIid =
        platform::MakeGuid("{8F150BE1-63A5-4665-B8BD-65729B1FA3EF}");

    virtual platform::HRESULT Count(std::int32_t* count) = 0;
    // `index` is a VT_I4 from 1 to Count.
    virtual platform::HRESULT Item(const platform::VARIANT& index, platform::IDispatch** item) = 0;
    // Opens `path` ("Auto" type, read-only "True" or "False"); the document
    // or null when it cannot be opened.
    virtual platform::HRESULT Open(std::u16string_view path, std::u16string_view type,
                                   std::u16string_view readOnly,
                                   platform::IDispatch** document) = 0;
};

}  // namespace qm::host
