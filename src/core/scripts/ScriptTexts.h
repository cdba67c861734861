#pragma once

// Room core/scripts: the texts of the script generators and where they go in a page. It may
// include the rooms below it (the table: cmake/Rooms.txt).

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// The markup the script generators write: the drop-down links menu with its script block, the
// time-limited image, the mouse-over button with its block, and the last-modified date. Pure
// functions of their options; texts typed by the user reach the page whole (a script string is
// escaped so that nothing typed can end it, an attribute value is quoted).
namespace vm::scripts {

// ---- Escaping ---------------------------------------------------------------------------------
// `text` as the inside of a JavaScript string in a script element: "\", both quotes, CR and LF
// escaped, every "<" written "\x3C" (so neither "</script>" nor "<!--" can appear).
QString javaScriptString(QStringView text);
// `text` as the inside of a JavaScript string in a double-quoted event attribute: the script
// string, then "&" as "&amp;" and a double quote as "&quot;".
QString eventAttributeString(QStringView text);
// `text` as the inside of an attribute value in single or double quotes: "&", both quotes.
QString attributeText(QStringView text);

// ---- Image tags -------------------------------------------------------------------------------
// An image tag: "<IMG" (with the prefix) + " SRC=" + the reference quoted + " ALT=" + the ALT
// text quoted, " WIDTH=" and " HEIGHT=" for sizes above 0, " BORDER=0>".
QString makeImageTag(QStringView reference, QStringView altText, qint64 width, qint64 height,
                     bool withPrefix = true);

// ---- Drop-down links menu ---------------------------------------------------------------------
inline constexpr char DropLinksMarker[] = "**DropLinks Script**";
inline constexpr char DropMenuStartMarker[] = "**DropDown Menu Start**";

enum class DropTrigger { Button, Text, Image, Selection };
enum class DropAlignment { Left, Center, Right };

struct DropLinkEntry {
    QString text;
    QString location;
    bool operator==(const DropLinkEntry &) const = default;
};

struct DropLinkOptions {
    DropTrigger trigger = DropTrigger::Button;
    // The button's or the link's text ("&Button", "&Text").
    QString clickText = QStringLiteral("Go");
    // The whole image tag of "&Image" (makeImageTag with the prefix).
    QString imageTag;
    QString menuName;
    QString formName;
    bool newWindow = false;
    QString windowName = QStringLiteral("_newwin");
    bool border = false;
    // The BGCOLOR value without its quotes: a colour name or "#" and six digits.
    QString borderColour = QStringLiteral("Silver");
    QString borderSize = QStringLiteral("4");
    DropAlignment alignment = DropAlignment::Center;
    QList<DropLinkEntry> entries;
};

// The "go_DropList" block, nine lines each ending in CR LF (the last one empty).
QString dropLinkScriptBlock();
// The menu's lines in order (a line may itself end in CR LF, leaving an empty line after it).
QStringList dropLinkMenuLines(const DropLinkOptions &options);
// The menu lines joined by CR LF.
QString dropLinkMenu(const DropLinkOptions &options);
// True when `name` may be a menu name: letters, digits and "_", not beginning with a digit.
bool isMenuName(QStringView name);
inline constexpr char MenuNameRule[] =
    "The menu name may hold only letters, digits and \"_\", and may not begin with a digit.";

// ---- Time-limited image -----------------------------------------------------------------------
inline constexpr char TimeLimitedMarker[] = "<!-- **Time-Limited Image Script** -->";

struct TimeLimitedOptions {
    QDate from;
    int period = 30;
    QString source; // the reference to the picture; empty for none
    qint64 width = 0;
    qint64 height = 0;
    QString altText;
    QString additionalText; // markup, written by the script as typed
};

// The "ntm" block; a size of 0 is left out of the picture it writes.
QString timeLimitedScriptBlock();
// The script that calls "ntm".
QString timeLimitedCall(const TimeLimitedOptions &options);

// ---- Last-modified date -----------------------------------------------------------------------
QString lastModifiedScript(QStringView textBefore);

// ---- Mouse-over button ------------------------------------------------------------------------
inline constexpr char MouseOverMarker[] = "**MOUSEOVER BUTTON SCRIPT**";
inline constexpr char MouseOverEndMarker[] = "<!-- **End of MouseOver Button Script** -->";

enum class ChangeOn { MouseOver, Click, Both };

struct MouseOverOptions {
    // The references to the normal, mouse-over and clicked pictures.
    QString up;
    QString down;
    QString on;
    // makeImageTag of the normal picture with the prefix.
    QString imageTag;
    QString url;
    QString linkText;
    bool textInLink = true;
    ChangeOn changeOn = ChangeOn::Both;
};

// The block for the first button.
QString mouseOverScriptBlock(const MouseOverOptions &options);
// The three lines a further button `k` adds before the up, down and on comments.
QString mouseOverUpLine(int k, QStringView up);
QString mouseOverDownLine(int k, QStringView down);
QString mouseOverOnLine(int k, QStringView on);
// The anchor with its picture for button `k`, ending in CR LF.
QString mouseOverAnchor(int k, const MouseOverOptions &options);

} // namespace vm::scripts
