#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Points the user's configuration and data folders at a fresh temporary folder for the
// lifetime of a test, so the settings store works on real files that nothing else sees.
class TempConfig {
public:
    TempConfig()
    {
        EXPECT_TRUE(m_dir.isValid());
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        m_oldHome = qgetenv("VELLUMARK_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(configRoot()));
        qputenv("VELLUMARK_HOME", QFile::encodeName(m_dir.path() + QStringLiteral("/home")));
    }
    ~TempConfig()
    {
        qputenv("XDG_CONFIG_HOME", m_oldConfig);
        qputenv("VELLUMARK_HOME", m_oldHome);
    }
    QString configRoot() const { return m_dir.path() + QStringLiteral("/config"); }
    QString path(const QString &relative) const { return configRoot() + u'/' + relative; }

    void writeFile(const QString &relative, const QByteArray &bytes) const
    {
        const QString p = path(relative);
        QDir().mkpath(QFileInfo(p).absolutePath());
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray readFile(const QString &relative) const
    {
        QFile f(path(relative));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    bool exists(const QString &relative) const { return QFileInfo::exists(path(relative)); }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldConfig;
    QByteArray m_oldHome;
};
