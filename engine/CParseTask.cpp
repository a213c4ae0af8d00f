#include "engine/CParseTask.h"

#include "engine/CQuillException.h"

namespace qm::engine {

std::int32_t CParseTask::Run() {
    Clear();
    try {
        return Execute();
    } catch (const CQuillException&) {
        // Engine failures end the task quietly: an unreadable file is simply
        // a file without findings.
        return 0;
    }
}

}  // namespace qm::engine
