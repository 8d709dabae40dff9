#pragma once
#include <QPlainTextEdit>

#include "MessageListener.h"

namespace OrvaneApp {

// Shows every host message as it is logged, coloured by level.
class MessageWindow : public QPlainTextEdit, public Orvane::MessageListener {
    Q_OBJECT
  public:
    explicit MessageWindow(QWidget* parent = nullptr);
    ~MessageWindow() override;
    void message_logged(const Orvane::Message& message) override;
};

}  // namespace OrvaneApp
