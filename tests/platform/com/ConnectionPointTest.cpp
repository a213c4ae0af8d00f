/*
 * Checks how a connection point registers event sinks, delivers events to them and forgets them.
 * Advise hands out a cookie, Fire calls a function for each registered sink, and Unadvise takes
 * the cookie back. Counter sinks append to a vector owned by the test, which makes the deliveries
 * visible.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/com/ConnectionPoint.h"

namespace qm::platform {
namespace {

class ITicks : public IUnknown {
public:
    using Base = IUnknown;
    static constexpr IID kIid = MakeGuid("{22222222-0000-0000-0000-000000000001}");
    virtual void Tick(int n) = 0;
};

// Keeps a borrowed pointer, so the vector must outlive every Tick.
class Counter : public ComObject<ITicks> {
public:
    explicit Counter(std::vector<int>* seen) : seen_(seen) {}
    void Tick(int n) override { seen_->push_back(n); }

private:
    std::vector<int>* seen_;
};

// Offers nothing beyond IUnknown, so a query for ITicks fails on it.
class Deaf : public ComObject<IUnknown> {};

TEST(ConnectionPoint, AdvisesByCookieAndFiresToEverySink) {
    auto point = ComObject<IConnectionPoint>::Make<ConnectionPoint>(ITicks::kIid);
    std::vector<int> seen;
    auto first = ComObject<ITicks>::Make<Counter>(&seen);
    auto second = ComObject<ITicks>::Make<Counter>(&seen);
    DWORD a = 0;
    DWORD b = 0;
    ASSERT_EQ(point->Advise(first.Get(), &a), S_OK);
    ASSERT_EQ(point->Advise(second.Get(), &b), S_OK);
    // Zero is not handed out as a cookie, which leaves it free to mean "not connected".
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    point->Fire<ITicks>([](ITicks* sink) { sink->Tick(7); });
    EXPECT_EQ(seen, (std::vector<int>{7, 7}));

    EXPECT_EQ(point->Unadvise(a), S_OK);
    // A cookie is good for one Unadvise; the second call reports that there is no such connection.
    EXPECT_EQ(point->Unadvise(a), CONNECT_E_NOCONNECTION);
    point->Fire<ITicks>([](ITicks* sink) { sink->Tick(8); });
    EXPECT_EQ(seen, (std::vector<int>{7, 7, 8}));
    EXPECT_EQ(point->SinkCount(), 1u);

    IID iid{};
    EXPECT_EQ(point->GetConnectionInterface(&iid), S_OK);
    EXPECT_EQ(iid, ITicks::kIid);
}

TEST(ConnectionPoint, RefusesASinkWithoutTheInterface) {
    auto point = ComObject<IConnectionPoint>::Make<ConnectionPoint>(ITicks::kIid);
    auto deaf = ComObject<IUnknown>::Make<Deaf>();
    // Starts at 5 to show that a refused Advise resets the cookie to 0.
    DWORD cookie = 5;
    EXPECT_EQ(point->Advise(deaf.Get(), &cookie), CONNECT_E_CANNOTCONNECT);
    EXPECT_EQ(cookie, 0u);
    EXPECT_EQ(point->Advise(nullptr, &cookie), E_POINTER);
}

TEST(ConnectionPoint, ASinkMayUnadviseWhileAnEventIsDelivered) {
    auto point = ComObject<IConnectionPoint>::Make<ConnectionPoint>(ITicks::kIid);
    std::vector<int> seen;
    auto sink = ComObject<ITicks>::Make<Counter>(&seen);
    DWORD cookie = 0;
    ASSERT_EQ(point->Advise(sink.Get(), &cookie), S_OK);
    sink.Reset();  // the point holds the only reference now
    // Unadvise drops the point's reference in the middle of delivery. Tick right after it works
    // because Fire holds references of its own, and the event still arrives once.
    point->Fire<ITicks>([&](ITicks* target) {
        EXPECT_EQ(point->Unadvise(cookie), S_OK);
        target->Tick(1);  // the snapshot keeps it alive for this event
    });
    EXPECT_EQ(seen, std::vector<int>{1});
    EXPECT_EQ(point->SinkCount(), 0u);
}

}  // namespace
}  // namespace qm::platform
