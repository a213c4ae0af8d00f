#pragma once

#include <string>
#include <string_view>

namespace qm::platform {

// `text` as a C string literal: in double quotes, with backslash and double
// quote escaped and every control character too (\n, \t, \r, else three
// octal digits), so that the text shows on one line, as it is.
std::string CQuote(std::string_view text);

// The same escapes without the quotes, double quotes left as they are: one
// line of text for a format whose lines and tabs mean something.
std::string CEscape(std::string_view text);

// `utf8` as a JSON string, appended to `out`: in double quotes, with quotes,
// backslashes and control characters escaped (\u00XX).
void AppendJsonQuoted(std::string& out, std::string_view utf8);

}  // namespace qm::platform
