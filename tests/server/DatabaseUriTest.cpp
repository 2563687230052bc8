// Telling a PostgreSQL address from an SQLite path, and keeping its
// password out of what is shown.
#include "DatabaseUri.h"

#include <gtest/gtest.h>

#include <vector>

TEST(DatabaseUriTest, PostgresAddressesAreToldFromPaths)
{
    for (const char* uri :
         {"postgresql://", "postgres://db.example/x", "postgresql:///glidex?host=/run/postgresql"})
        EXPECT_TRUE(IsPostgresUri(uri)) << uri;
    for (const char* path :
         {"topscore.db", "/srv/glidex/topscore.db", "postgresql:/x", "./postgres://x", ""})
        EXPECT_FALSE(IsPostgresUri(path)) << path;
}

TEST(DatabaseUriTest, PasswordsAreMasked)
{
    struct Case {
        const char* uri;
        const char* masked;
    };
    const std::vector<Case> cases = {
        {"postgresql://glidex:s3cret@db:5432/top", "postgresql://glidex:***@db:5432/top"},
        {"postgres://glidex:p%40ss:w@[::1]/top", "postgres://glidex:***@[::1]/top"},
        {"postgresql://glidex@db/top?sslmode=require&password=abc&x=1",
         "postgresql://glidex@db/top?sslmode=require&password=***&x=1"},
        {"postgresql://a:b@db/top?password=c", "postgresql://a:***@db/top?password=***"},
        {"postgresql://glidex@db/top", "postgresql://glidex@db/top"},
        {"postgresql://db:5432/top?user=u", "postgresql://db:5432/top?user=u"},
        {"postgresql://", "postgresql://"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MaskedUri(c.uri), c.masked) << c.uri;

    EXPECT_EQ(WithoutPassword("bad token \"p%40ss\" or p@ss", "postgres://u:p%40ss@db/x"),
              "bad token \"***\" or ***");
    EXPECT_EQ(WithoutPassword("nothing secret", "postgres://u@db/x"), "nothing secret");
}
