#pragma once

#include <string>
#include <string_view>

namespace qm::options {

// Every byte outside the URI's unreserved set (letters, digits, "-", ".",
// "_", "~") as "%XX" with upper-case hex digits.
std::string PercentEncode(std::string_view bytes);

// The mailto address of a bug report: the support address, the subject
// "[bug report] " followed by the title, and the body. Title and body are
// made valid UTF-8 (bytes that are not are read as Windows-1252) and fully
// percent-encoded, so no text of the user can add a header or end the body
// early; every line break of the body becomes CR LF ("%0D%0A").
std::string BuildReportMailAddress(std::string_view supportMail, std::string_view title,
                                   std::string_view description);

}  // namespace qm::options
