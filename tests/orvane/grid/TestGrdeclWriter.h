/*
 * Lists the Qt Test slots for the GRDECL writer; the _data slot supplies the rows for its
 * namesake.
 */
#pragma once

#include <QObject>

class TestGrdeclWriter : public QObject {
    Q_OBJECT
  private slots:
    void round_trip_keeps_every_value();
    void round_trip_of_spe9();
    void writes_runs_as_repeat_counts();
    void refuses_decks_that_would_not_read_back_data();
    void refuses_decks_that_would_not_read_back();
};
