// Feeds arbitrary bytes to the feed reader: each document is read (its body
// kept byte for byte, no more items than elements) or refused with a cause.
// A document type declaration is always refused, so no entity is ever expanded.

#include "platform/Feed.h"

#include <cstddef>
#include <cstdint>

namespace {

void check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const TRSS feed = Feed::Parse(bytes);
        check(feed.RawText == bytes);
        check(!bytes.contains("<!DOCTYPE"));
        check(feed.Items.size() <= bytes.count('<'));
        for (const TRSSItem& item : feed.Items)
            check(!item.RawXml.isEmpty());
    } catch (const Feed::FeedError& e) {
        check(!e.message().isEmpty());
    }
    return 0;
}
