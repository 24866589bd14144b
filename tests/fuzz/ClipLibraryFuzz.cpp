// The clipboard library file: whatever bytes are on disk either decode into a library that saves
// and reloads unchanged, or fail as a whole; neither crashes. A decoded library also goes
// through the insert rule, whose limit must hold afterwards.
#include <PellandrineCore/clipboard/ClipboardLibrary.h>
#include <PellandrineCore/store/JSONFileStore.h>

#include <cstdint>
#include <cstdlib>

using namespace pellandrine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    auto json = JSONFileStore::decode(bytes);
    if (!json)
        return 0;
    QString error;
    auto library = ClipboardLibrary::fromJson(json.value(), &error);
    if (!library) {
        if (error.isEmpty())
            std::abort();
        return 0;
    }

    const auto saved = JSONFileStore::encode(library->toJson());
    if (!saved)
        std::abort();
    auto again = JSONFileStore::decode(*saved);
    if (!again)
        std::abort();
    auto reloaded = ClipboardLibrary::fromJson(again.value(), &error);
    if (!reloaded || *reloaded != *library)
        std::abort();

    if (!library->items.isEmpty()) {
        const int limit = int(size % 7) - 1;
        ClipItem copy = library->items.last();
        copy.id = QUuid::createUuid();
        const qsizetype before = library->items.size();
        const QList<ClipItem> removed = library->insert(copy, limit);
        qsizetype unkept = 0;
        for (const ClipItem& item : library->items)
            unkept += item.isKept() ? 0 : 1;
        if (unkept > qMax(limit, 0) || library->items.size() + removed.size() > before + 1)
            std::abort();
    }
    return 0;
}
