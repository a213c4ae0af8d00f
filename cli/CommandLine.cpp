/*
 * Takes options out of a list of arguments by erasing them as they are asked for, so that what
 * remains is either positional or unknown. Flag and Value search only up to "--", and Positional
 * reads the remainder, so it has to be called last. A repeated flag is remembered in twice_ until
 * then, while a repeated value is reported at once.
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
    // The erase invalidates iterators, so the end of the options has to be searched again before
    // looking for a second use.
    args_.erase(it);
    end = std::find(args_.begin(), args_.end(), kEndOfOptions);
    if (std::find(args_.begin(), end, name) != end && twice_.empty()) {
        twice_ = name;
    }
    return true;
}

std::optional<std::string> CommandLine::Value(const std::string& name, std::string& error) {
    auto end = std::find(args_.begin(), args_.end(), kEndOfOptions);
    for (auto it = args_.begin(); it != end; ++it) {
        if (*it == name) {
            // An option directly before "--" has no value either, since the search ends there.
            if (it + 1 == end) {
                error = "option " + name + " needs a value";
                return std::nullopt;
            }
            std::string value = *(it + 1);
            args_.erase(it, it + 2);
            RefuseSecond(name, error);
            return value;
        }
        // The "=" is part of the test, so "--active" does not match "--active-only=x". An empty
        // value, as in "--sort=", is returned as an empty string.
        if (it->starts_with(name + "=")) {
            std::string value = it->substr(name.size() + 1);
            args_.erase(it);
            RefuseSecond(name, error);
            return value;
        }
    }
    return std::nullopt;
}

void CommandLine::RefuseSecond(const std::string& name, std::string& error) const {
    auto end = std::find(args_.begin(), args_.end(), kEndOfOptions);
    for (auto it = args_.begin(); it != end; ++it) {
        if (*it == name || it->starts_with(name + "=")) {
            error = name + " given twice";
            return;
        }
    }
}

std::vector<std::string> CommandLine::Positional(std::string& error) const {
    if (!error.empty()) {
        return {};  // an option's own error says more than the option left behind
    }
    if (!twice_.empty()) {
        error = twice_ + " given twice";
        return {};
    }
    std::vector<std::string> positional;
    bool options = true;
    for (const std::string& arg : args_) {
        // Only the first "--" is dropped; later ones are positional, as is a lone "-". So "a --
        // -b" gives "a" and "-b".
        if (options && arg == kEndOfOptions) {
            options = false;
        } else if (options && arg.size() > 1 && arg.front() == '-') {
            error = "unknown option " + arg;
            return {};
        } else {
            positional.push_back(arg);
        }
    }
    return positional;
}

}  // namespace qm::cli
