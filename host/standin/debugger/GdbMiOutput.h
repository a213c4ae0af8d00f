#pragma once

#include <optional>
#include <string>
#include <string_view>

// Reading GDB/MI output, and the adapter between the expression forms the
// container viewer sends and reads and what gdb accepts and prints.
namespace qm::host::standin {

// One line of MI output: [token] kind class [, rest], kind being one of
// ^ * = (records) or ~ @ & (streams, whose text is the class field).
struct MiRecord {
    std::string token;
    char kind = 0;
    std::string name;
    std::string rest;
};

std::optional<MiRecord> ParseMiRecord(std::string_view line);
// A C string for an MI command argument: quoted, backslash and quote escaped.
std::string MiQuote(std::string_view text);
// An MI command argument: as it is when it holds only characters that MI
// reads as one plain word (every byte saved is a system call gdb does not
// make), else quoted.
std::string MiArgument(std::string_view text);
// Reads the C string starting at `pos` (at its opening quote) and moves
// `pos` past its closing quote; escapes undone. `wide` reads numeric
// escapes as UTF-16 code units (written as UTF-8), else as raw bytes.
std::optional<std::string> ReadCString(std::string_view text, std::size_t& pos, bool wide = false);
// The text of the top-level field `name="..."` of a record's rest.
std::optional<std::string> MiField(std::string_view rest, std::string_view name);

// An expression ready for gdb: the ",s" and ",su" display suffixes are the
// IDE's and mean "show as a string"; gdb reads ",s" as the comma operator.
struct GdbExpression {
    std::string text;
    bool asString = false;
    bool wide = false;
};
GdbExpression AdaptExpression(std::string_view expression);
// gdb's value text in the forms the viewer relies on, or nothing when the
// value cannot be shown so (a string expression that printed no string).
std::optional<std::string> AdaptValue(std::string_view value, const GdbExpression& expression);

}  // namespace qm::host::standin
