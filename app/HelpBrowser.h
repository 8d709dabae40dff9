#pragma once
#include <QString>
#include <QWidget>

class QTextBrowser;

namespace OrvaneApp {

// The user guide, shipped inside the application (Qt resources under qrc:/guide/), shown in a
// window of its own. A dialog's help topic opens the guide at that dialog's page.
class HelpBrowser : public QWidget {
    Q_OBJECT
  public:
    explicit HelpBrowser(QWidget* parent = nullptr);

    // The guide's page (and place in it) for a help topic as the dialogs give it, e.g.
    // "help:?context=...&topic=dox_SGridUpscaleDialog" or "help:user-doc/x.html#OQSGSectionMerge";
    // the contents for a topic the guide does not know.
    static QString page_of(const QString& topic);

    void show_topic(const QString& topic);
    void show_page(const QString& page);
    QTextBrowser* browser() const { return browser_; }

  private:
    QTextBrowser* browser_;
};

}  // namespace OrvaneApp
