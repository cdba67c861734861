#pragma once

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vm::app {

// The modeless find and replace dialog. It only asks: its buttons report what the user wants
// and the caller searches. Find Next is the default button, so Enter in the find line searches;
// Find Next, Replace and Replace All are enabled only while there is text to find. Cancel and
// Escape hide the dialog. The parts a kind does not have (the replace line and buttons for
// Find, the direction for Replace) are not created and stay null.
class TFindDialog : public QDialog {
    Q_OBJECT
public:
    enum class Kind { Find, Replace };

    TFindDialog(Kind kind, QWidget *parent);

    Kind kind() const { return m_kind; }
    QString findText() const;
    void setFindText(const QString &text);
    QString replaceText() const;
    bool matchCase() const;
    bool wholeWord() const;
    // Searching towards the start of the text; never for Replace.
    bool searchUp() const;

    QLabel *FindLabel = nullptr;
    QLineEdit *FindEdit = nullptr;
    QLabel *ReplaceLabel = nullptr;
    QLineEdit *ReplaceEdit = nullptr;
    QCheckBox *WholeWordCheck = nullptr;
    QCheckBox *MatchCaseCheck = nullptr;
    QGroupBox *DirectionGroup = nullptr;
    QRadioButton *UpRadio = nullptr;
    QRadioButton *DownRadio = nullptr;
    QPushButton *FindNextButton = nullptr;
    QPushButton *ReplaceButton = nullptr;
    QPushButton *ReplaceAllButton = nullptr;
    QPushButton *CancelButton = nullptr;

Q_SIGNALS:
    void findNext();
    void replaceOne();
    void replaceAllRequested();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void updateButtons();

    Kind m_kind;
};

} // namespace vm::app
