/*
 * Keeps the open documents in a vector whose last element is the active one. Opening by an add-in
 * and by the user meet in OpenDocument and differ in the mark they leave on the document. Save
 * consults that mark through MayWrite, which compares the file's real folder with those stored by
 * SetWriteFolders. Event sinks run inside these calls and may change the vector, so no iterator is
 * used across an event.
 */
#include "host/standin/ide/Documents.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "host/api/IApplicationEvents.h"
#include "platform/fs/File.h"
#include "platform/fs/ReplaceFile.h"
#include "platform/text/Encoding.h"

namespace qm::host::standin {

using namespace platform;

template <typename F>
void Documents::Raise(F&& event) {
    if (events_) {
        events_->Fire<IApplicationEvents>(std::forward<F>(event));
    }
}

HRESULT Documents::Count(std::int32_t* count) {
    if (count == nullptr) {
        return E_POINTER;
    }
    *count = static_cast<std::int32_t>(open_.size());
    return S_OK;
}

HRESULT Documents::Item(const VARIANT& index, IDispatch** item) {
    if (item == nullptr) {
        return E_POINTER;
    }
    *item = nullptr;
    if (index.vt != VT_I4) {
        return DISP_E_TYPEMISMATCH;
    }
    // Indexes start at 1: with three documents open, 1 to 3 are valid and 3 is the active one.
    if (index.lVal < 1 || static_cast<std::size_t>(index.lVal) > open_.size()) {
        return E_INVALIDARG;
    }
    *item = ComPtr<IDispatch>(open_[static_cast<std::size_t>(index.lVal) - 1].Get()).Detach();
    return S_OK;
}

HRESULT Documents::Open(std::u16string_view path, std::u16string_view, std::u16string_view,
                        IDispatch** document) {
    const std::size_t before = open_.size();
    auto opened = OpenDocument(Utf16ToUtf8(path));
    // The list does not grow when the document was already open, so one the user opened is not
    // marked as the add-in's.
    if (opened && open_.size() > before) {
        opened->SetOpenedByAddIn(true);
    }
    if (document != nullptr) {
        *document = opened ? ComPtr<IDispatch>(opened.Get()).Detach() : nullptr;
    }
    return opened ? S_OK : E_FAIL;
}

ComPtr<TextDocument> Documents::OpenFile(const std::string& path) {
    auto opened = OpenDocument(path);
    if (opened) {
        opened->SetOpenedByAddIn(false);  // the user's own from now on
    }
    return opened;
}

ComPtr<TextDocument> Documents::OpenDocument(const std::string& path) {
    std::string resolved;
    StatusOr<UniqueFd> fd = OpenRegularFile(path, &resolved);
    if (!fd) {
        if (report_) {
            report_({DocumentReport::Kind::OpenFailed, path, fd.status()});
        }
        return nullptr;
    }
    std::error_code ec;
    // The absolute, normalised path is the key by which an open document is recognised.
    std::string full = std::filesystem::absolute(resolved, ec).lexically_normal().string();
    for (auto it = open_.begin(); it != open_.end(); ++it) {
        if ((*it)->Path() == full) {
            // The copy keeps the document referenced while it moves to the end: with A, B, C open,
            // opening A gives B, C, A. The erase invalidates the iterator, hence the return from
            // within the loop.
            auto document = *it;
            open_.erase(it);
            open_.push_back(document);
            return document;
        }
    }
    auto document = ComObject<ITextDocument>::Make<TextDocument>(full, std::move(*fd));
    open_.push_back(document);
    // Raised after the document is in the list, so a sink already finds it active.
    Raise([&](IApplicationEvents* sink) { sink->DocumentOpen(document.Get()); });
    return document;
}

ComPtr<TextDocument> Documents::Active() const {
    return open_.empty() ? nullptr : open_.back();
}

Status Documents::Save(const ComPtr<TextDocument>& document) {
    if (!document) {
        return Status::Error("no document");
    }
    if (document->Modified()) {
        Status allowed = MayWrite(*document);
        // A refusal becomes a failed result, so it takes the same report and error path as a
        // failed write. A result of false is a success without a report, and DocumentSave is still
        // raised.
        StatusOr<bool> written = allowed ? document->Save() : StatusOr<bool>(allowed);
        if (report_ && (!written || *written)) {
            report_({written ? DocumentReport::Kind::Written : DocumentReport::Kind::SaveFailed,
                     document->Path(), written.status()});
        }
        if (!written) {
            return written.status().Context(document->Path());
        }
    }
    Raise([&](IApplicationEvents* sink) { sink->DocumentSave(document.Get()); });
    return {};
}

void Documents::Close(const ComPtr<TextDocument>& document) {
    // Matched by object, not by path; a document no longer in the list raises no event.
    auto it = std::find_if(open_.begin(), open_.end(),
                           [&](const auto& item) { return item.Get() == document.Get(); });
    if (it == open_.end()) {
        return;
    }
    Raise([&](IApplicationEvents* sink) { sink->BeforeDocumentClose(document.Get()); });
    // A sink may have opened or closed documents meanwhile.
    it = std::find_if(open_.begin(), open_.end(),
                      [&](const auto& item) { return item.Get() == document.Get(); });
    if (it != open_.end()) {
        open_.erase(it);
    }
}

void Documents::SetWriteFolders(std::optional<std::vector<std::string>> folders) {
    writeFolders_.reset();
    if (!folders) {
        return;
    }
    // Set even if no folder resolves: an empty list refuses every document an add-in opened, while
    // an unset one allows them all.
    writeFolders_.emplace();
    for (const std::string& folder : *folders) {
        std::error_code ec;
        std::filesystem::path real = std::filesystem::canonical(folder, ec);
        if (!ec) {
            writeFolders_->push_back(real);
        }
    }
}

Status Documents::MayWrite(const TextDocument& document) const {
    if (!writeFolders_ || !document.OpenedByAddIn()) {
        return {};
    }
    // Where the bytes would go: the file a link leads to, in its folder
    // with every link of the folder's path followed.
    StatusOr<std::string> target = FollowLinks(document.Path());
    if (!target) {
        return target.status();
    }
    std::error_code ec;
    const std::filesystem::path folder =
        std::filesystem::canonical(std::filesystem::path(*target).parent_path(), ec);
    if (!ec) {
        for (const std::filesystem::path& allowed : *writeFolders_) {
            // Compares whole path components: /work/app allows /work/app/src, as all of it is
            // matched, but not /work/apple, nor its own parent /work.
            auto [end, unused] =
                std::mismatch(allowed.begin(), allowed.end(), folder.begin(), folder.end());
            if (end == allowed.end()) {
                return {};
            }
        }
    }
    // Also reached when the folder cannot be resolved. The target is named only when it differs
    // from the document's path, which Save adds to the error itself.
    return Status::Error((*target == document.Path() ? std::string() : *target + ": ") +
                         "outside the folders of the workspace's projects");
}

void Documents::SaveAll() {
    // Iterates over a copy, since sinks of DocumentSave may open or close documents. Unchanged
    // documents are skipped here, so they raise no DocumentSave, as they would through Save.
    auto documents = open_;
    for (const auto& document : documents) {
        if (document->Modified()) {
            Save(document).Ignore();  // the report tells of a refused save
        }
    }
}

void Documents::CloseAll() {
    // Close erases from the list, so the loop needs its own copy, which also keeps each document
    // alive until its turn.
    auto documents = open_;
    for (const auto& document : documents) {
        Close(document);
    }
}

}  // namespace qm::host::standin
