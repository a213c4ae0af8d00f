#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace qm::host::standin {

// A tiny model of a debuggee's memory for tests: objects at addresses with
// named fields, and named variables that are objects. It answers the
// member-access paths the container walks build ("(v)._Head->_Next",
// "((p)->_Parent)->_Right") and the assignments they use to park pointers
// ("(v)._Head->_Next=0x1040"). Pointers are "0x" and hex digits.
class ScriptedMemory {
public:
    void SetVariable(const std::string& name, std::uint64_t address);
    // A field holding a text (a number, a pointer "0x...", a char "97 'a'").
    void SetField(std::uint64_t address, const std::string& field, std::string value);
    // A field that is itself a struct, kept as the object at `inner`.
    void SetStruct(std::uint64_t address, const std::string& field, std::uint64_t inner);
    // The text of a field, or nothing when it is absent or a struct.
    std::optional<std::string> Field(std::uint64_t address, const std::string& field) const;

    // The value of `expression`, or nothing when it is not a path this
    // model knows (unknown name, field or address) or not a path at all.
    std::optional<std::string> Evaluate(std::string_view expression);

private:
    struct Slot {
        std::string text;
        std::optional<std::uint64_t> inner;
    };
    struct Ref {
        std::uint64_t object = 0;
        std::string field;  // empty: the object itself
    };
    class Parser;

    std::map<std::string, std::uint64_t> variables_;
    std::map<std::uint64_t, std::map<std::string, Slot>> objects_;
};

std::string FormatPointer(std::uint64_t address);

}  // namespace qm::host::standin
