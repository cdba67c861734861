#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace vm::app {

// A font as the editors use it.
struct FontChoice {
    QString name;
    int size = 10; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    quint32 colour = 0; // 0x00BBGGRR
    bool operator==(const FontChoice &) const = default;
};

// The font dialog: family, style, size, underline and colour, a sample drawn in the choice, and
// an Apply button that hands the choice on while the dialog stays open. The name handed back is
// the initial one until the user picks or types another family, so a name this system lacks is
// kept;
// a colour that is none of the sixteen standard ones is offered as "Custom" and kept too.
class TFontForm : public QDialog {
    Q_OBJECT
public:
    explicit TFontForm(const FontChoice &initial, QWidget *parent = nullptr);

    FontChoice choice() const;

    // Runs the dialog modally: the choice on OK, nothing on Cancel. `onApply` gets the choice
    // each time Apply is pressed.
    static std::optional<FontChoice>
    ask(QWidget *parent, const FontChoice &initial,
        const std::function<void(const FontChoice &)> &onApply = {});

    QLabel *FontLabel = nullptr;
    QFontComboBox *FontCombo = nullptr;
    QLabel *StyleLabel = nullptr;
    QComboBox *StyleCombo = nullptr;
    QLabel *SizeLabel = nullptr;
    QComboBox *SizeCombo = nullptr;
    QGroupBox *EffectsGroup = nullptr;
    QCheckBox *UnderlineCheck = nullptr;
    QLabel *ColourLabel = nullptr;
    QComboBox *ColourCombo = nullptr;
    QLabel *SampleLabel = nullptr;
    QPushButton *OKButton = nullptr;
    QPushButton *CancelButton = nullptr;
    QPushButton *ApplyButton = nullptr;

Q_SIGNALS:
    void applied(const vm::app::FontChoice &choice);

private:
    QString chosenName() const;
    int chosenSize() const;
    void updateSample();

    QString m_initialName;
    int m_initialSize = 10;
    bool m_fontPicked = false;
};

} // namespace vm::app
