/*
 * Checks the parts from which an update check is put together: product addresses and connection as
 * read from a SettingsStore, the proxy derived from that connection, the joined address of the
 * version file, and the Password holder. The settings tests work on a registry file in a temp
 * folder. Nothing here contacts a server.
 */
#include <gtest/gtest.h>

#include "options/update/Password.h"
#include "options/update/ProductAddresses.h"
#include "options/update/UpdateConnection.h"
#include "support/TempDir.h"

namespace qm::options {
namespace {

// A store on a registry file of its own, never the user's.
class UpdateSettings : public ::testing::Test {
protected:
    // The file has to be chosen before a test builds its store, which is why this happens here and
    // not in the tests.
    void SetUp() override { platform::RegistryUseFile(dir_.Dir() + "registry.reg"); }
    void TearDown() override { platform::RegistryUseFile(""); }

    // As a member it is destroyed after TearDown, so the registry has let go of the file before
    // the folder goes away.
    test::TempDir dir_;
};

TEST_F(UpdateSettings, AddressesAreSettingsWithDefaultsOfTheProduct) {
    SettingsStore store(platform::HKEY_CURRENT_USER, kSettingsKeyPath);
    ASSERT_TRUE(store.Load().ok());
    std::size_t before = store.Entries().size();
    ProductAddresses defaults = ReadProductAddresses(store);
    EXPECT_EQ(defaults.server, DefaultProductAddresses().server);
    EXPECT_EQ(defaults.supportMail, "support@quillmark.example");
    EXPECT_EQ(store.Entries().size(), before);  // reading adds nothing

    store.SetString(options::Keys::kUpdateServer, "http://127.0.0.1:8080/");
    store.SetString(options::Keys::kProductPage, "https://a.invalid/product");
    store.SetString(options::Keys::kHomePage, "https://a.invalid/");
    store.SetString(options::Keys::kDownloadPage, "https://a.invalid/download");
    store.SetString(options::Keys::kSupportMail, "");
    ProductAddresses stored = ReadProductAddresses(store);
    EXPECT_EQ(stored.server, "http://127.0.0.1:8080/");
    EXPECT_EQ(stored.productPage, "https://a.invalid/product");
    EXPECT_EQ(stored.homePage, "https://a.invalid/");
    EXPECT_EQ(stored.downloadPage, "https://a.invalid/download");
    EXPECT_EQ(stored.supportMail, DefaultProductAddresses().supportMail);  // empty: the default
}

TEST_F(UpdateSettings, TheConnectionComesFromThePagesKeys) {
    SettingsStore store(platform::HKEY_CURRENT_USER, kSettingsKeyPath);
    ASSERT_TRUE(store.Load().ok());
    UpdateConnection fresh = ReadUpdateConnection(store);
    EXPECT_FALSE(fresh.useProxy);
    EXPECT_FALSE(fresh.authenticate);
    EXPECT_EQ(fresh.user, "");
    // With the proxy switched off there is no proxy at all, not one with an empty host.
    EXPECT_FALSE(ProxyFor(fresh));

    store.SetInt(options::Keys::kUseProxy, 1);
    store.SetString(options::Keys::kProxy, "proxy.invalid");
    store.SetString(options::Keys::kPort, "3128");
    store.SetInt(options::Keys::kAuthenticate, 1);
    store.SetString(options::Keys::kUser, "anna");
    UpdateConnection stored = ReadUpdateConnection(store);
    EXPECT_TRUE(stored.authenticate);
    EXPECT_EQ(stored.user, "anna");
    ASSERT_TRUE(ProxyFor(stored));
    EXPECT_EQ(ProxyFor(stored)->host, "proxy.invalid");
    EXPECT_EQ(ProxyFor(stored)->port, 3128);

    // Only plain digits from 1 to 65535 make a port. 65536 is one too many, 12a ends in a letter,
    // and 99999999 cut to 16 bits would pass as 57599.
    for (const char* port : {"", "0", "65536", "12a", "99999999"}) {
        SCOPED_TRACE(port);
        stored.proxyPort = port;
        EXPECT_EQ(ProxyFor(stored)->port, 0);  // the host's own port or libcurl's
    }
    stored.useProxy = false;
    EXPECT_FALSE(ProxyFor(stored));
    // Switched on again so that the empty host alone is the reason for having no proxy.
    stored.useProxy = true;
    stored.proxyHost.clear();
    EXPECT_FALSE(ProxyFor(stored));
}

TEST(UpdateFileUrl, JoinsTheServerAndThePath) {
    EXPECT_EQ(UpdateFileUrl("http://a.invalid", kReleaseFilePath),
              "http://a.invalid/addon/version.txt");
    // However many slashes end the server's address, none above and two here, exactly one stands
    // before the path.
    EXPECT_EQ(UpdateFileUrl("http://a.invalid:81//", kBetaFilePath),
              "http://a.invalid:81/addon/beta.txt");
}

TEST(Password, LeavesNoCopyWhereItWas) {
    std::string typed = "s3cret";
    Password password(std::move(typed));
    // The standard leaves the content of a moved-from string open, so the emptiness checked here
    // is a promise of Password itself.
    EXPECT_TRUE(typed.empty());
    EXPECT_EQ(password.View(), "s3cret");
    Password moved(std::move(password));
    // Reading the moved-from object is intended: it must not hold the text any longer.
    EXPECT_TRUE(password.Empty());
    EXPECT_EQ(moved.View(), "s3cret");
    moved.Clear();
    EXPECT_TRUE(moved.Empty());
}

}  // namespace
}  // namespace qm::options
