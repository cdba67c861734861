#pragma once

#include "core/tags/AttributeTable.h"

#include <QDialog>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace vm::app {

// The Insert Attribute dialog: the attributes of one tag in a list, and under it the editor for
// the value of the attribute chosen (a number, a number or percentage, a colour, free text or a
// list of choices). An attribute without a type code cannot be chosen.
class TAttForm : public QDialog {
    Q_OBJECT
public:
    TAttForm(const tags::AttributeTable &table, const QString &tagName, bool upperCase,
             QWidget *parent = nullptr);

    // The attribute text OK would insert: empty while no attribute is chosen.
    QString attributeText() const;

    // Runs the dialog modally with its top-left corner at `at` (screen co-ordinates), moved up
    // so that its bottom stays 40 pixels above the bottom of the screen and moved left so that
    // it stays inside the screen's width. The attribute text on OK; nothing on Cancel.
    static std::optional<QString> ask(QWidget *parent, QPoint at, const tags::AttributeTable &table,
                                      const QString &tagName, bool upperCase);

    QListWidget *AttributeList = nullptr;
    QSpinBox *NumberEdit = nullptr;
    QCheckBox *PercentCheck = nullptr;
    QLineEdit *TextEdit = nullptr;
    QComboBox *ChoiceList = nullptr;
    QPushButton *OKButton = nullptr;
    QPushButton *CancelButton = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void selectionChanged();
    void choose(int row);
    // Puts the dialog at `at`, kept on the screen; again when shown, once its frame is known.
    void placeAt(QPoint at);
    void applyPlace();

    // By row of the list: the attribute name as the file writes it, and its type.
    QStringList m_names;
    QList<tags::AttributeType> m_types;
    bool m_upperCase = true;
    int m_chosenRow = -1;
    std::optional<QPoint> m_place;
};

} // namespace vm::app
