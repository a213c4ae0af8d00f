#pragma once

#include "stlview/evaluator/CTextEvaluator.h"

// The six string kinds; each only knows where its length is and how its
// characters are read.
namespace qm::stlview {

// std::string: _Ptr and _Len.
class CStdStringEvaluator : public CTextEvaluator {
public:
    using CTextEvaluator::CTextEvaluator;
    bool Prepare() override;
};

// MFC CString: the length field sits two ints before the characters.
class CMfcStringEvaluator : public CTextEvaluator {
public:
    using CTextEvaluator::CTextEvaluator;
    bool Prepare() override;
};

// ATL CComBSTR: a BSTR, whose byte count precedes the wide characters.
class CAtlBstrEvaluator : public CTextEvaluator {
public:
    using CTextEvaluator::CTextEvaluator;
    bool Prepare() override;
};

// _bstr_t: a BSTR inside its shared data block.
class CBstrTEvaluator : public CTextEvaluator {
public:
    using CTextEvaluator::CTextEvaluator;
    bool Prepare() override;
};

// A NUL-terminated wide string (BSTR or WCHAR *), measured by a scan.
class CWideTextEvaluator : public CTextEvaluator {
public:
    using CTextEvaluator::CTextEvaluator;
    bool Prepare() override;
};

// A NUL-terminated char *, measured by a scan.
class CCharTextEvaluator : public CTextEvaluator {
public:
    using CTextEvaluator::CTextEvaluator;
    bool Prepare() override;
};

}  // namespace qm::stlview
