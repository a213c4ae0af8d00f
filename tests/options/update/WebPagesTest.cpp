/*
 * Checks that each product page value opens its own address from ProductAddresses. The recording
 * handler stands in for the browser and must live through the whole loop.
 */
#include <gtest/gtest.h>

#include "options/update/WebPages.h"
#include "support/RecordingUrlHandler.h"

namespace qm::options {
namespace {

TEST(OpenProductPage, EachButtonOpensItsAddress) {
    ProductAddresses addresses = DefaultProductAddresses();
    addresses.productPage = "https://a.invalid/product";
    addresses.homePage = "https://a.invalid/";
    addresses.downloadPage = "https://a.invalid/download";
    const std::pair<ProductPage, const char*> cases[] = {
        {ProductPage::kProduct, "https://a.invalid/product"},
        {ProductPage::kHome, "https://a.invalid/"},
        {ProductPage::kDownload, "https://a.invalid/download"},
    };
    test::RecordingUrlHandler handler;
    for (const auto& [page, url] : cases) {
        SCOPED_TRACE(url);
        // The waiter has to exist before the call, which takes its done callback; get() then
        // blocks until the report arrives, so the record is read after the opening has finished.
        test::RecordingUrlHandler::Waiter waiter = test::RecordingUrlHandler::Wait();
        EXPECT_TRUE(OpenProductPage(addresses, page, waiter.done));
        EXPECT_TRUE(waiter.report.get().opened);
        EXPECT_EQ(handler.RecordText(), std::string("1\n") + url + "\n");
    }
}

}  // namespace
}  // namespace qm::options
