#pragma once

#include <string>
#include <vector>

#include "host/api/IDocuments.h"
#include "host/standin/ide/EarlyBound.h"
#include "platform/status/Status.h"

namespace qm::host::standin {

// A text file open in the IDE: its lines (each with its own line end, so
// a save gives back every byte that was not edited), a caret and a
// selection of whole lines. The IDE's thread uses it.
class TextDocument : public EarlyBound<ITextDocument> {
public:
    static constexpr int kTabWidth = 4;

    // `path` is the path the document was opened by; `bytes` its content.
    TextDocument(std::string path, const std::string& bytes);

    platform::HRESULT FullName(std::u16string* name) override;
    platform::HRESULT Selection(platform::IDispatch** selection) override;

    const std::string& Path() const { return path_; }
    std::string Content() const;
    bool Modified() const { return modified_; }
    // An editor's whole text after the user changed it; the caret and the
    // selection stay inside it.
    void ReplaceContent(const std::string& bytes);
    // Writes the content atomically (a temporary file beside it, synced,
    // renamed over it), keeping the file's mode. A read-only file or one
    // that is gone is left alone. A failure carries the errno value.
    Status Save();

    // The caret, line and column from 1; selects nothing.
    void SetCaret(int line, int column);
    int CaretLine() const { return caretLine_; }
    int CaretColumn() const { return caretColumn_; }
    void SelectAll();
    void SelectLine();
    std::string SelectedText() const;
    // Leading white space of the selected lines to tabs (and the spaces
    // left over) or to spaces only, with tab stops every kTabWidth columns.
    void TabifySelection(bool toTabs);

private:
    std::string path_;
    std::vector<std::string> lines_;
    int caretLine_ = 1;
    int caretColumn_ = 1;
    // Selected lines, from 0, end exclusive; empty when first == last.
    std::size_t firstSelected_ = 0;
    std::size_t lastSelected_ = 0;
    bool modified_ = false;
};

// The selection of one document, as the add-in sees it.
class TextSelection : public EarlyBound<ITextSelection> {
public:
    explicit TextSelection(platform::ComPtr<TextDocument> document)
        : document_(std::move(document)) {}
    platform::HRESULT CurrentColumn(std::int32_t* column) override;
    platform::HRESULT Text(std::u16string* text) override;
    platform::HRESULT SelectLine() override;

private:
    platform::ComPtr<TextDocument> document_;
};

// Converts one line's leading blanks and tabs; the rest stays as it is.
std::string ConvertLeadingWhiteSpace(const std::string& line, bool toTabs, int tabWidth);

}  // namespace qm::host::standin
