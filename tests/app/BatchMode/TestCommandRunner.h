/*
 * Qt Test calls these private slots by name; each _data slot fills the rows for its namesake.
 */
#pragma once

#include <QObject>

class TestCommandRunner : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void init();
    void cleanup();
    void scripts_data();
    void scripts();
    void set_values_data();
    void set_values();
    void single_command_shows_warnings_and_errors_only();
};
