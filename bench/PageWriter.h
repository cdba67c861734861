#pragma once

// The page the benchmarks work on: markup as pages written by hand look, generated the same
// way on every run, and variants of it laid out in other ways.
#include <QByteArray>

#include <random>

namespace bench {

// How a page is laid out. The default is the hand-written page; the variants change its line
// breaks, its line lengths or add comments, each the same bytes on every run.
struct PageLayout {
    enum class Breaks { CrLf, Lf, Mixed }; // Mixed: LF or CR LF at random, half each

    Breaks breaks = Breaks::CrLf;
    int textMinWidth = 40; // the width of a paragraph's lines
    int textMaxWidth = 120;
    int commentsPerMegabyte = 0; // comment lines of 60 to 120 characters between the lines
    // Above 0: the lines are joined, their indentation dropped and a space between them, into
    // lines of `joinedMinBytes` to about `joinedMaxBytes`. Below 0: the page is one line with no
    // line break at all, as a minifier writes it.
    int joinedMinBytes = 0;
    int joinedMaxBytes = 0;

    // A comment every 15 lines or so, about 1,100 per MB, lines of 60 to 120 characters.
    static PageLayout commented()
    {
        PageLayout layout;
        layout.textMinWidth = 60;
        layout.commentsPerMegabyte = 1100;
        return layout;
    }
    // Lines of 1 to 4 KB.
    static PageLayout longLines()
    {
        PageLayout layout;
        layout.joinedMinBytes = 1024;
        layout.joinedMaxBytes = 4096;
        return layout;
    }
    // The whole page on one line.
    static PageLayout minified()
    {
        PageLayout layout;
        layout.joinedMinBytes = -1;
        return layout;
    }
    // LF and CR LF line breaks mixed at random, line by line.
    static PageLayout mixedBreaks()
    {
        PageLayout layout;
        layout.breaks = Breaks::Mixed;
        return layout;
    }
};

// Markup as pages written by hand look: nested sections with attributes, paragraphs wrapped at
// 40 to 120 characters with inline tags, link lists, tables, figures, some accented and
// non-Latin text, CR LF line breaks. The same bytes on every run.
class PageWriter {
public:
    PageWriter() = default;
    // The variant laid out as `layout` says. The choices of the layout (line breaks, line
    // lengths, comments) have their own random numbers, so a variant without comments and
    // with the default paragraph widths holds the same markup as the default page.
    explicit PageWriter(const PageLayout &layout) : m_layout(layout) {}

    // A page of at least `size` bytes; `wrapperEnd` goes at the end of the element that wraps
    // the body, and counts towards the size.
    QByteArray page(qint64 size, const QByteArray &wrapperEnd = {})
    {
        m_out.clear();
        m_out.reserve(size + 64 * 1024);
        m_lineStart = 0;
        m_nextComment = commentSpacing();
        if (m_layout.joinedMinBytes > 0)
            m_lineTarget = joinedLineTarget();
        line("<!DOCTYPE html>");
        line("<html lang=\"fr\">");
        line("<head>");
        line("  <meta charset=\"utf-8\">");
        line("  <meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">");
        line("  <title>Carnets de voyage — été à Zürich, Kraków et Ελλάδα</title>");
        line("  <link rel=\"stylesheet\" type=\"text/css\" href=\"../styles/carnets.css\">");
        line("</head>");
        line("<body class=\"archive\">");
        line("<div id=\"page\" class=\"wrapper\">");
        for (int chapter = 1; m_out.size() + wrapperEnd.size() < size; ++chapter)
            section(chapter);
        m_out += wrapperEnd;
        line("</div>");
        line("</body>");
        line("</html>");
        if (m_layout.joinedMinBytes > 0 && m_out.size() > m_lineStart)
            m_out += lineBreak();
        return m_out;
    }

private:
    void line(const QByteArray &text)
    {
        if (m_layout.commentsPerMegabyte > 0 && m_out.size() >= m_nextComment) {
            m_nextComment += commentSpacing();
            comment();
        }
        put(text);
    }
    qsizetype commentSpacing() const
    {
        return m_layout.commentsPerMegabyte > 0 ? 1024 * 1024 / m_layout.commentsPerMegabyte : 0;
    }
    void put(const QByteArray &text)
    {
        if (m_layout.joinedMinBytes == 0) {
            if (m_layout.breaks == PageLayout::Breaks::CrLf)
                m_out += text + "\r\n";
            else
                m_out += text + lineBreak();
            return;
        }
        qsizetype indent = 0;
        while (indent < text.size() && text[indent] == ' ')
            ++indent;
        if (m_out.size() > m_lineStart)
            m_out += ' ';
        m_out += QByteArrayView(text).sliced(indent);
        if (m_layout.joinedMinBytes > 0 && m_out.size() - m_lineStart >= m_lineTarget) {
            m_out += lineBreak();
            m_lineStart = m_out.size();
            m_lineTarget = joinedLineTarget();
        }
    }
    // A joined line ends after the source line that reaches this length, up to some 150 bytes
    // further.
    int joinedLineTarget()
    {
        return pickLayout(m_layout.joinedMinBytes, m_layout.joinedMaxBytes - 150);
    }
    const char *lineBreak()
    {
        if (m_layout.breaks == PageLayout::Breaks::Lf ||
            (m_layout.breaks == PageLayout::Breaks::Mixed && pickLayout(0, 1) == 0))
            return "\n";
        return "\r\n";
    }
    void comment()
    {
        const int width = pickLayout(60, 120);
        QByteArray text = "<!-- note " + QByteArray::number(pickLayout(1, 999)) + ":";
        while (text.size() < width - 14)
            text += ' ' + QByteArray(wordFrom(m_layoutRandom));
        put(text + " -->");
    }
    int pick(int from, int to) { return std::uniform_int_distribution<int>(from, to)(m_random); }
    int pickLayout(int from, int to)
    {
        return std::uniform_int_distribution<int>(from, to)(m_layoutRandom);
    }
    const char *word() { return wordFrom(m_random); }
    static const char *wordFrom(std::mt19937 &random)
    {
        static constexpr const char *words[] = {
            "lorem",      "ipsum",     "dolor",       "sit",      "amet",    "consectetur",
            "adipiscing", "elit",      "sed",         "do",       "eiusmod", "tempor",
            "incididunt", "ut",        "labore",      "et",       "dolore",  "magna",
            "aliqua",     "enim",      "ad",          "minim",    "veniam",  "quis",
            "nostrud",    "ullamco",   "laboris",     "nisi",     "aliquip", "ex",
            "ea",         "commodo",   "consequat",   "duis",     "aute",    "irure",
            "in",         "voluptate", "velit",       "esse",     "café",    "été",
            "naïve",      "Zürich",    "Straße",      "façade",   "crème",   "brûlée",
            "déjà",       "Kraków",    "smörgåsbord", "jalapeño", "«voilà»", "—",
            "12,50 €",    "Ελλάδα",    "日本語",      "Москва",   "Ærø",     "naïveté",
            "señor",      "Ångström",  "œuvre"};
        return words[std::uniform_int_distribution<int>(0, int(std::size(words)) - 1)(random)];
    }
    QByteArray phrase()
    {
        const QByteArray w = word();
        switch (pick(0, 11)) {
        case 0:
            return "<b>" + w + "</b>";
        case 1:
            return "<em>" + w + "</em>";
        case 2:
            return "<a href=\"../" + w + ".html\">" + w + "</a>";
        case 3:
            return "<span class=\"note\">" + w + "</span>";
        default:
            return w;
        }
    }
    void paragraph(const QByteArray &indent)
    {
        line(indent + (pick(0, 2) == 0 ? "<p class=\"lead\">" : "<p>"));
        const int lines = pick(2, 7);
        for (int i = 0; i < lines; ++i) {
            const int width = pick(m_layout.textMinWidth, m_layout.textMaxWidth);
            QByteArray text = indent + "  " + phrase();
            while (text.size() < width - 10)
                text += ' ' + phrase();
            line(text + (i == lines - 1 ? "." : ","));
        }
        line(indent + "</p>");
    }
    void section(int chapter)
    {
        const QByteArray n = QByteArray::number(chapter);
        line("<section class=\"chapter\" id=\"chapitre-" + n + "\" data-index=\"" + n + "\">");
        line("  <header class=\"chapter-head\">");
        line("    <h2 class=\"title\"><a name=\"c" + n + "\"></a>Chapitre " + n + " — " + word() +
             " et " + word() + "</h2>");
        line("    <p class=\"byline\">Par <span class=\"author\">Zoë Müller</span>, le " +
             QByteArray::number(pick(1, 28)) + " août 2024</p>");
        line("  </header>");
        line("  <div class=\"body\">");
        for (int p = pick(2, 4); p > 0; --p)
            paragraph("    ");
        line("    <ul class=\"links\">");
        for (int i = pick(3, 6); i > 0; --i) {
            const QByteArray k = QByteArray::number(i);
            line("      <li><a href=\"/archive/2024/page-" + n + "-" + k + ".html\" title=\"Page " +
                 k + "\">Page " + k + " : " + word() + "</a></li>");
        }
        line("    </ul>");
        line("    <table class=\"prices\" summary=\"Tarifs du chapitre " + n + "\">");
        line("      <tr><th scope=\"col\">Article</th><th scope=\"col\">Prix</th></tr>");
        for (int i = pick(2, 5); i > 0; --i)
            line("      <tr><td>" + QByteArray(word()) + " " + word() + "</td><td class=\"num\">" +
                 QByteArray::number(pick(1, 99)) + ",50&nbsp;€</td></tr>");
        line("    </table>");
        line("    <figure class=\"photo\">");
        line("      <img src=\"images/photo-" + n +
             ".jpg\" alt=\"Vue sur la baie\" width=\"640\" "
             "height=\"480\">");
        line("      <figcaption>Le port au crépuscule, " + QByteArray(word()) + "</figcaption>");
        line("    </figure>");
        line("  </div>");
        line("</section>");
    }

    PageLayout m_layout;
    std::mt19937 m_random{20240812};
    std::mt19937 m_layoutRandom{20240813};
    QByteArray m_out;
    qsizetype m_lineStart = 0;   // where the joined line being written starts
    qsizetype m_lineTarget = 0;  // its length
    qsizetype m_nextComment = 0; // the size of the page at which the next comment goes in
};

} // namespace bench
