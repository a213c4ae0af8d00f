#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/api/IDocuments.h"
#include "host/standin/ide/EarlyBound.h"
#include "host/standin/ide/TextDocument.h"
#include "platform/com/ConnectionPoint.h"

namespace qm::host::standin {

// What became of a document the IDE was asked to open or save: written
// (changed bytes reached the file), or refused for the reason in `status`
// (its code an errno value; ok when written).
struct DocumentReport {
    enum class Kind { Written, SaveFailed, OpenFailed };
    Kind kind = Kind::Written;
    std::string path;
    Status status;
};

// The open documents, in the order they were opened; the last one opened
// (or activated) is the active one. Opening, saving and closing raise the
// application events on `events`. The IDE's thread uses it.
class Documents : public EarlyBound<IDocuments> {
public:
    explicit Documents(platform::ComPtr<platform::ConnectionPoint> events)
        : events_(std::move(events)) {}

    platform::HRESULT Count(std::int32_t* count) override;
    platform::HRESULT Item(const platform::VARIANT& index, platform::IDispatch** item) override;
    platform::HRESULT Open(std::u16string_view path, std::u16string_view type,
                           std::u16string_view readOnly, platform::IDispatch** document) override;

    // Opens a regular file (by its spelling, else matched ignoring case)
    // as the user does; a document already open is activated instead (and
    // is the user's from then on). Null on failure.
    platform::ComPtr<TextDocument> OpenFile(const std::string& path);
    platform::ComPtr<TextDocument> Active() const;
    const std::vector<platform::ComPtr<TextDocument>>& All() const { return open_; }

    // Saves (raising DocumentSave) and closes (raising BeforeDocumentClose).
    // An unchanged document is not written; one that cannot be written, or
    // may not be, raises nothing, is reported and fails.
    Status Save(const platform::ComPtr<TextDocument>& document);
    void Close(const platform::ComPtr<TextDocument>& document);
    void SaveAll();
    void CloseAll();

    // Called for every write, refused save and failed open (the IDE would
    // show a message); none by default.
    void SetReport(std::function<void(const DocumentReport&)> report) {
        report_ = std::move(report);
    }

    // Where documents an add-in opened (IDocuments::Open) may be written:
    // below one of `folders` once every link is followed, both in the
    // document's own path and in its folders'; none: anywhere. What the
    // user opened is always the user's to save.
    void SetWriteFolders(std::optional<std::vector<std::string>> folders);

private:
    template <typename F>
    void Raise(F&& event);
    platform::ComPtr<TextDocument> OpenDocument(const std::string& path);
    Status MayWrite(const TextDocument& document) const;

    platform::ComPtr<platform::ConnectionPoint> events_;
    std::vector<platform::ComPtr<TextDocument>> open_;
    std::function<void(const DocumentReport&)> report_;
    std::optional<std::vector<std::filesystem::path>> writeFolders_;
};

}  // namespace qm::host::standin
