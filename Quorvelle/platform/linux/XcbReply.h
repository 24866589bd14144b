#pragma once

#include <cstdlib>
#include <memory>

namespace quorvelle {

// What xcb hands back (replies, key code lists) is malloc'ed and freed by the caller.
struct XcbFree {
    void operator()(void* pointer) const { std::free(pointer); }
};
template <typename T>
using XcbReply = std::unique_ptr<T, XcbFree>;

} // namespace quorvelle
