#include <QAbstractButton>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QWizard>
#include <QtTest>

#include "DialogCatalogue.h"
#include "GridVerbs.h"
#include "HostFixture.h"
#include "Logger.h"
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

// The window of one catalogue entry, opened on the sample model and shown.
QWidget* open_on_sample(int entry) {
    const Orvane::SGrid* grid = build_sample_model();
    QWidget* window = dialog_catalogue()[size_t(entry)].open(QString::fromStdString(grid->name()));
    if (!window) return nullptr;
    window->show();
    return QTest::qWaitForWindowExposed(window) ? window : nullptr;
}

// The text of a label, check box or radio button; empty for other widgets.
QString text_of(const QWidget* w) {
    if (const auto* label = qobject_cast<const QLabel*>(w)) return label->text();
    if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w))
        return static_cast<const QAbstractButton*>(w)->text();
    return {};
}

// The width it needs on one line, or for a label that wraps its lines its whole width.
int width_needed(const QWidget* w) {
    const auto* label = qobject_cast<const QLabel*>(w);
    return label && label->wordWrap() ? w->width() : w->sizeHint().width();
}

// The width of `w` left in sight across its parents up to `window` (a body that scrolls up and
// down hides no width; one cut on the right does).
int width_in_sight(const QWidget* w, const QWidget* window) {
    const int left = w->mapTo(window, QPoint(0, 0)).x();
    int from = left, to = left + w->width();
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        const int x = p->mapTo(window, QPoint(0, 0)).x();
        from = std::max(from, x);
        to = std::min(to, x + p->width());
    }
    from = std::max(from, 0);
    to = std::min(to, window->width());
    return std::max(0, to - from);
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
    void labels_are_whole_at_the_smallest_size_data() { every_dialog_fits_a_small_screen_data(); }
    void labels_are_whole_at_the_smallest_size();
    void a_refused_apply_is_shown_in_the_window_data();
    void a_refused_apply_is_shown_in_the_window();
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

// Shrunk to the least it takes, at opening and with Advanced open, on every tab and page, a window
// shows every label, check box and radio button with its whole text: none is given less width
// than it needs, and a label that wraps is given the height of its lines.
void TestAppDialogFit::labels_are_whole_at_the_smallest_size() {
    QFETCH(int, entry);
    QWidget* window = open_on_sample(entry);
    QVERIFY(window);
    QList<QPushButton*> advanced;
    for (QPushButton* b : window->findChildren<QPushButton*>())
        if (b->isCheckable() && b->text() == "Advanced") advanced << b;
    const QList<QTabWidget*> tabs = window->findChildren<QTabWidget*>();
    QStringList cut;
    const auto look = [&](const QString& state) {
        QCoreApplication::processEvents();
        // As small as the user can make it: the window keeps its least size.
        window->resize(1, 1);
        QCoreApplication::processEvents();
        // A chart cuts a title or label it has no room for to "...".
        for (QChartView* view : window->findChildren<QChartView*>()) {
            if (!view->isVisibleTo(window)) continue;
            for (QGraphicsItem* item : view->scene()->items())
                if (auto* text = dynamic_cast<QGraphicsTextItem*>(item);
                    text && text->isVisible() && text->toPlainText().endsWith("..."))
                    cut << QString("%1 at %2 x %3: chart text \"%4\"")
                               .arg(state)
                               .arg(window->width())
                               .arg(window->height())
                               .arg(text->toPlainText());
        }
        for (QWidget* w : window->findChildren<QWidget*>()) {
            const QString text = text_of(w);
            if (text.isEmpty() || !w->isVisibleTo(window)) continue;
            const auto* label = qobject_cast<const QLabel*>(w);
            const bool wraps = label && label->wordWrap();
            const int room = width_in_sight(w, window);
            const int height = wraps ? label->heightForWidth(w->width()) : w->height();
            if (width_needed(w) > room || height > w->height())
                cut << QString("%1 at %2 x %3: \"%4\" %5 x %6 in sight, needs %7 x %8")
                           .arg(state)
                           .arg(window->width())
                           .arg(window->height())
                           .arg(text)
                           .arg(room)
                           .arg(w->height())
                           .arg(width_needed(w))
                           .arg(height);
        }
    };
    for (bool open : {false, true}) {
        for (QPushButton* b : advanced) b->setChecked(open);
        const QString state = open ? "with Advanced open" : "at opening";
        look(state);
        if (auto* wizard = qobject_cast<QWizard*>(window)) {
            wizard->restart();
            for (int guard = 0; guard < 10 && !wizard->currentPage()->isFinalPage(); ++guard) {
                wizard->next();
                look(state + ", page " + wizard->currentPage()->title());
            }
        }
        for (QTabWidget* tab : tabs)
            for (int t = 0; t < tab->count(); ++t) {
                tab->setCurrentIndex(t);
                look(state + ", tab " + tab->tabText(t));
            }
    }
    cut.removeDuplicates();
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join("\n")));
}

void TestAppDialogFit::a_refused_apply_is_shown_in_the_window_data() {
    QTest::addColumn<int>("entry");
    for (size_t e = 0; e < dialog_catalogue().size(); ++e) {
        const QString& key = dialog_catalogue()[e].key;
        // The chart windows apply nothing.
        if (key != "flowplots" && key != "qc") QTest::newRow(qPrintable(key)) << int(e);
    }
}

// A user's mistake (every text field emptied) refuses the Apply: the window itself says why,
// in the words of the message window, which keeps them too.
void TestAppDialogFit::a_refused_apply_is_shown_in_the_window() {
    QFETCH(int, entry);
    QWidget* window = open_on_sample(entry);
    QVERIFY(window);
    for (QLineEdit* edit : window->findChildren<QLineEdit*>())
        if (!qobject_cast<QComboBox*>(edit->parentWidget())) edit->clear();
    QAbstractButton* apply = nullptr;
    if (auto* wizard = qobject_cast<QWizard*>(window)) {
        for (int guard = 0; guard < 10 && !wizard->currentPage()->isFinalPage(); ++guard)
            wizard->next();
        apply = wizard->button(QWizard::FinishButton);
    } else {
        for (QPushButton* b : window->findChildren<QPushButton*>())
            if (b->text() == "Apply") apply = b;
    }
    QVERIFY(apply && apply->isVisible());
    const Orvane::Logger* logger = Orvane::Logger::instance();
    const size_t before = logger->messages().size();
    QTest::mouseClick(apply, Qt::LeftButton);
    QCoreApplication::processEvents();
    QString refusal;
    for (size_t m = before; m < logger->messages().size(); ++m)
        if (logger->messages()[m].level >= Orvane::MessageLevel::Error && refusal.isEmpty())
            refusal = QString::fromStdString(logger->messages()[m].text).trimmed();
    QVERIFY2(!refusal.isEmpty(), "the Apply was not refused");
    auto* line = window->findChild<QLabel*>("apply_message_line");
    QVERIFY(line);
    QVERIFY(line->isVisible());
    QVERIFY2(line->text().contains(refusal), qPrintable(line->text() + " lacks " + refusal));
    const QRect at(line->mapTo(window, QPoint(0, 0)), line->size());
    QVERIFY(window->rect().contains(at));
}

QTEST_MAIN(TestAppDialogFit)
#include "test_app_dialog_fit.moc"
