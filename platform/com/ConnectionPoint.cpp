/*
 * Keeps the event sinks of one interface in a map by cookie, guarded by a mutex. Advise adds a
 * counted reference, Unadvise takes it out, and Sinks copies the list so that events can be
 * delivered without the lock held.
 */
#include "platform/com/ConnectionPoint.h"

namespace qm::platform {

HRESULT ConnectionPoint::GetConnectionInterface(IID* iid) {
    if (iid == nullptr) {
        return E_POINTER;
    }
    *iid = iid_;
    return S_OK;
}

HRESULT ConnectionPoint::Advise(IUnknown* sink, DWORD* cookie) {
    if (sink == nullptr || cookie == nullptr) {
        return E_POINTER;
    }
    *cookie = 0;
    // The sink is kept as the event interface it answers for.
    void* events = nullptr;
    if (FAILED(sink->QueryInterface(iid_, &events)) || events == nullptr) {
        return CONNECT_E_CANNOTCONNECT;
    }
    // QueryInterface has already counted this reference, so it is adopted; taking another would
    // leak the sink.
    auto held = ComPtr<IUnknown>::Adopt(static_cast<IUnknown*>(events));
    std::lock_guard lock(mutex_);
    *cookie = nextCookie_++;
    sinks_.emplace(*cookie, std::move(held));
    return S_OK;
}

HRESULT ConnectionPoint::Unadvise(DWORD cookie) {
    // Locals are destroyed in reverse order, so the mutex is free when a sink's last release runs
    // code that may call back here.
    ComPtr<IUnknown> released;  // released after the lock is left
    std::lock_guard lock(mutex_);
    auto it = sinks_.find(cookie);
    if (it == sinks_.end()) {
        return CONNECT_E_NOCONNECTION;
    }
    released = std::move(it->second);
    sinks_.erase(it);
    return S_OK;
}

std::size_t ConnectionPoint::SinkCount() const {
    std::lock_guard lock(mutex_);
    return sinks_.size();
}

std::vector<ComPtr<IUnknown>> ConnectionPoint::Sinks() const {
    std::lock_guard lock(mutex_);
    std::vector<ComPtr<IUnknown>> sinks;
    // Cookies are handed out in rising order and the map sorts by them, which gives the order of
    // advice.
    for (const auto& [cookie, sink] : sinks_) {
        sinks.push_back(sink);
    }
    return sinks;
}

}  // namespace qm::platform
