#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "host/api/NominalDispatch.h"
#include "platform/com/HResult.h"

namespace qm::host {

using platform::HRESULT;

// The IDE's debugger, as far as the add-in uses it. Callers may call from
// any thread; an implementation serialises what needs it. Its events come
// through IConnectionPointContainer on the IDE's debugger object.
class IDebugger : public NominalDispatch<class IDebugger> {
public:
    using Base = platform::IDispatch;
    static constexpr platform::IID kIid =
        platform::MakeGuid("{D5AC5A41-8D17-427D-8E7B-32CA8B405EE9}");

    // The radix values are shown in (10 or 16).
    virtual HRESULT DefaultRadix(std::int32_t* radix) = 0;
    // 0 when no program is being debugged (or it is running); otherwise the
    // program is stopped and expressions can be evaluated.
    virtual HRESULT State(std::int32_t* state) = 0;
    // The watch-window text of `expression`; S_OK exactly on success, any
    // other result is a failure and leaves `value` unspecified. The
    // characters of a narrow string (",s") come one unit per byte, as a
    // single-byte code page gives them; a wide string (",su") as its units.
    virtual HRESULT Evaluate(std::u16string_view expression, std::u16string* value) = 0;
};

}  // namespace qm::host
