#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/win/Dialog.h"

namespace qm::platform {

inline constexpr DWORD PSP_HASHELP = 0x0020;
inline constexpr DWORD PSH_HASHELP = 0x0200;
inline constexpr DWORD PSH_NOAPPLYNOW = 0x0080;
inline constexpr int ID_APPLY_NOW = 0x3021;

// A page of a property sheet: a child dialog whose window the sheet makes
// the first time the page is shown and destroys when the sheet closes.
class PropertyPage : public Dialog {
public:
    explicit PropertyPage(int templateId);

    // The template's caption unless set.
    std::string Caption() const;
    void SetCaption(std::string caption) { caption_ = std::move(caption); }
    DWORD Flags() const { return flags_; }
    void SetFlags(DWORD flags) { flags_ = flags; }
    bool HasHelpFlag() const { return (flags_ & PSP_HASHELP) != 0; }
    void SetHasHelpFlag(bool on) { flags_ = on ? (flags_ | PSP_HASHELP) : (flags_ & ~PSP_HASHELP); }

    // Shown: true lets the page be shown. Left: false keeps it (a value
    // was refused).
    virtual bool OnSetActive();
    virtual bool OnKillActive();
    // The sheet's OK and Cancel, for every page whose window exists.
    void OnOK() override;
    void OnCancel() override;

private:
    friend class PropertySheet;
    bool CreatePage(HWND sheet);

    std::string caption_;
    DWORD flags_ = 0;
};

// A modal property sheet of pages added in order; the first page is shown
// when it opens. OK leaves the active page (validation may keep the sheet
// open) and calls every created page's OnOK; Cancel calls their OnCancel;
// either way the sheet's window closes and every page window with it,
// so each page saves in its WM_DESTROY.
class PropertySheet {
public:
    explicit PropertySheet(std::string caption, HWND parent = HWND());
    virtual ~PropertySheet();
    PropertySheet(const PropertySheet&) = delete;
    PropertySheet& operator=(const PropertySheet&) = delete;

    virtual void AddPage(PropertyPage* page);
    int GetPageCount() const { return static_cast<int>(pages_.size()); }
    PropertyPage* GetPage(int index) const;
    int GetActiveIndex() const { return active_; }
    PropertyPage* GetActivePage() const { return GetPage(active_); }
    // False when the active page refuses to be left.
    bool SetActivePage(int index);

    DWORD Flags() const { return flags_; }
    void SetFlags(DWORD flags) { flags_ = flags; }
    bool HasHelpFlag() const { return (flags_ & PSH_HASHELP) != 0; }
    void SetHasHelpFlag(bool on) { flags_ = on ? (flags_ | PSH_HASHELP) : (flags_ & ~PSH_HASHELP); }

    // IDOK or IDCANCEL; -1 when a page does not load.
    virtual int DoModal();
    HWND Handle() const;
    // The sheet whose window `window` is, or null.
    static PropertySheet* FromHandle(HWND window);
    const std::string& Caption() const { return caption_; }
    // The sheet was closed since DoModal made its window.
    bool ModalEnded() const { return ended_; }

    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

protected:
    // After the sheet's window and its buttons exist, before the first page.
    virtual void OnInitDialog();

private:
    class SheetWindow;
    void Close(int result);
    void ShowHelpButton();

    std::string caption_;
    HWND parent_;
    std::vector<PropertyPage*> pages_;  // not owned, as the framework has it
    std::shared_ptr<SheetWindow> window_;
    DWORD flags_ = PSH_NOAPPLYNOW;
    int active_ = -1;
    bool ended_ = false;
    int result_ = IDCANCEL;
};

}  // namespace qm::platform
