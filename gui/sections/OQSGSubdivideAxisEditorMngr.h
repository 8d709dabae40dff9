#pragma once
#include "OQSGManualAxisEditorMngr.h"
#include "SectionRowList.h"

namespace Durvex {

class OQSGSectionSubdivideEditor;

// The subdivide sections of one axis, one OQSGSectionSubdivideEditor per table row. A section
// may be a single cell.
class OQSGSubdivideAxisEditorMngr : public virtual OQSGAxisEditorMngr,
                                    public OQSGManualAxisEditorMngr {
  public:
    OQSGSubdivideAxisEditorMngr(const QString& axis_name, OQSGSectionDialog* dialog);
    ~OQSGSubdivideAxisEditorMngr() override;

    bool build_editor_axis(QWidget* parent, QVBoxLayout* layout) override;
    void add_section(OQSGSectionSubdivideEditor* after);
    void remove_section(OQSGSectionSubdivideEditor* row);

    bool check_intersections() override;
    // The thickness texts are written bare into the sections text: each must be one token
    // without the "+" that separates the records. Reports the first row that is not.
    bool check_thickness_tokens() const;
    void update_manual_frame(long nodes) override;
    long number_of_sections() const override { return sections_.size(); }
    // Every row refreshes its stratigraphy choices for the axis.
    void update_axis() override;
    OQSGSectionSubdivideEditor* get_sections(long i) const { return sections_.at(i); }

  protected:
    bool build_sections_panel();

    SectionRowList<OQSGSectionSubdivideEditor> sections_;
};

}  // namespace Durvex
