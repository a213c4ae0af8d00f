/*
 * Supplies the main window's title, exported through default symbol visibility.
 */
#include "host/standin/identity/StandinIdentity.h"

namespace qm::host::standin {

__attribute__((visibility("default"))) const char* StandinTitle() {
    return "Quillmark stand-in IDE";
}

}  // namespace qm::host::standin
