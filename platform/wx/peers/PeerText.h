#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include <algorithm>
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

// Offsets: the model counts bytes of UTF-8, a widget characters.
inline long CharsBefore(const std::string& text, int bytes) {
    long chars = 0;
    const auto end =
        std::min<std::size_t>(text.size(), static_cast<std::size_t>(std::max(bytes, 0)));
    for (std::size_t i = 0; i < end; ++i) {
        chars += (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 ? 1 : 0;
    }
    return chars;
}

inline int BytesBefore(const std::string& text, long chars) {
    std::size_t i = 0;
    for (long seen = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && seen++ == chars) {
            break;
        }
    }
    return static_cast<int>(i);
}

inline wxArrayString ToArray(const std::vector<std::string>& items) {
    wxArrayString array;
    for (const auto& item : items) {
        array.Add(Wx(item));
    }
    return array;
}

}  // namespace qm::platform::wx
