#include <gtest/gtest.h>

#include <chrono>

#include "PageFixture.h"
#include "options/pages/CPasswordDlg.h"
#include "options/pages/CShtUpdate.h"
#include "options/update/UpdateMessages.h"
#include "platform/win/Edit.h"
#include "support/LocalHttpServer.h"
#include "support/RecordingUrlHandler.h"

namespace qm::options {
namespace {

using namespace platform;
using test::HttpReply;
using test::LocalHttpServer;
using Page = CShtUpdate;
using L = HttpReply::Length;
using Strings = std::vector<std::string>;

// Expected entries of Boxes(), which join the caption and the text of a message box with a colon.
// An answer about versions has the caption Notify, a failure has Error.
const std::string kLatest = std::string("Notify: ") + kLatestVersionText;
const std::string kRelease = std::string("Notify: ") + kNewReleaseText;
const std::string kBeta = std::string("Notify: ") + kNewBetaText;
const std::string kServerError = std::string("Error: ") + kServerErrorText;
const std::string kLoginAsked = std::string("Error: ") + kServerLoginText;

class UpdatePageTest : public PageFixture {
protected:
    void SetUp() override {
        PageFixture::SetUp();
        store_.SetString(options::Keys::kUpdateServer, server_.Url());
        store_.SetString(options::Keys::kDownloadPage, "https://download.example/");
    }
    bool Enabled(const Page& page, int id) const { return IsWindowEnabled(page.GetDlgItem(id)); }
    // The shell's report reaches the test, and wakes the page's queue so
    // that a pump on the page's thread sees it.
    static void HearShell(Page& page, test::RecordingUrlHandler::Waiter& waiter) {
        HWND wake = page.Handle();
        page.shellReport = [done = waiter.done, wake](const platform::ShellOpenReport& report) {
            done(report);
            PostMessage(wake, 0, 0, 0);
        };
    }
    static bool PumpUntilReady(ModalRequest& sheet,
                               std::future<platform::ShellOpenReport>& report) {
        return sheet.Pump(
            [&] { return report.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
            30000);
    }
    LocalHttpServer server_;
};

TEST_F(UpdatePageTest, EachAnswerOfTheServerGivesItsBox) {
    const struct {
        const char* name;
        int button;
        const char* path;
        HttpReply reply;
        std::string box;
    } cases[] = {
        {"release newer", Page::kReleaseButton, kReleaseFilePath,
         HttpReply::With(200, "version 2.0.0.0"), kRelease},
        {"release one up", Page::kReleaseButton, kReleaseFilePath,
         HttpReply::With(200, "version 1.2.3.1\r\n"), kRelease},
        {"latest", Page::kReleaseButton, kReleaseFilePath, HttpReply::With(200, "version 1.2.3.0"),
         kLatest},
        {"older by sequence", Page::kReleaseButton, kReleaseFilePath,
         HttpReply::With(200, "version 1.1.9.0"), kLatest},
        {"beta newer", Page::kBetaButton, kBetaFilePath, HttpReply::With(200, "beta 1.2.4.0"),
         kBeta},
        // An error page is no version file, and no reason to say "latest".
        {"error page", Page::kReleaseButton, kReleaseFilePath,
         HttpReply::With(404, "<html>version 9.9.9.9</html>"), kServerError},
        {"no content length", Page::kReleaseButton, kReleaseFilePath,
         HttpReply::With(200, "version 2.0.0.0", L::kNone), kRelease},
        {"body far larger than announced", Page::kReleaseButton, kReleaseFilePath,
         HttpReply::With(200, "version 2.0.0.0" + std::string(2 << 20, 'x'), L::kAnnounced, 9),
         kLatest},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the answer the previous case gave for the same path.
        server_.Route(c.path, c.reply);
        // Boxes and requests add up over the loop, so each case is judged by how far the counts
        // have grown.
        std::size_t before = Boxes().size();
        std::size_t requests = server_.Requests().size();
        Page page(&store_);
        Show({&page}, [&](ModalRequest&) { EXPECT_TRUE(UserClick(page.Handle(), c.button)); });
        // Exactly one more box. The assertion also stops the test before back() could be called on
        // an empty list.
        ASSERT_EQ(Boxes().size(), before + 1);
        EXPECT_EQ(Boxes().back(), c.box);
        // One click makes one request, even when the answer is an error page or has no usable
        // version.
        ASSERT_EQ(server_.Requests().size(), requests + 1);
        EXPECT_EQ(server_.Requests().back().target, c.path);
        EXPECT_EQ(server_.Requests().back().Header("User-Agent"), "Quillmark Update Page");
    }
}

TEST_F(UpdatePageTest, YesOpensTheDownloadPageOnThePagesThreadAndNoDoesNot) {
    test::RecordingUrlHandler handler;
    server_.Route(kReleaseFilePath, HttpReply::With(200, "version 2.0.0.0"));
    Page page(&store_);
    auto waiter = test::RecordingUrlHandler::Wait();
    Show({&page}, [&](ModalRequest& sheet) {
        // The callback is in place before the first click, so no report can be missed.
        HearShell(page, waiter);
        // The answer has to be lined up before the click, because the question comes up while the
        // click is being handled.
        AnswerNext(IDNO);
        EXPECT_TRUE(UserClick(page.Handle(), Page::kReleaseButton));
        AnswerNext(IDYES);
        EXPECT_TRUE(UserClick(page.Handle(), Page::kReleaseButton));
        EXPECT_TRUE(page.lastCheck.openDownloadPage);
        // The address is opened after the check has ended, so the sheet must stay open until the
        // report arrives.
        ASSERT_TRUE(PumpUntilReady(sheet, waiter.report));
    });
    EXPECT_EQ(Boxes(), (Strings{kRelease, kRelease}));
    // The button was pressed twice and the question came up twice, but one address was opened: the
    // No opened nothing.
    EXPECT_EQ(handler.RecordText(), "1\nhttps://download.example/\n");
}

TEST_F(UpdatePageTest, AServerThatNeverAnswersEndsAtTheLimitWithTheConnectionError) {
    server_.Route(kReleaseFilePath, HttpReply::Hanging());
    Page page(&store_);
    // Shortened so that the test does not have to sit through the page's usual limit.
    page.checkLimit = std::chrono::milliseconds(300);
    Show({&page}, [&](ModalRequest&) {
        EXPECT_TRUE(UserClick(page.Handle(), Page::kReleaseButton));
        // The server held the request the whole time: the limit ended it.
        EXPECT_EQ(server_.Requests().size(), 1u);
        EXPECT_EQ(page.lastCheck.outcome, UpdateOutcome::kAbandoned);
    });
    // A check that ran into the limit tells the user so, unlike a refused connection, which shows
    // no box.
    EXPECT_EQ(Boxes(), Strings{"Error: Connection can not be established!"});
}

TEST_F(UpdatePageTest, ARefusedConnectionEndsQuietly) {
    test::RefusingPort refusing;
    store_.SetString(options::Keys::kUpdateServer,
                     "http://127.0.0.1:" + std::to_string(refusing.Port()));
    Page page(&store_);
    Show({&page}, [&](ModalRequest&) {
        EXPECT_TRUE(UserClick(page.Handle(), Page::kBetaButton));
        EXPECT_EQ(page.lastCheck.outcome, UpdateOutcome::kConnectionFailed);
    });
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(UpdatePageTest, ThePasswordReachesTheServerOnlyWhenAuthenticationIsOn) {
    const struct {
        const char* name;
        int authenticate;
        int passwordButton;  // 0: no password dialog expected
        std::string box;
        const char* authorization;
    } cases[] = {
        {"off", 0, 0, kLoginAsked, ""},  // the server's 401 says what is missing
        {"on", 1, IDOK, kRelease, "Basic YW5uYTpzM2NyZXQ="},
        {"on, password cancelled", 1, IDCANCEL, kLoginAsked, "Basic YW5uYTo="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LocalHttpServer server;
        server.Route(kReleaseFilePath, HttpReply::NeedingLogin("version 2.0.0.0", "anna:s3cret"));
        store_.SetString(options::Keys::kUpdateServer, server.Url());
        store_.SetInt(options::Keys::kUseProxy, 1);
        store_.SetString(options::Keys::kProxy, "");
        store_.SetInt(options::Keys::kAuthenticate, c.authenticate);
        store_.SetString(options::Keys::kUser, "anna");
        int dialogs = 0;
        onOther = [&](ModalRequest& request) {
            ASSERT_EQ(request.kind, ModalKind::Dialog);
            ASSERT_NE(request.dialog, nullptr);
            EXPECT_EQ(request.dialog->TemplateId(), CPasswordDlg::kTemplate);
            EXPECT_EQ(GetWindowText(request.window), "Please Enter Password");
            ++dialogs;
            EXPECT_TRUE(UserType(request.window, CPasswordDlg::kPasswordEdit, "s3cret"));
            EXPECT_EQ(ControlOf<Edit>(request.window, CPasswordDlg::kPasswordEdit)->DisplayText(),
                      "******");
            EXPECT_TRUE(UserClick(request.window, c.passwordButton));
        };
        std::size_t before = Boxes().size();
        Page page(&store_);
        Show({&page},
             [&](ModalRequest&) { EXPECT_TRUE(UserClick(page.Handle(), Page::kReleaseButton)); });
        EXPECT_EQ(dialogs, c.passwordButton != 0 ? 1 : 0);
        ASSERT_EQ(Boxes().size(), before + 1);
        EXPECT_EQ(Boxes().back(), c.box);
        std::vector<test::RecordedRequest> requests = server.Requests();
        ASSERT_FALSE(requests.empty());
        EXPECT_EQ(requests.back().Header("Authorization"), c.authorization);
        // Never stored.
        for (const auto& [key, value] : store_.Entries()) {
            EXPECT_EQ(value.find("s3cret"), std::string::npos) << key;
        }
    }
}

TEST_F(UpdatePageTest, TheProxySwitchEnablesItsFieldsAndTheUserFieldFollowsAuthentication) {
    Page page(&store_);
    Show({&page}, [&](ModalRequest&) {
        HWND self = page.Handle();
        // A fresh store has the proxy off, which disables the authentication box and the user
        // field along with the proxy fields.
        for (int id : {Page::kProxyLabel, Page::kProxyEdit, Page::kPortLabel, Page::kPortEdit,
                       Page::kAuthenticationCheck, Page::kUserLabel, Page::kUserEdit}) {
            EXPECT_FALSE(Enabled(page, id)) << id;
        }
        EXPECT_EQ(TextOf(page, Page::kProxyEdit), "");  // a fresh store holds none
        EXPECT_TRUE(UserClick(self, Page::kUseProxyCheck));
        for (int id : {Page::kProxyLabel, Page::kProxyEdit, Page::kPortLabel, Page::kPortEdit,
                       Page::kAuthenticationCheck}) {
            EXPECT_TRUE(Enabled(page, id)) << id;
        }
        // The user field needs both switches. The proxy alone is not enough.
        EXPECT_FALSE(Enabled(page, Page::kUserEdit));
        EXPECT_TRUE(UserClick(self, Page::kAuthenticationCheck));
        EXPECT_TRUE(Enabled(page, Page::kUserEdit));
        EXPECT_TRUE(Enabled(page, Page::kUserLabel));
        // Proxy off with authentication on: the user field goes too.
        EXPECT_TRUE(UserClick(self, Page::kUseProxyCheck));
        EXPECT_FALSE(Enabled(page, Page::kUserEdit));
        EXPECT_FALSE(Enabled(page, Page::kAuthenticationCheck));
        // With authentication off, the user field keeps its state.
        EXPECT_TRUE(UserClick(self, Page::kUseProxyCheck));
        // The box was still checked from before, since switching the proxy off disables it but
        // does not clear it. This click therefore turns authentication off.
        EXPECT_TRUE(UserClick(self, Page::kAuthenticationCheck));
        EXPECT_FALSE(Enabled(page, Page::kUserEdit));
        EXPECT_TRUE(UserClick(self, Page::kUseProxyCheck));
        EXPECT_FALSE(Enabled(page, Page::kUserEdit));
    });
}

TEST_F(UpdatePageTest, CancelStoresTheMembersAsLastTakenFromTheControls) {
    Page page(&store_);
    Show(
        {&page},
        [&](ModalRequest&) {
            HWND self = page.Handle();
            EXPECT_TRUE(UserClick(self, Page::kUseProxyCheck));
            EXPECT_TRUE(UserType(self, Page::kProxyEdit, "cache.local"));
            EXPECT_TRUE(UserType(self, Page::kPortEdit, "8080x"));
            EXPECT_TRUE(UserClick(self, Page::kAuthenticationCheck));  // takes the data
            EXPECT_TRUE(UserType(self, Page::kUserEdit, "not taken"));
        },
        IDCANCEL);
    EXPECT_EQ(store_.GetInt(options::Keys::kUseProxy), 1);
    EXPECT_EQ(store_.GetString(options::Keys::kProxy), "cache.local");
    EXPECT_EQ(store_.GetString(options::Keys::kPort), "8080");
    EXPECT_EQ(store_.GetInt(options::Keys::kAuthenticate), 1);
    EXPECT_EQ(store_.GetString(options::Keys::kUser), "");
}

TEST_F(UpdatePageTest, TheWebButtonsOpenTheProductsPages) {
    test::RecordingUrlHandler handler;
    store_.SetString(options::Keys::kProductPage, "https://product.example/");
    store_.SetString(options::Keys::kHomePage, "https://maker.example/");
    const struct {
        int button;
        const char* url;
    } cases[] = {{Page::kProductButton, "https://product.example/"},
                 {Page::kHomeButton, "https://maker.example/"},
                 {Page::kDownloadButton, "https://download.example/"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        Page page(&store_);
        auto waiter = test::RecordingUrlHandler::Wait();
        Show({&page}, [&](ModalRequest& sheet) {
            HearShell(page, waiter);
            EXPECT_TRUE(UserClick(page.Handle(), c.button));
            ASSERT_TRUE(PumpUntilReady(sheet, waiter.report));
        });
        EXPECT_EQ(handler.RecordText(), std::string("1\n") + c.url + "\n");
    }
}

TEST_F(UpdatePageTest, AWebButtonOpensNothingButAWebPage) {
    test::RecordingUrlHandler handler;
    store_.SetString(options::Keys::kHomePage, "mailto:x@y.example?body=hi");
    Page page(&store_);
    auto waiter = test::RecordingUrlHandler::Wait();
    Show({&page}, [&](ModalRequest& sheet) {
        HearShell(page, waiter);
        EXPECT_TRUE(UserClick(page.Handle(), Page::kHomeButton));
        ASSERT_TRUE(PumpUntilReady(sheet, waiter.report));
    });
    const platform::ShellOpenReport report = waiter.report.get();
    EXPECT_FALSE(report.opened);
    EXPECT_EQ(report.reason, "not an http or https address");
    EXPECT_FALSE(handler.Ran());
}

}  // namespace
}  // namespace qm::options
