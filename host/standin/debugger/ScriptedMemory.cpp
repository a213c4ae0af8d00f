/*
 * Evaluates member paths and assignments against objects kept in maps by address. The parser turns
 * a path into a reference, an object address plus a field name, and reads a slot only when a
 * further step or the final answer needs it. A pointer is just text in a slot, so following an
 * arrow means parsing that text and finding the object at the address. Parsing and assignment work
 * on the same maps that the setters fill, and a failure at any step gives nothing.
 */
#include "host/standin/debugger/ScriptedMemory.h"

#include <cstdio>
#include <cstdlib>

#include "platform/text/Ascii.h"

namespace qm::host::standin {

std::string FormatPointer(std::uint64_t address) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "0x%llx", static_cast<unsigned long long>(address));
    return buffer;
}

namespace {
// The whole text must be a pointer: 0x1040 gives 4160, while 0x alone is too short and 0x1040
// followed by a symbol name is refused because the parse stops early.
std::optional<std::uint64_t> ReadPointer(const std::string& text) {
    if (text.size() < 3 || text[0] != '0' || text[1] != 'x') {
        return std::nullopt;
    }
    char* end = nullptr;
    auto value = std::strtoull(text.c_str() + 2, &end, 16);
    if (*end != '\0') {
        return std::nullopt;
    }
    return value;
}

}  // namespace

void ScriptedMemory::SetVariable(const std::string& name, std::uint64_t address) {
    variables_[name] = address;
    // Creates the object if it is new and keeps its fields if not; without an entry here, an arrow
    // to this address would fail.
    objects_[address];
}

void ScriptedMemory::SetField(std::uint64_t address, const std::string& field, std::string value) {
    objects_[address][field] = Slot{std::move(value), std::nullopt};
}

void ScriptedMemory::SetStruct(std::uint64_t address, const std::string& field,
                               std::uint64_t inner) {
    // The text is what a path ending at the struct prints; the inner address is what a further dot
    // step continues from.
    objects_[address][field] = Slot{"{...}", inner};
    objects_[inner];
}

std::optional<std::string> ScriptedMemory::Field(std::uint64_t address,
                                                 const std::string& field) const {
    auto object = objects_.find(address);
    if (object == objects_.end()) {
        return std::nullopt;
    }
    auto slot = object->second.find(field);
    if (slot == object->second.end() || slot->second.inner) {
        return std::nullopt;
    }
    return slot->second.text;
}

// Recursive descent over: path := primary { "->" name | "." name },
// primary := "(" path ")" | name.
class ScriptedMemory::Parser {
public:
    Parser(ScriptedMemory& memory, std::string_view text) : memory_(memory), text_(text) {}

    // With v at 0x1000 and its _Head holding 0x1040, (v)._Head->_Next goes from 0x1000 with no
    // field, to 0x1000 with _Head, to 0x1040 with _Next. That last field is not looked up here, so
    // a missing one shows only when the reference is read.
    std::optional<Ref> Path() {
        auto ref = Primary();
        while (ref) {
            if (Take("->")) {
                auto target = Text(*ref);
                auto address = target ? ReadPointer(*target) : std::nullopt;
                auto name = Name();
                if (!address || !memory_.objects_.count(*address) || name.empty()) {
                    return std::nullopt;
                }
                ref = Ref{*address, name};
            } else if (Take(".")) {
                auto object = Object(*ref);
                auto name = Name();
                if (!object || name.empty()) {
                    return std::nullopt;
                }
                ref = Ref{*object, name};
            } else {
                break;
            }
        }
        return ref;
    }

    bool AtEnd() const { return pos_ == text_.size(); }
    // Moves on only when the token matches, so callers can try one token after another from the
    // same position.
    bool Take(std::string_view token) {
        if (text_.substr(pos_, token.size()) == token) {
            pos_ += token.size();
            return true;
        }
        return false;
    }
    std::string_view Rest() const { return text_.substr(pos_); }

    // Uses find and not the index operator, so that asking for an unknown object or field does not
    // create it.
    Slot* Find(const Ref& ref) {
        auto object = memory_.objects_.find(ref.object);
        if (object == memory_.objects_.end()) {
            return nullptr;
        }
        auto slot = object->second.find(ref.field);
        return slot == object->second.end() ? nullptr : &slot->second;
    }

    std::optional<std::string> Text(const Ref& ref) {
        if (ref.field.empty()) {
            return "{...}";
        }
        Slot* slot = Find(ref);
        return slot ? std::optional<std::string>(slot->text) : std::nullopt;
    }

private:
    std::optional<Ref> Primary() {
        if (Take("(")) {
            // The inner path stops at the closing parenthesis by itself, since that is neither an
            // arrow nor a dot.
            auto ref = Path();
            if (!ref || !Take(")")) {
                return std::nullopt;
            }
            return ref;
        }
        auto name = Name();
        auto variable = memory_.variables_.find(name);
        if (variable == memory_.variables_.end()) {
            return std::nullopt;
        }
        return Ref{variable->second, ""};
    }

    // A dot step needs an object: the reference itself when it has no field, else the inner object
    // of a struct slot. A slot holding plain text gives nothing.
    std::optional<std::uint64_t> Object(const Ref& ref) {
        if (ref.field.empty()) {
            return ref.object;
        }
        Slot* slot = Find(ref);
        return slot ? slot->inner : std::nullopt;
    }

    std::string Name() {
        std::size_t start = pos_;
        while (pos_ < text_.size() && platform::IsIdentifierChar(text_[pos_])) {
            ++pos_;
        }
        return std::string(text_.substr(start, pos_ - start));
    }

    ScriptedMemory& memory_;
    std::string_view text_;
    std::size_t pos_ = 0;
};

std::optional<std::string> ScriptedMemory::Evaluate(std::string_view expression) {
    Parser parser(*this, expression);
    auto ref = parser.Path();
    if (!ref) {
        return std::nullopt;
    }
    if (parser.AtEnd()) {
        return parser.Text(*ref);
    }
    // A single equals sign makes an assignment; a second one right after it makes a comparison,
    // which is not answered.
    if (!parser.Take("=") || parser.Take("=")) {
        return std::nullopt;
    }
    std::string value(platform::AsciiTrim(parser.Rest()));
    // Only an existing plain field can be assigned: not a whole object, a struct or a field that
    // was never set.
    Slot* slot = ref->field.empty() ? nullptr : parser.Find(*ref);
    if (!slot || slot->inner || value.empty()) {
        return std::nullopt;
    }
    // The right side is stored as trimmed text without being evaluated, and the same text is the
    // answer.
    slot->text = value;
    return value;
}

}  // namespace qm::host::standin
