#pragma once

#include <QObject>
#include <QTemporaryDir>
#include <string>

class TestDeckExport : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void wells_and_vectors_move_to_the_merged_cells();
    void unmappable_keywords_are_refused_data();
    void unmappable_keywords_are_refused();
    void grids_without_the_deck_are_refused();
    void cell_keywords_alone_in_shortest_form();
    void edit_keywords_in_the_decks_units_data();
    void edit_keywords_in_the_decks_units();

  private:
    std::string path(const char* name) const { return dir_.filePath(name).toStdString(); }
    // Writes the faulted 4 x 2 x 4 fixture deck with `extra` in front of the keyword `before`,
    // imports it as "fine" and merges it into "coarse" (2 x 2 x 2); false when a step fails.
    bool make_coarse(const std::string& before = {}, const std::string& extra = {});
    QTemporaryDir dir_;
};
