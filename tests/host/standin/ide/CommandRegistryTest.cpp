/*
 * Checks the table of commands and buttons that add-ins register under their numeric id. Execute
 * looks up a command by its name, takes the method name stored with it and calls that method
 * through the IDispatch given to SetAddInInfo. RemoveAddIn takes away an add-in's commands,
 * buttons and info together.
 */
#include <gtest/gtest.h>

#include "host/standin/ide/CommandRegistry.h"
#include "platform/com/ComObject.h"

namespace qm::host::standin {
namespace {

using namespace platform;

// Two methods by name, as a command dispatch.
class TwoCommands : public ComObject<IDispatch> {
public:
    std::vector<DISPID> invoked;
    HRESULT GetIDsOfNames(const char16_t* const* names, std::uint32_t, DISPID* ids) override {
        std::u16string_view name = names[0];
        *ids = name == u"Run" ? 1 : name == u"Stop" ? 2 : DISPID_UNKNOWN;
        return *ids == DISPID_UNKNOWN ? DISP_E_UNKNOWNNAME : S_OK;
    }
    // Commands must arrive as method calls without arguments. The second one returns S_FALSE so
    // that the test can see Execute hand the result back unchanged.
    HRESULT Invoke(DISPID id, WORD flags, DISPPARAMS* params, VARIANT*) override {
        EXPECT_EQ(flags, DISPATCH_METHOD);
        EXPECT_EQ(params->count, 0u);
        invoked.push_back(id);
        return id == 2 ? S_FALSE : S_OK;
    }
};

TEST(CommandRegistry, RefusesATakenNameAndReachesCommandsByMethodName) {
    CommandRegistry registry;
    auto dispatch = ComObject<IDispatch>::Make<TwoCommands>();
    registry.SetAddInInfo(7, {nullptr, ComPtr<IDispatch>(dispatch.Get()), 118, 117});
    // The line breaks divide the text: the first part is the name, the second the button text and
    // the fourth the tooltip.
    EXPECT_TRUE(registry.AddCommand(u"Go\nGo!\nStarts it\nStarts", u"Run", 0, 7));
    EXPECT_TRUE(registry.AddCommand(u"Halt\nHalt\nStops it\nStops", u"Stop", 1, 7));
    // The name Go is taken even for another add-in, here 8, and an empty name is refused as well,
    // so the count below stays at two.
    EXPECT_FALSE(registry.AddCommand(u"Go\nAgain\nx\nx", u"Run", 2, 8));
    EXPECT_FALSE(registry.AddCommand(u"", u"Run", 2, 8));
    ASSERT_EQ(registry.Commands().size(), 2u);
    EXPECT_EQ(registry.Commands()[0].buttonText, u"Go!");
    EXPECT_EQ(registry.Commands()[1].tooltip, u"Stops");
    registry.AddButton(1, u"Go", 7);

    EXPECT_EQ(registry.Execute(u"Go"), S_OK);
    EXPECT_EQ(registry.Execute(u"Halt"), S_FALSE);
    EXPECT_EQ(registry.Execute(u"Run"), DISP_E_UNKNOWNNAME);  // methods are not command names
    // The failed call by method name left no trace here, so it did not reach the dispatch.
    EXPECT_EQ(dispatch->invoked, (std::vector<DISPID>{1, 2}));

    registry.RemoveAddIn(7);
    EXPECT_TRUE(registry.Commands().empty());
    EXPECT_TRUE(registry.Buttons().empty());
    EXPECT_EQ(registry.Info(7), nullptr);
    EXPECT_EQ(registry.Execute(u"Go"), DISP_E_UNKNOWNNAME);
}

}  // namespace
}  // namespace qm::host::standin
