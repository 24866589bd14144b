#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace pellandrine {

// Four fixed paragraphs of Latin placeholder text, each one line of ASCII ending in ".".
namespace LoremIpsum {

[[nodiscard]] QStringList paragraphs();
// The paragraph at the index's two lowest bits: any index is valid, -1 gives the last.
[[nodiscard]] QString paragraph(int index);

} // namespace LoremIpsum

} // namespace pellandrine
