/*
 * Runs the update check of the options sheet against a local HTTP server and answers its message
 * box as a user would. The fixture stores the addresses of the server and of the download page,
 * and each case sets the server's reply, presses the button, checks the caption of the box,
 * answers it and closes the sheet once the check is over. Only the case with a newer release
 * expects the download page to be opened.
 */
#include <gtest/gtest.h>
#include <wx/dialog.h>

#include <chrono>
#include <future>
#include <string>

#include "GtkInput.h"
#include "GuiDriver.h"
#include "TwoWayFixture.h"
#include "UserHands.h"
#include "options/pages/CShtUpdate.h"
#include "options/update/UpdateMessages.h"
#include "platform/win/Geometry.h"
#include "platform/win/PropertySheet.h"
#include "platform/win/UserInput.h"
#include "support/LocalHttpServer.h"
#include "support/RecordingUrlHandler.h"

namespace qm::gui::test {
namespace {

using namespace platform;
using options::CShtUpdate;

class TwoWayWaitTest : public TwoWayFixture {
protected:
    void SetUp() override {
        // The base class creates store_, so it has to run before the two addresses are written.
        TwoWayFixture::SetUp();
        store_->SetString(options::Keys::kUpdateServer, server_.Url());
        store_->SetString(options::Keys::kDownloadPage, "https://download.example/");
    }
    qm::test::LocalHttpServer server_;
};

// The update check waits for its worker on the GUI thread: the worker's
// question is shown there and answered by the user's click alone.
TEST_F(TwoWayWaitTest, TheUpdateChecksQuestionIsShownAndItsYesOpensTheDownloadPage) {
    // The responses are GTK's own numbers for its Yes and OK buttons, passed to the box through
    // Respond.
    constexpr int kGtkResponseYes = -8;  // not the box's default, No
    constexpr int kGtkResponseOk = -5;
    struct Case {
        const char* name;
        qm::test::HttpReply reply;
        const char* caption;
        int response;
        bool opens;
    };
    const Case cases[] = {
        {"a newer release", qm::test::HttpReply::With(200, "version 2.0.0.0"),
         options::kNotifyCaption, kGtkResponseYes, true},
        {"a server error", qm::test::HttpReply::With(500, "no"), options::kErrorCaption,
         kGtkResponseOk, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the button is pressed, so the check meets this case's reply.
        server_.Route(options::kReleaseFilePath, c.reply);
        qm::test::RecordingUrlHandler handler;
        auto opened = qm::test::RecordingUrlHandler::Wait();
        CShtUpdate page(store_.get());
        // The page gets the sending side and the last condition polls the future, so the handler's
        // record is read only after the launch has been reported.
        page.shellReport = opened.done;
        PropertySheet sheet("Options");
        sheet.AddPage(&page);
        int result = 0;
        std::string text;
        Script script;
        script.Do("open the sheet", [&] { result = sheet.DoModal(); })
            .Then(
                "the page is on the screen",
                [&] {
                    return OnScreen(sheet.Handle()) &&
                           Widget(page.GetDlgItem(CShtUpdate::kReleaseButton));
                },
                [&] { ClickButton(Widget(page.GetDlgItem(CShtUpdate::kReleaseButton))); })
            .Then(
                "the worker's box is on the screen",
                [&] { return Mapped(backend_->OpenMessageBox()); },
                [&] {
                    EXPECT_EQ(backend_->OpenMessageBox()->GetTitle(), c.caption);
                    EXPECT_TRUE(Respond(*backend_->OpenMessageBox(), c.response));
                })
            .Then(
                "the check is over",
                [&] {
                    // The check is over when the box is gone, the button is enabled again and, if
                    // a page is to open, its launch is reported. A wait of zero seconds only asks
                    // for the state, so the condition does not hold up the GUI thread.
                    return backend_->OpenMessageBox() == nullptr &&
                           IsWindowEnabled(page.GetDlgItem(CShtUpdate::kReleaseButton)) &&
                           (!c.opens || opened.report.wait_for(std::chrono::seconds(0)) ==
                                            std::future_status::ready);
                },
                [&] { UserCloseBox(sheet.Handle()); })
            .Then("the sheet ended", [&] { return result != 0; });
        ASSERT_TRUE(script.Run()) << "waiting for: " << script.Waiting();
        EXPECT_EQ(page.lastCheck.openDownloadPage, c.opens);
        if (c.opens) {
            // Compares the whole record, so a second launch or another address would not match.
            EXPECT_EQ(handler.RecordText(), "1\nhttps://download.example/\n");
        }
    }
}

}  // namespace
}  // namespace qm::gui::test
