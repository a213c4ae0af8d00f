#pragma once

#include <memory>

#include "platform/win/ResourceModule.h"

namespace qm::res {

// The resources of res/ compiled into the program: dialogs, menus, the
// string table and the bitmaps.
std::shared_ptr<const platform::ResourceModule> Module();

// Makes them the resources dialogs and menus are made from.
void Install();

}  // namespace qm::res
