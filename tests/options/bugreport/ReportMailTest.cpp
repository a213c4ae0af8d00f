/*
 * Checks how a title, a description and a recipient become one mailto address. Title and
 * description are percent-encoded so that nothing in them can end a field or start a new one,
 * while the recipient keeps the characters an address needs. The expected strings are written out
 * in full, so a change of a single byte shows.
 */
#include <gtest/gtest.h>

#include "options/bugreport/ReportMail.h"

namespace qm::options {
namespace {

constexpr char kSupport[] = "support@quillmark.example";

TEST(ReportMail, TheTitleFollowsTheFixedSubjectFullyEncoded) {
    struct Case {
        const char* name;
        std::string title;
        const char* subject;
    };
    // Valid UTF-8 is encoded byte by byte. A lone E9 is not valid UTF-8, so it is read as
    // Windows-1252 and first becomes C3 A9. The UTF-8 literal is split because the "e" would
    // otherwise be read as part of the hex escape, and the NUL case needs its length of 3.
    const Case cases[] = {
        {"spaces", "Crash on open", "[bug%20report]%20Crash%20on%20open"},
        {"empty", "", "[bug%20report]%20"},
        {"delimiters", "a&b=c?d#e%f+g/h", "[bug%20report]%20a%26b%3Dc%3Fd%23e%25f%2Bg%2Fh"},
        {"unreserved stay", "A-z_0.9~", "[bug%20report]%20A-z_0.9~"},
        {"UTF-8",
         "Gr\xC3\xB6\xC3\x9F"
         "e",
         "[bug%20report]%20Gr%C3%B6%C3%9Fe"},
        {"Windows-1252 byte", "caf\xE9", "[bug%20report]%20caf%C3%A9"},
        {"line break", "a\r\nb", "[bug%20report]%20a%0D%0Ab"},
        {"NUL", std::string("a\0b", 3), "[bug%20report]%20a%00b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BuildReportMailAddress(kSupport, c.title, ""),
                  std::string("mailto:support@quillmark.example?subject=") + c.subject + "&body=");
    }
}

TEST(ReportMail, TheBodyCannotAddHeadersAndItsLinesEndInCrLf) {
    std::string address = BuildReportMailAddress(
        kSupport, "x", "Installed in system add-on's : A; B; \nsee&cc=evil@x.invalid?bcc=y#z\r\n");
    EXPECT_EQ(address,
              "mailto:support@quillmark.example?subject=[bug%20report]%20x&body="
              "Installed%20in%20system%20add-on%27s%20%3A%20A%3B%20B%3B%20%0D%0A"
              "see%26cc%3Devil%40x.invalid%3Fbcc%3Dy%23z%0D%0A");
    // The first "&" is the one before "body=", so the "&cc=" in the text did not become a field.
    EXPECT_EQ(address.find('&'), address.find("&body="));  // the only field separator
    EXPECT_EQ(address.find('#'), std::string::npos);

    // "\n", "\r" and "\r\n" each count as one line end and come out as %0D%0A. The "\r\n\n"
    // therefore gives two, not three.
    EXPECT_EQ(BuildReportMailAddress(kSupport, "", "1\n2\r3\r\n\n4"),
              "mailto:support@quillmark.example?subject=[bug%20report]%20&body="
              "1%0D%0A2%0D%0A3%0D%0A%0D%0A4");
}

TEST(ReportMail, TheAddressKeepsItsDelimitersAndLosesItsQuery) {
    // The first 35 characters are the part up to the end of the recipient. "?", "=", "&" and "#"
    // are encoded there, but "@" is not.
    EXPECT_EQ(BuildReportMailAddress("a?cc=b&c#d@x.invalid", "", "").substr(0, 35),
              "mailto:a%3Fcc%3Db%26c%23d@x.invalid");
    EXPECT_EQ(BuildReportMailAddress("first.last+bugs@x.invalid", "", ""),
              "mailto:first.last+bugs@x.invalid?subject=[bug%20report]%20&body=");
}

TEST(ReportMail, ALongDescriptionIsEncodedWhole) {
    std::string description(200000, ' ');
    std::string address = BuildReportMailAddress(kSupport, "t", description);
    std::string expected = "mailto:support@quillmark.example?subject=[bug%20report]%20t&body=";
    // Each space grows to three characters, so 200000 of them add 600000 and none may be cut off.
    EXPECT_EQ(address.size(), expected.size() + 3 * description.size());
    EXPECT_EQ(address.substr(address.size() - 6), "%20%20");
}

TEST(PercentEncode, EveryByteOutsideTheUnreservedSet) {
    std::string all;
    for (int c = 0; c < 256; ++c) {
        all += static_cast<char>(c);
    }
    std::string encoded = PercentEncode(all);
    // Letters, digits and the four marks "-", ".", "_" and "~" make 66 bytes kept as they are. The
    // other 190 take three characters each, 636 in all.
    std::size_t kept = 26 + 26 + 10 + 4;
    EXPECT_EQ(encoded.size(), kept + 3 * (256 - kept));
    EXPECT_EQ(PercentEncode("\x7F\x80\xFF"), "%7F%80%FF");
}

}  // namespace
}  // namespace qm::options
