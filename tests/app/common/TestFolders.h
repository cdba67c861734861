/*
 * The constructor remembers three environment variables and redirects them into one temporary
 * directory, and the destructor writes the remembered values back, so an instance has to exist
 * before the tested code reads them.
 */
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// Points the settings store, the user data folder and the temporary folder (which also holds
// the single-instance lock and socket) at a fresh folder for one test.
class TestFolders {
public:
    TestFolders()
    {
        QVERIFY(m_dir.isValid());
        for (const char *var : {"XDG_CONFIG_HOME", "VELLUMARK_HOME", "TMPDIR"})
            m_saved.append({var, qgetenv(var)});
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config()));
        qputenv("VELLUMARK_HOME", QFile::encodeName(home()));
        // Of the three folders only this one is created here, because a temporary file cannot be
        // opened in a directory that does not exist.
        QDir().mkpath(temp());
        qputenv("TMPDIR", QFile::encodeName(temp()));
    }
    ~TestFolders()
    {
        for (const auto &[var, value] : m_saved)
            qputenv(var, value);
    }
    QString config() const { return m_dir.path() + QStringLiteral("/config"); }
    QString home() const { return m_dir.path() + QStringLiteral("/home"); }
    QString temp() const { return m_dir.path() + QStringLiteral("/tmp"); }
    QString settingsFile() const { return config() + QStringLiteral("/Orlwick/Vellumark.conf"); }

    // Creates missing parent folders first and replaces the old contents of an existing file.
    static void write(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A file that cannot be opened reads as empty, so a missing and an empty file look the same.
    static QByteArray read(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    QTemporaryDir m_dir;
    QList<std::pair<const char *, QByteArray>> m_saved;
};
