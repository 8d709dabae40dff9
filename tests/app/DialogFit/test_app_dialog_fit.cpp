#include <QAbstractButton>
#include <QPushButton>
#include <QWizard>
#include <QtTest>

#include "DialogCatalogue.h"
#include "GridVerbs.h"
#include "HostFixture.h"
#include "SGrid.h"
#include "SampleModel.h"
#include "XMQShell.h"

using namespace OrvaneApp;

namespace {

// A 1280 x 800 screen less the window's title bar and frame.
const QSize kScreen(1280, 800 - 40);

// The buttons that apply a dialog: OK and Apply, or a wizard's Next and Finish.
QList<QAbstractButton*> apply_buttons(QWidget* window) {
    QList<QAbstractButton*> out;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (b->text() == "OK" || b->text() == "Apply" || b->text() == "&Next >" ||
            b->text() == "&Finish")
            out << b;
    return out;
}

}  // namespace

class TestAppDialogFit : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { Orvane::register_grid_verbs(); }
    void init() { Durvex::Test::reset_host(); }
    void cleanup() {
        for (Orvane::XMQShell* shell : Orvane::XMQShell::shells()) delete shell;
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Durvex::Test::reset_host();
    }
    void every_dialog_fits_a_small_screen_data();
    void every_dialog_fits_a_small_screen();
};

void TestAppDialogFit::every_dialog_fits_a_small_screen_data() {
    QTest::addColumn<int>("entry");
    for (size_t e = 0; e < dialog_catalogue().size(); ++e)
        QTest::newRow(qPrintable(dialog_catalogue()[e].key)) << int(e);
}

// At opening and with Advanced open, the window needs no more than the screen, is no larger than
// it, and shows its OK and Apply buttons inside itself.
void TestAppDialogFit::every_dialog_fits_a_small_screen() {
    QFETCH(int, entry);
    const Orvane::SGrid* grid = build_sample_model();
    QWidget* window = dialog_catalogue()[size_t(entry)].open(QString::fromStdString(grid->name()));
    QVERIFY(window);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QList<QPushButton*> advanced;
    for (QPushButton* b : window->findChildren<QPushButton*>())
        if (b->isCheckable() && b->text() == "Advanced") advanced << b;
    for (bool open : {false, true}) {
        for (QPushButton* b : advanced) b->setChecked(open);
        QCoreApplication::processEvents();
        const QString state = open ? "with Advanced open" : "at opening";
        const QSize needed = window->minimumSizeHint();
        QVERIFY2(
            needed.width() <= kScreen.width() && needed.height() <= kScreen.height(),
            qPrintable(
                QString("%1 needs %2 x %3").arg(state).arg(needed.width()).arg(needed.height())));
        QVERIFY2(
            window->width() <= kScreen.width() && window->height() <= kScreen.height(),
            qPrintable(
                QString("%1 is %2 x %3").arg(state).arg(window->width()).arg(window->height())));
        for (QAbstractButton* b : apply_buttons(window)) {
            if (!b->isVisible()) continue;
            const QRect at(b->mapTo(window, QPoint(0, 0)), b->size());
            QVERIFY2(window->rect().contains(at),
                     qPrintable(QString("%1: %2 outside the window").arg(state, b->text())));
        }
    }
}

QTEST_MAIN(TestAppDialogFit)
#include "test_app_dialog_fit.moc"
