/*
 * Draws a password from a caller's byte source and also offers the kernel's random bytes as such a
 * source. `generate` takes one character from each kind, fills up from all kinds together, then
 * shuffles. Every choice goes through one `PasswordIndexDraw`, and the first failed draw ends the
 * whole call with nothing.
 */
#include "PasswordGenerator.h"

#include <QtCore/QByteArrayView>

#include <algorithm>
#include <cerrno>
#include <utility>

#include <sys/random.h>

namespace pellandrine::PasswordGenerator {

namespace {

constexpr qsizetype kPasswordRefillBytes = 64;

// Indices below a bound, each equally likely: bytes come from the end of a 64-byte refill, and a
// byte in the incomplete last stretch of 0...255 is discarded.
class PasswordIndexDraw {
public:
    // Keeps a reference, not a copy: the source must outlive the draw.
    explicit PasswordIndexDraw(const RandomBytes& source) : m_source(source) {}

    std::optional<int> below(int bound)
    {
        // The largest multiple of `bound` within 256; `bound` must be 1 to 256. For the 70
        // characters of the alphabet it is 210: without the cut, bytes 210 to 255 would make
        // indices 0 to 45 likelier than the rest.
        const int limit = bound * (256 / bound);
        for (;;) {
            if (m_pool.isEmpty()) {
                auto bytes = m_source(kPasswordRefillBytes);
                if (!bytes || bytes->size() != kPasswordRefillBytes)
                    return std::nullopt;
                m_pool = std::move(*bytes);
            }
            const int byte = static_cast<unsigned char>(m_pool.back());
            // Taken off before the test, so that a discarded byte is not met again.
            m_pool.chop(1);
            if (byte < limit)
                return byte % bound;
        }
    }

private:
    const RandomBytes& m_source;
    QByteArray m_pool;
};

} // namespace

std::optional<QString> generate(int length, const RandomBytes& randomBytes)
{
    // The lower limit leaves room for one character of each of the four kinds.
    const int count = std::clamp(length, kMinimumLength, kMaximumLength);
    const QByteArrayView pools[] = {kLowerCase, kUpperCase, kDigits, kSymbols};
    const QByteArray alphabet = QByteArray(kLowerCase) + kUpperCase + kDigits + kSymbols;
    PasswordIndexDraw draw(randomBytes);

    QByteArray password;
    password.reserve(count);
    for (const QByteArrayView pool : pools) {
        const auto index = draw.below(int(pool.size()));
        if (!index)
            return std::nullopt;
        password.append(pool[*index]);
    }
    while (password.size() < count) {
        const auto index = draw.below(int(alphabet.size()));
        if (!index)
            return std::nullopt;
        password.append(alphabet[*index]);
    }
    // A Fisher-Yates shuffle, without which the first four places would always show the same kinds
    // in the same order.
    for (qsizetype i = password.size() - 1; i >= 1; --i) {
        const auto j = draw.below(int(i + 1));
        if (!j)
            return std::nullopt;
        std::swap(password[i], password[*j]);
    }
    return QString::fromLatin1(password);
}

std::optional<QByteArray> randomBytes(qsizetype count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    qsizetype filled = 0;
    while (filled < count) {
        // The kernel may give fewer bytes than asked or be interrupted by a signal, so the loop
        // goes on from `filled`.
        const ssize_t got = ::getrandom(bytes.data() + filled, size_t(count - filled), 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        filled += got;
    }
    return bytes;
}

} // namespace pellandrine::PasswordGenerator
