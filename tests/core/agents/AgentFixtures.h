#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <PellandrineCore/agents/AgentSession.h>

namespace agents_test {

// The moment every agents test collects at.
QDateTime testNow();

// Writes `bytes` to `path` (making its folders) and sets its modification time.
void writeFile(const QString& path, const QByteArray& bytes, const QDateTime& modified);
// Joins JSON lines with line feeds, one after the last.
QByteArray jsonl(const QList<QByteArray>& lines);
void setModified(const QString& path, const QDateTime& modified);

// Creates an SQLite database at `path` and runs `statements` in it; fails the test on an error.
void makeDatabase(const QString& path, const QStringList& statements);

// A moment given in milliseconds since the epoch, in UTC.
QDateTime epoch(qint64 msecs);

// The sessions' ids, in their order.
QStringList ids(const QList<pellandrine::AgentSession>& sessions);

// SQL text literal: the fixtures' own texts, quoted for the statements above.
QString sqlText(const QString& text);

} // namespace agents_test
