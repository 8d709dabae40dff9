#pragma once
#include <QObject>

// The merge and subdivide windows measured at the size they open with.
class TestSectionLayout : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void header_words_above_their_columns_data();
    void header_words_above_their_columns();
    void fields_fit_their_largest_value_data();
    void fields_fit_their_largest_value();
};
