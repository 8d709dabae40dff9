/*
 * Shows the built-in guide in a separate window and maps help topics to its pages. A topic goes
 * through page_of, which extracts its name and looks it up in a fixed table, and then to
 * show_page, which loads the page from the application's resources. The contents page serves both
 * as the start page and as the answer to unknown topics.
 */
#include "HelpBrowser.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace OrvaneApp {

namespace {

// Both members point to string literals, so nothing is owned. The page may carry a "#place"
// suffix.
struct TopicPage {
    const char* topic;
    const char* page;
};

// Each dialog's help topic and its page; the property upscaling wizard has one place per page.
const TopicPage topic_pages[] = {
    {"OQSGSectionMerge", "merge.html"},
    {"OQSGSectionSubdivide", "subdivide.html"},
    {"dox_SGridUpscaleDialog", "upscale.html"},
    {"dox_SGridDownscaleDialog", "downscale.html"},
    {"dox_FlowUnitAnalysis", "flowunits.html"},
    {"dox_SGridUpscalePropertyDialog", "propupscale.html"},
    {"dox_SGridUpscalePropMappingMethod", "propupscale.html#mapping"},
    {"dox_SGridUpscalePropUpscalingMethod", "propupscale.html#method"},
    {"dox_SGridUpscalePropertyDefinitions", "propupscale.html#properties"},
    {"dox_SGridUpscalePropPreprocessing", "propupscale.html#preprocessing"},
    {"dox_SGridUpscalePropPostProcessing", "propupscale.html#postprocessing"},
    {"UpscalingQc", "qc.html"},
};

}  // namespace

// Qt::Window makes this a top-level window even with a parent, which still deletes it.
HelpBrowser::HelpBrowser(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(tr("Orvane User Guide"));
    setObjectName("HelpBrowser");
    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    auto* contents = new QPushButton(tr("Contents"), this);
    auto* back = new QPushButton(tr("Back"), this);
    auto* forward = new QPushButton(tr("Forward"), this);
    buttons->addWidget(contents);
    buttons->addWidget(back);
    buttons->addWidget(forward);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    browser_ = new QTextBrowser(this);
    browser_->setOpenExternalLinks(true);
    layout->addWidget(browser_, 1);
    connect(contents, &QPushButton::clicked, this, [this] { show_page("index.html"); });
    connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QWidget::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QWidget::setEnabled);
    // Set by hand for the start, when there is no history; afterwards the two signals above switch
    // the buttons.
    back->setEnabled(false);
    forward->setEnabled(false);
    resize(900, 700);
    show_page("index.html");
}

// The leftmost "topic=" or '#' wins, and the name ends at the first character that is not a
// letter, digit or underscore. Text without either marker is compared whole, so "UpscalingQc"
// gives "qc.html". The comparison is case-sensitive.
QString HelpBrowser::page_of(const QString& topic) {
    // The topic is the "topic=" item of the address, or the part after '#'.
    static const QRegularExpression pattern("(?:topic=|#)([A-Za-z0-9_]+)");
    const QRegularExpressionMatch match = pattern.match(topic);
    const QString name = match.hasMatch() ? match.captured(1) : topic;
    for (const TopicPage& entry : topic_pages)
        if (name == entry.topic) return entry.page;
    return "index.html";
}

void HelpBrowser::show_topic(const QString& topic) {
    show_page(page_of(topic));
    show();
    // show() alone does not bring forward a window that is already open behind others.
    raise();
    activateWindow();
}

void HelpBrowser::show_page(const QString& page) {
    // A suffix such as "#mapping" becomes the fragment of the address, and the browser scrolls to
    // that anchor.
    browser_->setSource(QUrl("qrc:/guide/" + page));
}

}  // namespace OrvaneApp
