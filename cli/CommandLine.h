#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/status/Status.h"

namespace qm::cli {

// A small option reader: "--name VALUE", "--name=VALUE", flags and
// positional arguments, in any order; "--" ends the options.
class CommandLine {
public:
    explicit CommandLine(std::vector<std::string> args) : args_(std::move(args)) {}

    // Takes the flag if present.
    bool Flag(const std::string& name);
    // Takes the option's value if present (none when it is absent); fails
    // when it has no value or is given twice.
    StatusOr<std::optional<std::string>> Value(const std::string& name);
    // Takes every value of an option that may be given more than once, in
    // the order given; fails when one has no value.
    StatusOr<std::vector<std::string>> Values(const std::string& name);
    // What is left: the positional arguments; fails on a flag given twice
    // or on the first unknown option (call after taking every known one).
    StatusOr<std::vector<std::string>> Positional() const;

private:
    Status RefuseSecond(const std::string& name) const;

    std::vector<std::string> args_;
    std::string twice_;  // a flag given twice, refused by Positional
};

}  // namespace qm::cli
