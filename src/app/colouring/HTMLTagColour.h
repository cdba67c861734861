#pragma once

#include "core/colouring/TagColouring.h"

#include <QDialog>
#include <QFont>
#include <QLabel>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringView>

#include <optional>

class QCheckBox;
class QPushButton;
class QTextEdit;

namespace vm::app {

// Bold, italic and underline of one colouring class.
struct ClassStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const ClassStyle &) const = default;
};

// The colours (0x00BBGGRR) and styles of tags, attributes (parameters) and comments.
struct TagColourSettings {
    quint32 tagColour = 0xFF0000;     // blue
    quint32 paramColour = 0x0000FF;   // red
    quint32 commentColour = 0x0000FF; // red
    ClassStyle tagStyle;
    ClassStyle paramStyle;
    ClassStyle commentStyle;
    bool operator==(const TagColourSettings &) const = default;
};

// The classes the dialog's sample is painted in: those of range colouring, except that a '<'
// followed by '!' already opens a comment (so "<!DOCTYPE ...>" shows as a comment).
QList<colouring::ClassRun> sampleClasses(QStringView text);

// One row of the 16 standard colours as swatches; the selected one is framed. A click on a
// swatch, or Left / Right, selects it and reports `clicked`; setting the selection from code
// reports nothing.
class TColourGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int colourCount = 16;

    explicit TColourGrid(QWidget *parent = nullptr);

    // The colour (0x00BBGGRR) and the name of a grid index (0 to 15).
    static quint32 colourAt(int index);
    static QString colourName(int index);
    // The grid index of a colour, or -1 when it is none of the 16.
    static int indexOf(quint32 colour);

    int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int index);
    quint32 selectedColour() const { return colourAt(m_selected); }

    // The swatch at a point of the widget (-1 for none) and the cell a swatch occupies.
    int indexAt(const QPoint &point) const;
    QRect cellRect(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    void clicked(int index);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    int m_selected = 0;
};

// A label whose text runs upward (turned 90 degrees anticlockwise), starting at its bottom.
class TRotatedLabel : public QLabel {
    Q_OBJECT
public:
    explicit TRotatedLabel(const QString &text, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The tag-colour dialog: a colour grid and bold / italic / underline boxes for tags, attributes
// and comments, over a sample page painted in the choice. The working colours start as the
// settings handed in, so a colour that is none of the 16 survives OK until its grid or one of
// its class's boxes is clicked.
class TTagColourForm : public QDialog {
    Q_OBJECT
public:
    explicit TTagColourForm(QWidget *parent = nullptr);

    // Fills the dialog from `settings` and paints the sample: the sample's text class takes
    // `textColour` (0x00BBGGRR) and the style of `font`, the editor font.
    void setSettings(const TagColourSettings &settings, quint32 textColour, const QFont &font);
    // The working colours and the check boxes.
    TagColourSettings settings() const;

    // Runs the dialog modally over `parent`: the choice on OK, nothing on Cancel. One dialog is
    // kept per parent and used again each time.
    static std::optional<TagColourSettings> ask(QWidget *parent, const TagColourSettings &current,
                                                quint32 textColour, const QFont &font);

    QLabel *TagColourLabel = nullptr;
    TColourGrid *TagColorGrid = nullptr;
    QLabel *ParamColourLabel = nullptr;
    TColourGrid *ParamColorGrid = nullptr;
    QLabel *CommentColourLabel = nullptr;
    TColourGrid *CommentColorGrid = nullptr;
    TRotatedLabel *BoldLabel = nullptr;
    TRotatedLabel *ItalicLabel = nullptr;
    TRotatedLabel *UnderlineLabel = nullptr;
    QCheckBox *TagBoldCheck = nullptr;
    QCheckBox *TagItalicCheck = nullptr;
    QCheckBox *TagUnderlineCheck = nullptr;
    QCheckBox *ParamBoldCheck = nullptr;
    QCheckBox *ParamItalicCheck = nullptr;
    QCheckBox *ParamUnderlineCheck = nullptr;
    QCheckBox *CommentBoldCheck = nullptr;
    QCheckBox *CommentItalicCheck = nullptr;
    QCheckBox *CommentUnderlineCheck = nullptr;
    QTextEdit *ExampleEdit = nullptr;
    QLabel *NoteLabel = nullptr;
    QPushButton *OKButton = nullptr;
    QPushButton *CancelButton = nullptr;

private:
    enum class Row { Tag, Param, Comment };
    // The class's grid was clicked, or one of its boxes: its working colour becomes the grid's.
    void takeGridColour(Row row);
    void colourSample();

    quint32 m_tagColour = 0xFF0000;
    quint32 m_paramColour = 0x0000FF;
    quint32 m_commentColour = 0x0000FF;
    quint32 m_textColour = 0;
    QFont m_font;
};

} // namespace vm::app
