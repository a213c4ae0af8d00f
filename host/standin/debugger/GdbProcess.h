#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fs/File.h"
#include "platform/status/Status.h"

namespace qm::host::standin {

// A child process with its standard input and output on pipes (standard
// error goes to /dev/null). The destructor closes the input and reaps the
// child; `Kill` first when it may not leave on its own.
class GdbProcess {
public:
    // Starts `argv[0]` (searched on PATH) with `extraEnv` ("NAME=value")
    // added to the environment.
    static StatusOr<std::unique_ptr<GdbProcess>> Start(const std::vector<std::string>& argv,
                                                       const std::vector<std::string>& extraEnv);
    ~GdbProcess();
    GdbProcess(const GdbProcess&) = delete;
    GdbProcess& operator=(const GdbProcess&) = delete;

    bool WriteLine(std::string_view line);
    // The next line without its line feed; false at end of output.
    bool ReadLine(std::string& line);
    void CloseInput() { input_.Reset(); }
    void Kill();
    pid_t Pid() const { return pid_; }

private:
    GdbProcess(pid_t pid, platform::UniqueFd input, platform::UniqueFd output);

    pid_t pid_;
    platform::UniqueFd input_;
    platform::UniqueFd output_;
    std::string buffer_;
    std::size_t scanned_ = 0;
};

}  // namespace qm::host::standin
