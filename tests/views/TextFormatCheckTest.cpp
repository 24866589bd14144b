// A QML Text left at its default format reads anything that looks like markup as rich text, and
// rich text loads what an <img> names: a file name, a window title or a clip shown that way could
// make the program fetch an address, and shows something other than what was typed. Every view of
// the module is read here, so a new view that shows bound text without a format fails at once,
// naming the file and the line.
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <gtest/gtest.h>

#include <algorithm>

// Named after the file: the view tests are compiled in batches.
namespace text_format_check_test {

struct Finding {
    int line = 0;
    QString message;
};

struct Token {
    enum Kind { identifier, string, number, punctuation };
    Kind kind;
    QString text;
    int line;
    bool startsLine;
};

bool opensRegex(const QList<Token>& tokens)
{
    if (tokens.isEmpty())
        return true;
    const Token& last = tokens.last();
    if (last.kind == Token::identifier)
        return last.text == QLatin1String("return") || last.text == QLatin1String("typeof");
    if (last.kind == Token::punctuation)
        return QStringLiteral("(,=:[!&|?{};+-*%<>~^").contains(last.text);
    return false;
}

// Identifiers, strings, numbers and single punctuation characters with their lines; comments and
// the insides of strings and regular expressions are skipped, so braces there do not count.
QList<Token> tokenize(const QString& source)
{
    QList<Token> tokens;
    int line = 1;
    bool lineStart = true;
    const qsizetype size = source.size();
    auto push = [&](Token::Kind kind, QString text) {
        tokens.append(Token { kind, std::move(text), line, lineStart });
        lineStart = false;
    };
    for (qsizetype i = 0; i < size;) {
        const QChar c = source[i];
        if (c == u'\n') {
            ++line;
            lineStart = true;
            ++i;
        } else if (c.isSpace()) {
            ++i;
        } else if (c == u'/' && i + 1 < size && source[i + 1] == u'/') {
            while (i < size && source[i] != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < size && source[i + 1] == u'*') {
            i += 2;
            while (i + 1 < size && !(source[i] == u'*' && source[i + 1] == u'/')) {
                if (source[i] == u'\n')
                    ++line;
                ++i;
            }
            i += 2;
        } else if (c == u'"' || c == u'\'' || c == u'`') {
            const int startLine = line;
            const bool startsLine = lineStart;
            qsizetype j = i + 1;
            while (j < size && source[j] != c) {
                if (source[j] == u'\\')
                    ++j;
                else if (source[j] == u'\n')
                    ++line;
                ++j;
            }
            tokens.append(Token { Token::string, source.mid(i, j + 1 - i), startLine, startsLine });
            lineStart = false;
            i = j + 1;
        } else if (c == u'/' && opensRegex(tokens)) {
            qsizetype j = i + 1;
            bool inClass = false;
            while (j < size && source[j] != u'\n' && (inClass || source[j] != u'/')) {
                if (source[j] == u'\\')
                    ++j;
                else if (source[j] == u'[')
                    inClass = true;
                else if (source[j] == u']')
                    inClass = false;
                ++j;
            }
            push(Token::string, source.mid(i, j + 1 - i));
            i = j + 1;
        } else if (c.isLetter() || c == u'_' || c == u'$') {
            qsizetype j = i + 1;
            while (j < size && (source[j].isLetterOrNumber() || source[j] == u'_' || source[j] == u'$'))
                ++j;
            push(Token::identifier, source.mid(i, j - i));
            i = j;
        } else if (c.isDigit()) {
            qsizetype j = i + 1;
            while (j < size && (source[j].isLetterOrNumber() || source[j] == u'.'))
                ++j;
            push(Token::number, source.mid(i, j - i));
            i = j;
        } else {
            push(Token::punctuation, QString(c));
            ++i;
        }
    }
    return tokens;
}

bool isPunctuation(const Token& token, char16_t c)
{
    return token.kind == Token::punctuation && token.text.size() == 1 && token.text[0] == c;
}

struct Binding {
    int line = 0;
    bool literal = false;
};

struct Frame {
    bool object = false;
    QString type; // the last part of a qualified name: "Label" for Controls.Label
    int line = 0;
    bool root = false;
    QString id;
    QHash<QString, Binding> bindings;
};

// The tokens of the value that starts at tokens[i]: up to the statement's end, which is a ";" or the
// object's closing brace, or a line that does not go on from an operator.
QList<Token> valueTokens(const QList<Token>& tokens, qsizetype i)
{
    QList<Token> value;
    int depth = 0;
    for (qsizetype j = i; j < tokens.size(); ++j) {
        const Token& token = tokens[j];
        if (depth == 0 && j > i) {
            const Token& last = tokens[j - 1];
            const bool lastGoesOn = last.kind == Token::punctuation && !isPunctuation(last, u')')
                && !isPunctuation(last, u']') && !isPunctuation(last, u'}');
            if (isPunctuation(token, u';') || isPunctuation(token, u'}')
                || (token.startsLine && token.kind != Token::punctuation && !lastGoesOn))
                break;
        }
        if (isPunctuation(token, u'(') || isPunctuation(token, u'[') || isPunctuation(token, u'{'))
            ++depth;
        else if (isPunctuation(token, u')') || isPunctuation(token, u']') || isPunctuation(token, u'}'))
            --depth;
        value.append(token);
    }
    return value;
}

// One string literal, or qsTr() of one.
bool isLiteral(const QList<Token>& value)
{
    if (value.size() == 1)
        return value[0].kind == Token::string && !value[0].text.startsWith(u'`') && !value[0].text.startsWith(u'/');
    return value.size() == 4 && (value[0].text == QLatin1String("qsTr") || value[0].text == QLatin1String("qsTrId"))
        && isPunctuation(value[1], u'(') && value[2].kind == Token::string && isPunctuation(value[3], u')');
}

// Whether the value that starts at tokens[i] is the program's own text: a literal, or a choice
// between two literals ("cond ? "On" : "Off"").
bool literalValue(const QList<Token>& tokens, qsizetype i)
{
    const QList<Token> value = valueTokens(tokens, i);
    if (isLiteral(value))
        return true;
    const auto question = std::find_if(value.begin(), value.end(), [](const Token& t) { return isPunctuation(t, u'?'); });
    if (question == value.end())
        return false;
    const QList<Token> branches(question + 1, value.end());
    for (qsizetype colon = 1; colon < branches.size(); ++colon)
        if (isPunctuation(branches[colon], u':'))
            return isLiteral(branches.mid(0, colon)) && isLiteral(branches.mid(colon + 1));
    return false;
}

const QSet<QString>& textTypes()
{
    static const QSet<QString> types { QStringLiteral("Text"), QStringLiteral("Label") };
    return types;
}

// Controls whose built-in label reads markup (a Text left at AutoText, or the icon label of the
// buttons and menu items), and the property it shows.
const QHash<QString, QString>& labelledControls()
{
    static const QHash<QString, QString> controls {
        { QStringLiteral("Button"), QStringLiteral("text") },
        { QStringLiteral("RoundButton"), QStringLiteral("text") },
        { QStringLiteral("ToolButton"), QStringLiteral("text") },
        { QStringLiteral("TabButton"), QStringLiteral("text") },
        { QStringLiteral("DelayButton"), QStringLiteral("text") },
        { QStringLiteral("ItemDelegate"), QStringLiteral("text") },
        { QStringLiteral("SwipeDelegate"), QStringLiteral("text") },
        { QStringLiteral("MenuItem"), QStringLiteral("text") },
        { QStringLiteral("CheckBox"), QStringLiteral("text") },
        { QStringLiteral("CheckDelegate"), QStringLiteral("text") },
        { QStringLiteral("Switch"), QStringLiteral("text") },
        { QStringLiteral("SwitchDelegate"), QStringLiteral("text") },
        { QStringLiteral("RadioButton"), QStringLiteral("text") },
        { QStringLiteral("RadioDelegate"), QStringLiteral("text") },
        { QStringLiteral("ToolTip"), QStringLiteral("text") },
        { QStringLiteral("GroupBox"), QStringLiteral("title") },
        { QStringLiteral("Dialog"), QStringLiteral("title") },
    };
    return controls;
}

QList<Finding> scanQmlTextFormats(const QString& source)
{
    const QList<Token> tokens = tokenize(source);
    QList<Finding> findings;
    QList<Frame> frames;
    QSet<QString> aliasedTextIds;
    QList<Frame> closedTexts;
    bool sawRoot = false;

    auto closeObject = [&](const Frame& frame) {
        if (textTypes().contains(frame.type)) {
            closedTexts.append(frame);
            return;
        }
        const auto control = labelledControls().constFind(frame.type);
        if (control == labelledControls().constEnd() || frame.bindings.contains(QStringLiteral("contentItem"))
            || frame.bindings.contains(QStringLiteral("label")))
            return;
        const auto shown = frame.bindings.constFind(*control);
        if (shown != frame.bindings.constEnd() && !shown->literal)
            findings.append({ shown->line,
                QStringLiteral("%1 reads markup in its %2: give it a contentItem with textFormat: Text.PlainText (as PanelMenuItem and PanelToolTip do), or a literal %2")
                    .arg(frame.type, *control) });
    };

    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const Token& token = tokens[i];
        if (isPunctuation(token, u'{')) {
            Frame frame;
            frame.line = token.line;
            // "Type {", "Qualified.Type {" and "Behavior on property {" open objects; any other brace
            // is JavaScript (a block, a function body, an object literal).
            qsizetype typeAt = -1;
            if (i >= 1 && tokens[i - 1].kind == Token::identifier && tokens[i - 1].text[0].isUpper())
                typeAt = i - 1;
            else if (i >= 3 && tokens[i - 1].kind == Token::identifier && tokens[i - 2].text == QLatin1String("on")
                     && tokens[i - 3].kind == Token::identifier && tokens[i - 3].text[0].isUpper())
                typeAt = i - 3;
            // "if (x) Type {" on one line is no object; a type that starts its line is one, whatever
            // the line before ends with (a call, "onClicked: close()").
            const bool followsCondition = typeAt >= 1 && isPunctuation(tokens[typeAt - 1], u')')
                && !tokens[typeAt].startsLine;
            if (typeAt >= 0 && !followsCondition) {
                frame.object = true;
                frame.type = tokens[typeAt].text;
                frame.root = !sawRoot;
                sawRoot = true;
            }
            frames.append(frame);
            continue;
        }
        if (isPunctuation(token, u'}')) {
            if (frames.isEmpty())
                continue;
            const Frame frame = frames.takeLast();
            if (frame.object)
                closeObject(frame);
            continue;
        }
        if (frames.isEmpty() || !frames.last().object || token.kind != Token::identifier)
            continue;
        // A statement of an object starts a line, or follows its opening brace or a semicolon.
        const Token& previous = tokens[i - 1];
        if (!token.startsLine && !isPunctuation(previous, u'{') && !isPunctuation(previous, u';'))
            continue;
        Frame& frame = frames.last();
        if (token.text == QLatin1String("property") || token.text == QLatin1String("readonly")
            || token.text == QLatin1String("required") || token.text == QLatin1String("default")) {
            // property alias name: target.text
            qsizetype j = i;
            while (j < tokens.size() && tokens[j].kind == Token::identifier && tokens[j].text != QLatin1String("alias")
                   && tokens[j].line == token.line)
                ++j;
            if (j + 6 < tokens.size() && tokens[j].text == QLatin1String("alias") && isPunctuation(tokens[j + 2], u':')
                && tokens[j + 3].kind == Token::identifier && isPunctuation(tokens[j + 4], u'.')
                && tokens[j + 5].text == QLatin1String("text"))
                aliasedTextIds.insert(tokens[j + 3].text);
            continue;
        }
        // name: value, or Attached.name: value
        QString name = token.text;
        qsizetype j = i + 1;
        while (j + 1 < tokens.size() && isPunctuation(tokens[j], u'.') && tokens[j + 1].kind == Token::identifier) {
            name += u'.' + tokens[j + 1].text;
            j += 2;
        }
        if (j >= tokens.size() || !isPunctuation(tokens[j], u':'))
            continue;
        const Binding binding { token.line, literalValue(tokens, j + 1) };
        frame.bindings.insert(name, binding);
        if (name == QLatin1String("id") && j + 1 < tokens.size())
            frame.id = tokens[j + 1].text;
        if (name == QLatin1String("ToolTip.text") && !binding.literal)
            findings.append({ binding.line,
                QStringLiteral("the attached ToolTip reads markup in its text: use PanelToolTip, which shows it as plain text") });
    }

    for (const Frame& text : closedTexts) {
        if (text.bindings.contains(QStringLiteral("textFormat")))
            continue;
        const auto shown = text.bindings.constFind(QStringLiteral("text"));
        QString why;
        if (text.root)
            why = QStringLiteral("its text is set by whoever uses the file");
        else if (!text.id.isEmpty() && aliasedTextIds.contains(text.id))
            why = QStringLiteral("its text is set through an alias");
        else if (shown == text.bindings.constEnd())
            why = QStringLiteral("its text is set from elsewhere");
        else if (!shown->literal)
            why = QStringLiteral("its text is bound to data");
        else
            continue;
        findings.append({ text.line,
            QStringLiteral("%1 without textFormat would read markup in outside text (%2): add textFormat: Text.PlainText").arg(text.type, why) });
    }
    std::sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) { return a.line < b.line; });
    return findings;
}

// A few lines of QML and the lines the check must report in them.
struct ScanCase {
    const char* name;
    const char* qml;
    QList<int> lines;
};

class TextFormatCheckTest : public testing::TestWithParam<ScanCase> { };

TEST_P(TextFormatCheckTest, ReportsExactlyTheTextsThatCouldReadMarkup)
{
    QList<int> lines;
    QStringList messages;
    for (const Finding& finding : scanQmlTextFormats(QString::fromUtf8(GetParam().qml))) {
        lines.append(finding.line);
        messages.append(QString::number(finding.line) + QStringLiteral(": ") + finding.message);
    }
    EXPECT_EQ(lines, GetParam().lines) << messages.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, TextFormatCheckTest, testing::Values(
    ScanCase { "BoundText", "Item {\n    Text {\n        text: model.name\n    }\n}\n", { 2 } },
    ScanCase { "BoundTextWithAFormat", "Item {\n    Text { text: model.name; textFormat: Text.PlainText }\n}\n", {} },
    ScanCase { "LiteralsAreTheProgramsOwn",
        "Item {\n    Text { text: \"Close\" }\n    Label {\n        text: qsTr(\"Undo\")\n    }\n}\n", {} },
    // A literal that an operator on the next line goes on from is an expression.
    ScanCase { "ALiteralJoinedToData", "Item {\n    Label {\n        text: \"Ejected \"\n            + name\n    }\n}\n", { 2 } },
    ScanCase { "ChoosingBetweenLiterals",
        "Item {\n    Text { text: on ? \"On\" : \"Off\" }\n    Text {\n        text: on\n            ? qsTr(\"On\")\n            : \"Off\"\n    }\n"
        "    Text { text: on ? name : \"Off\" }\n}\n", { 8 } },
    // Whoever uses the file or the alias sets the text.
    ScanCase { "AComponentThatIsAText", "Text {\n    color: \"white\"\n}\n", { 1 } },
    ScanCase { "ATextBehindAnAlias",
        "Item {\n    property alias title: caption.text\n    Text {\n        id: caption\n        text: \"\"\n    }\n}\n", { 3 } },
    ScanCase { "AContentItem",
        "Button {\n    id: control\n    contentItem: Label {\n        text: control.text\n    }\n}\n", { 3 } },
    // Braces and colons inside strings, comments, functions and regular expressions are not QML.
    ScanCase { "NotFooledByJavaScript",
        "Item {\n    function f() { return { text: name }; }\n    // Text { text: name }\n    /* Text {\n text: name } */\n"
        "    property string s: \"Text { text: name }\"\n    property var r: /[{]/\n    Text { text: \"}\" }\n"
        "    Text {\n        text: name\n    }\n}\n", { 9 } },
    ScanCase { "ControlsWithALabelOfTheirOwn",
        "Column {\n    CheckBox { text: file.name }\n    Switch { text: \"Sounds\" }\n"
        "    CheckBox {\n        text: file.name\n        contentItem: Text { text: parent.text; textFormat: Text.PlainText }\n    }\n"
        "    GroupBox { title: folder.name }\n    Platform.MenuItem { text: modelData.name }\n    PanelMenuItem { text: modelData.name }\n"
        "    Button { text: root.label }\n}\n", { 2, 8, 9, 11 } },
    ScanCase { "AttachedToolTips",
        "Item {\n    ToolTip.text: \"Fixed\"\n    Item {\n        ToolTip.text: figures.help\n    }\n}\n", { 4 } },
    ScanCase { "Behaviours", "Item {\n    Behavior on opacity { NumberAnimation { duration: 100 } }\n    Text { text: name }\n}\n", { 3 } },
    // A line that ends a call or a condition ends there: the object on the next line is read.
    ScanCase { "AfterALineEndingInAParenthesis",
        "Item {\n    Component.onCompleted: load()\n    Text { text: name }\n    property var f: (a)\n"
        "    Label {\n        text: f(name)\n    }\n    MouseArea { onClicked: if (a) close() }\n    Text { text: \"Fixed\" }\n}\n",
        { 3, 5 } }),
    [](const testing::TestParamInfo<ScanCase>& info) { return std::string(info.param.name); });

// Every view of the rooms' modules, read from the program's own resources: what the program loads.
TEST(TextFormatCheck, EveryViewShowsBoundTextAsPlainText)
{
    QStringList files;
    QStringList findings;
    QDirIterator views(QStringLiteral(":/"), { QStringLiteral("*.qml") }, QDir::Files, QDirIterator::Subdirectories);
    while (views.hasNext()) {
        const QString path = views.next();
        const qsizetype module = path.indexOf(QStringLiteral("/Quorvelle/"));
        if (module < 0)
            continue;
        const QString shown = path.mid(module + 1);
        files.append(shown);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << shown.toStdString();
        for (const Finding& finding : scanQmlTextFormats(QString::fromUtf8(file.readAll())))
            findings.append(QStringLiteral("%1:%2: %3").arg(shown).arg(finding.line).arg(finding.message));
    }
    ASSERT_TRUE(files.contains(QStringLiteral("Quorvelle/Dock/qml/ToastView.qml"))) << "the modules' views were not found";
    EXPECT_TRUE(findings.isEmpty()) << findings.join(u'\n').toStdString();
}

} // namespace text_format_check_test
