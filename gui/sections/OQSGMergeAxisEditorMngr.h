#pragma once
#include <utility>
#include <vector>

#include "OQSGManualAxisEditorMngr.h"
#include "SectionRowList.h"

namespace Durvex {

class OQSGSectionMergeEditor;

// The merge sections of one axis, one OQSGSectionMergeEditor per table row. Along K the groups
// must stay inside the grid's stratigraphic units.
class OQSGMergeAxisEditorMngr : public virtual OQSGAxisEditorMngr, public OQSGManualAxisEditorMngr {
  public:
    OQSGMergeAxisEditorMngr(const QString& axis_name, OQSGSectionDialog* dialog);
    ~OQSGMergeAxisEditorMngr() override;

    bool build_editor_axis(QWidget* parent, QVBoxLayout* layout) override;
    // Inserts a new row below `after`, with a reference-section field when `has_reference`.
    void add_section(OQSGSectionMergeEditor* after, bool has_reference);
    void remove_section(OQSGSectionMergeEditor* row);

    bool check_intersections() override;
    void update_manual_frame(long nodes) override;
    long number_of_sections() const override { return sections_.size(); }
    OQSGSectionMergeEditor* get_sections(long i) const { return sections_.at(i); }
    // The source grid's cell count along this axis; -1 without a grid.
    long axis_cells() const;
    // The groups a row sends to the merge, as 0-based first and last cells: its full groups
    // (OQSGSectionMergeEditor::groups). The unit check looks at exactly these.
    virtual std::vector<std::pair<int, int>> merge_groups(const OQSGSectionMergeEditor& row) const;

  protected:
    bool build_sections_panel(bool has_reference);
    // Along K: every merge group inside one stratigraphic unit.
    bool check_units() const;

    SectionRowList<OQSGSectionMergeEditor> sections_;
};

}  // namespace Durvex
