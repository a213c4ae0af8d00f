/*
 * Takes options out of a stored argument list by name: Flag, Value and Values erase what they
 * match, so the list shrinks to what Positional returns. Options are looked for before the first
 * "--" alone, and what follows it is left as it stands. Positional has to be called last, since a
 * dashed argument still there counts as unknown.
 */
#include "cli/CommandLine.h"

#include <algorithm>

namespace qm::cli {

namespace {
const std::string kEndOfOptions = "--";
}

bool CommandLine::Flag(const std::string& name) {
    auto end = std::find(args_.begin(), args_.end(), kEndOfOptions);
    auto it = std::find(args_.begin(), end, name);
    if (it == end) {
        return false;
    }
    args_.erase(it);
    // The erase made end invalid. A second copy stays in the list, and the first flag so repeated
    // is remembered for Positional to name.
    end = std::find(args_.begin(), args_.end(), kEndOfOptions);
    if (std::find(args_.begin(), end, name) != end && twice_.empty()) {
        twice_ = name;
    }
    return true;
}

StatusOr<std::optional<std::string>> CommandLine::Value(const std::string& name) {
    auto end = std::find(args_.begin(), args_.end(), kEndOfOptions);
    for (auto it = args_.begin(); it != end; ++it) {
        if (*it == name) {
            // The "--" is no value, but any other argument is, even a dashed one: "--name -x"
            // gives "-x".
            if (it + 1 == end) {
                return Status::Error("option " + name + " needs a value");
            }
            std::string value = *(it + 1);
            args_.erase(it, it + 2);
            QM_RETURN_IF_ERROR(RefuseSecond(name));
            return std::optional(std::move(value));
        }
        if (it->starts_with(name + "=")) {
            std::string value = it->substr(name.size() + 1);
            args_.erase(it);
            QM_RETURN_IF_ERROR(RefuseSecond(name));
            return std::optional(std::move(value));
        }
    }
    return std::optional<std::string>();
}

StatusOr<std::vector<std::string>> CommandLine::Values(const std::string& name) {
    std::vector<std::string> values;
    for (;;) {
        // Searched afresh in each round, as an erase invalidates the iterators; "--name a
        // --name=b" gives a, then b.
        auto end = std::find(args_.begin(), args_.end(), kEndOfOptions);
        auto it = std::find_if(args_.begin(), end, [&](const std::string& arg) {
            return arg == name || arg.starts_with(name + "=");
        });
        if (it == end) {
            return values;
        }
        if (*it == name) {
            if (it + 1 == end) {
                return Status::Error("option " + name + " needs a value");
            }
            values.push_back(*(it + 1));
            args_.erase(it, it + 2);
        } else {
            values.push_back(it->substr(name.size() + 1));
            args_.erase(it);
        }
    }
}

Status CommandLine::RefuseSecond(const std::string& name) const {
    auto end = std::find(args_.begin(), args_.end(), kEndOfOptions);
    for (auto it = args_.begin(); it != end; ++it) {
        if (*it == name || it->starts_with(name + "=")) {
            return Status::Error(name + " given twice");
        }
    }
    return {};
}

StatusOr<std::vector<std::string>> CommandLine::Positional() const {
    if (!twice_.empty()) {
        return Status::Error(twice_ + " given twice");
    }
    std::vector<std::string> positional;
    bool options = true;
    for (const std::string& arg : args_) {
        // The first "--" is dropped and ends the option check: "a -- -b" leaves a and -b. A lone
        // "-" is positional too.
        if (options && arg == kEndOfOptions) {
            options = false;
        } else if (options && arg.size() > 1 && arg.front() == '-') {
            return Status::Error("unknown option " + arg);
        } else {
            positional.push_back(arg);
        }
    }
    return positional;
}

}  // namespace qm::cli
