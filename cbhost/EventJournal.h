#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "host/api/IApplicationEvents.h"
#include "host/standin/ide/EarlyBound.h"

namespace qm::cbhost {

// An application event sink advised as an add-in's is, that tells each
// event it is told as a line: "event NAME", a document's after a blank
// ("event DocumentSave /path/file.cpp"), BuildFinish's counts after it
// ("event BuildFinish 0 0"). The scripted run's journal takes the lines,
// so a test sees what an add-in hosted in Code::Blocks is told.
class EventJournal : public host::standin::EarlyBound<host::IApplicationEvents> {
public:
    explicit EventJournal(std::function<void(const std::string&)> write)
        : write_(std::move(write)) {}

    qm::platform::HRESULT BeforeBuildStart() override { return Note("BeforeBuildStart"); }
    qm::platform::HRESULT BuildFinish(std::int32_t errors, std::int32_t warnings) override {
        return Note("BuildFinish " + std::to_string(errors) + " " + std::to_string(warnings));
    }
    qm::platform::HRESULT BeforeApplicationShutDown() override {
        return Note("BeforeApplicationShutDown");
    }
    qm::platform::HRESULT DocumentOpen(qm::platform::IDispatch* document) override {
        return Note("DocumentOpen", document);
    }
    qm::platform::HRESULT BeforeDocumentClose(qm::platform::IDispatch* document) override {
        return Note("BeforeDocumentClose", document);
    }
    qm::platform::HRESULT DocumentSave(qm::platform::IDispatch* document) override {
        return Note("DocumentSave", document);
    }
    qm::platform::HRESULT NewDocument(qm::platform::IDispatch* document) override {
        return Note("NewDocument", document);
    }
    qm::platform::HRESULT WindowActivate(qm::platform::IDispatch* window) override {
        return Note("WindowActivate", window);
    }
    qm::platform::HRESULT WindowDeactivate(qm::platform::IDispatch* window) override {
        return Note("WindowDeactivate", window);
    }
    qm::platform::HRESULT WorkspaceOpen() override { return Note("WorkspaceOpen"); }
    qm::platform::HRESULT WorkspaceClose() override { return Note("WorkspaceClose"); }
    qm::platform::HRESULT NewWorkspace() override { return Note("NewWorkspace"); }

private:
    qm::platform::HRESULT Note(const std::string& event,
                               qm::platform::IDispatch* document = nullptr);

    std::function<void(const std::string&)> write_;
};

}  // namespace qm::cbhost
