#pragma once
#include <QObject>
#include <QPointer>

namespace Orvane {

// Deletes the object behind a host window when the window goes away.
class DeleteAction {
  public:
    explicit DeleteAction(QObject* target) : target_(target) {}
    virtual ~DeleteAction() = default;
    virtual void execute() { delete target_.data(); }

  private:
    QPointer<QObject> target_;
};

}  // namespace Orvane
