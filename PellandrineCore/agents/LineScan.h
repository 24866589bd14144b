#pragma once

namespace pellandrine {

// How a log reader walks its tail lines. `byteFilter` first looks at a line's bytes and skips
// parsing when it cannot answer what the walk still looks for; `parseEvery` parses every line.
// Both give the same session; the second exists so tests and the fuzzer can prove that.
enum class LineScan { byteFilter, parseEvery };

} // namespace pellandrine
