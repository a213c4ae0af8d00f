#pragma once

#include "options/update/ProductAddresses.h"
#include "platform/shell/Shell.h"

namespace qm::options {

enum class ProductPage {
    kProduct,   // "Product &Web Site"
    kHome,      // the maker's home page
    kDownload,  // "&Download Page" and a question answered Yes
};

const std::string& AddressOf(const ProductAddresses& addresses, ProductPage page);

// Opens the page with the desktop's handler; a failure is not shown, only
// reported to `done` (see ShellOpenUrl).
bool OpenProductPage(const ProductAddresses& addresses, ProductPage page,
                     platform::ShellOpenDone done = {});

}  // namespace qm::options
