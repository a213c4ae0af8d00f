/*
 * Exercises the COM base classes with a small Square object: interface lookup, reference counting
 * and creation through a class factory. Two counters serve as witnesses, Square::alive for objects
 * that exist and ComModule::LockCount for what keeps the server loaded. Tests compare the lock
 * count with its value at their start, since it is shared by the whole process.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/com/ClassFactory.h"
#include "platform/com/ComObject.h"
#include "platform/com/Dispatch.h"

namespace qm::platform {
namespace {

class IShape : public IUnknown {
public:
    using Base = IUnknown;
    static constexpr IID kIid = MakeGuid("{11111111-0000-0000-0000-000000000001}");
    virtual int Corners() = 0;
};

// Base names the parent interface. Square lists ISquare and INamed as its interfaces, and the
// first test still expects an answer for IShape, which is reached through this link.
class ISquare : public IShape {
public:
    using Base = IShape;
    static constexpr IID kIid = MakeGuid("{11111111-0000-0000-0000-000000000002}");
    virtual int Side() = 0;
};

class INamed : public IUnknown {
public:
    using Base = IUnknown;
    static constexpr IID kIid = MakeGuid("{11111111-0000-0000-0000-000000000003}");
    virtual const char* Name() = 0;
};

class Square : public ComObject<ISquare, INamed> {
public:
    // A plain int is enough even for the threaded test, as its threads take and drop references
    // while the object is made and destroyed on the main thread.
    static inline int alive = 0;
    Square() { ++alive; }
    ~Square() override { --alive; }
    int Corners() override { return 4; }
    int Side() override { return 2; }
    const char* Name() override { return "square"; }
};

TEST(ComObject, AnswersForEveryInterfaceAndItsBases) {
    long before = ComModule::LockCount();
    {
        auto square = ComObject<ISquare, INamed>::Make<Square>();
        EXPECT_EQ(ComModule::LockCount(), before + 1);
        EXPECT_EQ(square.As<IShape>()->Corners(), 4);
        EXPECT_EQ(square.As<INamed>()->Name(), std::string("square"));
        EXPECT_FALSE(square.As<IDispatch>());
        // IUnknown is one identity whichever interface is asked.
        auto a = square.As<IUnknown>();
        // Two routes lead to IUnknown, one through INamed. COM defines object identity by this
        // pointer, so both must give the same address.
        auto b = square.As<INamed>().As<IUnknown>();
        EXPECT_EQ(a.Get(), b.Get());
        // Starts as a non-null value so that the check below proves the failed query has written
        // null.
        void* none = &none;
        EXPECT_EQ(square->QueryInterface(IDispatch::kIid, &none), E_NOINTERFACE);
        EXPECT_EQ(none, nullptr);
        EXPECT_EQ(square->QueryInterface(INamed::kIid, nullptr), E_POINTER);
    }
    EXPECT_EQ(Square::alive, 0);
    EXPECT_EQ(ComModule::LockCount(), before);
}

TEST(ComObject, CountsAtomicallyAcrossThreads) {
    auto square = ComObject<ISquare, INamed>::Make<Square>();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The raw pointer is captured without a reference of its own; it stays valid because
        // square holds one until after the joins.
        threads.emplace_back([raw = square.Get()] {
            for (int i = 0; i < 10000; ++i) {
                ComPtr<ISquare> copy(raw);
                auto named = copy.As<INamed>();
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    // After 40000 balanced rounds just the reference of square is left, so AddRef must return 2. A
    // lost or doubled update would show here.
    EXPECT_EQ(square->AddRef(), 2u);
    EXPECT_EQ(square->Release(), 1u);
    square.Reset();
    EXPECT_EQ(Square::alive, 0);
}

TEST(ClassFactory, MakesObjectsAndLocksTheServer) {
    long before = ComModule::LockCount();
    auto factory = ComObject<IClassFactory>::Make<ClassFactory<Square>>();
    EXPECT_EQ(ComModule::LockCount(), before);  // a kept factory keeps nothing loaded
    ComPtr<INamed> named;
    ASSERT_EQ(factory->CreateInstance(nullptr, INamed::kIid, named.PutVoid()), S_OK);
    EXPECT_EQ(named->Name(), std::string("square"));
    ComPtr<IDispatch> none;
    // The object made for this request lacks the interface and must be destroyed again, which is
    // why alive stays at 1, the object behind named.
    EXPECT_EQ(factory->CreateInstance(nullptr, IDispatch::kIid, none.PutVoid()), E_NOINTERFACE);
    EXPECT_EQ(Square::alive, 1);
    EXPECT_EQ(factory->CreateInstance(named.Get(), INamed::kIid, none.PutVoid()),
              CLASS_E_NOAGGREGATION);
    // Releases the last Square, and with it the lock it held on the module.
    named.Reset();
    EXPECT_EQ(ComModule::LockCount(), before);
    factory->LockServer(true);
    EXPECT_EQ(ComModule::LockCount(), before + 1);
    factory->LockServer(false);
    EXPECT_EQ(ComModule::LockCount(), before);
}

}  // namespace
}  // namespace qm::platform
