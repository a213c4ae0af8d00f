/*
 * Holds an open document in one of two states: still in its file, with at most a noted conversion,
 * or as lines in memory. While file_ is set the text comes from the descriptor; Load moves it into
 * lines_ and resets file_, and from then on lines_ is the text. Methods that look at or edit
 * single lines call Load first, while converting a whole selected file just sets toTabs_. Save
 * writes from whichever state holds, through WriteConverted. TextSelection passes an add-in's
 * calls on to the same document, so both see one caret and one selection.
 */
#include "host/standin/ide/TextDocument.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>

#include "platform/fs/ReplaceFile.h"
#include "platform/text/Encoding.h"

namespace qm::host::standin {

using namespace platform;

namespace {

constexpr std::size_t kBufferSize = 1 << 16;

// "a\nb" gives "a\n" and "b", and "a\n" gives one line, not a second empty one. Joining the lines
// gives the same bytes back, which Content and WriteConverted rely on.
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

// Collects pieces and writes them a buffer at a time.
class BufferedWriter {
public:
    explicit BufferedWriter(int fd) : fd_(fd) { buffer_.reserve(kBufferSize); }
    Status Put(std::string_view piece) {
        // What is held goes out before a piece that would not fit, so the order is kept: with
        // 65000 bytes held, a piece of 1000 would pass 65536 and causes a write first.
        if (buffer_.size() + piece.size() > kBufferSize) {
            QM_RETURN_IF_ERROR(Flush());
        }
        // The buffer is empty by now, so a piece this large can go straight to the file without
        // overtaking earlier bytes.
        if (piece.size() >= kBufferSize) {
            return Write(piece);
        }
        buffer_.append(piece);
        return {};
    }
    // Must be called after the last Put: there is no destructor that writes what is still held.
    Status Flush() {
        Status written = Write(buffer_);
        buffer_.clear();
        return written;
    }

private:
    Status Write(std::string_view bytes) const {
        return WriteAll(fd_, bytes) ? Status() : Status::FromErrno(errno, "cannot write");
    }

    int fd_;
    std::string buffer_;
};

}  // namespace

TextDocument::TextDocument(std::string path, const std::string& bytes)
    : path_(std::move(path)), lines_(SplitKeepingEnds(bytes)) {}

TextDocument::TextDocument(std::string path, UniqueFd file)
    : path_(std::move(path)), file_(std::move(file)) {}

// Streams the file from its start to `sink`, through `conversion` when there is one. A sink's
// failure ends the reading and is returned as it is, which Save uses to stop early.
Status TextDocument::ReadFile(const LeadingWhiteSpace::Sink& sink,
                              LeadingWhiteSpace* conversion) const {
    std::string buffer(kBufferSize, '\0');
    off_t offset = 0;
    while (true) {
        // pread with an offset of its own leaves the descriptor's position alone, so the same file
        // can be read again from the start, as Save does to check and then to write.
        const ssize_t n = ::pread(file_.Get(), buffer.data(), buffer.size(), offset);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return Status::FromErrno(errno, "cannot read");
        }
        if (n == 0) {
            // Blanks at the very end of a text are still held as counts in the conversion, and
            // Finish sends them out.
            return conversion != nullptr ? conversion->Finish(sink) : Status();
        }
        const std::string_view piece(buffer.data(), static_cast<std::size_t>(n));
        QM_RETURN_IF_ERROR(conversion != nullptr ? conversion->Feed(piece, sink) : sink(piece));
        offset += n;
    }
}

// Const because reading late does not change the text a caller sees; the members it fills are
// mutable for this. Without a file it does nothing, so it may be called freely.
void TextDocument::Load() const {
    if (!file_) {
        return;
    }
    std::string bytes;
    const LeadingWhiteSpace::Sink append = [&](std::string_view piece) {
        bytes.append(piece);
        return Status();
    };
    std::optional<LeadingWhiteSpace> conversion;
    if (toTabs_) {
        conversion.emplace(*toTabs_, kTabWidth);
    }
    // A file that cannot be read shows what could be read.
    ReadFile(append, conversion ? &*conversion : nullptr).Ignore();
    // The lines now hold the converted text, so the file and the noted conversion are dropped
    // together; a later Load must not overwrite edits made to lines_.
    lines_ = SplitKeepingEnds(bytes);
    file_.Reset();
    toTabs_.reset();
}

StatusOr<bool> TextDocument::WriteConverted(int fd) const {
    BufferedWriter writer(fd);
    const LeadingWhiteSpace::Sink put = [&](std::string_view piece) { return writer.Put(piece); };
    if (file_) {
        std::optional<LeadingWhiteSpace> conversion;
        if (toTabs_) {
            conversion.emplace(*toTabs_, kTabWidth);
        }
        QM_RETURN_IF_ERROR(ReadFile(put, conversion ? &*conversion : nullptr));
    } else {
        for (const std::string& line : lines_) {
            QM_RETURN_IF_ERROR(writer.Put(line));
        }
    }
    QM_RETURN_IF_ERROR(writer.Flush());
    return true;
}

StatusOr<bool> TextDocument::Save() {
    struct stat st {};
    if (::stat(path_.c_str(), &st) != 0) {
        return Status::FromErrno(errno);  // gone: writing would make it anew
    }
    // The write bit is what the user set; access() alone lets root write anything.
    if ((st.st_mode & S_IWUSR) == 0 || ::access(path_.c_str(), W_OK) != 0) {
        return Status::FromErrno(EACCES);
    }
    if (file_ && toTabs_) {
        // A conversion that changes no line leaves the file as it is: read
        // up to the first line it changes.
        LeadingWhiteSpace check(*toTabs_, kTabWidth);
        // Serves as a signal, not an error: the sink returns it to end the scan at the first
        // changed lead. A failed scan with nothing changed is therefore a real read failure.
        const Status kFound = Status::Error("changed");
        Status scanned =
            ReadFile([&](std::string_view) { return check.Changed() ? kFound : Status(); }, &check);
        if (!scanned && !check.Changed()) {
            return scanned;
        }
        if (!check.Changed()) {
            // The noted conversion would give the same bytes, so the document counts as saved
            // without a write.
            modified_ = false;
            return false;
        }
    }
    Status written = ReplaceFile(
        path_, [this](int fd) { return WriteConverted(fd).status(); },
        ReplaceOptions{.refuseHardLinks = true});
    if (!written) {
        return written;
    }
    if (file_) {
        // From now on the document is the file as written.
        StatusOr<UniqueFd> reopened = OpenRegularFile(path_);
        // If reopening fails, the earlier descriptor and its noted conversion stay paired and
        // still describe the text just written.
        if (reopened) {
            file_ = std::move(*reopened);
            toTabs_.reset();
        }
    }
    modified_ = false;
    return true;
}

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
    // Loading first also resets file_, so that a later Load cannot replace the new lines with the
    // file's.
    Load();
    if (bytes == Content()) {
        return;
    }
    lines_ = SplitKeepingEnds(bytes);
    modified_ = true;
    wholeSelected_ = false;
    firstSelected_ = lastSelected_ = 0;
    caretLine_ = std::min(caretLine_, std::max(1, static_cast<int>(lines_.size())));
}

std::string TextDocument::Content() const {
    Load();
    std::string bytes;
    for (const auto& line : lines_) {
        bytes += line;
    }
    return bytes;
}

void TextDocument::SetCaret(int line, int column) {
    wholeSelected_ = false;
    caretLine_ = line < 1 ? 1 : line;
    caretColumn_ = column < 1 ? 1 : column;
    firstSelected_ = lastSelected_ = 0;
}

// Does not load the file, so lines_ may still be empty here and the range 0 to 0. wholeSelected_
// is what counts; SelectedText and TabifySelection go by it.
void TextDocument::SelectAll() {
    wholeSelected_ = true;
    firstSelected_ = 0;
    lastSelected_ = lines_.size();
}

void TextDocument::SelectLine() {
    Load();
    wholeSelected_ = false;
    auto line = static_cast<std::size_t>(caretLine_ - 1);
    if (line < lines_.size()) {
        firstSelected_ = line;
        lastSelected_ = line + 1;
    }
}

std::string TextDocument::SelectedText() const {
    Load();
    if (wholeSelected_) {
        return Content();
    }
    std::string text;
    for (std::size_t i = firstSelected_; i < lastSelected_ && i < lines_.size(); ++i) {
        text += lines_[i];
    }
    return text;
}

void TextDocument::TabifySelection(bool toTabs) {
    // The lines stay unread here, so whether any of them changes is not known yet; the document is
    // marked modified and Save finds out.
    if (file_ && wholeSelected_) {
        // Each conversion keeps every lead's width, so the last one noted
        // is the one that counts.
        toTabs_ = toTabs;
        modified_ = true;
        return;
    }
    Load();
    // The text may have been loaded after SelectAll noted its range, so the end is taken again
    // from the lines now present.
    if (wholeSelected_) {
        lastSelected_ = lines_.size();
    }
    for (std::size_t i = firstSelected_; i < lastSelected_ && i < lines_.size(); ++i) {
        std::string converted = ConvertLeadingWhiteSpace(lines_[i], toTabs, kTabWidth);
        // A line that is already in the wanted form does not mark the document as modified.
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
    try {
        *text = NarrowToUtf16(document_->SelectedText());
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;  // nothing may leave an interface the add-in calls
    }
    return S_OK;
}

HRESULT TextSelection::SelectLine() {
    document_->SelectLine();
    return S_OK;
}

}  // namespace qm::host::standin
