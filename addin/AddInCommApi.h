#pragma once

// The functions of AddInComm, the inter-add-in communication module that
// add-ins share ("AIC.mod" or "AIC.dll"), with C linkage and the caller
// removing the arguments. Handles are non-zero; 0 is a failure.
extern "C" {

using AICCommandCallback = int (*)(const char* command);

using AICRegisterAddInFn = long (*)(const char* name, int major, int minor, int revision,
                                    AICCommandCallback callback);
using AICUnregisterAddInFn = int (*)(long handle);
using AICGetAddInCountFn = int (*)();
// Fills up to `capacity` handles; returns how many it wrote.
using AICGetAddInListFn = int (*)(long* handles, int capacity);
using AICGetAddInFn = long (*)(const char* name);
// Copies the name (NUL-terminated, cut to `size`); returns its length.
using AICGetAddInNameFn = int (*)(long handle, char* name, int size);
using AICGetAddInVersionFn = int (*)(long handle, int* major, int* minor, int* revision);
// The receiver's callback result.
using AICSendCommandFn = int (*)(long handle, const char* command);
using AICGetDllVersionFn = int (*)();
using AICGetAddInVersionStringFn = int (*)(long handle, char* text, int size);
using AICSetAddInVersionStringFn = int (*)(long handle, const char* text);
}
