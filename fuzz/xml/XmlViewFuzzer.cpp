// Input: the text to format.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "stlview/xml/CXmlViewFormatter.h"

using qm::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(qm::fuzz::Text(data, size));
    qm::stlview::CXmlViewFormatter formatter;
    formatter.SetText(input);
    // Text that cannot be split into tokens must stay exactly as it was set.
    if (!formatter.Tokenize()) {
        Check(formatter.GetText() == input);
        return 0;
    }
    // Every line ends with CR LF and holds no other control character.
    const std::string& output = formatter.GetText();
    Check(output.empty() || output.ends_with("\r\n"));
    for (std::size_t i = 0; i < output.size(); ++i) {
        const auto c = static_cast<unsigned char>(output[i]);
        if (c == '\r') {
            // A CR with no LF after it fails here, and an LF with no CR before it fails below, so
            // only whole pairs pass.
            Check(i + 1 < output.size() && output[i + 1] == '\n');
        } else if (c == '\n') {
            Check(i > 0 && output[i - 1] == '\r');
        } else {
            // The byte is unsigned, so values from 0x80 up, as in UTF-8 text, pass; a tab does
            // not.
            Check(c >= 0x20 && c != 0x7F);
        }
    }
    // Tokens are numbered from 1, so the count itself is a valid index.
    for (std::size_t i = 1; i <= formatter.TokenCount(); ++i) {
        const qm::stlview::CXmlToken token = formatter.Token(i);
        Check(!token.text.empty());
        // A negative close index means there is no pair to check. Otherwise the opening token must
        // exist and come first: 1 and 3 pass, 1 and 1 fail.
        Check(token.closeIndex < 0 || (token.openIndex >= 1 && token.openIndex < token.closeIndex));
    }
    // Reset must also drop the tokens of a successful run.
    formatter.Reset();
    Check(formatter.TokenCount() == 0);
    return 0;
}
