#include "host/standin/ide/TextDocument.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "platform/fs/File.h"
#include "platform/text/Encoding.h"

namespace qm::host::standin {

using namespace platform;

namespace {

std::vector<std::string> SplitKeepingEnds(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        auto end = bytes.find('\n', start);
        end = end == std::string::npos ? bytes.size() : end + 1;
        lines.push_back(bytes.substr(start, end - start));
        start = end;
    }
    return lines;
}

bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::string ConvertLeadingWhiteSpace(const std::string& line, bool toTabs, int tabWidth) {
    std::size_t end = 0;
    int column = 0;
    while (end < line.size() && (line[end] == ' ' || line[end] == '\t')) {
        column = line[end] == '\t' ? (column / tabWidth + 1) * tabWidth : column + 1;
        ++end;
    }
    std::string lead;
    if (toTabs) {
        lead.assign(static_cast<std::size_t>(column / tabWidth), '\t');
        lead.append(static_cast<std::size_t>(column % tabWidth), ' ');
    } else {
        lead.assign(static_cast<std::size_t>(column), ' ');
    }
    return lead + line.substr(end);
}

TextDocument::TextDocument(std::string path, const std::string& bytes)
    : path_(std::move(path)), lines_(SplitKeepingEnds(bytes)) {}

HRESULT TextDocument::FullName(std::u16string* name) {
    if (name == nullptr) {
        return E_POINTER;
    }
    *name = NarrowToUtf16(path_);
    return S_OK;
}

HRESULT TextDocument::Selection(IDispatch** selection) {
    if (selection == nullptr) {
        return E_POINTER;
    }
    *selection =
        ComObject<ITextSelection>::Make<TextSelection>(ComPtr<TextDocument>(this)).Detach();
    return S_OK;
}

void TextDocument::ReplaceContent(const std::string& bytes) {
    if (bytes == Content()) {
        return;
    }
    lines_ = SplitKeepingEnds(bytes);
    modified_ = true;
    firstSelected_ = lastSelected_ = 0;
    caretLine_ = std::min(caretLine_, std::max(1, static_cast<int>(lines_.size())));
}

std::string TextDocument::Content() const {
    std::string bytes;
    for (const auto& line : lines_) {
        bytes += line;
    }
    return bytes;
}

Status TextDocument::Save() {
    struct stat st {};
    if (::stat(path_.c_str(), &st) != 0) {
        return Status::FromErrno(errno);  // gone: writing would make it anew
    }
    // The write bit is what the user set; access() alone lets root write anything.
    if ((st.st_mode & S_IWUSR) == 0 || ::access(path_.c_str(), W_OK) != 0) {
        return Status::FromErrno(EACCES);
    }
    const mode_t mode = st.st_mode & 07777;
    std::string temp = path_ + ".qmsave";
    UniqueFd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!fd) {
        return Status::FromErrno(errno);
    }
    const bool written =
        WriteAll(fd.Get(), Content()) && ::fchmod(fd.Get(), mode) == 0 && ::fsync(fd.Get()) == 0;
    int error = written ? 0 : errno;
    fd.Reset();
    if (!written || ::rename(temp.c_str(), path_.c_str()) != 0) {
        if (error == 0) {
            error = errno;
        }
        ::unlink(temp.c_str());
        return Status::FromErrno(error);
    }
    modified_ = false;
    return {};
}

void TextDocument::SetCaret(int line, int column) {
    caretLine_ = line < 1 ? 1 : line;
    caretColumn_ = column < 1 ? 1 : column;
    firstSelected_ = lastSelected_ = 0;
}

void TextDocument::SelectAll() {
    firstSelected_ = 0;
    lastSelected_ = lines_.size();
}

void TextDocument::SelectLine() {
    auto line = static_cast<std::size_t>(caretLine_ - 1);
    if (line < lines_.size()) {
        firstSelected_ = line;
        lastSelected_ = line + 1;
    }
}

std::string TextDocument::SelectedText() const {
    std::string text;
    for (std::size_t i = firstSelected_; i < lastSelected_ && i < lines_.size(); ++i) {
        text += lines_[i];
    }
    return text;
}

void TextDocument::TabifySelection(bool toTabs) {
    for (std::size_t i = firstSelected_; i < lastSelected_ && i < lines_.size(); ++i) {
        std::string converted = ConvertLeadingWhiteSpace(lines_[i], toTabs, kTabWidth);
        if (converted != lines_[i]) {
            lines_[i] = std::move(converted);
            modified_ = true;
        }
    }
}

HRESULT TextSelection::CurrentColumn(std::int32_t* column) {
    if (column == nullptr) {
        return E_POINTER;
    }
    *column = document_->CaretColumn();
    return S_OK;
}

HRESULT TextSelection::Text(std::u16string* text) {
    if (text == nullptr) {
        return E_POINTER;
    }
    *text = NarrowToUtf16(document_->SelectedText());
    return S_OK;
}

HRESULT TextSelection::SelectLine() {
    document_->SelectLine();
    return S_OK;
}

}  // namespace qm::host::standin
