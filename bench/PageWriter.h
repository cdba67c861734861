#pragma once

// The page the benchmarks work on: markup as pages written by hand look, generated the same
// way on every run.
#include <QByteArray>

#include <random>

namespace bench {

// Markup as pages written by hand look: nested sections with attributes, paragraphs wrapped at
// 40 to 120 characters with inline tags, link lists, tables, figures, some accented and
// non-Latin text, CR LF line breaks. The same bytes on every run.
class PageWriter {
public:
    // A page of at least `size` bytes; `wrapperEnd` goes at the end of the element that wraps
    // the body, and counts towards the size.
    QByteArray page(qint64 size, const QByteArray &wrapperEnd = {})
    {
        m_out.clear();
        m_out.reserve(size + 64 * 1024);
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
        return m_out;
    }

private:
    void line(const QByteArray &text) { m_out += text + "\r\n"; }
    int pick(int from, int to) { return std::uniform_int_distribution<int>(from, to)(m_random); }
    const char *word()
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
        return words[pick(0, int(std::size(words)) - 1)];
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
            const int width = pick(40, 120);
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

    std::mt19937 m_random{20240812};
    QByteArray m_out;
};

} // namespace bench
