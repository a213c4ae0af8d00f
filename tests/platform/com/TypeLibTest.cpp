/*
 * Checks the text form of a type library from parsing through to its registry entries. One sample
 * text feeds the parsing, registration and file loading tests, so changing it moves expectations
 * in all three. The parser tests take their text straight from memory, while the registration
 * tests build on a registry fixture, whose dir_ also holds the files to load. Registering and
 * unregistering both take the parsed library, in that order, and a dump of the classes root after
 * each step shows what was written or removed.
 */
#include <gtest/gtest.h>

#include "platform/com/TypeLib.h"
#include "platform/registry/RegistryDump.h"
#include "platform/registry/RegistryFixture.h"

namespace qm::platform {
namespace {

// The two interfaces differ on purpose: IShapes is marked dual and oleautomation, IQuiet carries
// neither word. The registration test relies on that to see one written and the other left out.
// The leading # line also makes the parser skip a comment before the library line.
constexpr char kLibrary[] = R"(# a small library
library Shapes {9DA73A24-BD84-4E34-9303-5797D24D1134} 1.0 1033 "Shapes library"
importlib "stdole2.tlb"
interface IShapes {6645D14F-B9AE-4F92-9CCD-D7432D40D9CF} IDispatch dual oleautomation
  method 1 Draw "method Draw"
  method 2 Erase "method Erase"
interface IQuiet {6645D14F-B9AE-4F92-9CCD-D7432D40D9C0} IUnknown
coclass Canvas {9B50110E-E6DE-46F0-92EF-93A2A1A87D10} IShapes
coclass Sink {86306CA0-7398-404F-A23F-6135E56F119D} hidden IQuiet
)";

TEST(TypeLib, ParsesInterfacesMethodsAndClasses) {
    auto library = ParseTypeLib(kLibrary);
    ASSERT_TRUE(library) << library.status().Message();
    EXPECT_EQ(library->name, "Shapes");
    EXPECT_EQ(library->major, 1);
    EXPECT_EQ(library->minor, 0);
    EXPECT_EQ(library->lcid, 1033u);
    EXPECT_EQ(library->help, "Shapes library");
    EXPECT_EQ(library->imports, std::vector<std::string>{"stdole2.tlb"});
    const TypeLibInterface* shapes = library->FindInterface("IShapes");
    ASSERT_NE(shapes, nullptr);
    EXPECT_TRUE(shapes->dual);
    EXPECT_EQ(shapes->base, "IDispatch");
    // Method names are matched ignoring case, so "erase" and "ERASE" both lead to method 2,
    // declared as Erase.
    ASSERT_NE(shapes->FindMethod(u"erase"), nullptr);
    EXPECT_EQ(shapes->FindMethod(u"ERASE")->id, 2);
    EXPECT_EQ(shapes->FindMethod(u"Paint"), nullptr);
    const TypeLibClass* sink = library->FindClass("Sink");
    ASSERT_NE(sink, nullptr);
    EXPECT_TRUE(sink->hidden);
    EXPECT_EQ(sink->interfaces, std::vector<std::string>{"IQuiet"});
}

TEST(TypeLib, RefusesMalformedText) {
    struct Case {
        const char* name;
        const char* text;
    };
    // Each text breaks one rule and keeps the lines before it well formed, so the refusal comes
    // from the named fault. In the repeated dispid case the names A and B differ and just the id 1
    // is shared.
    const Case cases[] = {
        {"empty", ""},
        {"no library first", "interface I {6645D14F-B9AE-4F92-9CCD-D7432D40D9CF} IDispatch\n"},
        {"bad libid", "library L {nope} 1.0 1033 \"x\"\n"},
        {"bad version", "library L {9DA73A24-BD84-4E34-9303-5797D24D1134} one 1033 \"x\"\n"},
        {"method outside interface",
         "library L {9DA73A24-BD84-4E34-9303-5797D24D1134} 1.0 1033 \"x\"\nmethod 1 M \"m\"\n"},
        {"repeated dispid",
         "library L {9DA73A24-BD84-4E34-9303-5797D24D1134} 1.0 1033 \"x\"\n"
         "interface I {6645D14F-B9AE-4F92-9CCD-D7432D40D9CF} IDispatch\n"
         "method 1 A \"a\"\nmethod 1 B \"b\"\n"},
        {"open quote", "library L {9DA73A24-BD84-4E34-9303-5797D24D1134} 1.0 1033 \"x\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StatusOr<TypeLib> library = ParseTypeLib(c.text);
        EXPECT_FALSE(library);
        EXPECT_FALSE(library.status().Message().empty());
    }
}

class TypeLibRegistration : public RegistryFixture {};

TEST_F(TypeLibRegistration, WritesTheLibraryAndItsAutomationInterfacesAndRemovesThem) {
    auto library = ParseTypeLib(kLibrary);
    ASSERT_TRUE(library);
    ASSERT_EQ(RegisterTypeLib(*library, "/opt/shapes/Shapes.so", "/opt/shapes/"), S_OK);
    const std::string lib = "TypeLib\\{9DA73A24-BD84-4E34-9303-5797D24D1134}";
    const std::string itf = "Interface\\{6645D14F-B9AE-4F92-9CCD-D7432D40D9CF}";
    auto dump = DumpRegistry(HKEY_CLASSES_ROOT);
    // A dump key is the key path, a bar and the value name; nothing after the bar means the key's
    // default value.
    EXPECT_EQ(dump[lib + "\\1.0|"], "Shapes library");
    // The language folder is the lcid in hexadecimal without a prefix: 1033 is 0x409, hence 409.
    EXPECT_EQ(dump[lib + "\\1.0\\409\\win32|"], "/opt/shapes/Shapes.so");
    EXPECT_EQ(dump[lib + "\\1.0\\FLAGS|"], "0");
    EXPECT_EQ(dump[lib + "\\1.0\\HELPDIR|"], "/opt/shapes/");
    EXPECT_EQ(dump[itf + "|"], "IShapes");
    EXPECT_EQ(dump[itf + "\\ProxyStubClsid32|"], "{00020424-0000-0000-C000-000000000046}");
    EXPECT_EQ(dump[itf + "\\TypeLib|"], "{9DA73A24-BD84-4E34-9303-5797D24D1134}");
    EXPECT_EQ(dump[itf + "\\TypeLib|Version"], "1.0");
    // IQuiet is neither dual nor oleautomation, so registration must leave it out. Asking with
    // count does not add an entry to the dump, as indexing would.
    EXPECT_EQ(dump.count("Interface\\{6645D14F-B9AE-4F92-9CCD-D7432D40D9C0}|"), 0u);

    ASSERT_EQ(UnRegisterTypeLib(*library), S_OK);
    // A fresh dump is needed, since the earlier one still holds the entries from before the
    // removal.
    dump = DumpRegistry(HKEY_CLASSES_ROOT);
    EXPECT_EQ(dump.count(lib + "|"), 0u);
    EXPECT_EQ(dump.count(itf + "|"), 0u);
}

TEST_F(TypeLibRegistration, LoadsTheTextFormFromAFileAndRefusesOtherFiles) {
    TypeLib library;
    EXPECT_EQ(LoadTypeLib(dir_.Write("Shapes.tlb", kLibrary).string(), &library), S_OK);
    EXPECT_EQ(library.name, "Shapes");
    EXPECT_EQ(LoadTypeLib(dir_.Write("other.txt", "hello\n").string(), &library),
              TYPE_E_CANTLOADLIBRARY);
    EXPECT_EQ(LoadTypeLib(dir_.Dir() + "missing.tlb", &library), TYPE_E_CANTLOADLIBRARY);
}

}  // namespace
}  // namespace qm::platform
