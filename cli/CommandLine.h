#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qm::cli {

// A small option reader: "--name VALUE", "--name=VALUE", flags and
// positional arguments, in any order; "--" ends the options.
class CommandLine {
public:
    explicit CommandLine(std::vector<std::string> args) : args_(std::move(args)) {}

    // Takes the flag if present.
    bool Flag(const std::string& name);
    // Takes the option's value if present; sets `error` when it has none or
    // is given twice.
    std::optional<std::string> Value(const std::string& name, std::string& error);
    // What is left: positional arguments, or the first unknown option in
    // `error` (call after taking every known option). An error already in
    // `error` is kept.
    std::vector<std::string> Positional(std::string& error) const;

private:
    void RefuseSecond(const std::string& name, std::string& error) const;

    std::vector<std::string> args_;
    std::string twice_;  // a flag given twice, reported by Positional
};

}  // namespace qm::cli
