#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "stlview/evaluator/CContainerEvaluator.h"

namespace qm::stlview {

// The string kinds: the text is read 100 characters per evaluation with a
// read pattern ("%s" the name, "%d" the character offset) and accumulated.
// Subclasses give the length expression and the read pattern in Prepare.
//
// Lengths and offsets count the program's characters: bytes for narrow
// strings (given back as the program holds them), UTF-16 units for wide ones
// (given back as UTF-8).
class CTextEvaluator : public CContainerEvaluator {
public:
    using CContainerEvaluator::CContainerEvaluator;
    ~CTextEvaluator() override;

    // The accumulated text from character i to its end.
    std::string GetValue(int i) override;
    // The whole accumulated text.
    std::string GetSecond(int i) override;
    int GetKindCode() const override { return 4; }
    void ResetResults() override;

    static constexpr int kChunk = 100;
    static constexpr std::int64_t kAskAbove = 65536;
    static constexpr const char* kLongTextQuestion =
        "Size of string more then 65536 symbols.\r\nContinue size calculation?";

protected:
    bool Walk(std::stop_token stop) override;

    // Prepare of the kinds with a stored length.
    bool PrepareStoredLength(const std::string& lengthExpression, const char* pattern, bool wide);
    // Prepare of the NUL-terminated kinds: the probe "*N" tells a char
    // ("97 'a'", two fields) from a 16-bit unit ("97", one field).
    bool PrepareTerminated(int fieldsWanted, const char* pattern, bool wide);

private:
    std::int64_t ScanTextLength();
    std::string ToText(std::u16string_view units) const;

    std::string pattern_;
    bool wide_ = false;
    // The program's characters read so far; guarded by Lock().
    std::u16string units_;
    std::string view_;
};

}  // namespace qm::stlview
