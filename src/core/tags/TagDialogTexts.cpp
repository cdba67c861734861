/*
 * Turns the settings of the tag dialogs into HTML text and finds existing tags in a page. The
 * builders append attributes in a fixed order, mostly through addIfSet, which leaves empty ones
 * out; how the text is split between a pair's start and end decides what can be wrapped.
 * findStartTag and findEndTag scan forward with skipHidden and skipStartTag, so that text in
 * comments, scripts, styles and attribute values is not taken for a tag. bodyEdit joins both
 * halves: it looks for the old BODY tag, then removes it or comments it out in the same edit that
 * inserts the new one.
 */
#include "core/tags/TagDialogTexts.h"

#include "core/common/CharSearch.h"
#include "core/tags/StartTag.h"
#include "core/tags/TableModel.h"

using namespace Qt::StringLiterals;

namespace vm::tags {

namespace {

bool startsWithCI(QStringView text, qsizetype at, QStringView what)
{
    return at >= 0 && at + what.size() <= text.size() &&
           text.sliced(at, what.size()).compare(what, Qt::CaseInsensitive) == 0;
}

// Keeps BODYX from matching BODY. The end of the text counts as an end too, so a name with nothing
// after it still matches.
bool nameEndsAt(QStringView text, qsizetype at)
{
    return at >= text.size() || isTagSpace(text[at]) || text[at] == u'>' || text[at] == u'/';
}

// Past the markup that starts at `at` when it hides tags from a browser: a comment, or a
// script or style element's contents; `at` itself otherwise.
qsizetype skipHidden(QStringView text, qsizetype at)
{
    // Most tags are neither: one look at the character after the "<" tells.
    if (at + 1 >= text.size())
        return at;
    const char16_t next = text[at + 1].unicode();
    if (next != u'!' && next != u's' && next != u'S')
        return at;
    // An unclosed comment hides the rest of the text. Other markup that begins with "<!", such as
    // a DOCTYPE, hides nothing.
    if (startsWithCI(text, at, u"<!--")) {
        const qsizetype close = text.indexOf(u"-->"_s, at + 4);
        return close < 0 ? text.size() : close + 3;
    }
    for (QStringView raw : {u"script"_s, u"style"_s}) {
        if (startsWithCI(text, at + 1, raw) && nameEndsAt(text, at + 1 + raw.size())) {
            qsizetype i = at + 1 + raw.size();
            while (true) {
                i = text.indexOf(u"</"_s, i);
                if (i < 0)
                    return text.size();
                // The result is the "<" of the end tag, not the place after it, so findEndTag can
                // still find that tag. In "<style>a</style>" it is 8.
                if (startsWithCI(text, i + 2, raw) && nameEndsAt(text, i + 2 + raw.size()))
                    return i;
                i += 2;
            }
        }
    }
    return at;
}

// Past the start tag whose "<" is at `at`, read as readStartTag reads it (a ">" in a quoted
// value does not end it; an unclosed tag runs to the end of the text); `at` itself when no
// start tag begins there. A "<" inside a tag is part of the tag, never a tag of its own.
qsizetype skipStartTag(QStringView text, qsizetype at)
{
    const qsizetype size = text.size();
    if (at + 1 >= size || text[at] != u'<' || !text[at + 1].isLetter())
        return at;
    // Only a quoted value can hold a ">": without a quote before the first ">", that ends it.
    const qsizetype first =
        common::findFirstOf(text.utf16(), at + 1, size, std::array<char16_t, 3>{u'>', u'"', u'\''});
    if (first >= size)
        return size;
    if (text[first] == u'>')
        return first + 1;
    // From here the tag is read in full: the element's name, then its attributes one by one. In
    // `<A TITLE="a>b">` the quote at 9 comes before the ">" at 11, the value closes at 13 and the
    // result is 15.
    qsizetype i = at + 1;
    while (i < size && !isTagSpace(text[i]) && text[i] != u'>' && text[i] != u'/')
        ++i;
    while (i < size) {
        const QChar c = text[i];
        if (c == u'>')
            return i + 1;
        if (isTagSpace(c) || c == u'/') {
            ++i;
            continue;
        }
        // One character is taken unseen, so a stray "=" becomes part of a name and the loop still
        // moves on.
        ++i;
        while (i < size && !isTagSpace(text[i]) && text[i] != u'=' && text[i] != u'>')
            ++i;
        qsizetype j = i;
        while (j < size && isTagSpace(text[j]))
            ++j;
        if (j >= size || text[j] != u'=')
            continue;
        ++j;
        while (j < size && isTagSpace(text[j]))
            ++j;
        if (j < size && (text[j] == u'"' || text[j] == u'\'')) {
            const qsizetype close = text.indexOf(text[j], j + 1);
            i = close < 0 ? size : close + 1;
        } else {
            // A "/" belongs to an unquoted value, as in HREF=a/b, though between attributes it is
            // passed over.
            while (j < size && !isTagSpace(text[j]) && text[j] != u'>')
                ++j;
            i = j;
        }
    }
    return size;
}

QString quoted(const QString &name, const QString &value)
{
    return name + quotedValue(value);
}

void addIfSet(QString &out, const char *name, const QString &value, bool quote)
{
    if (value.isEmpty())
        return;
    out += QLatin1String(name);
    out += quote ? quotedValue(value) : value;
}

} // namespace

// Returns the index of the tag's "<", or -1; a negative from counts as 0. In "<!-- <BODY>
// --><BODY>" the search for body gives 15, as the one at 5 is in a comment.
qsizetype findStartTag(QStringView text, QStringView name, qsizetype from)
{
    qsizetype i = qMax<qsizetype>(0, from);
    while (true) {
        i = text.indexOf(u'<', i);
        if (i < 0)
            return -1;
        const qsizetype past = skipHidden(text, i);
        if (past != i && (past >= text.size() || !startsWithCI(text, i, u"<!--"))) {
            // A script or style element: its start tag could be the wanted one.
            if (startsWithCI(text, i + 1, name) && nameEndsAt(text, i + 1 + name.size()))
                return i;
        }
        // For a script or style this lands on its end tag, so nothing in its contents can match.
        if (past != i) {
            i = past;
            continue;
        }
        if (startsWithCI(text, i + 1, name) && nameEndsAt(text, i + 1 + name.size()))
            return i;
        // skipStartTag gives i itself at an end tag or a stray "<", and the i + 1 keeps the search
        // moving. Jumping the whole tag keeps a "<" in a quoted value from matching.
        i = qMax(i + 1, skipStartTag(text, i));
    }
}

// Blanks before the ">" are allowed and counted: "</BODY >" gives a length of 8. The length
// pointer may be null and is written only on a match.
qsizetype findEndTag(QStringView text, QStringView name, qsizetype from, qsizetype *length)
{
    qsizetype i = qMax<qsizetype>(0, from);
    while (true) {
        i = text.indexOf(u'<', i);
        if (i < 0)
            return -1;
        const qsizetype past = skipHidden(text, i);
        if (past != i) {
            i = past;
            continue;
        }
        if (startsWithCI(text, i, u"</") && startsWithCI(text, i + 2, name)) {
            qsizetype j = i + 2 + name.size();
            while (j < text.size() && isTagSpace(text[j]))
                ++j;
            if (j < text.size() && text[j] == u'>') {
                if (length)
                    *length = j + 1 - i;
                return i;
            }
        }
        i = qMax(i + 1, skipStartTag(text, i));
    }
}

// ---- Link and mail-to -----------------------------------------------------------------------
TagPair linkTags(const LinkOptions &o)
{
    TagPair pair;
    switch (o.kind) {
    case LinkKind::Hypertext:
    case LinkKind::Anchor:
        pair.start =
            u"<A "_s + quoted(o.kind == LinkKind::Hypertext ? u"HREF="_s : u"NAME="_s, o.url);
        addIfSet(pair.start, " TARGET=", o.target, true);
        // The link's text and its end tag go into start, and the pair's end is not set;
        // linkReplacesSelection answers true for just these two kinds.
        pair.start += u">"_s + o.text + u"</A>"_s;
        break;
    case LinkKind::StyleSheet:
        pair.start = u"<LINK REL="_s + quotedValue(u"stylesheet") + quoted(u" HREF="_s, o.url) +
                     u" TYPE="_s + quotedValue(u"text/css") + u">"_s;
        break;
    case LinkKind::Base:
        pair.start = u"<BASE HREF="_s + quotedValue(o.url);
        addIfSet(pair.start, " TARGET=", o.target, true);
        pair.start += u">"_s;
        break;
    }
    return pair;
}

bool linkReplacesSelection(LinkKind kind)
{
    return kind == LinkKind::Hypertext || kind == LinkKind::Anchor;
}

TagPair mailToTags(const MailToOptions &o)
{
    QString target = u"mailto:"_s + o.address;
    if (!o.subject.isEmpty())
        target += u"?subject="_s + o.subject;
    TagPair pair;
    pair.start = u"<A HREF="_s + quotedValue(target) + u">"_s + o.text + u"</A>"_s;
    return pair;
}

// ---- Image ----------------------------------------------------------------------------------
TagPair imageTags(const ImageOptions &o)
{
    TagPair pair;
    QString &s = pair.start;
    // The full path is used only when asked for and not empty; otherwise the plain name stands in.
    // SRC is written even when that is empty, unlike the attributes after it.
    s = u"<IMG SRC="_s +
        quotedValue(o.imageUseFullPath && !o.imageFullPath.isEmpty() ? o.imageFullPath : o.image);
    addIfSet(s, " ALT=", o.alt, true);
    addIfSet(s, " LOWSRC=",
             o.lowSrcUseFullPath && !o.lowSrcFullPath.isEmpty() ? o.lowSrcFullPath : o.lowSrc,
             true);
    addIfSet(s, " USEMAP=", o.useMap, true);
    if (o.isMap)
        s += u" ISMAP"_s;
    // BORDER is written even as 0, unlike the sizes below; a linked image loses its border that
    // way.
    addIfSet(s, " BORDER=", o.border, false);
    const std::pair<const char *, const QString *> sizes[] = {{" WIDTH=", &o.width},
                                                              {" HEIGHT=", &o.height},
                                                              {" HSPACE=", &o.hSpace},
                                                              {" VSPACE=", &o.vSpace}};
    for (const auto &[name, value] : sizes) {
        // The text "0" means not set here, just as an empty one does.
        if (*value != u"0")
            addIfSet(s, name, *value, false);
    }
    addIfSet(s, " ALIGN=", o.align, false);
    s += u">"_s;
    return pair;
}

// ---- Rule -----------------------------------------------------------------------------------
TagPair ruleTags(const RuleOptions &o)
{
    TagPair pair;
    pair.start = u"<HR"_s;
    addIfSet(pair.start, " SIZE=", o.size, true);
    if (!o.width.isEmpty())
        pair.start += u" WIDTH="_s + quotedValue(o.percent ? o.width + u'%' : o.width);
    addIfSet(pair.start, " ALIGN=", o.align, false);
    if (o.noShade)
        pair.start += u" NOSHADE"_s;
    pair.start += u">"_s;
    pair.end = u"\r\n"_s;
    return pair;
}

// ---- Font -----------------------------------------------------------------------------------
std::optional<TagPair> fontTags(const FontOptions &o)
{
    // The first face decides: without it the other two are ignored. The size is tested for being
    // set, not for its value.
    if (!o.size && o.colour.isEmpty() && o.faces[0].isEmpty())
        return std::nullopt;
    TagPair pair;
    pair.start = o.baseFont ? u"<BASEFONT"_s : u"<FONT"_s;
    if (o.size)
        pair.start += u" SIZE="_s + QString::number(*o.size);
    addIfSet(pair.start, " COLOR=", o.colour, true);
    if (!o.faces[0].isEmpty()) {
        // Gaps are closed up: serif, nothing, monospace gives FACE="serif, monospace", one value
        // that the browser tries in order.
        QString faces = o.faces[0];
        for (int i = 1; i < 3; ++i) {
            if (!o.faces[i].isEmpty())
                faces += u", "_s + o.faces[i];
        }
        pair.start += u" FACE="_s + quotedValue(faces);
    }
    pair.start += u">"_s;
    if (!o.baseFont)
        pair.end = u"</FONT>"_s;
    return pair;
}

// ---- List -----------------------------------------------------------------------------------
TagPair listTags(const ListOptions &o)
{
    TagPair pair;
    QString &s = pair.start;
    // Holds the end tag until the items are written. The whole list ends up in start, and the
    // pair's end is not set.
    QString close;
    switch (o.kind) {
    case ListKind::Unordered:
        s = u"<UL"_s;
        if (o.bullet == Bullet::Circle)
            s += u" TYPE=CIRCLE"_s;
        else if (o.bullet == Bullet::Square)
            s += u" TYPE=SQUARE"_s;
        s += u">\r\n"_s;
        close = u"</UL>\r\n"_s;
        break;
    case ListKind::Ordered:
        s = u"<OL TYPE="_s + quotedValue(o.type);
        if (o.start > 1)
            s += u" START="_s + QString::number(o.start);
        s += u">\r\n"_s;
        close = u"</OL>\r\n"_s;
        break;
    case ListKind::Definition:
        s = o.compact ? u"<DL COMPACT>\r\n"_s : u"<DL>\r\n"_s;
        close = u"</DL>\r\n"_s;
        break;
    case ListKind::Menu:
        s = u"<MENU>\r\n"_s;
        close = u"</MENU>\r\n"_s;
        break;
    case ListKind::Directory:
        s = u"<DIR>\r\n"_s;
        close = u"</DIR>\r\n"_s;
        break;
    }
    for (const ListItem &item : o.items) {
        // Only a definition list uses an item's definition; the other kinds drop it. HTML lets LI,
        // DT and DD go without end tags.
        if (o.kind == ListKind::Definition) {
            s += o.indent + u"<DT>"_s + item.text + u"\r\n"_s;
            s += o.indent + u"<DD>"_s + item.definition + u"\r\n"_s;
        } else {
            s += o.indent + u"<LI>"_s + item.text + u"\r\n"_s;
        }
    }
    s += close;
    return pair;
}

// ---- Form and its fields --------------------------------------------------------------------
TagPair formTags(const FormOptions &o)
{
    TagPair pair;
    pair.start = u"<FORM"_s;
    addIfSet(pair.start, " ACTION=", o.action, true);
    addIfSet(pair.start, " METHOD=", o.method, true);
    addIfSet(pair.start, " ENCTYPE=", o.enctype, true);
    pair.start += u">\r\n"_s;
    pair.end = u"\r\n</FORM>"_s;
    return pair;
}

namespace {
QString fieldType(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Text:
        return u"text"_s;
    case FieldKind::Password:
        return u"password"_s;
    case FieldKind::Hidden:
        return u"hidden"_s;
    case FieldKind::File:
        return u"file"_s;
    case FieldKind::Image:
        return u"image"_s;
    case FieldKind::TextArea:
        return u"textarea"_s;
    case FieldKind::Radio:
        return u"radio"_s;
    case FieldKind::CheckBox:
        return u"checkbox"_s;
    case FieldKind::Submit:
        return u"submit"_s;
    case FieldKind::Reset:
        return u"reset"_s;
    case FieldKind::Button:
        return u"button"_s;
    }
    return {};
}
} // namespace

FieldPrefill fieldPrefill(FieldKind kind)
{
    switch (kind) {
    case FieldKind::TextArea:
        return {u"Vellumark - Type: Textarea"_s, u"Textarea"_s};
    case FieldKind::Radio:
        return {u"Vellumark - Type: Radio"_s, u"Radio"_s};
    case FieldKind::CheckBox:
        return {u"Vellumark - Type: Checkbox"_s, u"Checkbox"_s};
    default:
        break;
    }
    QString type = fieldType(kind);
    // Changing the first character needs a name that is not empty, so a new kind must be given one
    // in fieldType before it can come here.
    type[0] = type[0].toUpper();
    return {u"Vellumark - Type: "_s + type, type};
}

bool fieldHasDisabled(FieldKind kind)
{
    return kind != FieldKind::Password && kind != FieldKind::Hidden && kind != FieldKind::Submit &&
           kind != FieldKind::Reset;
}

bool fieldHasMaxLength(FieldKind kind)
{
    return kind == FieldKind::Text || kind == FieldKind::Password;
}

// The checked option has two meanings: it writes CHECKED for radio buttons and check boxes, and
// DISABLED for text, file, image, text area and button. Password, hidden, submit and reset ignore
// it. A field is complete in start, with a line break as its end; the button is the exception.
TagPair fieldTags(FieldKind kind, const FieldOptions &o)
{
    TagPair pair;
    QString &s = pair.start;
    pair.end = u"\r\n"_s;
    switch (kind) {
    case FieldKind::Text:
    case FieldKind::Password:
    case FieldKind::Hidden:
    case FieldKind::File:
    case FieldKind::Image:
        s = u"<INPUT TYPE="_s + quotedValue(fieldType(kind));
        addIfSet(s, " NAME=", o.name, true);
        addIfSet(s, " VALUE=", o.value, true);
        addIfSet(s, " SIZE=", o.size, true);
        if (fieldHasMaxLength(kind))
            addIfSet(s, " MAXLENGTH=", o.maxLength, true);
        if (kind == FieldKind::Image)
            addIfSet(s, " SRC=", o.source, true);
        if (o.checked && fieldHasDisabled(kind))
            s += u" DISABLED"_s;
        s += u"><BR>"_s;
        break;
    case FieldKind::TextArea:
        s = u"<TEXTAREA"_s;
        addIfSet(s, " NAME=", o.name, true);
        // A text area has no SIZE: the size option serves as its columns, and the value becomes
        // its contents rather than an attribute.
        addIfSet(s, " COLS=", o.size, true);
        addIfSet(s, " ROWS=", o.rows, true);
        addIfSet(s, " WRAP=", o.wrap, false);
        if (o.checked)
            s += u" DISABLED"_s;
        s += u">"_s + o.value + u"</TEXTAREA><BR>"_s;
        break;
    case FieldKind::Radio:
    case FieldKind::CheckBox:
        // The value is the visible label as well as the VALUE attribute; rightAligned puts the
        // label after the control instead of before it.
        if (!o.rightAligned)
            s = o.value;
        s += u"<INPUT TYPE="_s + quotedValue(fieldType(kind));
        addIfSet(s, " NAME=", o.name, true);
        addIfSet(s, " VALUE=", o.value, true);
        if (o.checked)
            s += u" CHECKED"_s;
        s += u">"_s;
        if (o.rightAligned)
            s += o.value;
        s += u"<BR>"_s;
        break;
    case FieldKind::Submit:
    case FieldKind::Reset:
        s = u"<INPUT TYPE="_s + quotedValue(fieldType(kind));
        addIfSet(s, " NAME=", o.name, true);
        addIfSet(s, " VALUE=", o.value, true);
        s += u"><BR>"_s;
        break;
    case FieldKind::Button:
        s = u"<BUTTON TYPE="_s + quotedValue(u"button");
        addIfSet(s, " NAME=", o.name, true);
        addIfSet(s, " VALUE=", o.value, true);
        if (o.checked)
            s += u" DISABLED"_s;
        s += u">"_s;
        // Replaces the line break set above: a button has contents, so its end tag must come after
        // what is wrapped.
        pair.end = u"\r\n</BUTTON>"_s;
        break;
    }
    return pair;
}

TagPair selectTags(const SelectOptions &o)
{
    TagPair pair;
    pair.start = u"<SELECT"_s;
    addIfSet(pair.start, " NAME=", o.name, true);
    pair.start += u" SIZE="_s + quotedValue(QString::number(o.size)) + u">\r\n"_s;
    for (const QString &line : o.values)
        pair.start += u"<OPTION>"_s + line + u"\r\n"_s;
    pair.start += u"</SELECT><BR>"_s;
    pair.end = u"\r\n"_s;
    return pair;
}

// ---- Inline frame, multimedia, applet -------------------------------------------------------
TagPair iframeTags(const IFrameOptions &o)
{
    TagPair pair;
    QString &s = pair.start;
    s = u"\t<IFRAME"_s;
    addIfSet(s, " NAME=", o.name, true);
    s += u" SRC="_s + quotedValue(o.url) + u" SCROLLING="_s + quotedValue(o.scrolling);
    addIfSet(s, " MARGINHEIGHT=", o.marginHeight, false);
    addIfSet(s, " MARGINWIDTH=", o.marginWidth, false);
    addIfSet(s, " HEIGHT=", o.height, false);
    addIfSet(s, " WIDTH=", o.width, false);
    s += o.frameBorder ? u" FRAMEBORDER=1"_s : u" FRAMEBORDER=0"_s;
    addIfSet(s, " ALIGN=", o.align, false);
    s += u">\r\n"_s;
    pair.end = u"</IFRAME>"_s;
    return pair;
}

TagPair soundTags(const SoundOptions &o)
{
    TagPair pair;
    QString &s = pair.start;
    s = u"<EMBED SRC="_s + quotedValue(o.file);
    s += o.hidden ? u" HIDDEN=TRUE"_s : u" HIDDEN=FALSE"_s;
    s += o.autoStart ? u" AUTOSTART=TRUE"_s : u" AUTOSTART=FALSE"_s;
    addIfSet(s, " WIDTH=", o.width, false);
    addIfSet(s, " HEIGHT=", o.height, false);
    // With continuous set, the loop option is ignored.
    if (o.continuous)
        s += u" LOOP="_s + quotedValue(u"-1");
    else
        addIfSet(s, " LOOP=", o.loop, false);
    s += u">"_s;
    return pair;
}

TagPair appletTags(const AppletOptions &o)
{
    TagPair pair;
    QString &s = pair.start;
    if (o.object) {
        s = u"<OBJECT"_s;
        // An object reuses the applet's fields: code becomes SRC, alt becomes CLASSID and archive
        // becomes STANDBY. So alt is already used up when ALT is written for an applet further
        // down.
        addIfSet(s, " SRC=", o.code, true);
        addIfSet(s, " CODEBASE=", o.codeBase, true);
        addIfSet(s, " CLASSID=", o.alt, true);
        addIfSet(s, " STANDBY=", o.archive, true);
    } else {
        s = u"<APPLET"_s;
        addIfSet(s, " CODE=", o.code, true);
        addIfSet(s, " CODEBASE=", o.codeBase, true);
        addIfSet(s, " ARCHIVE=", o.archive, true);
    }
    if (!o.width.isEmpty()) {
        s += u" WIDTH="_s;
        s += o.percent ? quotedValue(o.width + u'%') : o.width;
    }
    addIfSet(s, " HEIGHT=", o.height, false);
    addIfSet(s, " HSPACE=", o.hSpace, false);
    addIfSet(s, " VSPACE=", o.vSpace, false);
    if (!o.object)
        addIfSet(s, " ALT=", o.alt, true);
    addIfSet(s, " ALIGN=", o.align, false);
    s += u">\r\n"_s;
    for (const auto &[name, value] : o.parameters)
        s += u"<PARAM NAME="_s + quotedValue(name) + u" VALUE="_s + quotedValue(value) + u">\r\n"_s;
    const QString close = o.object ? u"</OBJECT>"_s : u"</APPLET>"_s;
    // With parameters the element is finished in start, closing tag included, and end is not set.
    // Without them the closing tag goes into end, after whatever is wrapped.
    if (o.parameters.isEmpty())
        pair.end = close;
    else
        s += close;
    return pair;
}

// ---- Division -------------------------------------------------------------------------------
TagPair divTags(const DivOptions &o)
{
    TagPair pair;
    pair.start = u"<DIV"_s;
    addIfSet(pair.start, " CLASS=", o.className, true);
    // A style given with its braces is accepted: "{ color: red }" becomes "color: red". At most
    // one brace goes from each side, and the second trim removes the blanks they enclosed. A style
    // left empty, as from "{}", writes no STYLE.
    QString style = o.style.trimmed();
    if (style.startsWith(u'{'))
        style.remove(0, 1);
    if (style.endsWith(u'}'))
        style.chop(1);
    style = style.trimmed();
    addIfSet(pair.start, " STYLE=", style, true);
    addIfSet(pair.start, " ALIGN=", o.align, false);
    pair.start += u">\r\n"_s;
    pair.end = u"\r\n</DIV>"_s;
    return pair;
}

QStringList styleClassNames(QStringView text)
{
    QStringList names;
    qsizetype at = 0;
    while ((at = findStartTag(text, u"style", at)) >= 0) {
        const auto tag = readStartTag(text, at);
        qsizetype i = tag ? tag->end : at + 6;
        // The contents run to the first "</style", as a browser reads them.
        const qsizetype end = qMax(i, skipHidden(text, at));
        // Selectors stand outside braces, or inside the braces of an at-rule; a brace after any
        // other prelude opens a declaration block, which is skipped whole.
        int atRuleDepth = 0;
        // These two flags describe the prelude, the text before a brace or semicolon: whether it
        // began with "@", and whether it has begun at all.
        bool preludeIsAtRule = false;
        bool preludeStarted = false;
        while (i < end) {
            const QChar c = text[i];
            // Skipped without touching the flags, so a comment before or inside a selector changes
            // nothing. One that would close past end stops at end.
            if (c == u'/' && i + 1 < end && text[i + 1] == u'*') {
                const qsizetype close = text.indexOf(u"*/"_s, i + 2);
                i = close < 0 || close + 2 > end ? end : close + 2;
                continue;
            }
            // The rules may be wrapped in comment marks; only the marks are passed over, and what
            // stands between them is still read.
            if (c == u'<' && startsWithCI(text, i, u"<!--")) {
                i += 4;
                continue;
            }
            if (c == u'-' && startsWithCI(text, i, u"-->")) {
                i += 3;
                continue;
            }
            // A dot or a brace inside a string means nothing, as in a[title=".x{"].
            if (c == u'"' || c == u'\'') {
                const qsizetype close = text.indexOf(c, i + 1);
                i = close < 0 || close >= end ? end : close + 1;
                preludeStarted = true;
                continue;
            }
            if (c == u'{') {
                // The braces of an at-rule are entered, not skipped. In "@media print { .note {
                // color: red } }" the first brace leads on to .note, which is taken, and the
                // second opens a block that is jumped.
                if (preludeIsAtRule) {
                    ++atRuleDepth;
                } else {
                    int depth = 1;
                    ++i;
                    while (i < end && depth > 0) {
                        // A brace inside a comment must not count, or the block would seem to end
                        // at the wrong place.
                        if (text[i] == u'/' && i + 1 < end && text[i + 1] == u'*') {
                            const qsizetype close = text.indexOf(u"*/"_s, i + 2);
                            i = close < 0 || close + 2 > end ? end : close + 2;
                            continue;
                        }
                        if (text[i] == u'{')
                            ++depth;
                        else if (text[i] == u'}')
                            --depth;
                        ++i;
                    }
                    // A new prelude begins after the block. The index already stands behind the
                    // closing brace, so the step forward below must not be taken as well.
                    preludeIsAtRule = preludeStarted = false;
                    continue;
                }
                preludeIsAtRule = preludeStarted = false;
                ++i;
                continue;
            }
            // A semicolon ends an at-rule that has no braces, such as @import. Without this reset
            // the selector after it would count as part of that rule and its classes would be
            // missed.
            if (c == u'}' || c == u';') {
                if (c == u'}' && atRuleDepth > 0)
                    --atRuleDepth;
                preludeIsAtRule = preludeStarted = false;
                ++i;
                continue;
            }
            if (!preludeStarted && !c.isSpace()) {
                preludeStarted = true;
                preludeIsAtRule = c == u'@';
            }
            // The character after the dot rules out numbers such as .5, and the at-rule test rules
            // out the .css of an @import. From "ul.menu.wide" come menu and wide.
            if (c == u'.' && !preludeIsAtRule && i + 1 < end &&
                (text[i + 1].isLetter() || text[i + 1] == u'_' || text[i + 1] == u'-')) {
                qsizetype j = i + 1;
                while (j < end &&
                       (text[j].isLetterOrNumber() || text[j] == u'_' || text[j] == u'-'))
                    ++j;
                const QString name = text.sliced(i + 1, j - i - 1).toString();
                // Case counts, so Note and note are two names. Each is kept once, in the order of
                // first appearance.
                if (!names.contains(name))
                    names.append(name);
                i = j;
                continue;
            }
            ++i;
        }
        if (end >= text.size())
            break;
        at = end + 2;
    }
    return names;
}

// ---- Body -----------------------------------------------------------------------------------
QString bodyStartTag(const BodyOptions &o)
{
    // With no options set this gives the bare "<BODY>", the form that bodyEdit removes instead of
    // commenting out.
    QString s = u"<BODY"_s;
    addIfSet(s, " BACKGROUND=", o.background, true);
    if (o.fixed)
        s += u" BGPROPERTIES="_s + quotedValue(u"FIXED");
    addIfSet(s, " BGCOLOR=", o.bgColour, true);
    addIfSet(s, " TEXT=", o.text, true);
    addIfSet(s, " LINK=", o.link, true);
    addIfSet(s, " ALINK=", o.activeLink, true);
    addIfSet(s, " VLINK=", o.visitedLink, true);
    s += u">"_s;
    return s;
}

workspace::DocumentEdit removeAndInsert(QStringView text, const QList<std::pair<int, int>> &removed,
                                        int selectionStart, int selectionLength,
                                        QStringView startText, QStringView endText,
                                        ClickModifiers modifiers)
{
    // The removed pairs are start and length in the positions of the unchanged text. They must be
    // in ascending order and must not overlap, since each length is subtracted whole and the
    // replacements are listed in the order given.
    const int size = int(text.size());
    selectionStart = qBound(0, selectionStart, size);
    selectionLength = qBound(0, selectionLength, size - selectionStart);
    const int selectionEnd = selectionStart + selectionLength;
    // The union of the selection and the removals touching it is rewritten as one piece.
    int u0 = selectionStart;
    int u1 = selectionEnd;
    for (const auto &[start, length] : removed) {
        // The comparisons include mere contact, so a removal that ends just where the selection
        // starts is merged as well.
        if (start <= u1 && start + length >= u0) {
            u0 = qMin(u0, start);
            u1 = qMax(u1, start + length);
        }
    }
    // Moves a position to where it falls once the removals are done. With 6 characters gone from 2
    // on, position 8 becomes 2, and so does 5, which lay inside the gap.
    auto mapped = [&](int pos) {
        int out = pos;
        for (const auto &[start, length] : removed) {
            if (start + length <= pos)
                out -= length;
            else if (start < pos)
                out -= pos - start;
        }
        return out;
    };
    QString piece;
    int pieceSelection = -1;
    // Collects the union without its removed characters. The loop goes on to u1 itself so that a
    // caret at the very end still gets its place in the piece; the selection lies within the
    // union, so pieceSelection is always set.
    for (int i = u0; i <= u1; ++i) {
        if (i == selectionStart && pieceSelection < 0)
            pieceSelection = int(piece.size());
        if (i == u1)
            break;
        bool gone = false;
        for (const auto &[start, length] : removed)
            gone = gone || (i >= start && i < start + length);
        if (!gone)
            piece += text[i];
    }
    const int mappedStart = mapped(selectionStart);
    const int mappedEnd = mapped(selectionEnd);
    int documentLength = size;
    for (const auto &[start, length] : removed)
        documentLength -= length;
    const int selectedLength = mappedEnd - mappedStart;
    // The length and the position passed here are counted after the removals, to match the piece,
    // from which the removed characters are already gone.
    const TagInsertion insertion =
        insertTag(QStringView(piece).sliced(pieceSelection, selectedLength), std::nullopt,
                  documentLength, mappedStart, startText, endText, 0, modifiers);
    // Only the selected part of the piece is exchanged; what the union took in on either side is
    // put back.
    const QString rewritten = piece.left(pieceSelection) + insertion.edit.inserted +
                              piece.mid(pieceSelection + selectedLength);

    workspace::DocumentEdit edit;
    bool placed = false;
    // Replacements are listed in ascending order, at positions of the unchanged text: removals
    // before the union, the union, then those after it. Merged removals are not listed again. For
    // "ab<BODY>cd" with cd selected and the tag removed, a single replacement covers 2 to 10.
    for (const auto &[start, length] : removed) {
        if (start + length < u0 || start > u1) {
            if (!placed && start > u1) {
                edit.replacements.append({u0, u1 - u0, rewritten});
                placed = true;
            }
            edit.replacements.append({start, length, QString()});
        }
    }
    if (!placed)
        edit.replacements.append({u0, u1 - u0, rewritten});
    edit.selectionStart = insertion.edit.selectionStart;
    edit.selectionLength = insertion.edit.selectionLength;
    return edit;
}

workspace::DocumentEdit bodyEdit(QStringView text, int selectionStart, int selectionLength,
                                 const BodyOptions &options, ClickModifiers modifiers)
{
    modifiers.alt = false;
    const int size = int(text.size());
    selectionStart = qBound(0, selectionStart, size);
    selectionLength = qBound(0, selectionLength, size - selectionStart);
    QList<std::pair<int, int>> removed;
    QString commented;
    int tagStart = -1;
    int tagLength = 0;
    for (qsizetype at = 0; (at = findStartTag(text, u"body", at)) >= 0; ++at) {
        const auto tag = readStartTag(text, at);
        // tagStart then stays -1, and the page is treated as one without a BODY tag.
        if (!tag || !tag->closed)
            break; // "<BODY" without a ">" is no tag
        tagStart = int(at);
        tagLength = int(tag->end - at);
        // The 6 is the length of "<BODY>", and only this bare form vanishes. Anything longer, even
        // by a blank, is kept as a comment, so the old settings stay readable in the page.
        if (tag->attributes.isEmpty() && tagLength == 6)
            removed.append({tagStart, tagLength});
        else
            commented = u"<!-- "_s + text.sliced(at, tagLength).toString() + u" -->"_s;
        break;
    }
    qsizetype endLength = 0;
    const bool hasEnd = findEndTag(text, u"body", 0, &endLength) >= 0;
    // An end tag is written when there is a selection to wrap or the page has no end tag yet. A
    // caret in a page that has one gets the start tag alone.
    const QString end = selectionLength > 0 || !hasEnd ? u"\r\n</BODY>"_s : QString();
    const QString start = bodyStartTag(options);
    if (!removed.isEmpty() || tagStart < 0)
        return removeAndInsert(text, removed, selectionStart, selectionLength, start, end,
                               modifiers);
    // Commenting the old tag is a removal of it and an insertion of its comment.
    const int tagEnd = tagStart + tagLength;
    const int selectionEnd = selectionStart + selectionLength;
    // Contact is not overlap here: a caret right before the old tag or right after it takes this
    // path. Only a caret inside the tag, or a selection reaching into it, goes on below.
    if (selectionEnd <= tagStart || selectionStart >= tagEnd) {
        const TagInsertion insertion =
            insertTag(text, selectionStart, selectionLength, start, end, 0, modifiers);
        workspace::DocumentEdit edit;
        const workspace::DocumentEdit::Replacement comment{tagStart, tagLength, commented};
        const workspace::DocumentEdit::Replacement tag{insertion.edit.start, insertion.edit.removed,
                                                       insertion.edit.inserted};
        edit.selectionLength = insertion.edit.selectionLength;
        // The two replacements are listed by position. A comment that comes first also moves the
        // selection by the 9 characters it adds, 5 in front of the old tag and 4 behind; one that
        // comes after moves nothing.
        if (selectionEnd <= tagStart) {
            edit.replacements = {tag, comment};
            edit.selectionStart = insertion.edit.selectionStart;
        } else {
            edit.replacements = {comment, tag};
            edit.selectionStart = insertion.edit.selectionStart + 9;
        }
        return edit;
    }
    // The selection overlaps the old tag: the comment goes in before the new tag.
    workspace::DocumentEdit edit =
        removeAndInsert(text, {{tagStart, tagLength}}, selectionStart, selectionLength,
                        QString(commented + start), end, modifiers);
    // The old tag has left its place whole, even the part outside the selection, and its text
    // lives on in the comment alone.
    return edit;
}

} // namespace vm::tags
