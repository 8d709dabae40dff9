#pragma once
#include <QLabel>
#include <functional>
#include <vector>

#include "MessageListener.h"

namespace Durvex {

// A line above a dialog's buttons that repeats why its last Apply was refused: the warnings and
// errors the host logged while that Apply ran, in the message window's colour of the gravest,
// so that the user sees the refusal where they are looking. The message window keeps them too.
// Hidden while there is nothing to say.
class OQApplyMessageLine : public QLabel, private Orvane::MessageListener {
    Q_OBJECT
  public:
    explicit OQApplyMessageLine(QWidget* parent);
    ~OQApplyMessageLine() override;

    // Runs `apply` and returns what it returned; the line shows its messages if it refused and
    // is cleared if it went through.
    bool run(const std::function<bool()>& apply);

  private:
    void message_logged(const Orvane::Message& message) override;

    std::vector<Orvane::Message> caught_;
    bool listening_ = false;
};

}  // namespace Durvex
