// The profile file: whatever bytes are on disk either decode into profiles that save and reload
// unchanged (keys this version does not know included), or fail as a whole with a reason; neither
// crashes. Decoded profiles also go through the entry operations, which must keep every entry.
#include <PellandrineCore/profiles/Profile.h>
#include <PellandrineCore/store/JSONFileStore.h>
#include <PellandrineCore/store/JsonCodec.h>

#include <cstdint>
#include <cstdlib>

using namespace pellandrine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    auto json = JSONFileStore::decode(bytes);
    if (!json) {
        // The offset of a parse error lies within the file.
        const QString message = json.error().message;
        const qsizetype at = message.indexOf(QStringLiteral("at offset "));
        if (at >= 0 && message.mid(at + 10).section(QLatin1Char(':'), 0, 0).toLongLong() > qsizetype(size))
            std::abort();
        return 0;
    }
    QString error;
    auto profiles = JsonCodec<QList<Profile>>::decode(json.value(), &error);
    if (!profiles) {
        if (error.isEmpty())
            std::abort();
        return 0;
    }

    const auto saved = JSONFileStore::encode(JsonCodec<QList<Profile>>::encode(*profiles));
    if (!saved)
        std::abort();
    auto again = JSONFileStore::decode(*saved);
    if (!again)
        std::abort();
    auto reloaded = JsonCodec<QList<Profile>>::decode(again.value(), &error);
    if (!reloaded || *reloaded != *profiles)
        std::abort();
    // A second save gives the same bytes.
    const auto resaved = JSONFileStore::encode(JsonCodec<QList<Profile>>::encode(*reloaded));
    if (!resaved || *resaved != *saved)
        std::abort();

    for (Profile profile : *profiles) {
        const qsizetype count = profile.items.size();
        if (count == 0)
            continue;
        const QUuid first = profile.items.first().id;
        const QUuid last = profile.items.last().id;
        profile.move(first, last);
        profile.move(last, first);
        if (profile.items.size() != count)
            std::abort();
        profile.insert(DockItem::makeWidget(QStringLiteral("clock")), first);
        if (profile.items.size() != count + 1 || !profile.containsWidget(QStringLiteral("clock")))
            std::abort();
    }
    return 0;
}
