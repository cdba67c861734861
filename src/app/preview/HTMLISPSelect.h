#pragma once

#include <QDialog>
#include <QStringList>

#include <optional>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace vm::app {

// "Select ISP": the names the folder-conditional codes of a preview can choose by, sorted, with
// "[none]" always first among them (never stored, never deleted). "&Add" stores a typed new
// name under the next number (at most IspNamesMax), "&Del" removes the selected one and rewrites
// the list; the window's place and size are stored when it closes. Made once, at start-up.
class TISPSelectForm : public QDialog {
    Q_OBJECT
public:
    explicit TISPSelectForm(QWidget *parent = nullptr);

    // Shows the window modally with the first entry selected when none is: the chosen name on
    // "OK" (empty for "[none]"), nothing on "Cancel".
    std::optional<QString> choose();

    // The names as listed, "[none]" included.
    QStringList names() const;

    void AddButtonClick();
    void DelButtonClick();

    QListWidget *ISPList = nullptr;
    QLineEdit *ISPEdit = nullptr;
    QPushButton *OKButton = nullptr;
    QPushButton *AddButton = nullptr;
    QPushButton *CancelButton = nullptr;
    QPushButton *DelButton = nullptr;

    static constexpr char NoneEntry[] = "[none]";

protected:
    void done(int result) override;

private:
    void readNames();
    void writeNames() const;
    void storePlacement() const;
    bool m_placed = false;
};

} // namespace vm::app
