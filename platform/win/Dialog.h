#pragma once

#include <memory>
#include <string>

#include "platform/win/Control.h"
#include "platform/win/DialogTemplate.h"
#include "platform/win/HandleParam.h"
#include "platform/win/Window.h"

namespace qm::platform {

class DataExchange;
class DialogWindow;

// Dialog units to pixels for the dialogs' font (MS Sans Serif 8).
inline constexpr int kDialogBaseX = 6;
inline constexpr int kDialogBaseY = 13;
RECT MapDialogRect(int x, int y, int cx, int cy);

// A dialog made from a template of the resource module, as the framework's
// dialog class: the object lives apart from its window, which exists from
// creation (DoModal or Create) until EndDialog or DestroyWindow. A derived
// dialog handles messages in WindowProc and the On* operations and
// exchanges data in DoDataExchange. Lives on the thread that made it.
class Dialog {
public:
    explicit Dialog(int templateId, HWND parent = HWND());
    virtual ~Dialog();
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    // Creates the window, runs the modal hook and, while the dialog stays
    // open, the thread's queue; destroys the window and returns the result
    // of EndDialog (-1 when the template does not load).
    virtual int DoModal();
    // A modeless dialog: the window stays until DestroyWindow.
    bool Create(HWND parent = HWND());
    void EndDialog(int result);
    bool DestroyWindow();

    HWND Handle() const;
    int TemplateId() const { return templateId_; }
    const DialogTemplate& Template() const { return template_; }
    // Why the last creation failed ("file:line: reason").
    const std::string& LoadError() const { return loadError_; }
    HWND GetDlgItem(int id) const;
    // The control object of child `id` when it is a T.
    template <typename T>
    T* Item(int id) const {
        auto window = GetDlgItem(id).Lock();
        return dynamic_cast<T*>(window.get());
    }
    int DefaultButton() const;
    // EndDialog was called since the window was made (a front end's modal
    // loop ends then).
    bool ModalEnded() const { return ended_; }

    // Controls to members (false) or members to controls after validation
    // (true); false when a value is refused.
    bool UpdateData(bool saveAndValidate = true);
    // Reads the controls into the members, all or nothing, as a dialog that
    // is going does: when a control holds a value the dialog refuses, no
    // box is shown and every member keeps the value it had. False then.
    bool UpdateDataQuietly();

    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

protected:
    virtual bool OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    // True when handled.
    virtual bool OnCommand(int id, unsigned code);
    virtual bool OnNotify(int id, NMHDR& header, LRESULT& result);
    virtual void OnSize(UINT type, int cx, int cy);
    virtual void OnGetMinMaxInfo(MINMAXINFO& info);
    virtual void OnDestroy();
    virtual void DoDataExchange(DataExchange& dx);

    // Makes the window and its controls; a child window inside `parent`
    // when `child` is set (a property page). Sends WM_INITDIALOG.
    bool CreateFromTemplate(HWND parent, bool child);
    bool IsEnded() const { return ended_; }
    int Result() const { return result_; }

private:
    friend class DialogWindow;
    void WindowGone();

    int templateId_;
    HWND parent_;
    DialogTemplate template_;
    std::string loadError_;
    std::shared_ptr<DialogWindow> window_;
    bool ended_ = false;
    int result_ = -1;
};

// The window of a Dialog: hands every message to its dialog object.
class DialogWindow : public Window {
public:
    static constexpr const char* kClassName = "#32770";

    DialogWindow(Dialog* owner, std::string caption, HWND ownerWindow);
    HWND Owner() const { return ownerWindow_; }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    friend class Dialog;
    Dialog* owner_;  // cleared when the dialog object lets go of its window
    HWND ownerWindow_;
};

// Creates the control a template item describes (not yet attached).
std::shared_ptr<Window> CreateTemplateControl(const DialogItemTemplate& item);

}  // namespace qm::platform
