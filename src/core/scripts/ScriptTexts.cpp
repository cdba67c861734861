/*
 * Builds the HTML and JavaScript that the script generators insert, from option values alone and
 * without looking at a page. Escaping helpers prepare text for the layers it passes through: a
 * script string, an attribute, or one inside the other. The script blocks define functions that
 * the separately built menus, calls and buttons use, so function names, argument order and image
 * names must agree between them. The placement code searches for marker comments written here and
 * reads the button count from one of them, so their wording has to match on both sides.
 */
#include "core/scripts/ScriptTexts.h"

#include "core/tags/StartTag.h"

using namespace Qt::StringLiterals;

namespace vm::scripts {

namespace {

const QString CrLf = QStringLiteral("\r\n");

QString number(qint64 n)
{
    return QString::number(n);
}

} // namespace

// Returns the string's content without quotes around it. Both kinds of quote are escaped, so the
// caller may use either. Going character by character keeps the added backslashes from being
// escaped again.
QString javaScriptString(QStringView text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            out += u"\\\\"_s;
            break;
        case '"':
            out += u"\\\""_s;
            break;
        case '\'':
            out += u"\\'"_s;
            break;
        case '\r':
            out += u"\\r"_s;
            break;
        case '\n':
            out += u"\\n"_s;
            break;
        // Without this, a value holding a closing script tag would end the script element in the
        // middle of the string. JavaScript turns the escape back into "<".
        case '<':
            out += u"\\x3C"_s;
            break;
        default:
            out += c;
        }
    }
    return out;
}

// For a script string inside an event attribute in double quotes. The browser decodes the
// attribute before it runs the script, so the script escaping is done first and the attribute
// escaping on top: a double quote becomes a backslash and then "&quot;".
QString eventAttributeString(QStringView text)
{
    QString out;
    const QString script = javaScriptString(text);
    out.reserve(script.size() + 8);
    for (const QChar c : script) {
        if (c == u'&')
            out += u"&amp;"_s;
        else if (c == u'"')
            out += u"&quot;"_s;
        else
            out += c;
    }
    return out;
}

// Encodes both quotes, so the result fits an attribute in either kind. The image written by the
// time-limited script uses single quotes and needs this.
QString attributeText(QStringView text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (c == u'&')
            out += u"&amp;"_s;
        else if (c == u'"')
            out += u"&quot;"_s;
        else if (c == u'\'')
            out += u"&#39;"_s;
        else
            out += c;
    }
    return out;
}

QString makeImageTag(QStringView reference, QStringView altText, qint64 width, qint64 height,
                     bool withPrefix)
{
    // Without the prefix the result begins at " SRC=", for a caller that supplies the tag's
    // opening itself.
    QString tag = withPrefix ? QStringLiteral("<IMG") : QString();
    tag += u" SRC="_s + tags::quotedValue(reference) + u" ALT="_s + tags::quotedValue(altText);
    // A width or height of zero or less is left out, so the browser uses the image's own size.
    if (width > 0)
        tag += u" WIDTH="_s + number(width);
    if (height > 0)
        tag += u" HEIGHT="_s + number(height);
    // The ">" stays the last character: dropLinkMenuLines and mouseOverAnchor test for it when
    // they add attributes to an image tag.
    tag += u" BORDER=0>"_s;
    return tag;
}

// ---- Drop-down links menu ---------------------------------------------------------------------

QString dropLinkScriptBlock()
{
    // go_DropList does nothing for an empty link; an empty window name loads the link in the
    // current window, another name opens or reuses that window. The empty last entry gives a blank
    // line after the block, as CR LF is added to each entry.
    static const QStringList lines = {
        QStringLiteral("<!-- **DropLinks Script** -->"),
        QStringLiteral(R"js(<SCRIPT LANGUAGE="Javascript" TYPE="text/javascript"><!--)js"),
        QStringLiteral(R"js(function go_DropList(link, windowname){if(link == "")return;)js"),
        QStringLiteral(
            R"js(var anewwin;if (windowname != "") anewwin = window.open("",windowname);)js"),
        QStringLiteral("else anewwin = this.window;anewwin.location = link;}"),
        QStringLiteral("//-->"),
        QStringLiteral("</SCRIPT>"),
        QStringLiteral("<!-- **End of DropLinks List** -->"),
        QString(),
    };
    QString block;
    for (const QString &line : lines)
        block += line + CrLf;
    return block;
}

// Some entries carry a line break of their own, so joining them leaves a blank line there. The
// menu and form names go into attributes and script as they are and must therefore be plain names,
// such as isMenuName accepts.
QStringList dropLinkMenuLines(const DropLinkOptions &o)
{
    const QString &m = o.menuName;
    const QString &f = o.formName;
    // Stays empty when no new window is wanted, which go_DropList takes as the current window.
    const QString w = o.newWindow ? eventAttributeString(o.windowName) : QString();
    const QString nbsp4 = QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;");

    QStringList lines;
    lines << QStringLiteral("<!-- **DropDown Menu Start** -->");
    // What is opened here, outer alignment first and then the table, is closed in reverse order
    // after the form; a change to one end needs the same at the other.
    QString opening = o.alignment == DropAlignment::Center  ? QStringLiteral("<CENTER>")
                      : o.alignment == DropAlignment::Right ? QStringLiteral("<DIV ALIGN=RIGHT>")
                                                            : QString();
    if (o.border)
        opening += u"<TABLE CELLSPACING=0 BORDER="_s + o.borderSize + u" BGCOLOR="_s +
                   tags::quotedValue(o.borderColour) +
                   u"><TR><TD ALIGN=CENTER VALIGN=MIDDLE><BR>"_s;
    if (!opening.isEmpty())
        lines << opening;
    lines << u"<FORM NAME=\""_s + f + u"\">"_s;
    if (o.border)
        lines << nbsp4;
    QString select = u"<SELECT NAME=\""_s + m + u"\""_s;
    if (o.trigger == DropTrigger::Selection)
        select += QStringLiteral(
            R"js( onChange="b=this.selectedIndex;go_DropList(this.options[b].value,'')")js");
    lines << select + u">"_s;
    for (const DropLinkEntry &entry : o.entries)
        lines << u"<OPTION Value="_s + tags::quotedValue(entry.location) + u">"_s + entry.text;
    lines << u"</SELECT>"_s + CrLf;

    // A link has no `form` property as a button has, so the menu is reached through the document
    // and the form's name.
    const QString statement = u"b=document."_s + f + u"."_s + m +
                              u".selectedIndex;go_DropList(document."_s + f + u"."_s + m +
                              u".options[b].value,'"_s + w + u"')"_s;
    // Returning false keeps the browser from following "#", which would scroll the page to its
    // top.
    const QString link = u"<A HREF=\"#\" onClick=\""_s + statement + u";return false\">"_s;
    switch (o.trigger) {
    case DropTrigger::Button:
        lines << u"<INPUT TYPE=\"Button\" VALUE="_s + tags::quotedValue(o.clickText) +
                     u" onClick=\"b=this.form."_s + m + u".selectedIndex;go_DropList(this.form."_s +
                     m + u".options[b].value,'"_s + w + u"')\">"_s;
        break;
    case DropTrigger::Text:
        lines << u"&nbsp;&nbsp;"_s + link + o.clickText + u"</A>"_s + CrLf;
        break;
    case DropTrigger::Image: {
        // The attribute goes in before the final ">": "BORDER=0>" becomes "BORDER=0
        // ALIGN=ABSMIDDLE>". A tag that ends otherwise is used unchanged.
        QString image = o.imageTag;
        if (image.endsWith(u'>'))
            image.insert(image.size() - 1, u" ALIGN=ABSMIDDLE"_s);
        lines << link + image + u"</A>"_s + CrLf;
        break;
    }
    case DropTrigger::Selection:
        // The menu itself is the trigger here, so an empty line stands where the button or link
        // would be.
        lines << QString();
        break;
    }
    if (o.border)
        lines << nbsp4;
    QString closing = QStringLiteral("</FORM>");
    if (o.border)
        closing += u"</TD></TR></TABLE>"_s;
    if (o.alignment == DropAlignment::Center)
        closing += u"</CENTER>"_s;
    else if (o.alignment == DropAlignment::Right)
        closing += u"</DIV>"_s;
    lines << closing;
    lines << QStringLiteral("<!-- **DropDown Menu End** -->");
    return lines;
}

QString dropLinkMenu(const DropLinkOptions &options)
{
    return dropLinkMenuLines(options).join(CrLf);
}

// Accepts ASCII letters, digits and underscores with no digit in front, so that the name can
// follow a dot in the menu's script. "LinkList1" passes; "1List" fails, and so does "my-list",
// which the script would read as a subtraction.
bool isMenuName(QStringView name)
{
    if (name.isEmpty() || (name.front() >= u'0' && name.front() <= u'9'))
        return false;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        const bool ok =
            (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_';
        if (!ok)
            return false;
    }
    return true;
}

// ---- Time-limited image -----------------------------------------------------------------------

QString timeLimitedScriptBlock()
{
    // ntm writes the image and text until more than Period days have passed since the given date;
    // one day is 24*60*60*1000 = 86,400,000 milliseconds. Month is lowered by one because
    // JavaScript counts months from 0. Src and Alt are written between single quotes, so they must
    // arrive already encoded for an attribute.
    return QStringLiteral("<!-- **Time-Limited Image Script** -->\r\n"
                          "<SCRIPT LANGUAGE= \"JavaScript\" TYPE=\"text/javascript\"><!--\r\n"
                          "function ntm(Day,Month,Year,Period,Src,Width,Height,Alt,Text){var "
                          "realYear = Year;if (realYear < 50)realYear += 100;\r\n"
                          "var ADate = new Date(Year, Month-1, Day);var newDate = new Date();var "
                          "endtime = Period*24*60*60*1000;\r\n"
                          "if ((newDate.getTime()-ADate.getTime()) <=  endtime){if "
                          "(Src!=\"\")document.write(\"<IMG SRC='\"+Src+\"'") +
           QStringLiteral(
               R"js("+(Width>0?" WIDTH="+Width:"")+(Height>0?" HEIGHT="+Height:"")+")js") +
           QStringLiteral(" ALT='\"+Alt+\"' BORDER=0 ALIGN=ABSMIDDLE>\");if (Text != "
                          "'')document.write(Text);}}\r\n"
                          "//-->\r\n"
                          "</SCRIPT>\r\n"
                          "<!-- **End of time-limited image script** -->\r\n");
}

// The arguments follow the order of ntm's parameters. Source and alternative text are first
// encoded for the attribute and then for the script string, the reverse of eventAttributeString,
// because here the script runs first and writes the HTML: "Tom's" is passed as "Tom&#39;s". The
// additional text is escaped for the string alone, so markup in it takes effect in the page.
QString timeLimitedCall(const TimeLimitedOptions &o)
{
    return u"<SCRIPT LANGUAGE= \"JavaScript\" TYPE=\"text/javascript\"><!--\r\nntm("_s +
           number(o.from.day()) + u","_s + number(o.from.month()) + u","_s +
           QString::number(o.from.year()).rightJustified(4, u'0') + u","_s + number(o.period) +
           u",\""_s + javaScriptString(attributeText(o.source)) + u"\","_s + number(o.width) +
           u","_s + number(o.height) + u",\""_s + javaScriptString(attributeText(o.altText)) +
           u"\",\""_s + javaScriptString(o.additionalText) + u"\");//--></SCRIPT>\r\n"_s;
}

// ---- Last-modified date -----------------------------------------------------------------------

QString lastModifiedScript(QStringView textBefore)
{
    // The day array starts with Sunday because getDay() gives 0 for it, and getYear() counts from
    // 1900, hence the addition. With "Updated" as the text before, the page shows "Updated Tuesday
    // 5 March, 2024."; the space after the text comes from the script.
    return QStringLiteral(
               "<!-- **Script - Date Last Modified** -->\r\n"
               "<SCRIPT LANGUAGE=\"JavaScript\" TYPE=\"text/javascript\"><!--\r\n"
               "var DayName = new "
               "Array(\"Sunday\",\"Monday\",\"Tuesday\",\"Wednesday\",\"Thursday\",\"Friday\","
               "\"Saturday\");"
               "var MonthName = new "
               "Array(\"January\",\"February\",\"March\",\"April\",\"May\",\"June\",\"July\","
               "\"August\",\"September\",\"October\",\"November\",\"December\");\r\n"
               "var ModDate = new Date(document.lastModified);\r\n"
               "document.write(\"") +
           javaScriptString(textBefore) +
           QStringLiteral(
               " \" + DayName[ModDate.getDay()] + \" \" + ModDate.getDate() + \" \" + "
               "MonthName[ModDate.getMonth()] + \", \" + (ModDate.getYear()+1900) + \".\");\r\n"
               "//-->\r\n"
               "</SCRIPT>\r\n"
               "<!-- **End of Date Modified Script** -->\r\n");
}

// ---- Mouse-over button ------------------------------------------------------------------------

QString mouseOverScriptBlock(const MouseOverOptions &o)
{
    // Holds the images of button 1. The "1" before "**End of Up buttons**" is the button count
    // that planMouseOverButton reads and raises, and the three end markers are where it adds
    // lines, so slashes, spacing and case matter. In butn_down a `stick` of 1 loads the "on"
    // picture into the up and down images, so the button keeps showing it when the mouse leaves.
    return QStringLiteral("<!-- **MouseOver Button Script** -->\r\n"
                          "<SCRIPT LANGUAGE=\"JavaScript\" TYPE=\"text/javascript\"><!--\r\n"
                          "var Ver = navigator.appVersion;var OK = 1;if (Ver.indexOf(\"MSIE\") == "
                          "-1){if (Ver.charAt(0) == \"2\")OK=0;}\r\n"
                          "if(OK==1){\r\nabut1up=new Image(); abut1up.src=\"") +
           javaScriptString(o.up) +
           QStringLiteral("\";\r\n"
                          "//1 **End of Up buttons**\r\n\n"
                          "abut1down=new Image(); abut1down.src=\"") +
           javaScriptString(o.down) +
           QStringLiteral("\";\r\n"
                          "//**End of Down buttons**\r\n\n"
                          "abut1on=new Image(); abut1on.src=\"") +
           javaScriptString(o.on) +
           QStringLiteral(
               "\";}\r\n"
               "//**End of On buttons**\r\n\n"
               "function butn_down(imgName,stick){if(OK==1){if "
               "(stick==1){imgUp=eval(imgName+\"up\");imgDown=eval(imgName+\"down\");imgOn="
               "eval(imgName+\"on\");imgUp.src=imgOn.src;imgDown.src=imgOn.src;}imgdown=eval("
               "imgName + \"down.src\");document [imgName].src=imgdown;}}\r\n"
               "function butn_up(imgName){if(OK==1){imgup=eval(imgName + "
               "\"up.src\");document [imgName].src=imgup;}}\r\n"
               "// -->\r\n"
               "</SCRIPT>\r\n<!-- **End of MouseOver Button Script** -->");
}

// Gives button k its up image. The line break at the end keeps the marker that follows at the
// start of its own line.
QString mouseOverUpLine(int k, QStringView up)
{
    const QString n = number(k);
    return u"abut"_s + n + u"up=new Image();abut"_s + n + u"up.src=\""_s + javaScriptString(up) +
           u"\";\r\n"_s;
}

QString mouseOverDownLine(int k, QStringView down)
{
    const QString n = number(k);
    return u"abut"_s + n + u"down=new Image(); abut"_s + n + u"down.src=\""_s +
           javaScriptString(down) + u"\";\r\n"_s;
}

QString mouseOverOnLine(int k, QStringView on)
{
    const QString n = number(k);
    return u"abut"_s + n + u"on=new Image(); abut"_s + n + u"on.src=\""_s + javaScriptString(on) +
           u"\";\r\n"_s;
}

// The link of button k. Its image name must be the prefix used for the images in the script block,
// since the handlers build names such as "abut2down" from it and find the picture in the document
// by it.
QString mouseOverAnchor(int k, const MouseOverOptions &o)
{
    const QString name = u"abut"_s + number(k);
    // Without an address the link points to "#" and the button's name.
    QString a = u"<A HREF="_s + tags::quotedValue(o.url.isEmpty() ? u"#"_s + name : o.url);
    // A setting that is neither Click nor MouseOver gets both sets of handlers. Hovering passes 0
    // and is undone when the mouse leaves; a click passes 1 and lasts.
    if (o.changeOn != ChangeOn::Click)
        a += u" onMouseover = \"butn_down('"_s + name + u"',0)\" onMouseout = \"butn_up('"_s +
             name + u"')\""_s;
    if (o.changeOn != ChangeOn::MouseOver)
        a += u" onClick = \"butn_down('"_s + name + u"',1)\""_s;
    a += u">"_s;
    QString image = o.imageTag;
    // The final ">" is taken off so that NAME and ALIGN can be added, and is put back with them; a
    // tag given without one ends up closed as well.
    if (image.endsWith(u'>'))
        image.chop(1);
    a += image + u" NAME=\""_s + name + u"\" ALIGN=MIDDLE>"_s;
    // Decides where the link closes: after the text when that belongs to the link, otherwise right
    // after the image, which is also the case when there is no text.
    const bool textInLink = !o.linkText.isEmpty() && o.textInLink;
    if (!textInLink)
        a += u"</A>"_s;
    if (!o.linkText.isEmpty()) {
        a += u"&nbsp;"_s + o.linkText;
        if (textInLink)
            a += u"</A>"_s;
    }
    a += CrLf;
    return a;
}

} // namespace vm::scripts
