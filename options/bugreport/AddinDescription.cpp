/*
 * Shortens add-in registration names and joins them into one line of text.
 */
#include "options/bugreport/AddinDescription.h"

namespace qm::options {

std::string AddinShortName(std::string_view registrationName) {
    // Without a dot, find returns npos and substr takes the whole name; "Tool.Main" gives "Tool".
    return std::string(registrationName.substr(0, registrationName.find('.')));
}

std::string InstalledAddinsDescription(const std::vector<std::string>& registrationNames) {
    std::string description = kInstalledAddinsText;
    for (const std::string& name : registrationNames) {
        description += AddinShortName(name);
        description += "; ";
    }
    return description;
}

}  // namespace qm::options
