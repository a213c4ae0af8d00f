/*
 * Drives the Application object through the interfaces an add-in sees. Workspaces are written into
 * a temporary folder and opened, and their projects are then listed, selected and used to decide
 * where an add-in may save. The debugger is a scripted one that has to be set before the
 * application hands it out. Objects travel as IDispatch and are queried for the interface a test
 * needs.
 */
#include <gtest/gtest.h>

#include "host/api/IApplicationEvents.h"
#include "host/standin/debugger/ScriptedDebugger.h"
#include "host/standin/ide/Application.h"
#include "support/FileBytes.h"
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
    // Before a workspace is open there is no project list, and the call hands out null.
    ide->Projects(none.Put());
    EXPECT_FALSE(none);
    Status opened = ide->OpenWorkspace(workspace.string());
    // A Status converts to bool, and its message is added to the failure so that a refused
    // workspace explains itself.
    ASSERT_TRUE(opened) << opened.Message();
    ComPtr<IDispatch> object;
    ide->Projects(object.Put());
    auto projects = object.As<IProjects>();
    ASSERT_TRUE(projects);
    std::int32_t count = 0;
    projects->Count(&count);
    ASSERT_EQ(count, 2);
    ComPtr<IDispatch> item;
    // Items count from 1, so 2 is the second project in the workspace file, lib.
    ASSERT_EQ(projects->Item(Variant(2), item.Put()), S_OK);
    std::u16string name;
    item.As<IGenericProject>()->FullName(&name);
    EXPECT_EQ(std::filesystem::path(name).filename(), "lib.dsp");
    // The project is called "lib" in the workspace; the name is matched without regard to case.
    ASSERT_TRUE(ide->SetActiveProject("LIB"));
    ide->ActiveProject(item.Put());
    item.As<IGenericProject>()->FullName(&name);
    EXPECT_EQ(std::filesystem::path(name).filename(), "lib.dsp");
    ide->CloseWorkspace();
    // The pointer still held lib from the call above, so it is empty now only because the closed
    // workspace gives no active project.
    ide->ActiveProject(item.Put());
    EXPECT_FALSE(item);
}

// Projects that share a folder, between them one in a folder of its own:
// an add-in may write in each project's folder and nowhere else.
TEST(Application, AnAddInWritesInEveryProjectsFolderAndNowhereElse) {
    test::TempDir dir;
    dir.Write("shared/a.dsp", "SOURCE=.\\a.cpp\n");
    dir.Write("shared/b.dsp", "SOURCE=.\\b.cpp\n");
    dir.Write("other/c.dsp", "SOURCE=.\\c.cpp\n");
    auto workspace = dir.Write("all.dsw",
                               "Project: \"a\"=.\\shared\\a.dsp - Package Owner=<4>\n"
                               "Project: \"c\"=.\\other\\c.dsp - Package Owner=<4>\n"
                               "Project: \"b\"=.\\shared\\b.dsp - Package Owner=<4>\n");
    auto ide = ComObject<IApplication>::Make<Application>();
    Status opened = ide->OpenWorkspace(workspace.string());
    ASSERT_TRUE(opened) << opened.Message();
    const struct {
        const char* file;
        // True where the file lies in the folder of a project of the workspace. The folder
        // "outside" exists on disk as well but belongs to none of them.
        bool written;
    } cases[] = {{"shared/a.cpp", true}, {"other/c.cpp", true}, {"outside/o.cpp", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto path = dir.Write(c.file, "old\n");
        auto document = ide->DocumentList().OpenFile(path.string());
        ASSERT_TRUE(document);
        // The document has to be marked as the add-in's before the save, since it is the add-in's
        // writing that is bound to the project folders.
        document->SetOpenedByAddIn(true);
        // The new text makes the document differ from the disk, so the save has something to write
        // and the bytes show whether it did.
        document->ReplaceContent("new\n");
        EXPECT_EQ(ide->DocumentList().Save(document).ok(), c.written);
        // A refused save must also leave the old bytes in place, not merely report failure.
        EXPECT_EQ(test::ReadBytes(path.string()), c.written ? "new\n" : "old\n");
    }
}

TEST(Application, TheDebuggerIsThereOnlyWhenGivenAndOffersItsEvents) {
    auto ide = ComObject<IApplication>::Make<Application>();
    ComPtr<IDispatch> object;
    // Without a debugger set the property yields null, which an add-in has to expect.
    ide->Debugger(object.Put());
    EXPECT_FALSE(object);
    auto scripted = std::make_shared<ScriptedDebugger>();
    // The scripted debugger replies to the expression "x" with "5"; the value read through the
    // interface below is this text.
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
    // Each object offers only its own events: the debugger knows IDebuggerEvents and turns
    // IApplicationEvents away, which the application itself offers.
    EXPECT_EQ(container->FindConnectionPoint(IDebuggerEvents::kIid, point.Put()), S_OK);
    EXPECT_EQ(container->FindConnectionPoint(IApplicationEvents::kIid, point.Put()),
              CONNECT_E_NOCONNECTION);
    auto app = ComPtr<IApplication>(ide.Get()).As<IConnectionPointContainer>();
    EXPECT_EQ(app->FindConnectionPoint(IApplicationEvents::kIid, point.Put()), S_OK);
}

}  // namespace
}  // namespace qm::host::standin
