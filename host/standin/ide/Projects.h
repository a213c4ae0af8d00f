/*
 * Declares a project list built once from paths and read by count and index, where each project
 * holds just its path.
 */
#pragma once

#include <string>
#include <vector>

#include "host/api/IProjects.h"
#include "host/standin/ide/EarlyBound.h"

namespace qm::host::standin {

class Project : public EarlyBound<IGenericProject> {
public:
    explicit Project(std::string path) : path_(std::move(path)) {}
    platform::HRESULT FullName(std::u16string* name) override;

private:
    std::string path_;
};

// The workspace's projects as the IDE lists them.
class Projects : public EarlyBound<IProjects> {
public:
    explicit Projects(const std::vector<std::string>& paths);
    platform::HRESULT Count(std::int32_t* count) override;
    platform::HRESULT Item(const platform::VARIANT& index, platform::IDispatch** item) override;

private:
    // Filled by the constructor in the order of its paths; position 0 answers index 1.
    std::vector<platform::ComPtr<Project>> items_;
};

}  // namespace qm::host::standin
