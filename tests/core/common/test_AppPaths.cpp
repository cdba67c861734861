#include "TempConfig.h"

#include "core/common/AppPaths.h"

#include <gtest/gtest.h>

using namespace vm::common;

TEST(AppPaths, dataFiles_comeFromTheUserFolderFirst)
{
    TempConfig config;
    const QString user = userDataFolder();
    EXPECT_TRUE(user.endsWith(QStringLiteral("/home")));
    EXPECT_EQ(userDataFile(QStringLiteral("sessions.ini")), user + QStringLiteral("/sessions.ini"));
    EXPECT_EQ(findDataFile(QStringLiteral("html40.att")),
              shippedDataFolder() + QStringLiteral("/html40.att"));
    QDir().mkpath(user);
    QFile f(user + QStringLiteral("/html40.att"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(findDataFile(QStringLiteral("html40.att")), user + QStringLiteral("/html40.att"));
}
