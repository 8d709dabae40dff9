/*
 * Tests the plain name first, then numbered variants, against the library's existing names.
 */
#include "build_unused_name.h"

#include "DarezerLib.h"
#include "Durvex_gui_init.h"

namespace Durvex {

bool build_unused_name(const Orvane::CString& name, QString& result) {
    const Orvane::DarezerLib* lib = Orvane::DarezerLib::instance();
    if (!lib->exists(name)) {
        result = QString::fromStdString(name);
        return false;
    }
    // With "a" and "a_0" taken, the loop rejects "a_0" and returns "a_1".
    for (long n = 0;; ++n) {
        const std::string candidate = name + "_" + std::to_string(n);
        if (!lib->exists(candidate)) {
            result = QString::fromStdString(candidate);
            return true;
        }
    }
}

}  // namespace Durvex
