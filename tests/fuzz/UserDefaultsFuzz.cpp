// The user-defaults file: whatever bytes are on disk, every entry is either read as a value of its
// kind or kept as it stood; a save of what was read (with the kept entries) reads back as the same
// values and the same kept entries, and a second save gives the same bytes. Nothing crashes, and no
// number the file holds reaches an undefined conversion.
#include <PellandrineCore/store/DefaultsFile.h>
#include <PellandrineCore/store/JSONFileStore.h>

#include <cstdint>
#include <cstdlib>

using namespace pellandrine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    auto json = JSONFileStore::decode(bytes);
    if (!json || !json.value().isObject())
        return 0;
    const QJsonObject file = json.value().toObject();
    const DefaultsFile read = DefaultsFile::decode(file);
    if (read.values.size() + read.unread.size() != file.size() || read.reasons.size() != read.unread.size())
        std::abort();

    const auto saved = JSONFileStore::encode(DefaultsFile::encode(read.values, read.unread));
    if (!saved)
        std::abort();
    auto again = JSONFileStore::decode(*saved);
    if (!again || !again.value().isObject())
        std::abort();
    const DefaultsFile reread = DefaultsFile::decode(again.value().toObject());
    if (reread.values != read.values || reread.unread != read.unread)
        std::abort();
    const auto resaved = JSONFileStore::encode(DefaultsFile::encode(reread.values, reread.unread));
    if (!resaved || *resaved != *saved)
        std::abort();
    return 0;
}
