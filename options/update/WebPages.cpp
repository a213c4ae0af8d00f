/*
 * Maps a page of the product to its configured address and passes that to the desktop to open.
 */
#include "options/update/WebPages.h"

namespace qm::options {

// The result refers into `addresses`, which must outlive it. kDownload, like a value outside the
// enum, ends at the final return.
const std::string& AddressOf(const ProductAddresses& addresses, ProductPage page) {
    switch (page) {
        case ProductPage::kProduct:
            return addresses.productPage;
        case ProductPage::kHome:
            return addresses.homePage;
        case ProductPage::kDownload:
            break;
    }
    return addresses.downloadPage;
}

bool OpenProductPage(const ProductAddresses& addresses, ProductPage page,
                     platform::ShellOpenDone done) {
    return platform::ShellOpenWebPage(AddressOf(addresses, page), std::move(done));
}

}  // namespace qm::options
