#include "stlview/evaluator/CTextEvaluator.h"

#include <cstdio>
#include <mutex>
#include <system_error>

#include "platform/text/Encoding.h"
#include "stlview/evaluator/ContainerExpressions.h"

namespace qm::stlview {

CTextEvaluator::~CTextEvaluator() {
    Stop();
}

// A narrow string arrives one unit per byte of the program's text, so its
// bytes come back whole even where a chunk boundary splits a character.
std::string CTextEvaluator::ToText(std::u16string_view units) const {
    if (wide_) {
        return platform::Utf16ToUtf8(units);
    }
    std::string bytes;
    bytes.reserve(units.size());
    for (char16_t unit : units) {
        if (unit <= 0xFF) {
            bytes.push_back(static_cast<char>(unit));
        } else {
            bytes += platform::Utf16ToUtf8(std::u16string_view(&unit, 1));
        }
    }
    return bytes;
}

bool CTextEvaluator::PrepareStoredLength(const std::string& lengthExpression, const char* pattern,
                                         bool wide) {
    if (Walking()) {
        return false;
    }
    std::string lengthText = EvaluateText(lengthExpression);
    if (lengthText.empty()) {
        return false;
    }
    ReadRadix();
    auto length = ParseNumber(lengthText, Radix());
    if (length < 0) {
        return false;  // a corrupted length field
    }
    SetSize(length);
    pattern_ = pattern;
    wide_ = wide;
    return true;
}

bool CTextEvaluator::PrepareTerminated(int fieldsWanted, const char* pattern, bool wide) {
    if (Walking()) {
        return false;
    }
    std::string probe = EvaluateText("*" + Name());
    if (probe.empty()) {
        return false;
    }
    int code = 0;
    char c = 0;
    int fields = std::sscanf(probe.c_str(), "%d '%c'", &code, &c);
    if (fields != fieldsWanted) {
        return false;
    }
    pattern_ = pattern;
    wide_ = wide;
    std::int64_t length = 0;
    try {
        // The scan may ask the user; it runs on its own thread while this
        // one waits, as the question has no owner window.
        platform::Thread scan([this, &length](std::stop_token) -> std::uint32_t {
            length = ScanTextLength();
            return 0;
        });
        scan.Join();
    } catch (const std::system_error&) {
        return false;
    }
    SetSize(length);
    return true;
}

std::int64_t CTextEvaluator::ScanTextLength() {
    std::int64_t offset = 0;
    bool asked = false;
    for (;;) {
        std::size_t units = EvaluateUnits(expr::FormatReadPattern(pattern_, Name(), offset)).size();
        if (units <= 2) {
            // Two units are the quotes of an empty string; fewer is a failed
            // evaluation, which ends the scan with the length reached.
            break;
        }
        offset += static_cast<std::int64_t>(units) - 2;
        if (offset > kAskAbove && !asked) {
            asked = true;
            int answer = platform::IDNO;  // nobody to ask: do not read on without limit
            if (IUiService* ui = Ui()) {
                answer = ui->MessageBox(kLongTextQuestion, "Warning",
                                        platform::MB_ICONWARNING | platform::MB_YESNO);
            }
            if (answer != platform::IDYES) {
                break;
            }
        }
    }
    return offset;
}

bool CTextEvaluator::Walk(std::stop_token stop) {
    {
        std::lock_guard guard(Lock());
        units_.clear();
    }
    const std::string& n = WalkName();
    const int chunks = GetSize() / kChunk + 1;
    int failed = 0;
    for (int k = 0; k < chunks; ++k) {
        if (stop.stop_requested()) {
            return false;
        }
        const std::int64_t offset = static_cast<std::int64_t>(kChunk) * k;
        std::u16string text = EvaluateUnits(expr::FormatReadPattern(pattern_, n, offset));
        std::lock_guard guard(Lock());
        PostProgress(offset);
        if (text.size() < 2) {
            // A failed evaluation contributes nothing; a run of them ends
            // the reading (a length of garbage, memory that is not there).
            if (++failed >= kMaxFailedReads) {
                break;
            }
            continue;
        }
        failed = 0;
        // Without the quotes; at most one chunk, never the closing quote.
        std::size_t take = text.size() <= kChunk + 1 ? text.size() - 2 : kChunk;
        units_.append(text, 1, take);
    }
    return true;
}

void CTextEvaluator::ResetResults() {
    std::lock_guard guard(Lock());
    units_.clear();
}

std::string CTextEvaluator::GetValue(int i) {
    std::lock_guard guard(Lock());
    view_ = i >= 0 && static_cast<std::size_t>(i) < units_.size()
                ? ToText(std::u16string_view(units_).substr(static_cast<std::size_t>(i)))
                : std::string();
    return view_;
}

std::string CTextEvaluator::GetSecond(int) {
    std::lock_guard guard(Lock());
    return ToText(units_);
}

}  // namespace qm::stlview
