// The text transforms on any text and any selection: each ends; the tag case changes only the
// case of letters, one character for one; the removals only delete (Remove Indents may also turn
// a tab into a space); Perl marks put on and taken off give the text back; the text-only view
// ends.
//
// Input: two bytes of selection start, two of selection length; the rest is the text, UTF-8,
// with its line breaks made CR LF as the engine has them.
#include "core/tags/TextTransforms.h"

#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace {

using vm::workspace::TextEdit;

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "fuzz_text_transforms: %s\n", what);
    __builtin_trap();
}

void check(bool condition, const char *what)
{
    if (!condition)
        fail(what);
}

QString applied(const QString &text, const std::optional<TextEdit> &edit)
{
    if (!edit)
        return text;
    check(edit->start >= 0 && edit->removed >= 0 && edit->start + edit->removed <= text.size(),
          "the edit lies in the text");
    QString result = text;
    result.replace(edit->start, edit->removed, edit->inserted);
    check(edit->selectionStart >= 0 && edit->selectionLength >= 0 &&
              edit->selectionStart + edit->selectionLength <= result.size(),
          "the selection lies in the result");
    return result;
}

// Whether `part` is `whole` with some characters left out (tabs of `whole` may be spaces).
bool onlyDeletes(const QString &whole, const QString &part, bool tabsToSpaces)
{
    qsizetype j = 0;
    for (qsizetype i = 0; i < whole.size() && j < part.size(); ++i) {
        if (whole[i] == part[j] || (tabsToSpaces && whole[i] == u'\t' && part[j] == u' '))
            ++j;
    }
    return j == part.size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 4)
        return 0;
    const int start = data[0] | (data[1] << 8);
    const int length = data[2] | (data[3] << 8);
    QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 4), qsizetype(size - 4));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text.replace(u'\n', QStringLiteral("\r\n"));

    for (const bool upper : {true, false}) {
        const QString result = applied(text, vm::tags::setTagCase(text, upper, start, length));
        check(result.size() == text.size(), "tag case keeps the length");
        for (qsizetype i = 0; i < text.size(); ++i)
            check(result[i] == text[i] || result[i].toLower() == text[i].toLower() ||
                      result[i].toUpper() == text[i].toUpper(),
                  "tag case changes only letter case");
    }
    check(onlyDeletes(text, applied(text, vm::tags::removeComments(text, start, length)), false),
          "remove comments only deletes");
    check(onlyDeletes(text, applied(text, vm::tags::removeLinespaces(text, start, length)), false),
          "remove linespaces only deletes");
    check(onlyDeletes(text, applied(text, vm::tags::removeIndents(text, start, length)), true),
          "remove indents only deletes");

    const int lines = vm::tags::lineCount(text);
    const int first = lines > 0 ? start % lines : 0;
    const int last = lines > 0 ? std::max(first, length % lines) : -1;
    const QString marked =
        applied(text, vm::tags::perlCommentLines(text, first, last, start, length));
    check(applied(marked, vm::tags::perlUncommentLines(marked, first, last, 0, 0)) == text,
          "Perl marks come off again");
    applied(text, vm::tags::perlComment(text, start, length));
    applied(text, vm::tags::perlUncomment(text, start, length));
    for (const auto mode :
         {vm::tags::CaseMode::Upper, vm::tags::CaseMode::Lower, vm::tags::CaseMode::Sentence,
          vm::tags::CaseMode::Initial, vm::tags::CaseMode::Toggle})
        applied(text, vm::tags::changeSelectionCase(text, start, length, mode));
    (void)vm::tags::textOnly(text);
    return 0;
}
