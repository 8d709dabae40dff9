#include "QtAnswerer.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace Orvane {

int QtAnswerer::question(const std::string& caption, const std::string& text,
                         const std::vector<std::string>& buttons, int default_button,
                         int escape_button) {
    QMessageBox box(QMessageBox::Question, QString::fromStdString(caption),
                    QString::fromStdString(text));
    std::vector<QPushButton*> made;
    for (const std::string& b : buttons)
        made.push_back(box.addButton(QString::fromStdString(b), QMessageBox::ActionRole));
    const auto valid = [&](int b) { return b >= 0 && b < int(made.size()); };
    if (valid(default_button)) box.setDefaultButton(made[size_t(default_button)]);
    if (valid(escape_button)) box.setEscapeButton(made[size_t(escape_button)]);
    box.exec();
    for (size_t i = 0; i < made.size(); ++i)
        if (box.clickedButton() == made[i]) return int(i);
    return valid(escape_button) ? escape_button : default_button;
}

std::string QtAnswerer::save_file_name(const std::string& start, const std::string& filter) {
    return QFileDialog::getSaveFileName(nullptr, QString(), QString::fromStdString(start),
                                        QString::fromStdString(filter))
        .toStdString();
}

std::string QtAnswerer::open_file_name(const std::string& start, const std::string& filter) {
    return QFileDialog::getOpenFileName(nullptr, QString(), QString::fromStdString(start),
                                        QString::fromStdString(filter))
        .toStdString();
}

}  // namespace Orvane
