#pragma once

#include <QDialog>

#include <functional>
#include <optional>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vm::app {

// The program's one-line input dialog: a heading above an edit line, an optional note beside
// it, OK (the default button) and Cancel. It opens centred on the work area with the initial
// text selected and the edit line focused, so typing replaces the text. An empty note is not
// shown.
class TLocationForm : public QDialog {
    Q_OBJECT
public:
    TLocationForm(const QString &caption, const QString &heading, const QString &note,
                  const QString &initial, QWidget *parent = nullptr);

    QString text() const;

    // Runs the dialog modally: the text when the user presses OK, nothing on Cancel.
    // A browse button replaces the edit text by what `browse` gives for it.
    using Browse = std::function<std::optional<QString>(const QString &text)>;
    static std::optional<QString> ask(const QString &caption, const QString &heading,
                                      const QString &note, const QString &initial,
                                      QWidget *parent = nullptr, const Browse &browse = {});
    // Shows the browse button beside the edit line.
    void setBrowse(const Browse &browse);

    QLabel *Label1 = nullptr; // the heading, buddy of the edit line
    QLineEdit *Edit1 = nullptr;
    QLabel *Label2 = nullptr; // the note
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
    QPushButton *BrowseBtn = nullptr; // only with a browse

protected:
    void showEvent(QShowEvent *event) override;

private:
    QGridLayout *m_fields = nullptr;
};

} // namespace vm::app
