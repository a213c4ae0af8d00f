#pragma once

#include <cstdint>
#include <string>

#include "stlview/evaluator/CContainerEvaluator.h"

namespace qm::stlview {

// The string kinds: the text is read 100 characters per evaluation with a
// read pattern ("%s" the name, "%d" the character offset) and accumulated.
// Subclasses give the length expression and the read pattern in Prepare.
//
// Lengths and offsets count the program's characters: bytes for narrow
// strings, UTF-16 units for wide ones (which arrive here as UTF-8).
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
    std::size_t Units(const std::string& text) const;

    std::string pattern_;
    bool wide_ = false;
    // Guarded by Lock().
    std::string text_;
    std::string view_;
};

}  // namespace qm::stlview
