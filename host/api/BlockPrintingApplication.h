#pragma once

#include "host/api/IApplication.h"
#include "host/api/IOutputLines.h"

namespace qm::host {

// An application object owned elsewhere (the console, a benchmark's sink)
// that takes the Output window's lines in blocks as well as one by one:
// the count is nominal, QueryInterface answers for both interfaces.
class BlockPrintingApplication : public IApplication, public IOutputLines {
public:
    platform::HRESULT QueryInterface(platform::REFIID iid, void** object) override {
        if (object != nullptr && iid == IOutputLines::kIid) {
            *object = static_cast<IOutputLines*>(this);
            return platform::S_OK;
        }
        return IApplication::QueryInterface(iid, object);
    }
    platform::ULONG AddRef() override { return 1; }
    platform::ULONG Release() override { return 1; }
};

}  // namespace qm::host
