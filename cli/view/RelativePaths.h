#pragma once

#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

namespace qm::cli {

// The path that starts `line` at `at` (absolute, as the listing prints it,
// UTF-8) made relative to the folder of `folderParts` (its names, outermost
// first, as the listing would print them): "../" for each name the two do
// not share. Everything after the path is kept as it is.
std::string RelativeAt(std::string_view line, std::size_t at,
                       const std::vector<std::string>& folderParts);

// A listing's lines with their paths relative to the current folder, line
// by line into `out`: a line that starts with a path (msvc, gnu) and the
// "path" of a JSON line; the banner and anything else pass unchanged.
class RelativePathsBuffer : public std::streambuf {
public:
    // `folder`: the current folder, absolute.
    RelativePathsBuffer(std::ostream& out, const std::string& folder);
    ~RelativePathsBuffer() override;

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize size) override;
    int sync() override;

private:
    void WriteLine(std::string_view line);

    std::ostream& out_;
    std::vector<std::string> plain_;  // the folder's names as msvc and gnu lines print them
    std::vector<std::string> json_;   // and as JSON strings do
    std::string pending_;             // a line not yet ended
};

}  // namespace qm::cli
