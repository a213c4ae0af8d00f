// Input: the body of an update file.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "options/update/UpdateVersion.h"

using qm::fuzz::Check;

namespace {

// No digit run so long that scanf's own conversion would overflow.
bool ShortNumbers(const std::string& text) {
    // Length of the current run of digits; any other character sets it back to 0.
    std::size_t run = 0;
    for (char c : text) {
        run = c >= '0' && c <= '9' ? run + 1 : 0;
        // Nine digits, at most 999999999, fit a 32-bit int; ten, such as 9999999999, may not.
        if (run > 9) {
            return false;
        }
    }
    return true;
}

// Holds ScanVersion to sscanf's result for one of the two words, and requires the numbers it did
// not read to be 0.
void CheckScan(const std::string& input, bool beta) {
    const char* word = beta ? "beta" : "version";
    using qm::options::ScanVersion;
    qm::options::ScannedVersion scanned = ScanVersion(input, word);
    Check(scanned.count >= 0 && scanned.count <= 4);
    for (int i = scanned.count; i < 4; ++i) {
        Check(scanned.numbers[static_cast<std::size_t>(i)] == 0);
    }
    // The reading is scanf's, wherever scanf is defined.
    const std::string text = input.c_str();
    // The copy above ends at the first NUL, where sscanf stops too, so digits after it do not
    // count here.
    if (ShortNumbers(text)) {
        int n[4] = {0, 0, 0, 0};
        int read =
            beta ? std::sscanf(text.c_str(), "beta %d.%d.%d.%d", &n[0], &n[1], &n[2], &n[3])
                 : std::sscanf(text.c_str(), "version %d.%d.%d.%d", &n[0], &n[1], &n[2], &n[3]);
        // sscanf returns a negative value when the text ends before the first number, which counts
        // as 0. For "version 1.2" it returns 2 and leaves n as 1, 2, 0, 0.
        Check(scanned.count == (read < 0 ? 0 : read));
        for (int i = 0; i < 4; ++i) {
            Check(scanned.numbers[static_cast<std::size_t>(i)] == n[i]);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(qm::fuzz::Text(data, size));
    CheckScan(input, false);
    CheckScan(input, true);

    using qm::options::UpdateOutcome;
    qm::options::ScannedVersion release = qm::options::ScanVersion(input, "version");
    qm::options::ScannedVersion beta = qm::options::ScanVersion(input, "beta");
    UpdateOutcome outcome = qm::options::DecideUpdate(input);
    // A release needs all four numbers and wins over a beta. "version 9.9.9" has a count of 3, so
    // the decision falls to the beta line, whose count is not asked for.
    if (release.count == 4 && qm::options::IsNewer(release.numbers)) {
        Check(outcome == UpdateOutcome::kNewRelease);
    } else if (qm::options::IsNewer(beta.numbers)) {
        Check(outcome == UpdateOutcome::kNewBeta);
    } else {
        Check(outcome == UpdateOutcome::kLatestVersion);
    }
    return 0;
}
