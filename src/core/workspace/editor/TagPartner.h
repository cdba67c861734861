#pragma once

#include <QByteArrayView>
#include <QtGlobal>

#include <functional>

// The partner of the tag at the caret: the end tag of a start tag, the start tag of an end tag.
// It works on the editor's own form of the text, UTF-8 bytes, read piece by piece, so that a
// big page is never copied: only the bytes between the two tags are read, and no more than
// PartnerSearchBound of them.
namespace vm::workspace {

// The bytes from `from` to `to` of a text of `size` bytes; the view lasts until the next read.
struct ByteReader {
    qint64 size = 0;
    std::function<QByteArrayView(qint64 from, qint64 to)> read;
};

// How far from the caret's tag the partner is looked for.
inline constexpr qint64 PartnerSearchBound = 5 * 1024 * 1024;

struct ByteRange {
    qint64 start = 0;
    qint64 length = 0;
    bool operator==(const ByteRange &) const = default;
};

struct TagPartner {
    enum class Kind {
        // The caret is not in a start or end tag, or in a tag with no partner to have: a void
        // element, a tag that closes itself, a declaration, or one inside a comment or a script.
        None,
        // `tag` and `partner` are the two tags of one element.
        Matched,
        // `tag` has no partner: no matching tag within reach, and its element's end tag is not
        // one a page may leave out.
        Unmatched,
        // The search went past PartnerSearchBound before it could tell.
        GaveUp,
    };
    Kind kind = Kind::None;
    ByteRange tag;     // from the '<' to the '>' of the tag at the caret
    ByteRange partner; // the same of its partner, when matched
    bool operator==(const TagPartner &) const = default;
};

// The tag at `caret` (a byte position) and its partner. The caret is in a tag from its '<' to
// just after its '>'; where one tag ends and the next begins, the one that begins counts. Names
// are compared without regard to case; elements of the same name nested in the element are
// counted; comments, and the text of SCRIPT and STYLE elements, are passed over.
TagPartner findTagPartner(const ByteReader &text, qint64 caret, qint64 bound = PartnerSearchBound);

// The '<' of the tag `caret` is in as findTagPartner takes it, found by looking back from the
// caret only as far as that '<'; -1 when the caret is in no tag. Over the same text, carets with
// the same tag and no further than just after its '>' have the same partner.
qint64 tagStartAt(const ByteReader &text, qint64 caret);

// The end tag for the start tag whose '>' is just before `caret` ("</B>" for "<B>", in the case
// the name was written in); empty when that '>' ends no start tag, or one of a void element, or
// one that closes itself, or one inside a comment or a script.
QByteArray endTagFor(const ByteReader &text, qint64 caret);

// Elements that have no end tag (names in lower case), and those whose end tag a page may
// leave out.
bool isVoidElement(QByteArrayView lowerCaseName);
bool endTagMayBeOmitted(QByteArrayView lowerCaseName);

// A reader over bytes held in memory.
ByteReader bytesReader(QByteArrayView bytes);

} // namespace vm::workspace
