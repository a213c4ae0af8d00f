#include "host/standin/ide/OutputPanes.h"

namespace qm::host::standin {

OutputPanes::OutputPanes() {
    for (const char* name : {"Build", "Debug", "Find in Files 1", "Find in Files 2", "Results",
                             "SQL Debugging", kMacro}) {
        panes_.push_back({name, {}});
    }
}

OutputPanes::Pane* OutputPanes::Find(const std::string& name) {
    for (auto& pane : panes_) {
        if (pane.name == name) {
            return &pane;
        }
    }
    return nullptr;
}

std::vector<std::string> OutputPanes::Names() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> names;
    for (const auto& pane : panes_) {
        names.push_back(pane.name);
    }
    return names;
}

void OutputPanes::SetAppendHook(AppendHook hook) {
    auto shared = hook ? std::make_shared<const AppendHook>(std::move(hook)) : nullptr;
    std::lock_guard lock(mutex_);
    hook_ = std::move(shared);
}

void OutputPanes::Append(const std::string& pane, std::string line) {
    std::shared_ptr<const AppendHook> hook;
    {
        std::lock_guard lock(mutex_);
        if (!hook_) {
            // Unheld: one lock for the line.
            if (Pane* target = Find(pane)) {
                target->lines.push_back(std::move(line));
            }
            return;
        }
        hook = hook_;
    }
    (*hook)(pane, line);
    std::lock_guard lock(mutex_);
    if (Pane* target = Find(pane)) {
        target->lines.push_back(std::move(line));
    }
}

void OutputPanes::Clear(const std::string& pane) {
    std::lock_guard lock(mutex_);
    if (Pane* target = Find(pane)) {
        target->lines.clear();
        ++target->clears;
    }
}

std::vector<std::string> OutputPanes::Lines(const std::string& pane) const {
    std::lock_guard lock(mutex_);
    for (const auto& item : panes_) {
        if (item.name == pane) {
            return item.lines;
        }
    }
    return {};
}

std::size_t OutputPanes::Count(const std::string& pane) const {
    std::lock_guard lock(mutex_);
    for (const auto& item : panes_) {
        if (item.name == pane) {
            return item.lines.size();
        }
    }
    return 0;
}

std::vector<std::string> OutputPanes::LinesFrom(const std::string& pane, std::size_t first,
                                                std::size_t& clears) const {
    std::lock_guard lock(mutex_);
    for (const auto& item : panes_) {
        if (item.name == pane) {
            clears = item.clears;
            if (first >= item.lines.size()) {
                return {};
            }
            return std::vector<std::string>(item.lines.begin() + static_cast<std::ptrdiff_t>(first),
                                            item.lines.end());
        }
    }
    clears = 0;
    return {};
}

std::vector<std::string> OutputPanes::TakeLines(const std::string& pane) {
    std::lock_guard lock(mutex_);
    std::vector<std::string> lines;
    if (Pane* target = Find(pane)) {
        lines.swap(target->lines);
        ++target->clears;  // a window showing the pane starts over
    }
    return lines;
}

std::string OutputPanes::Selected() const {
    std::lock_guard lock(mutex_);
    return panes_[selected_].name;
}

void OutputPanes::Select(std::size_t index) {
    std::lock_guard lock(mutex_);
    if (index < panes_.size()) {
        selected_ = index;
    }
}

}  // namespace qm::host::standin
