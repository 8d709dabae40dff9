#pragma once
#include <string>
#include <vector>

#include "Resource.h"
#include "ValueObserver.h"

namespace Orvane {

// A named, reference-counted value that widgets and pick actions share. Observers are told of
// every change made through set() or notify().
class Value : public Resource {
  public:
    explicit Value(std::string name = {}) : name_(std::move(name)) {}
    ~Value() override;

    const std::string& name() const { return name_; }
    void add_observer(ValueObserver* observer);
    void remove_observer(ValueObserver* observer);
    void notify();

  private:
    std::string name_;
    std::vector<ValueObserver*> observers_;
};

class StringValue : public Value {
  public:
    explicit StringValue(std::string value = {}, std::string name = {})
        : Value(std::move(name)), value_(std::move(value)) {}
    const std::string& get() const { return value_; }
    // Stores and notifies when the text changes.
    void set(const std::string& value);

  private:
    std::string value_;
};

class IntValue : public Value {
  public:
    explicit IntValue(int value = 0, std::string name = {})
        : Value(std::move(name)), value_(value) {}
    int get() const { return value_; }
    void set(int value);
    // Stores without telling anyone; the caller calls notify() when it is ready.
    void set_quietly(int value) { value_ = value; }

  private:
    int value_;
};

}  // namespace Orvane
