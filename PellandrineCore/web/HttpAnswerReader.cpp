/*
 * Parses one HTTP answer step by step as a state machine. read() adds new bytes to m_pending and
 * runs the current stage until it lacks bytes, has read the final head, or ends the answer.
 * readHead() picks how the body is framed, line() cuts off size and trailer lines, and pass()
 * holds the body to its bound before handing it on. After Progress::head the caller must call
 * read() again, even with no new bytes, since part of the body may already wait in m_pending.
 * closed() must report the connection's end, the only whole end of a body without announced
 * framing.
 */
#include "HttpAnswerReader.h"

#include <algorithm>

namespace pellandrine {

namespace {

// all_of is true for an empty range, so without the first test an empty field would count as a
// number.
bool httpAnswerAllOf(const QByteArray& text, bool (*test)(char))
{
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), test);
}

bool httpAnswerIsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool httpAnswerIsHexDigit(char c)
{
    return httpAnswerIsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

} // namespace

HttpAnswerReader::HttpAnswerReader(qint64 maxBody, bool noBody)
    : m_maxBody(maxBody)
    , m_noBody(noBody)
{
}

HttpAnswerReader::Progress HttpAnswerReader::read(const QByteArray& bytes, const Take& take)
{
    if (m_stage == Stage::over)
        return Progress::over;
    m_pending += bytes;
    for (;;) {
        switch (m_stage) {
        case Stage::head:
            // Returns even when body bytes are already here, so the caller can look at the status
            // before `take` gets a piece.
            return readHead();
        case Stage::sized: {
            // An announced length past the bound fails at once, before a byte of it is held.
            if (m_left > m_maxBody - m_taken)
                return end(WebOutcome::tooLarge);
            if (m_pending.isEmpty())
                return Progress::more;
            const qsizetype n = qsizetype(std::min<qint64>(m_left, m_pending.size()));
            const QByteArray piece = m_pending.left(n);
            // Bytes after the announced length belong to no answer of ours: they are dropped.
            m_pending.clear();
            m_left -= n;
            if (!pass(piece, take))
                return Progress::over;
            if (m_left == 0)
                return end(WebOutcome::complete);
            break;
        }
        case Stage::chunkSize: {
            const std::optional<QByteArray> sizeLine = line();
            // line() gives nothing both for an unfinished line and for one too long; only the
            // stage tells them apart.
            if (!sizeLine)
                return m_stage == Stage::over ? Progress::over : Progress::more;
            const qsizetype extension = sizeLine->indexOf(';');
            // "1a;name=x" leaves "1a", a chunk of 26 bytes.
            const QByteArray digits = (extension < 0 ? *sizeLine : sizeLine->left(extension)).trimmed();
            // Fifteen hex digits are far past any bound, and no sum of them overflows.
            if (!httpAnswerAllOf(digits, httpAnswerIsHexDigit) || digits.size() > 15)
                return end(WebOutcome::unreadable);
            m_left = digits.toLongLong(nullptr, 16);
            // A size of zero marks the last chunk. m_left is then 0, and the trailer stage relies
            // on that when it reuses it as a running total.
            m_stage = m_left == 0 ? Stage::trailer : Stage::chunkData;
            break;
        }
        case Stage::chunkData: {
            if (m_pending.isEmpty())
                return Progress::more;
            const qsizetype n = qsizetype(std::min<qint64>(m_left, m_pending.size()));
            const QByteArray piece = m_pending.left(n);
            // Only the piece is removed: what follows it is the chunk's CRLF and the next size
            // line.
            m_pending.remove(0, n);
            m_left -= n;
            if (!pass(piece, take))
                return Progress::over;
            if (m_left == 0)
                m_stage = Stage::chunkEnd;
            break;
        }
        case Stage::chunkEnd: {
            // A chunk's data ends exactly at its size: what follows is CRLF, or the sizes lie and
            // nothing after can be trusted.
            static const QByteArray crlf = QByteArrayLiteral("\r\n");
            // Tests for a prefix, so a lone "\r" waits for its next byte while "\rX" fails at
            // once.
            if (!crlf.startsWith(m_pending.left(2)))
                return end(WebOutcome::unreadable);
            if (m_pending.size() < 2)
                return Progress::more;
            m_pending.remove(0, 2);
            m_stage = Stage::chunkSize;
            break;
        }
        case Stage::trailer: {
            const std::optional<QByteArray> field = line();
            if (!field)
                return m_stage == Stage::over ? Progress::over : Progress::more;
            if (field->isEmpty())
                return end(WebOutcome::complete);
            // Trailer fields are not read, but they are bounded like a head.
            m_left += field->size();
            if (m_left > maxHead)
                return end(WebOutcome::tooLarge);
            break;
        }
        case Stage::untilClose: {
            if (m_pending.isEmpty())
                return Progress::more;
            // The exchange empties m_pending before `take` runs, so the next turn of the loop
            // finds nothing and asks for more.
            if (!pass(std::exchange(m_pending, {}), take))
                return Progress::over;
            break;
        }
        case Stage::over:
            return Progress::over;
        }
    }
}

HttpAnswerReader::Progress HttpAnswerReader::readHead()
{
    for (;;) {
        const qsizetype headEnd = m_pending.indexOf("\r\n\r\n");
        // Both cases are bounded: a head whose end has not come, and a whole one that arrived in a
        // single large piece.
        if (headEnd < 0 ? m_pending.size() > maxHead : headEnd > maxHead)
            return end(WebOutcome::tooLarge);
        if (headEnd < 0)
            return Progress::more;
        // Splitting at '\n' leaves a '\r' on the lines; the trimmed() calls below remove it.
        const QList<QByteArray> lines = m_pending.left(headEnd).split('\n');
        m_pending.remove(0, headEnd + 4);
        // "HTTP/1.1 200 OK": the version, three digits, then a reason that may be empty.
        const QByteArray statusLine = lines.first().trimmed();
        const QByteArray code = statusLine.mid(9, 3);
        // mid() accepts a line that is too short but at() does not, so the size test has to stand
        // before at(8). Position 8 is the space after the version, and 9 to 11 are the digits.
        if (!statusLine.startsWith("HTTP/1.") || statusLine.size() < 12 || statusLine.at(8) != ' '
            || !httpAnswerAllOf(code, httpAnswerIsDigit) || (statusLine.size() > 12 && statusLine.at(12) != ' ')
            || code.at(0) == '0')
            return end(WebOutcome::unreadable);
        const int status = code.toInt();
        // An interim answer ("100 Continue"); the real one follows.
        if (status < 200)
            continue;
        m_status = status;
        std::optional<qint64> length;
        bool chunked = false;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray& line = lines.at(i);
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0)
                continue;
            const QByteArray name = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            if (name == "content-length") {
                // Digits only; two lengths that differ leave the body's end unknown.
                if (!httpAnswerAllOf(value, httpAnswerIsDigit) || value.size() > 18)
                    return end(WebOutcome::unreadable);
                // Eighteen digits always fit a qint64, so this cannot overflow. The same length
                // given twice is accepted; 5 and then 6 is not.
                const qint64 announced = value.toLongLong();
                if (length && *length != announced)
                    return end(WebOutcome::unreadable);
                length = announced;
            } else if (name == "transfer-encoding") {
                // Only the last coding counts: "gzip, chunked" is chunked, "chunked, gzip" is not.
                chunked = value.split(',').constLast().trimmed().toLower() == "chunked";
            } else if (name == "location") {
                m_location = value;
            }
        }
        // The order matters: an answer to HEAD or a 304 may announce a length for a body that
        // never comes, and chunked framing outranks a length.
        if (m_noBody || status == 204 || status == 304) {
            m_stage = Stage::over;
            m_outcome = WebOutcome::complete;
        } else if (chunked) {
            m_stage = Stage::chunkSize;
        } else if (length) {
            // The bound is not tested here: the head is still reported, and the next read()
            // refuses a length that is too large.
            m_left = *length;
            m_stage = Stage::sized;
            if (m_left == 0) {
                m_stage = Stage::over;
                m_outcome = WebOutcome::complete;
            }
        } else {
            m_stage = Stage::untilClose;
        }
        // Also returned when the answer has no body; outcome() is then already set, and the next
        // read() gives over.
        return Progress::head;
    }
}

std::optional<QByteArray> HttpAnswerReader::line()
{
    const qsizetype lineEnd = m_pending.indexOf('\n');
    if (lineEnd < 0 ? m_pending.size() > maxLine : lineEnd > maxLine) {
        end(WebOutcome::unreadable);
        return std::nullopt;
    }
    if (lineEnd < 0)
        return std::nullopt;
    QByteArray text = m_pending.left(lineEnd);
    m_pending.remove(0, lineEnd + 1);
    // A line ending in a bare '\n' is accepted too.
    if (text.endsWith('\r'))
        text.chop(1);
    return text;
}

bool HttpAnswerReader::pass(const QByteArray& piece, const Take& take)
{
    if (piece.isEmpty())
        return true;
    // Counted before the piece is handed on: with a bound of 10 and 8 taken, a piece of 3 is
    // refused whole.
    m_taken += piece.size();
    if (m_taken > m_maxBody) {
        end(WebOutcome::tooLarge);
        return false;
    }
    if (take && !take(piece)) {
        end(WebOutcome::notStored);
        return false;
    }
    return true;
}

void HttpAnswerReader::closed()
{
    if (m_stage == Stage::over)
        return;
    // A close inside the head, a sized body or a chunked one leaves the answer incomplete.
    end(m_stage == Stage::untilClose ? WebOutcome::complete : WebOutcome::brokenOff);
}

HttpAnswerReader::Progress HttpAnswerReader::end(WebOutcome outcome)
{
    // The first outcome stands; a later call cannot replace it.
    if (m_stage != Stage::over) {
        m_stage = Stage::over;
        m_outcome = outcome;
    }
    m_pending.clear();
    return Progress::over;
}

} // namespace pellandrine
