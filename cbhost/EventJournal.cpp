/*
 * Writes each application event as one line through write_. A name is added only if the object
 * offers IGenericDocument and FullName succeeds; otherwise the line holds the event alone, and the
 * sink still returns S_OK.
 */
#include "cbhost/EventJournal.h"

#include "host/api/IDocuments.h"
#include "platform/com/ComPtr.h"
#include "platform/text/Encoding.h"

namespace qm::cbhost {

qm::platform::HRESULT EventJournal::Note(const std::string& event,
                                         qm::platform::IDispatch* document) {
    std::string line = "event " + event;
    if (auto named =
            qm::platform::ComPtr<qm::platform::IDispatch>(document).As<host::IGenericDocument>()) {
        std::u16string name;
        if (named->FullName(&name) == qm::platform::S_OK) {
            line += " " + qm::platform::Utf16ToUtf8(name);
        }
    }
    write_(line);
    return qm::platform::S_OK;
}

}  // namespace qm::cbhost
