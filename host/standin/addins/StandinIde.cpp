#include "host/standin/addins/StandinIde.h"

namespace qm::host::standin {

StandinIde::StandinIde()
    : application_(platform::ComObject<IApplication>::Make<Application>()),
      loader_(*application_) {}

StandinIde::~StandinIde() {
    // The add-ins go before the application whose objects they hold.
    loader_.UnloadAll();
}

std::vector<std::string> StandinIde::Start() {
    application_->Show();
    return loader_.LoadEnabled();
}

}  // namespace qm::host::standin
