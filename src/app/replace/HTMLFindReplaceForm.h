#pragma once

#include <QDialog>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

namespace vm::app {

// The input dialog of global replace: the texts to find and to put in their place, the two
// choices, and the two ways to run. Both run buttons need a text to find.
class TFindReplaceForm : public QDialog {
    Q_OBJECT
public:
    enum class Choice { Cancel, FindAll, ReplaceAll };

    explicit TFindReplaceForm(QWidget *parent = nullptr);

    Choice choice() const { return m_choice; }
    // The texts with '\n' line breaks.
    QString findText() const;
    QString replaceText() const;
    void setFindText(const QString &text);
    void setReplaceText(const QString &text);

    QPlainTextEdit *FindMemo = nullptr;
    QPlainTextEdit *ReplaceMemo = nullptr;
    QCheckBox *CaseCheck = nullptr;
    QCheckBox *ShowLinesCheck = nullptr;
    QPushButton *FindAllButton = nullptr;
    QPushButton *ReplaceAllButton = nullptr;
    QPushButton *CancelButton = nullptr;

private:
    void updateButtons();

    Choice m_choice = Choice::Cancel;
};

} // namespace vm::app
