#pragma once

namespace qm::host::standin {

// The stand-in IDE's title. The code lives in a shared object of its own
// named "MSDEV.EXE" with a version resource, so the process holds the IDE's
// executable by name and an add-in can read its product version, as it
// does in the IDE it was written for.
const char* StandinTitle();

}  // namespace qm::host::standin
