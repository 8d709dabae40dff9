#pragma once
#include <QComboBox>
#include <QStringList>

namespace Orvane {

// A list box with single or multiple selection. With multiple selection every item carries a
// check mark and the text is the selected names separated by blanks.
class OQMultiComboBox : public QComboBox {
    Q_OBJECT
  public:
    explicit OQMultiComboBox(QWidget* parent = nullptr, bool multiple = false,
                             const char* name = nullptr);

    void setMultipleSelection(bool multiple);
    bool isMultipleSelection() const { return multiple_; }

    // Inserts at `index` (-1 appends).
    void insert_item(const QString& text, int index = -1);
    void clear_items();
    QString item_text(int index) const { return itemText(index); }
    int find_item(const QString& text) const { return findText(text); }

    void setSelected(int index, bool on);
    bool isSelected(int index) const;
    QStringList selectedTexts() const;
    // Selects exactly the items of these names (single selection: the first one found).
    void setSelectedTexts(const QStringList& names);
    // The selected names separated by blanks (single selection: the current item).
    QString currentText() const;

  signals:
    void selectionChanged();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void refresh_text();
    bool multiple_ = false;
};

}  // namespace Orvane
