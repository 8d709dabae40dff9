#pragma once

namespace Orvane {

class CommandLib;

// "destroy objects", "set attribute" and "update" on a Style, "update all cameras".
void register_core_verbs(CommandLib& lib);

}  // namespace Orvane
