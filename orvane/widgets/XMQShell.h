#pragma once
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <string>

#include "DeleteAction.h"
#include "XMShell.h"

namespace Orvane {

// A host window over a Qt widget: named, titled, deleted when the user closes it.
class XMQShell : public QObject, public XMShell {
    Q_OBJECT
  public:
    XMQShell(QWidget* content, const std::string& name, const QString& title);
    ~XMQShell() override;

    QWidget* widget() const override { return content_; }
    const std::string& shell_name() const override { return name_; }
    void show() override;
    void destroy() override;

    // Every shell alive, for the application and tests.
    static QList<XMQShell*> shells();
    static XMQShell* find(const std::string& name);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QPointer<QWidget> content_;
    std::string name_;
    bool closing_ = false;
};

}  // namespace Orvane
