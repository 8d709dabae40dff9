#pragma once

namespace Orvane {

// Intrusive reference count. A resource starts with no reference; the last unref() deletes it.
class Resource {
  public:
    Resource() = default;
    Resource(const Resource&) = delete;
    Resource& operator=(const Resource&) = delete;
    virtual ~Resource() = default;

    void ref() { ++refs_; }
    void unref() {
        if (--refs_ <= 0) delete this;
    }
    int ref_count() const { return refs_; }

  private:
    int refs_ = 0;
};

}  // namespace Orvane
