#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace qm::host::standin {

// The Output window's panes, one per tab, each a list of UTF-8 lines kept
// as one text with where each line starts (a listing of a few hundred
// thousand lines is a few large appends, not an allocation per line).
// Lines arrive from any thread (the add-in's output thread prints).
class OutputPanes {
public:
    static constexpr const char* kMacro = "Macro";

    OutputPanes();

    std::vector<std::string> Names() const;
    // False when the pane streams and its stream could not show the text.
    bool Append(const std::string& pane, std::string_view line);
    // Lines each ended by '\n' (a last one without is taken whole).
    bool AppendLines(const std::string& pane, std::string_view lines);
    // Called on the printing thread before each line or block of lines is
    // appended, outside the panes' lock: tests hold a printing thread there.
    using AppendHook = std::function<void(const std::string& pane, const std::string& line)>;
    void SetAppendHook(AppendHook hook);
    void Clear(const std::string& pane);
    std::vector<std::string> Lines(const std::string& pane) const;
    // What a window showing the pane needs to catch up: the lines from
    // `first` on, and how often the pane was cleared so far (a change
    // there means it starts over).
    std::vector<std::string> LinesFrom(const std::string& pane, std::size_t first,
                                       std::size_t& clears) const;
    // The pane's text handed over, every line ended by '\n'; the pane is
    // empty afterwards (a window showing it starts over).
    std::string TakeText(const std::string& pane);

    // Shows a pane elsewhere as it fills (the command line's standard
    // output): from here on what is appended to `pane` goes to `text`,
    // every line ended by '\n', and a clear to `cleared`; the pane keeps
    // nothing. Both are called on the printing thread under the panes'
    // lock, so they see the pane's order; `text` answers false when it
    // could not show the lines. A stream without `text` ends the streaming.
    struct Stream {
        std::function<bool(std::string_view text)> text;
        std::function<void()> cleared;
    };
    void StreamTo(const std::string& pane, Stream stream);

    std::string Selected() const;
    void Select(std::size_t index);

private:
    struct Pane {
        std::string name;
        std::string text;                 // every line, each ended by '\n'
        std::vector<std::size_t> starts;  // where each line of `text` begins
        std::size_t clears = 0;
        std::shared_ptr<const Stream> stream;  // set: nothing is kept

        bool Add(std::string_view line);
        bool AddLines(std::string_view lines);
        std::vector<std::string> LinesFrom(std::size_t first) const;
        void Empty();
    };
    Pane* Find(const std::string& name);
    const Pane* Find(const std::string& name) const;
    // Runs the hook, if any, then `add` on the pane under the lock.
    template <typename Add>
    bool AppendWith(const std::string& pane, std::string_view text, Add add);

    mutable std::mutex mutex_;
    std::shared_ptr<const AppendHook> hook_;  // under mutex_; shared, so a line need not copy it
    std::vector<Pane> panes_;
    std::size_t selected_ = 0;
};

}  // namespace qm::host::standin
