// SPDX-License-Identifier: GPL-3.0-or-later
// Small file helpers shared by the files-layer tests.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTest>

namespace mirelda::test {

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(file.errorString()));
    QCOMPARE(file.write(bytes), bytes.size());
}

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Turns "\n" into "\r\n", so expected INI texts stay readable.
inline QByteArray crlf(QByteArray text)
{
    return text.replace("\n", "\r\n");
}

} // namespace mirelda::test
