#pragma once

#include <span>
#include <string>

#include "cli/verbs/Verb.h"

namespace qm::cli {

// Every verb of `quillmark`, in the order `quillmark help` lists them. A
// new verb is one entry here (see HACKING.md, "Adding a verb").
std::span<const Verb> Verbs();

// The text of `quillmark help`, the verbs' lines made from Verbs().
std::string Usage();

}  // namespace qm::cli
