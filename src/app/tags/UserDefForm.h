#pragma once

#include <QDialog>
#include <QString>

#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace vm::app {

// What one user tag button inserts and how it looks.
struct UserButtonDefinition {
    QString before; // text put before the selection; lines end in '\n'
    QString after;  // text put after the selection
    QString hint;   // the user's hint text, without the keyboard shortcut
    QString text;   // the button's text, at most 7 characters; empty shows the number
    QString glyph;  // path of the button's picture, or empty
    bool operator==(const UserButtonDefinition &) const = default;
};

// Defines user button `number`: the two texts, the hint, the button text and a picture (the
// glyph) taken from an icon or picture file. Choosing one of the file's images writes it at
// once, 16x16 on the button face colour, as "userbmp<number>.bmp" in the user data folder;
// the definition handed back names that file. The caller stores the definition.
class TQuillsetUserDefForm : public QDialog {
    Q_OBJECT
public:
    TQuillsetUserDefForm(int number, const UserButtonDefinition &definition,
                         QWidget *parent = nullptr);

    UserButtonDefinition definition() const;
    int number() const { return m_number; }

    // Runs the dialog modally: the definition on OK, nothing on Cancel.
    static std::optional<UserButtonDefinition> ask(QWidget *parent, int number,
                                                   const UserButtonDefinition &current);

    QLabel *BeforeLabel = nullptr;
    QPlainTextEdit *BeforeEdit = nullptr;
    QLabel *AfterLabel = nullptr;
    QPlainTextEdit *AfterEdit = nullptr;
    QLabel *HintLabel = nullptr;
    QLineEdit *HintEdit = nullptr;
    QLabel *ButtonTextLabel = nullptr;
    QLineEdit *ButtonTextEdit = nullptr;
    QLabel *ButtonTextNote = nullptr;
    QLabel *GlyphLabel = nullptr;
    QLineEdit *GlyphEdit = nullptr;
    QToolButton *GlyphBrowseButton = nullptr;
    QListWidget *GlyphList = nullptr;
    QLabel *GlyphNote = nullptr;
    QToolButton *PreviewButton = nullptr;
    QPushButton *DeleteButton = nullptr;
    QPushButton *DeleteIconButton = nullptr;
    QPushButton *OKButton = nullptr;
    QPushButton *CancelButton = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void browseGlyph();
    bool listImages(const QString &path);
    void chooseImage(const QListWidgetItem *item);
    void clearAll();
    void updatePreview();

    int m_number;
};

} // namespace vm::app
