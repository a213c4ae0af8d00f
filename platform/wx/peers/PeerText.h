#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include <string>
#include <vector>

// Text between the model (UTF-8) and the widgets, shared by the peers.
namespace qm::platform::wx {

inline wxString Wx(const std::string& text) {
    return wxString::FromUTF8(text.c_str());
}

inline std::string Utf8(const wxString& text) {
    return std::string(text.utf8_str());
}

inline wxArrayString ToArray(const std::vector<std::string>& items) {
    wxArrayString array;
    for (const auto& item : items) {
        array.Add(Wx(item));
    }
    return array;
}

}  // namespace qm::platform::wx
