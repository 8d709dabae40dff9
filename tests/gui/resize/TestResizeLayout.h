#pragma once
#include <QObject>

// The four grid-resizing windows measured at the size they open with and with "Advanced"
// open; with DURVEX_DIALOG_IMAGE_DIR set, their images are written there.
class TestResizeLayout : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void nothing_crushed_data();
    void nothing_crushed();
    void selector_row_stays_put_data();
    void selector_row_stays_put();
    void hidden_texts_data();
    void hidden_texts();
};
