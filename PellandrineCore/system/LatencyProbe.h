#pragma once

#include <QtCore/QtGlobal>

namespace pellandrine {

// Where the latency tile's check connects. A public name-resolution service's IPv4 address that
// accepts TCP on 443; nothing is sent, only the connection time is measured. The latency
// widget's description and help text name this address, so they read it from here too.
namespace LatencyProbe {

inline constexpr char address[] = "1.1.1.1";
inline constexpr quint16 port = 443;

} // namespace LatencyProbe

} // namespace pellandrine
