// Input: the support address, the title and the description, each taken
// by FuzzedDataProvider as a length-prefixed string.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "options/bugreport/ReportMail.h"
#include "platform/text/Encoding.h"

using qm::fuzz::Check;

namespace {

// Gives 0 to 15 for a digit the encoder may write and -1 for every other character, which Decode
// turns into a trap.
int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;  // lower case is never written
}

// Decodes a field; every '%' must start an escape of two upper-case digits.
std::string Decode(const std::string& field) {
    // Copies plain bytes and turns each escape into one byte; a malformed escape traps instead of
    // being passed through.
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '%') {
            out += field[i];
            continue;
        }
        // The second digit must exist before either is read: for "%4" at index 0, 0 + 2 < 2 fails.
        Check(i + 2 < field.size());
        int high = HexValue(field[i + 1]);
        int low = HexValue(field[i + 2]);
        Check(high >= 0 && low >= 0);
        // "%2F" gives 2 * 16 + 15 = 47, which is '/'. The index then moves to the last digit, and
        // the loop's own step leaves the escape.
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

// The characters a URI may carry unescaped; '%' is left to the caller, as it is allowed only as
// the start of an escape.
bool IsUnreserved(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    const std::string mail = provider.ConsumeRandomLengthString(256);
    const std::string title = provider.ConsumeRandomLengthString(1024);
    const std::string description = provider.ConsumeRemainingBytesAsString();

    const std::string address = qm::options::BuildReportMailAddress(mail, title, description);
    Check(address.starts_with("mailto:"));
    for (char c : address) {
        const auto byte = static_cast<unsigned char>(c);
        Check(byte > 0x20 && byte < 0x7F);  // nothing the handler could split or cut
    }
    // One query, two fields, nothing after a '#'.
    const std::size_t query = address.find('?');
    Check(query != std::string::npos && address.find('?', query + 1) == std::string::npos);
    Check(address.find('#') == std::string::npos);
    const std::string subjectField = "subject=[bug%20report]%20";
    Check(address.compare(query + 1, subjectField.size(), subjectField) == 0);
    const std::size_t body = address.find("&body=");
    // This finds a second '&' after the body field; one inside the subject fails the character
    // check below.
    Check(body != std::string::npos && address.find('&', body + 1) == std::string::npos);

    // With "mailto:a?subject=[bug%20report]%20Hi&body=x" the '?' is at 8 and the prefix has 25
    // characters, so the subject starts at 34 and has 36 - 8 - 1 - 25 = 2 characters.
    const std::string subject =
        address.substr(query + 1 + subjectField.size(), body - query - 1 - subjectField.size());
    const std::string text = address.substr(body + 6);
    for (char c : subject + text) {
        Check(IsUnreserved(c) || c == '%');
    }
    const std::string decodedTitle = Decode(subject);
    // The title is compared after a trip through UTF-16, so bytes that this conversion changes are
    // expected in their changed form.
    Check(decodedTitle == qm::platform::Utf16ToUtf8(qm::platform::NarrowToUtf16(title)));
    const std::string decodedBody = Decode(text);
    // Line breaks in the body must be whole CR LF pairs: each CR needs an LF after it and each LF
    // a CR before it.
    for (std::size_t i = 0; i < decodedBody.size(); ++i) {
        if (decodedBody[i] == '\r') {
            Check(i + 1 < decodedBody.size() && decodedBody[i + 1] == '\n');
        } else if (decodedBody[i] == '\n') {
            Check(i > 0 && decodedBody[i - 1] == '\r');
        }
    }
    // Encoding by itself must lose nothing, so here the raw description is expected back byte for
    // byte.
    Check(Decode(qm::options::PercentEncode(description)) == description);
    return 0;
}
