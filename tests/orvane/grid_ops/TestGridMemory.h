#pragma once

#include <QObject>
#include <QTemporaryDir>

// The grid operations measure what they will need before they allocate it.
class TestGridMemory : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void operations_refuse_what_memory_cannot_hold_data();
    void operations_refuse_what_memory_cannot_hold();
    void subdivide_limits_the_total_cells();
    void budget_follows_the_address_space_limit();
    void verb_out_of_memory_is_an_error_of_that_verb();

  private:
    QTemporaryDir dir_;
};
