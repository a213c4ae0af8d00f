#pragma once

#include <cstdint>
#include <string_view>

#include "host/api/NominalDispatch.h"
#include "platform/com/HResult.h"
#include "platform/com/Variant.h"

namespace qm::host {

using platform::HRESULT;
using platform::IDispatch;
using platform::VARIANT_BOOL;

// The IDE's application object: the add-in's way into the IDE. Its
// application events come through IConnectionPointContainer. Operations a
// fake does not implement answer E_NOTIMPL.
class IApplication : public NominalDispatch<class IApplication> {
public:
    using Base = IDispatch;
    static constexpr platform::IID kIid =
        platform::MakeGuid("{F37B0F7F-49F8-4524-A14C-583822DC3E20}");

    // Prints one line into the Output window pane the add-in writes to.
    virtual HRESULT PrintToOutputWindow(std::u16string_view text) = 0;

    // The add-in's module, its command dispatch and toolbar bitmaps.
    virtual HRESULT SetAddInInfo(void* /*instance*/, IDispatch* /*commands*/,
                                 std::int32_t /*bitmapMedium*/, std::int32_t /*bitmapLarge*/,
                                 std::int32_t /*cookie*/) {
        return platform::E_NOTIMPL;
    }
    // `commandText` is name, button text, status text and tooltip joined by
    // line feeds; `added` is false when the name is taken.
    virtual HRESULT AddCommand(std::u16string_view /*commandText*/,
                               std::u16string_view /*methodName*/, std::int32_t /*bitmapIndex*/,
                               std::int32_t /*cookie*/, VARIANT_BOOL* /*added*/) {
        return platform::E_NOTIMPL;
    }
    // `type` 1 is a glyph button.
    virtual HRESULT AddCommandBarButton(std::int32_t /*type*/, std::u16string_view /*command*/,
                                        std::int32_t /*cookie*/) {
        return platform::E_NOTIMPL;
    }
    virtual HRESULT ExecuteCommand(std::u16string_view /*command*/) { return platform::E_NOTIMPL; }
    virtual HRESULT EnableModeless(VARIANT_BOOL /*enable*/) { return platform::E_NOTIMPL; }

    // The IDE's objects; null (and S_OK) when there is none.
    virtual HRESULT Debugger(IDispatch** /*debugger*/) { return platform::E_NOTIMPL; }
    virtual HRESULT Documents(IDispatch** /*documents*/) { return platform::E_NOTIMPL; }
    virtual HRESULT Projects(IDispatch** /*projects*/) { return platform::E_NOTIMPL; }
    virtual HRESULT ActiveProject(IDispatch** /*project*/) { return platform::E_NOTIMPL; }
    virtual HRESULT ActiveDocument(IDispatch** /*document*/) { return platform::E_NOTIMPL; }
};

}  // namespace qm::host
