/*
 * Builds the placeholder paragraphs anew on each call and picks one of them by the low two bits of
 * an index.
 */
#include "LoremIpsum.h"

namespace pellandrine::LoremIpsum {

QStringList paragraphs()
{
    // `paragraph` relies on exactly four entries: with fewer, its index could run past the end,
    // and with more, the later ones would never be picked.
    return {
        QStringLiteral("Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor incididunt ut "
                       "labore et dolore magna aliqua. Ut enim ad minim veniam, quis nostrud exercitation ullamco "
                       "laboris nisi ut aliquip ex ea commodo consequat."),
        QStringLiteral("Duis aute irure dolor in reprehenderit in voluptate velit esse cillum dolore eu fugiat nulla "
                       "pariatur. Excepteur sint occaecat cupidatat non proident, sunt in culpa qui officia deserunt "
                       "mollit anim id est laborum."),
        QStringLiteral("Curabitur pretium tincidunt lacus, ut faucibus magna sollicitudin vitae. Nunc tempor velit "
                       "sed arcu porta, non dictum eros varius. Aliquam erat volutpat, donec luctus urna quis ante "
                       "gravida, vel placerat justo nunc."),
        QStringLiteral("Praesent dapibus, neque id cursus faucibus, tortor neque egestas augue, eu vulputate magna "
                       "eros eu erat. Vivamus lacinia ligula in mauris feugiat, at ornare libero tempus. Sed quis "
                       "orci et nibh massa."),
    };
}

QString paragraph(int index)
{
    // The mask keeps negative indices in range where a remainder would not: -2 & 3 is 2, while -2
    // % 4 is -2. An index of 5 gives 1.
    return paragraphs().at(index & 3);
}

} // namespace pellandrine::LoremIpsum
