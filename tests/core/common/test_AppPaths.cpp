/*
 * Checks where the program looks for and keeps its data: a file in the user folder wins over the
 * shipped one, the autosave folder follows environment variables, and a private folder ends with
 * mode 0700. The tests that write to disk hold a TempConfig and work below the folder
 * userDataFolder() returns. The autosave test only compares paths, changing the variables through
 * Environment so that each case starts from known values and leaves none behind.
 */
#include "TempConfig.h"

#include "core/common/AppPaths.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

#include <sys/stat.h>

using namespace vm::common;
using namespace vm;
using namespace Qt::StringLiterals;

TEST(AppPaths, dataFiles_comeFromTheUserFolderFirst)
{
    TempConfig config;
    const QString user = userDataFolder();
    EXPECT_TRUE(user.endsWith(QStringLiteral("/home")));
    EXPECT_EQ(userDataFile(QStringLiteral("sessions.ini")), user + QStringLiteral("/sessions.ini"));
    EXPECT_EQ(findDataFile(QStringLiteral("html40.att")),
              shippedDataFolder() + QStringLiteral("/html40.att"));
    // Until now the file was absent here, so the lookup fell back to the shipped folder. Creating
    // it, even empty, is enough to turn the same lookup round.
    QDir().mkpath(user);
    QFile f(user + QStringLiteral("/html40.att"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(findDataFile(QStringLiteral("html40.att")), user + QStringLiteral("/html40.att"));
}

namespace {

// Sets environment variables for one scope (an empty value unsets one) and restores them.
class Environment {
public:
    // The names are kept as bare pointers, so they must outlive the object, as string literals do.
    // Give each name once: values are put back in the order saved, so a repeated name would end
    // with its first replacement.
    Environment(std::initializer_list<std::pair<const char *, QString>> values)
    {
        for (const auto &[name, value] : values) {
            // Read before the variable is changed. The flag is needed because qgetenv returns an
            // empty array both for an unset variable and for one set to nothing.
            m_saved.append({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
            if (value.isEmpty())
                qunsetenv(name);
            else
                qputenv(name, QFile::encodeName(value));
        }
    }
    ~Environment()
    {
        for (const Saved &s : m_saved) {
            if (s.set)
                qputenv(s.name, s.value);
            else
                qunsetenv(s.name);
        }
    }

private:
    struct Saved {
        const char *name;
        bool set;
        QByteArray value;
    };
    QList<Saved> m_saved;
};

// The mode bits of a file or folder ("0700"), or "missing".
std::string modeOf(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return "missing";
    // The mask drops the file type bits that st_mode also holds and keeps the permission, set-id
    // and sticky bits: a folder with 040755 gives "0755".
    return QString::asprintf("0%o", unsigned(st.st_mode & 07777)).toStdString();
}

} // namespace

TEST(AppPaths, autosaveFolder_isTheUsersStateFolder)
{
    const struct {
        QString vellumarkHome, stateHome;
        const char *folder;
    } cases[] = {
        {u""_s, u"/state"_s, "/state/Orlwick/Vellumark/autosave"},
        {u""_s, u"/state/"_s, "/state/Orlwick/Vellumark/autosave"},
        {u""_s, u""_s, "/home/ann/.local/state/Orlwick/Vellumark/autosave"},
        // A relative base folder is ignored, as the base-folder rules say.
        {u""_s, u"state"_s, "/home/ann/.local/state/Orlwick/Vellumark/autosave"},
        // The folder that takes the user data also takes the autosave copies.
        {u"/v"_s, u"/state"_s, "/v/autosave"},
        {u"/v/"_s, u""_s, "/v/autosave"},
    };
    for (const auto &c : cases) {
        // Built anew in each round and undone at its end, so no case sees the variables of the one
        // before. HOME is fixed so that the fallback path can be written out in the table.
        const Environment env{{"VELLUMARK_HOME", c.vellumarkHome},
                              {"XDG_STATE_HOME", c.stateHome},
                              {"HOME", u"/home/ann"_s}};
        EXPECT_EQ(autosaveFolder().toStdString(), c.folder)
            << (c.vellumarkHome + u'|' + c.stateHome).toStdString();
    }
}

TEST(AppPaths, privateFolder_isMadeOrClosedToOthers)
{
    TempConfig config;
    const QString root = userDataFolder();
    // Missing with the folders above it, already there but open to others, already private.
    const QString missing = root + u"/state/Orlwick/Vellumark/autosave"_s;
    const QString open = root + u"/open"_s;
    ASSERT_TRUE(QDir().mkpath(open));
    using P = QFileDevice;
    ASSERT_TRUE(QFile::setPermissions(open, P::ReadOwner | P::WriteOwner | P::ExeOwner |
                                                P::ReadGroup | P::ExeGroup | P::ReadOther |
                                                P::ExeOther));
    // Proves the folder really starts open to others; otherwise the 0700 found later could have
    // been there all along.
    ASSERT_EQ(modeOf(open), "0755");
    // The first path comes twice: the first round has to create it, the last finds it already
    // there with mode 0700 and must succeed without changing that.
    for (const QString &folder : {missing, open, missing}) {
        const Status made = makePrivateFolder(folder);
        EXPECT_TRUE(made.ok()) << made.error().message.toStdString();
        EXPECT_EQ(modeOf(folder), "0700") << folder.toStdString();
    }

    // A file in the way is reported, naming it.
    const QString file = root + u"/file"_s;
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const Status refused = makePrivateFolder(file);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().file, file);
}
