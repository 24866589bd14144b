#pragma once

#include <QtCore/QString>

#include <optional>
#include <utility>

namespace pellandrine {

// Why a load or save of one of our files failed. The owner decides what to do with it.
struct StoreError {
    enum class Kind { Read, Decode, CreateFolder, Encode, Write };

    Kind kind = Kind::Read;
    QString message;

    [[nodiscard]] QString describe() const { return message; }
};

// A value, or the error that kept us from producing it.
template <typename T>
class StoreResult {
public:
    StoreResult(T value) : m_value(std::move(value)) {}
    StoreResult(StoreError error) : m_error(std::move(error)) {}

    [[nodiscard]] bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }

    [[nodiscard]] const T& value() const& { return *m_value; }
    [[nodiscard]] T& value() & { return *m_value; }
    [[nodiscard]] T&& value() && { return std::move(*m_value); }
    [[nodiscard]] const StoreError& error() const { return m_error; }

private:
    std::optional<T> m_value;
    StoreError m_error;
};

} // namespace pellandrine
