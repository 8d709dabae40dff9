#pragma once
#include <QTabWidget>
#include <QVBoxLayout>

#include "OQSGAxisEditorMngr.h"

namespace Durvex {

class OQSGSectionDialog;

// The "AxisTabWidget" of the upscaling and downscaling dialogs: one page per axis I, J, K,
// each filled by a new axis manager of type Manager stored in `managers`; the I page shows.
template <class Manager>
QTabWidget* build_axis_tabs(QWidget* parent, QVBoxLayout* layout, OQSGSectionDialog* dialog,
                            Manager* (&managers)[3]) {
    auto* tabs = new QTabWidget(parent);
    tabs->setObjectName("AxisTabWidget");
    const char* pages[3] = {"axisI", "axisJ", "axisK"};
    const QString titles[3] = {OQSGAxisEditorMngr::tr("Axis &I"), OQSGAxisEditorMngr::tr("Axis &J"),
                               OQSGAxisEditorMngr::tr("Axis &K")};
    const QString labels[3] = {OQSGAxisEditorMngr::tr("Axis I"), OQSGAxisEditorMngr::tr("Axis J"),
                               OQSGAxisEditorMngr::tr("Axis K")};
    for (int a = 0; a < 3; ++a) {
        auto* page = new QWidget(tabs);
        page->setObjectName(pages[a]);
        tabs->addTab(page, titles[a]);
        auto* page_layout = new QVBoxLayout(page);
        page_layout->setContentsMargins(4, 4, 4, 4);
        managers[a] = new Manager(labels[a], dialog);
        managers[a]->build_editor_axis(page, page_layout);
    }
    tabs->setCurrentIndex(0);
    layout->addWidget(tabs);
    return tabs;
}

}  // namespace Durvex
