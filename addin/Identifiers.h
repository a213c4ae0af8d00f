#pragma once

#include "platform/com/Guid.h"

// The add-in's identities as the IDE and the registry know them (the
// class a host asks for: host/api/AddInClass.h).
namespace qm::addin {

inline constexpr platform::CLSID kCommandsClsid =
    platform::MakeGuid("{9B50110E-E6DE-46F0-92EF-93A2A1A87D10}");
inline constexpr platform::CLSID kApplicationEventsClsid =
    platform::MakeGuid("{86306CA0-7398-404F-A23F-6135E56F119D}");
inline constexpr platform::CLSID kDebuggerEventsClsid =
    platform::MakeGuid("{53B1F309-DBBB-41D4-8B40-EEFD3BD2B835}");

inline constexpr char kProgId[] = "Quillmark.DSAddIn.1";
inline constexpr char kVersionIndependentProgId[] = "QUILLMARK Developer Studio Add-in";
inline constexpr char kThreadingModel[] = "both";

// String resources 121 (the class's description) and 120 (the add-in's).
inline constexpr char kClassDescription[] = "Quillmark Developer Studio Add-in";
inline constexpr char kAddInDescription[] =
    "Adds commands to Developer Studio which perform useful functions";

// Bitmap resources of the toolbar glyphs: 16x16 and 32x32.
inline constexpr int kMediumBitmap = 118;
inline constexpr int kLargeBitmap = 117;

}  // namespace qm::addin
