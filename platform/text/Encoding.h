#pragma once

#include <string>
#include <string_view>

// Narrow text inside the add-in is UTF-8; the host's interfaces speak UTF-16.
namespace qm::platform {

// Decodes UTF-8. A byte that does not start a valid sequence (legacy
// comments written in a Windows code page) is read as Windows-1252.
std::u16string NarrowToUtf16(std::string_view text);

// Appends `text` to `out` as valid UTF-8: what NarrowToUtf16 then
// Utf16ToUtf8 would give, in one step (valid UTF-8 is copied as it is).
void AppendNarrowAsUtf8(std::string& out, std::string_view text);

// Encodes UTF-16 as UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

// The length of the longest prefix of `text` of at most `limit` bytes that
// does not end inside a valid UTF-8 sequence.
std::size_t Utf8SafeCut(std::string_view text, std::size_t limit);

// A file name as a line of text shows it: as it is when it is valid UTF-8
// without control characters; otherwise with C's escapes for control
// characters and backslashes and three octal digits for each byte that is
// not UTF-8 ("a\nb.cpp", "caf\351.cpp"), so that no name splits a line or
// reads as another file's. Appended to `out`.
void AppendPrintablePath(std::string& out, std::string_view path);

}  // namespace qm::platform
