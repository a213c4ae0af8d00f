#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "platform/com/ComObject.h"

namespace qm::platform {

using DWORD = std::uint32_t;

class IConnectionPointContainer;

// One outgoing interface of an object: sinks advise and unadvise by cookie.
class IConnectionPoint : public IUnknown {
public:
    using Base = IUnknown;
    static constexpr IID kIid = MakeGuid("{B196B286-BAB4-101A-B69C-00AA00341D07}");

    virtual HRESULT GetConnectionInterface(IID* iid) = 0;
    virtual HRESULT Advise(IUnknown* sink, DWORD* cookie) = 0;
    virtual HRESULT Unadvise(DWORD cookie) = 0;
};

class IConnectionPointContainer : public IUnknown {
public:
    using Base = IUnknown;
    static constexpr IID kIid = MakeGuid("{B196B284-BAB4-101A-B69C-00AA00341D07}");

    virtual HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** point) = 0;
};

// A connection point for the event interface `iid`. Sinks are held by one
// counted reference each; events go to a snapshot of the sinks, so a sink
// may unadvise itself (or another) while an event is delivered.
class ConnectionPoint : public ComObject<IConnectionPoint> {
public:
    explicit ConnectionPoint(const IID& iid) : iid_(iid) {}

    HRESULT GetConnectionInterface(IID* iid) override;
    HRESULT Advise(IUnknown* sink, DWORD* cookie) override;
    HRESULT Unadvise(DWORD cookie) override;

    std::size_t SinkCount() const;
    // The advised sinks as their event interface, in order of advice.
    std::vector<ComPtr<IUnknown>> Sinks() const;

    // Calls `event` on every sink as interface I.
    template <typename I, typename F>
    void Fire(F&& event) const {
        for (const auto& sink : Sinks()) {
            event(static_cast<I*>(static_cast<void*>(sink.Get())));
        }
    }

private:
    const IID iid_;
    mutable std::mutex mutex_;
    std::map<DWORD, ComPtr<IUnknown>> sinks_;
    DWORD nextCookie_ = 1;
};

}  // namespace qm::platform
