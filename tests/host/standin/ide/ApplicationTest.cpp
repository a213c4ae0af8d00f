#include <gtest/gtest.h>

#include "host/api/IApplicationEvents.h"
#include "host/standin/debugger/ScriptedDebugger.h"
#include "host/standin/ide/Application.h"
#include "support/TempDir.h"

namespace qm::host::standin {
namespace {

using namespace platform;

TEST(Application, ProjectsOfTheWorkspaceAndTheActiveOne) {
    test::TempDir dir;
    dir.Write("app/app.dsp", "SOURCE=.\\main.cpp\n");
    dir.Write("lib/lib.dsp", "SOURCE=.\\lib.cpp\n");
    auto workspace = dir.Write("all.dsw",
                               "Project: \"app\"=.\\app\\app.dsp - Package Owner=<4>\n"
                               "Project: \"lib\"=.\\lib\\lib.dsp - Package Owner=<4>\n");
    auto ide = ComObject<IApplication>::Make<Application>();
    ComPtr<IDispatch> none;
    ide->Projects(none.Put());
    EXPECT_FALSE(none);
    Status opened = ide->OpenWorkspace(workspace.string());
    ASSERT_TRUE(opened) << opened.Message();
    ComPtr<IDispatch> object;
    ide->Projects(object.Put());
    auto projects = object.As<IProjects>();
    ASSERT_TRUE(projects);
    std::int32_t count = 0;
    projects->Count(&count);
    ASSERT_EQ(count, 2);
    ComPtr<IDispatch> item;
    ASSERT_EQ(projects->Item(Variant(2), item.Put()), S_OK);
    std::u16string name;
    item.As<IGenericProject>()->FullName(&name);
    EXPECT_EQ(std::filesystem::path(name).filename(), "lib.dsp");
    ASSERT_TRUE(ide->SetActiveProject("LIB"));
    ide->ActiveProject(item.Put());
    item.As<IGenericProject>()->FullName(&name);
    EXPECT_EQ(std::filesystem::path(name).filename(), "lib.dsp");
    ide->CloseWorkspace();
    ide->ActiveProject(item.Put());
    EXPECT_FALSE(item);
}

TEST(Application, TheDebuggerIsThereOnlyWhenGivenAndOffersItsEvents) {
    auto ide = ComObject<IApplication>::Make<Application>();
    ComPtr<IDispatch> object;
    ide->Debugger(object.Put());
    EXPECT_FALSE(object);
    auto scripted = std::make_shared<ScriptedDebugger>();
    scripted->SetReply("x", "5");
    ide->SetDebugger(scripted);
    ide->Debugger(object.Put());
    auto debugger = object.As<IDebugger>();
    ASSERT_TRUE(debugger);
    std::u16string value;
    EXPECT_EQ(debugger->Evaluate(u"x", &value), S_OK);
    EXPECT_EQ(value, u"5");
    auto container = object.As<IConnectionPointContainer>();
    ASSERT_TRUE(container);
    ComPtr<IConnectionPoint> point;
    EXPECT_EQ(container->FindConnectionPoint(IDebuggerEvents::kIid, point.Put()), S_OK);
    EXPECT_EQ(container->FindConnectionPoint(IApplicationEvents::kIid, point.Put()),
              CONNECT_E_NOCONNECTION);
    auto app = ComPtr<IApplication>(ide.Get()).As<IConnectionPointContainer>();
    EXPECT_EQ(app->FindConnectionPoint(IApplicationEvents::kIid, point.Put()), S_OK);
}

}  // namespace
}  // namespace qm::host::standin
