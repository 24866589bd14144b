#pragma once

#include <QtCore/QString>

namespace pellandrine {

// What a language model writes, as the plain text Quorvelle shows: models answer in Markdown
// ("**Tip:** ...") however they are asked, and its markers read as noise in a plain-text view.
// The markers of emphasis, code, headings, quotes, rules, links and images are taken away (a link
// and an image keep their words, never their address), list items start with a bullet, and a
// backslash-escaped character stays as itself. Everything else, HTML included, is left as the
// characters it is: the result is for plain-text views only and is never read as markup.
[[nodiscard]] QString modelPlainText(const QString& markdown);

} // namespace pellandrine
