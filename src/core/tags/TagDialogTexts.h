#pragma once

#include "core/tags/InsertTag.h"
#include "core/tags/TagTexts.h"
#include "core/workspace/editor/EditingText.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <optional>
#include <utility>

// The texts the one-tag dialogs write: links, mail-to links, images, rules, fonts, lists, forms
// and form fields, inline frames, multimedia, applets and objects, divisions and the body tag,
// each from a plain struct of the dialog's fields.
//
// Attributes are written in a fixed order, each with one leading blank, names in capitals. A
// text field "is set" when it is not empty; a quoted value has every double quote in it written
// "&quot;"; an unquoted attribute whose field is empty is left out.
namespace vm::tags {

// ---- Finding tags as a browser sees them ------------------------------------------------------
// The offset of the first start tag called `name` (case ignored; the name must be followed by a
// blank, "/", ">" or the end of the text) at or after `from`, skipping comments, the contents
// of SCRIPT and STYLE elements and other start tags whole (a "<" in an attribute is no tag);
// -1 when there is none.
qsizetype findStartTag(QStringView text, QStringView name, qsizetype from = 0);
// The offset of the first end tag "</name>" (case ignored, blanks before ">" allowed) at or
// after `from`, skipping comments, script and style contents and start tags whole; -1 when there is
// none. `length` gets the tag's length.
qsizetype findEndTag(QStringView text, QStringView name, qsizetype from, qsizetype *length);

// ---- Link and mail-to -----------------------------------------------------------------------
enum class LinkKind { Hypertext, Anchor, StyleSheet, Base };
struct LinkOptions {
    LinkKind kind = LinkKind::Hypertext;
    QString url = QStringLiteral("http://");
    QString text;
    QString target;
};
TagPair linkTags(const LinkOptions &options);
// Whether the link replaces the selection (its link text holds it) or goes in before it.
bool linkReplacesSelection(LinkKind kind);

struct MailToOptions {
    QString address;
    QString text;
    QString subject;
};
TagPair mailToTags(const MailToOptions &options);

// ---- Image ----------------------------------------------------------------------------------
inline constexpr std::array<const char *, 10> ImageAlignments = {
    "",     "TOP",     "MIDDLE",   "BOTTOM",    "RIGHT",
    "LEFT", "TEXTTOP", "BASELINE", "ABSMIDDLE", "ABSBOTTOM"};
struct ImageOptions {
    QString image; // the reference as shown in the field
    QString imageFullPath;
    bool imageUseFullPath = false;
    QString alt;
    QString lowSrc;
    QString lowSrcFullPath;
    bool lowSrcUseFullPath = false;
    QString useMap;
    bool isMap = false;
    QString border;
    QString width;
    QString height;
    QString hSpace;
    QString vSpace;
    QString align;
};
TagPair imageTags(const ImageOptions &options);

// ---- Rule -----------------------------------------------------------------------------------
struct RuleOptions {
    QString size;
    QString width;
    bool percent = false;
    QString align;
    bool noShade = false;
};
// "<HR...>" with the end text "\r\n".
TagPair ruleTags(const RuleOptions &options);

// ---- Font -----------------------------------------------------------------------------------
struct FontOptions {
    bool baseFont = false;   // BASEFONT (no end tag) instead of FONT
    std::optional<int> size; // when the size box is checked
    QString colour;          // a colourValue (TagTexts.h), empty for none
    std::array<QString, 3> faces;
};
// Nothing when no size, colour or first face is given.
std::optional<TagPair> fontTags(const FontOptions &options);

// ---- List -----------------------------------------------------------------------------------
enum class ListKind { Unordered, Ordered, Definition, Menu, Directory };
enum class Bullet { Disc, Circle, Square };
struct ListItem {
    QString text; // the item, or the term of a definition list
    QString definition;
};
struct ListOptions {
    ListKind kind = ListKind::Unordered;
    Bullet bullet = Bullet::Disc;
    QString type = QStringLiteral("1"); // "1", "i", "I", "a", "A"
    int start = 1;
    bool compact = false;
    QList<ListItem> items{ListItem{}, ListItem{}};
    QString indent; // put before every item line
};
TagPair listTags(const ListOptions &options);

// ---- Form and its fields --------------------------------------------------------------------
struct FormOptions {
    QString action;
    QString method;
    QString enctype;
};
TagPair formTags(const FormOptions &options);

enum class FieldKind {
    Text,
    Password,
    Hidden,
    File,
    Image,
    TextArea,
    Radio,
    CheckBox,
    Submit,
    Reset,
    Button
};
struct FieldOptions {
    QString name;
    QString value;
    QString size;              // "Cols" for a text area
    QString maxLength;         // text-like fields
    QString rows;              // text area
    QString source;            // image field
    QString wrap;              // text area
    bool rightAligned = false; // radio button and check box: the value text after the box
    bool checked = false;      // "Disabled" or, for radio buttons and check boxes, "Checked"
};
struct FieldPrefill {
    QString caption;
    QString name;
};
// The caption ("Vellumark - Type: Text") and the starting name of the field dialog.
FieldPrefill fieldPrefill(FieldKind kind);
// Whether the dialog shows the "Disabled" box and the maximum length for `kind`.
bool fieldHasDisabled(FieldKind kind);
bool fieldHasMaxLength(FieldKind kind);
TagPair fieldTags(FieldKind kind, const FieldOptions &options);

struct SelectOptions {
    QString name;
    int size = 1;
    QStringList values;
};
TagPair selectTags(const SelectOptions &options);

// ---- Inline frame, multimedia, applet -------------------------------------------------------
struct IFrameOptions {
    QString name;
    QString url;
    QString scrolling = QStringLiteral("NO");
    QString marginHeight;
    QString marginWidth;
    QString height;
    QString width;
    bool frameBorder = true;
    QString align;
};
TagPair iframeTags(const IFrameOptions &options);

struct SoundOptions {
    QString file;
    bool hidden = false;
    bool autoStart = false;
    QString width = QStringLiteral("200");
    QString height = QStringLiteral("50");
    bool continuous = true;
    QString loop = QStringLiteral("1");
};
TagPair soundTags(const SoundOptions &options);

struct AppletOptions {
    bool object = false;
    QString code;
    QString codeBase;
    QString archive;
    QString alt;
    QString width = QStringLiteral("100");
    QString height = QStringLiteral("100");
    bool percent = false;
    QString hSpace = QStringLiteral("0");
    QString vSpace = QStringLiteral("0");
    QString align;
    QList<std::pair<QString, QString>> parameters;
};
TagPair appletTags(const AppletOptions &options);

// ---- Division -------------------------------------------------------------------------------
struct DivOptions {
    QString className;
    QString style;
    QString align;
};
TagPair divTags(const DivOptions &options);

// The class names of the document's style elements: every ".name" in a selector, once each, in
// order of first appearance (not in declarations, not in comments).
QStringList styleClassNames(QStringView text);

// ---- Body -----------------------------------------------------------------------------------
struct BodyOptions {
    QString background;
    bool fixed = false;
    // Colour values, empty when the colour's box is not checked.
    QString bgColour;
    QString text;
    QString link;
    QString activeLink;
    QString visitedLink;
};
QString bodyStartTag(const BodyOptions &options);
// The body dialog's change to the document as one step: a plain "<BODY>" is removed, a body tag
// with attributes is put in a comment (a tag already in a comment is not a tag), and the new tag
// goes in at the selection, with "\r\n</BODY>" after it when text is selected or the document has
// no "</BODY>". The caret ends where insertTag leaves it. A recorded Alt does not leave the new
// tag out.
workspace::DocumentEdit bodyEdit(QStringView text, int selectionStart, int selectionLength,
                                 const BodyOptions &options, ClickModifiers modifiers);

// ---- Changes made of several pieces ---------------------------------------------------------
// One step that takes out each range (start, length; ascending, not overlapping) of `text` and
// then runs insertTag with the given texts on the selection, mapped through the removals. The
// selection is mapped piece by piece: a removed range holding a selection end moves it to where
// the range was.
workspace::DocumentEdit removeAndInsert(QStringView text, const QList<std::pair<int, int>> &removed,
                                        int selectionStart, int selectionLength,
                                        QStringView startText, QStringView endText,
                                        ClickModifiers modifiers);

} // namespace vm::tags
