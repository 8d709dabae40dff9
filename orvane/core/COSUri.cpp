/*
 * Splits the text at its first slash: "a/b/c" gives "a" and "b/c", and a bare "b" has an empty
 * object name.
 */
#include "COSUri.h"

namespace Orvane {

std::string COSUri::object_name() const {
    const size_t slash = text_.find('/');
    return slash == std::string::npos ? std::string() : text_.substr(0, slash);
}

std::string COSUri::sub_object_name() const {
    const size_t slash = text_.find('/');
    return slash == std::string::npos ? text_ : text_.substr(slash + 1);
}

}  // namespace Orvane
