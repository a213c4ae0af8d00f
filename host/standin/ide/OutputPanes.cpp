/*
 * Keeps each pane's text in one buffer with an index of line starts, or passes the text on to a
 * stream. Both appends go through AppendWith, which runs the hook unlocked and then finds the pane
 * and adds to it under the mutex. The Pane methods and Find take no lock themselves, so their
 * callers must hold it. An unknown pane name is no error: appends answer true and reads come back
 * empty.
 */
#include "host/standin/ide/OutputPanes.h"

#include <cstring>

namespace qm::host::standin {

// Records one start per call, so a '\n' inside `line` stays part of that one entry; text with
// several lines belongs in AddLines.
bool OutputPanes::Pane::Add(std::string_view line) {
    if (stream) {
        return stream->text(std::string(line) + '\n');
    }
    // The start is the size before the text grows: "ab" and then "c" give "ab\nc\n" with starts 0
    // and 3.
    starts.push_back(text.size());
    text += line;
    text += '\n';
    return true;
}

bool OutputPanes::Pane::AddLines(std::string_view lines) {
    // Calling back() on an empty view is undefined, so empty input must leave here; it adds no
    // line.
    if (lines.empty()) {
        return true;
    }
    if (stream) {
        return lines.back() == '\n' ? stream->text(lines) : stream->text(std::string(lines) + '\n');
    }
    const std::size_t base = text.size();
    text += lines;
    if (lines.back() != '\n') {
        text += '\n';
    }
    // The pointers are taken only after both appends, since growing the text can move its buffer.
    const char* first = text.data() + base;
    const char* end = text.data() + text.size();
    for (const char* line = first; line < end;) {
        starts.push_back(static_cast<std::size_t>(line - text.data()));
        // A newline is always found, because the text was made to end with one above; the result
        // needs no null check.
        const void* newline = std::memchr(line, '\n', static_cast<std::size_t>(end - line));
        line = static_cast<const char*>(newline) + 1;
    }
    return true;
}

std::vector<std::string> OutputPanes::Pane::LinesFrom(std::size_t first) const {
    std::vector<std::string> lines;
    if (first >= starts.size()) {
        return lines;
    }
    lines.reserve(starts.size() - first);
    for (std::size_t i = first; i < starts.size(); ++i) {
        const std::size_t end = i + 1 < starts.size() ? starts[i + 1] : text.size();
        lines.emplace_back(text, starts[i], end - starts[i] - 1);  // without its '\n'
    }
    return lines;
}

void OutputPanes::Pane::Empty() {
    text.clear();
    starts.clear();
    ++clears;  // a window showing the pane starts over
    if (stream && stream->cleared) {
        stream->cleared();
    }
}

OutputPanes::OutputPanes() {
    for (const char* name : {"Build", "Debug", "Find in Files 1", "Find in Files 2", "Results",
                             "SQL Debugging", kMacro}) {
        panes_.push_back({name, {}, {}, 0, nullptr});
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

const OutputPanes::Pane* OutputPanes::Find(const std::string& name) const {
    // Casting const away is sound because the other overload changes nothing, and this one returns
    // the pane as const again.
    return const_cast<OutputPanes*>(this)->Find(name);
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
    // An empty function becomes a null pointer, which is what AppendWith tests for.
    auto shared = hook ? std::make_shared<const AppendHook>(std::move(hook)) : nullptr;
    std::lock_guard lock(mutex_);
    hook_ = std::move(shared);
}

template <typename Add>
bool OutputPanes::AppendWith(const std::string& pane, std::string_view text, Add add) {
    // This copy of the pointer keeps the hook alive while it runs unlocked, even if SetAppendHook
    // replaces it meanwhile.
    std::shared_ptr<const AppendHook> hook;
    {
        std::lock_guard lock(mutex_);
        if (!hook_) {
            // Unheld: one lock for the append.
            Pane* target = Find(pane);
            return target == nullptr || add(*target);
        }
        hook = hook_;
    }
    (*hook)(pane, std::string(text));
    std::lock_guard lock(mutex_);
    // The pane is looked up only after the hook returns, so text is added to its state at that
    // moment, including a clear or a new stream set while the hook ran.
    Pane* target = Find(pane);
    return target == nullptr || add(*target);
}

bool OutputPanes::Append(const std::string& pane, std::string_view line) {
    return AppendWith(pane, line, [line](Pane& target) { return target.Add(line); });
}

bool OutputPanes::AppendLines(const std::string& pane, std::string_view lines) {
    return AppendWith(pane, lines, [lines](Pane& target) { return target.AddLines(lines); });
}

void OutputPanes::StreamTo(const std::string& pane, Stream stream) {
    // A null result ends the streaming: the pane starts empty and keeps its lines again.
    auto shared = stream.text ? std::make_shared<const Stream>(std::move(stream)) : nullptr;
    std::lock_guard lock(mutex_);
    if (Pane* target = Find(pane)) {
        target->text.clear();
        target->starts.clear();
        target->stream = std::move(shared);
    }
}

void OutputPanes::Clear(const std::string& pane) {
    std::lock_guard lock(mutex_);
    if (Pane* target = Find(pane)) {
        target->Empty();
    }
}

std::vector<std::string> OutputPanes::Lines(const std::string& pane) const {
    std::lock_guard lock(mutex_);
    const Pane* target = Find(pane);
    return target ? target->LinesFrom(0) : std::vector<std::string>();
}

std::vector<std::string> OutputPanes::LinesFrom(const std::string& pane, std::size_t first,
                                                std::size_t& clears) const {
    std::lock_guard lock(mutex_);
    const Pane* target = Find(pane);
    // Read under the same lock as the lines, so the count and the lines describe the same moment.
    clears = target ? target->clears : 0;
    return target ? target->LinesFrom(first) : std::vector<std::string>();
}

std::string OutputPanes::TakeText(const std::string& pane) {
    std::lock_guard lock(mutex_);
    Pane* target = Find(pane);
    if (!target) {
        return {};
    }
    std::string text = std::move(target->text);
    // The moved-from text has no specified content, and the old starts would point into text that
    // is gone; Empty resets both and counts a clear.
    target->Empty();
    return text;
}

std::string OutputPanes::Selected() const {
    std::lock_guard lock(mutex_);
    return panes_[selected_].name;
}

void OutputPanes::Select(std::size_t index) {
    std::lock_guard lock(mutex_);
    // An index out of range is ignored, which keeps `selected_` valid for the unchecked access in
    // Selected.
    if (index < panes_.size()) {
        selected_ = index;
    }
}

}  // namespace qm::host::standin
