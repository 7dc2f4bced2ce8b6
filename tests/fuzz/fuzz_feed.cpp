// Feeds arbitrary bytes to the feed reader: each document is read (its body
// kept byte for byte, no more items than elements) or refused with a cause.
// A document type declaration is always refused, wherever it stands in the
// document, so no entity is ever expanded: an accepted document holds none
// among all its tokens (the text "<!DOCTYPE" inside character data, a comment
// or a CDATA section declares nothing).

#include "platform/Feed.h"

#include <QXmlStreamReader>

#include <cstddef>
#include <cstdint>

namespace {

void check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

bool declaresDocumentType(const QByteArray& bytes)
{
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::DTD)
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const TRSS feed = Feed::Parse(bytes);
        check(feed.RawText == bytes);
        check(!declaresDocumentType(bytes));
        check(feed.Items.size() <= bytes.count('<'));
        for (const TRSSItem& item : feed.Items)
            check(!item.RawXml.isEmpty());
    } catch (const Feed::FeedError& e) {
        check(!e.message().isEmpty());
    }
    return 0;
}
