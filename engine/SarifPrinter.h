#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm::engine {

// A listing as one SARIF 2.1.0 document: a run of this tool with a rule
// per keyword, each finding a result made from the JSON line the listing
// gives for it (project, path, line, keyword, text): its message the
// keyword and text, its file relative to the workspace's folder
// (`%SRCROOT%`), its start line, its project a property.
class SarifPrinter {
public:
    // `keywords` as the database holds them; `root` the workspace's
    // folder, absolute; `informationUri` the tool's web page.
    SarifPrinter(std::string toolVersion, std::string informationUri,
                 const std::vector<std::string>& keywords, std::string root);

    // Everything before the first result.
    std::string Head() const;
    // The result of one JSON line of the listing (without its line feed);
    // none for a line that is not one.
    std::optional<std::string> Result(std::string_view jsonLine) const;
    // What follows the results: "between" goes between two of them.
    static constexpr std::string_view kBetween = ",\n";
    std::string Tail() const;

private:
    struct Rule {
        std::string id;
        std::string keyword;  // as UTF-8, the form the JSON lines hold
    };

    std::string version_;
    std::string informationUri_;
    std::vector<Rule> rules_;
    std::string root_;  // without a slash at its end
};

// `path` (UTF-8) as a URI path: what is not unreserved or '/' percent-encoded.
std::string UriPathOf(std::string_view path);

}  // namespace qm::engine
