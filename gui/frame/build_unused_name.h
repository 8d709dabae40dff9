#pragma once
#include <QString>

#include "Strings.h"

namespace Durvex {

// Proposes a name no host object bears: `name` itself when free (returns false), else `name`
// followed by "_" and the first free counter from 0 (returns true).
bool build_unused_name(const Orvane::CString& name, QString& result);

}  // namespace Durvex
