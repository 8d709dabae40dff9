#pragma once
#include <sstream>
#include <string>

namespace Durvex {

// Writes the pieces of a command value joined by "+" (section bounds, section records).
class PlusList {
  public:
    template <class T>
    void add(const T& piece) {
        if (!empty_) text_ << "+";
        text_ << piece;
        empty_ = false;
    }
    std::string str() const { return text_.str(); }

  private:
    std::ostringstream text_;
    bool empty_ = true;
};

}  // namespace Durvex
