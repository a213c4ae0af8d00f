#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/api/IDocuments.h"
#include "host/standin/ide/EarlyBound.h"
#include "host/standin/ide/LeadingWhiteSpace.h"
#include "platform/fs/File.h"
#include "platform/status/Status.h"

namespace qm::host::standin {

// A text file open in the IDE: its lines (each with its own line end, so
// a save gives back every byte that was not edited), a caret and a
// selection of whole lines. The IDE's thread uses it.
//
// A document opened from a file reads its lines only when something needs
// them (an editor, a selection of some lines): selecting all of it and
// converting its leading white space is noted, and the save streams the
// file through the conversion, so a file of any size converts in the
// memory of a buffer.
class TextDocument : public EarlyBound<ITextDocument> {
public:
    static constexpr int kTabWidth = 4;

    // `path` is the path the document was opened by; `bytes` its content.
    TextDocument(std::string path, const std::string& bytes);
    // The file open on `file` (read from its start when needed).
    TextDocument(std::string path, platform::UniqueFd file);

    platform::HRESULT FullName(std::u16string* name) override;
    platform::HRESULT Selection(platform::IDispatch** selection) override;

    const std::string& Path() const { return path_; }
    // The whole text (read from the file first when it was not yet).
    std::string Content() const;
    bool Modified() const { return modified_; }
    // An editor's whole text after the user changed it; the caret and the
    // selection stay inside it.
    void ReplaceContent(const std::string& bytes);
    // Writes the content through platform::ReplaceFile: atomically, into
    // the file a link leads to, mode, owner and group kept; a file with
    // more than one hard link, a read-only file or one that is gone is
    // left alone. True when bytes were written (a conversion that changed
    // no line writes nothing). A failure carries the errno value when the
    // system gave one.
    StatusOr<bool> Save();

    // An add-in, not the user, opened it (see Documents::SetWriteFolders).
    bool OpenedByAddIn() const { return openedByAddIn_; }
    void SetOpenedByAddIn(bool byAddIn) { openedByAddIn_ = byAddIn; }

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
    // Reads the lines from the file, converted as noted, when not yet done.
    void Load() const;
    Status ReadFile(const LeadingWhiteSpace::Sink& sink, LeadingWhiteSpace* conversion) const;
    StatusOr<bool> WriteConverted(int fd) const;

    std::string path_;
    // The file the lines are still to come from, and the conversion noted
    // for all of it (none: as it is; true: to tabs).
    mutable platform::UniqueFd file_;
    mutable std::optional<bool> toTabs_;
    bool wholeSelected_ = false;
    mutable std::vector<std::string> lines_;
    int caretLine_ = 1;
    int caretColumn_ = 1;
    // Selected lines, from 0, end exclusive; empty when first == last.
    std::size_t firstSelected_ = 0;
    std::size_t lastSelected_ = 0;
    bool modified_ = false;
    bool openedByAddIn_ = false;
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

}  // namespace qm::host::standin
