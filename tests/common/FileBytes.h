#pragma once
// A file's bytes read whole, and bytes written as a file, for tests that
// compare what is on disk before and after.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

namespace cx::test {

// The file's bytes; empty when it cannot be opened.
inline QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void WriteBytes(const QString& path, const QByteArray& b)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(b);
}

} // namespace cx::test
