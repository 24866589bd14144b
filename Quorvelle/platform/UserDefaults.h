#pragma once

#include <PellandrineCore/store/DefaultsFile.h>

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtCore/QVariantMap>

#include <optional>

namespace quorvelle {

// The user-defaults domain: typed values under string keys. Every value keeps its kind, so reading
// a key as another kind gives the caller's default rather than a converted guess.
class UserDefaults : public QObject {
    Q_OBJECT
    // Why the latest save of the domain failed (the system's reason, which names no file); empty
    // while what is set reaches the backing store.
    Q_PROPERTY(QString saveFailure READ saveFailure NOTIFY saveFailureChanged)
public:
    // The kinds of the defaults file, which keeps them.
    using Kind = pellandrine::DefaultsKind;

    using QObject::QObject;

    // Also true for an entry the backing store holds but could not read: it is the user's all the same.
    [[nodiscard]] bool contains(const QString& key) const { return m_values.contains(key) || holdsUnread(key); }
    // The stored value as it is, or nothing.
    [[nodiscard]] std::optional<QVariant> value(const QString& key) const;
    [[nodiscard]] std::optional<Kind> kind(const QString& key) const;

    [[nodiscard]] bool boolValue(const QString& key, bool fallback = false) const;
    [[nodiscard]] qint64 integer(const QString& key, qint64 fallback = 0) const;
    [[nodiscard]] double doubleValue(const QString& key, double fallback = 0) const;
    [[nodiscard]] QString string(const QString& key, const QString& fallback = {}) const;
    [[nodiscard]] QStringList stringList(const QString& key, const QStringList& fallback = {}) const;
    [[nodiscard]] QVariantMap dictionary(const QString& key, const QVariantMap& fallback = {}) const;
    [[nodiscard]] QDateTime date(const QString& key, const QDateTime& fallback = {}) const;
    [[nodiscard]] QByteArray data(const QString& key, const QByteArray& fallback = {}) const;

    void setBool(const QString& key, bool value) { store(key, value); }
    void setInteger(const QString& key, qint64 value) { store(key, QVariant::fromValue(value)); }
    void setDouble(const QString& key, double value) { store(key, value); }
    void setString(const QString& key, const QString& value) { store(key, value); }
    void setStringList(const QString& key, const QStringList& value) { store(key, value); }
    void setDictionary(const QString& key, const QVariantMap& value) { store(key, value); }
    void setDate(const QString& key, const QDateTime& value) { store(key, value); }
    void setData(const QString& key, const QByteArray& value) { store(key, value); }
    // A value as read from value(), under another key: false (nothing stored) for a type that
    // defaults cannot hold.
    bool setValue(const QString& key, const QVariant& value)
    {
        if (!kindOf(value))
            return false;
        store(key, value);
        return true;
    }

    void remove(const QString& key);

    // The kind a QVariant is stored as, or nothing for a type defaults cannot hold.
    [[nodiscard]] static std::optional<Kind> kindOf(const QVariant& value)
    {
        return pellandrine::DefaultsFile::kindOf(value);
    }

    [[nodiscard]] const QString& saveFailure() const { return m_saveFailure; }
    // While saves fail: the changes not saved are kept elsewhere for the next start.
    [[nodiscard]] bool unsavedKept() const { return m_unsavedKept; }

signals:
    void changed(const QString& key);
    void saveFailureChanged();

protected:
    // Called after every change with the whole domain; a backing store writes it out.
    virtual void persist() {}
    // Called before the application sets or removes `key`: a backing store that keeps an entry it
    // could not read under that key lets it go now, since the application's own value replaces it.
    // True when there was such an entry (its removal is then a change worth persisting).
    virtual bool releaseUnread(const QString& key)
    {
        Q_UNUSED(key);
        return false;
    }
    [[nodiscard]] virtual bool holdsUnread(const QString& key) const
    {
        Q_UNUSED(key);
        return false;
    }
    // Replaces the domain without signals or persisting: the backing store's initial read.
    void restore(QHash<QString, QVariant> values) { m_values = std::move(values); }
    [[nodiscard]] const QHash<QString, QVariant>& values() const { return m_values; }
    void setSaveFailure(const QString& reason, bool unsavedKept = false)
    {
        if (m_saveFailure == reason && m_unsavedKept == unsavedKept)
            return;
        m_saveFailure = reason;
        m_unsavedKept = unsavedKept;
        emit saveFailureChanged();
    }

private:
    // Stores a value whose kind is one of Kind; persists and emits changed() only when it differs.
    void store(const QString& key, const QVariant& value);

    QHash<QString, QVariant> m_values;
    QString m_saveFailure;
    bool m_unsavedKept = false;
};

} // namespace quorvelle
