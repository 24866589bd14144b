#pragma once

#include "HackerNewsStory.h"

#include <PellandrineCore/web/FeedCache.h>

namespace pellandrine {

struct HackerNewsCacheFile {
    static constexpr const char* payloadKey = "story";
    static constexpr const char* notAnObject = "expected a Hacker News cache object";
};

// The Hacker News cache file's record: the story shown and when it came from the network.
using HackerNewsCache = FeedCache<HackerNewsStory, HackerNewsCacheFile>;

} // namespace pellandrine
