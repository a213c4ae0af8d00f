#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace qm::host::standin {

// The Output window's panes, one per tab, each a list of UTF-8 lines.
// Lines arrive from any thread (the add-in's output thread prints).
class OutputPanes {
public:
    static constexpr const char* kMacro = "Macro";

    OutputPanes();

    std::vector<std::string> Names() const;
    void Append(const std::string& pane, std::string line);
    // Called on the printing thread before each line is appended, outside
    // the panes' lock: tests hold a printing thread there.
    using AppendHook = std::function<void(const std::string& pane, const std::string& line)>;
    void SetAppendHook(AppendHook hook);
    void Clear(const std::string& pane);
    std::vector<std::string> Lines(const std::string& pane) const;
    std::size_t Count(const std::string& pane) const;
    // What a window showing the pane needs to catch up: the lines from
    // `first` on, and how often the pane was cleared so far (a change
    // there means it starts over).
    std::vector<std::string> LinesFrom(const std::string& pane, std::size_t first,
                                       std::size_t& clears) const;
    // The pane's lines handed over; the pane is empty afterwards (a
    // window showing it starts over).
    std::vector<std::string> TakeLines(const std::string& pane);

    std::string Selected() const;
    void Select(std::size_t index);

private:
    struct Pane {
        std::string name;
        std::vector<std::string> lines;
        std::size_t clears = 0;
    };
    Pane* Find(const std::string& name);

    mutable std::mutex mutex_;
    std::shared_ptr<const AppendHook> hook_;  // under mutex_; shared, so a line need not copy it
    std::vector<Pane> panes_;
    std::size_t selected_ = 0;
};

}  // namespace qm::host::standin
