#include "ModelText.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>

namespace pellandrine {

namespace {

// A backslash-escaped punctuation character stands for itself: it is parked on a private-use
// character while the markers are taken away, so "\*" never opens an emphasis.
constexpr char16_t modelTextParked = 0xE000;
const QString modelTextEscapable = QStringLiteral("\\`*_{}[]()#+-.!~>|");

QString modelTextPark(const QString& line)
{
    QString out;
    out.reserve(line.size());
    for (qsizetype i = 0; i < line.size(); ++i) {
        const qsizetype escaped = i + 1 < line.size() && line[i] == QLatin1Char('\\')
            ? modelTextEscapable.indexOf(line[i + 1]) : -1;
        if (escaped >= 0) {
            out += QChar(char16_t(modelTextParked + escaped));
            ++i;
        } else {
            out += line[i];
        }
    }
    return out;
}

QString modelTextUnpark(QString text)
{
    for (QChar& c : text) {
        const int index = c.unicode() - modelTextParked;
        if (index >= 0 && index < modelTextEscapable.size())
            c = modelTextEscapable[index];
    }
    return text;
}

// The inline markers of text outside code spans.
QString modelTextInline(QString text)
{
    static const QRegularExpression image(QStringLiteral("!\\[([^\\]]*)\\]\\([^)]*\\)"));
    static const QRegularExpression link(QStringLiteral("\\[([^\\]]+)\\]\\([^)]*\\)"));
    static const QRegularExpression autolink(QStringLiteral("<((?:https?|mailto):[^>\\s]*)>"));
    static const QRegularExpression strongStars(QStringLiteral("\\*\\*(?=\\S)(.+?)(?<=\\S)\\*\\*"));
    static const QRegularExpression strongUnderscores(QStringLiteral("(?<!\\w)__(?=\\S)(.+?)(?<=\\S)__(?!\\w)"));
    static const QRegularExpression struck(QStringLiteral("~~(?=\\S)(.+?)(?<=\\S)~~"));
    // A single star or underscore only where it hugs words on its inner sides and none on its
    // outer sides: "2 * 3 * 4" and snake_case_names are no emphasis.
    static const QRegularExpression emphasisStar(QStringLiteral("(?<![*\\w])\\*(?=[^\\s*])(.+?)(?<=[^\\s*])\\*(?![*\\w])"));
    static const QRegularExpression emphasisUnderscore(QStringLiteral("(?<!\\w)_(?=[^\\s_])(.+?)(?<=[^\\s_])_(?!\\w)"));
    text.replace(image, QStringLiteral("\\1"));
    text.replace(link, QStringLiteral("\\1"));
    text.replace(autolink, QStringLiteral("\\1"));
    text.replace(strongStars, QStringLiteral("\\1"));
    text.replace(strongUnderscores, QStringLiteral("\\1"));
    text.replace(struck, QStringLiteral("\\1"));
    text.replace(emphasisStar, QStringLiteral("\\1"));
    text.replace(emphasisUnderscore, QStringLiteral("\\1"));
    return text;
}

// One line outside a fenced block: its block marker, then the inline markers of the parts that
// are not code spans (whose contents stay as they are).
QString modelTextLine(const QString& raw)
{
    static const QRegularExpression rule(QStringLiteral("^\\s{0,3}([-*_])(\\s*\\1){2,}\\s*$"));
    static const QRegularExpression heading(QStringLiteral("^\\s{0,3}#{1,6}\\s+(.*?)(\\s+#+)?\\s*$"));
    static const QRegularExpression quote(QStringLiteral("^\\s{0,3}(>\\s?)+"));
    static const QRegularExpression bullet(QStringLiteral("^(\\s*)[-*+]\\s+"));
    static const QRegularExpression codeSpan(QStringLiteral("(`+)(.+?)\\1"));
    QString line = modelTextPark(raw);
    if (rule.match(line).hasMatch())
        return {};
    if (const QRegularExpressionMatch match = heading.match(line); match.hasMatch())
        line = match.captured(1);
    line.remove(quote);
    line.replace(bullet, QStringLiteral("\\1\u2022 "));

    QString out;
    qsizetype from = 0;
    for (QRegularExpressionMatchIterator spans = codeSpan.globalMatch(line); spans.hasNext();) {
        const QRegularExpressionMatch span = spans.next();
        out += modelTextInline(line.mid(from, span.capturedStart() - from));
        out += span.captured(2).trimmed();
        from = span.capturedEnd();
    }
    out += modelTextInline(line.mid(from));
    return modelTextUnpark(out);
}

} // namespace

QString modelPlainText(const QString& markdown)
{
    static const QRegularExpression fence(QStringLiteral("^\\s{0,3}(```|~~~)"));
    QStringList lines;
    bool inFence = false;
    for (const QString& line : markdown.split(QLatin1Char('\n'))) {
        if (fence.match(line).hasMatch()) {
            inFence = !inFence;
            continue;
        }
        lines.append(inFence ? line : modelTextLine(line));
    }
    return lines.join(QLatin1Char('\n')).trimmed();
}

} // namespace pellandrine
