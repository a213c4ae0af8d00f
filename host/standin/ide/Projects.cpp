/*
 * Serves a list of project paths through COM-style calls that answer with an HRESULT and write to
 * an out parameter. Null out parameters are refused with E_POINTER before anything is written.
 */
#include "host/standin/ide/Projects.h"

#include "platform/text/Encoding.h"

namespace qm::host::standin {

using namespace platform;

HRESULT Project::FullName(std::u16string* name) {
    if (name == nullptr) {
        return E_POINTER;
    }
    *name = NarrowToUtf16(path_);
    return S_OK;
}

Projects::Projects(const std::vector<std::string>& paths) {
    for (const auto& path : paths) {
        items_.push_back(ComObject<IGenericProject>::Make<Project>(path));
    }
}

HRESULT Projects::Count(std::int32_t* count) {
    if (count == nullptr) {
        return E_POINTER;
    }
    *count = static_cast<std::int32_t>(items_.size());
    return S_OK;
}

// Clears the out parameter before checking the index, so a refused index leaves null there. On
// success the caller owns the reference that Detach gives up.
HRESULT Projects::Item(const VARIANT& index, IDispatch** item) {
    if (item == nullptr) {
        return E_POINTER;
    }
    *item = nullptr;
    if (index.vt != VT_I4) {
        return DISP_E_TYPEMISMATCH;
    }
    // Indexes count from 1: with three projects, 1 to 3 are valid and 3 reads items_[2].
    if (index.lVal < 1 || static_cast<std::size_t>(index.lVal) > items_.size()) {
        return E_INVALIDARG;
    }
    *item = ComPtr<IDispatch>(items_[static_cast<std::size_t>(index.lVal) - 1].Get()).Detach();
    return S_OK;
}

}  // namespace qm::host::standin
