#pragma once

class QButtonGroup;
class QString;
class QFrame;
class QWidget;

namespace Orvane {
class OQDoubleLineEdit;
}

namespace Durvex {

// The region-transfer modes of the merge commands, in a borderless frame of two columns: per
// line an exclusive radio button whose id is the mode and, beside it, the mode's percentile
// field or an empty label. The first `modes` of: 0 all original cells, 1 cell number
// percentile, 2 cell volume percentile, 3 most probable cell region. Both fields start at 50.
QFrame* build_region_modes(QWidget* parent, int modes, QButtonGroup*& group,
                           Orvane::OQDoubleLineEdit*& number_percentile,
                           Orvane::OQDoubleLineEdit*& volume_percentile);

// The value written after " percentile ": the field of mode 1 or 2, else 0. False, after a
// fatal message naming the field, when that field holds no number.
bool region_mode_percentile(int mode, const Orvane::OQDoubleLineEdit* number_percentile,
                            const Orvane::OQDoubleLineEdit* volume_percentile, double& percentile);
// The number in a percentile field; false, after a fatal message naming the field by its
// radio button's text `label`, when the field is empty or holds an unfinished number.
bool percentile_field_value(const Orvane::OQDoubleLineEdit* field, const QString& label,
                            double& value);

}  // namespace Durvex
