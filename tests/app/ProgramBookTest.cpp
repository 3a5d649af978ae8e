// Which book a run opens: the book file of the data folder, or a book on a
// database server named beside it or in the environment.

#include "ShellFixture.h"

#include "app/ProgramBook.h"
#include "app/ServerPasswordPrompt.h"
#include "store/BookLock.h"
#include "store/ConnectionString.h"
#include "store/NewDatabase.h"
#include "support/TestServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>

namespace {

class ProgramBookTest : public ShellFixture {
protected:
    QTemporaryDir dataFolder;
    QString previousFolder = QDir::currentPath();

    void SetUp() override {
        ASSERT_TRUE(dataFolder.isValid());
        QDir::setCurrent(dataFolder.path());
        qunsetenv("TALLOMER_BOOK");
    }
    void TearDown() override {
        ShellFixture::TearDown();
        qunsetenv("TALLOMER_BOOK");
        QDir::setCurrent(previousFolder);
    }

    void writeLineFile(const QByteArray& line) {
        QFile file(dataFolder.filePath(QStringLiteral("xjrjz.server")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(line + "\n");
    }

    bool lockFileMade() const {
        return QFileInfo::exists(dataFolder.filePath(QStringLiteral("xjrjz.mdb.LCK")));
    }
};

TEST_F(ProgramBookTest, AServerBookNamedBesideTheBookFileOrInTheEnvironmentIsOpenedWithoutALock) {
    testing_support::ServerDatabase server;
    store::createServerBook(server.connectionString(), store::standardPassword());

    writeLineFile(server.connectionString().toUtf8());
    auto book = app::openProgramBook();
    ASSERT_TRUE(book);
    EXPECT_EQ(store::ConnectionString(book->connectionString).dataSource(),
              server.connectionString());
    EXPECT_EQ(store::ConnectionString(book->connectionString).password(),
              store::standardPassword());
    EXPECT_FALSE(book->lock);
    EXPECT_FALSE(lockFileMade());

    // The run logs in on the server book as on a file.
    start(loginWith(""), book->connectionString);
    EXPECT_TRUE(main->activated()) << messages.texts().join(QLatin1Char('|')).toStdString();
    book.reset();

    // The environment comes before the line file, whatever the line says.
    writeLineFile("this names no server");
    qputenv("TALLOMER_BOOK", server.connectionString().toUtf8());
    book = app::openProgramBook();
    ASSERT_TRUE(book);
    EXPECT_EQ(store::ConnectionString(book->connectionString).dataSource(),
              server.connectionString());
    EXPECT_FALSE(lockFileMade());
}

TEST_F(ProgramBookTest, WithoutAServerTheBookFileIsLockedAndALineThatNamesNoServerEndsTheRun) {
    auto book = app::openProgramBook();
    ASSERT_TRUE(book);
    EXPECT_EQ(book->connectionString, store::ConnectionString::standard());
    ASSERT_TRUE(book->lock);
    EXPECT_TRUE(book->lock->isLocked());
    book.reset();

    writeLineFile("xjrjz.mdb");
    EXPECT_FALSE(app::openProgramBook());
    ASSERT_EQ(messages.records().size(), 1);
    EXPECT_TRUE(messages.texts().first().contains(
        QStringLiteral("的第一行应该是数据库服务器的连接字符串")))
        << messages.texts().first().toStdString();
    EXPECT_FALSE(lockFileMade());
}

TEST_F(ProgramBookTest, AServerThatRefusesTheConnectionSaysWhy) {
    const QString missing = testing_support::withDatabaseName(
        testing_support::serverAdminConnection(), QStringLiteral("no_such_book_here"));
    start({}, store::ConnectionString::forFile(missing));
    ASSERT_EQ(messages.records().size(), 1);
    const QString text = messages.texts().first();
    EXPECT_TRUE(text.startsWith(QStringLiteral("系统数据库没有连接，请与软件公司联系！\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("no_such_book_here"))) << text.toStdString();
}

} // namespace

TEST(ServerPasswordPrompt, TakesThePasswordAsTypedLetterCaseIncluded) {
    app::TForm_fwqkl window(nullptr, QStringLiteral("postgresql://cashier:hidden@server/company"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("连接数据库服务器"));
    EXPECT_EQ(testing_support::child<QLabel>(&window, "Label2")->text(),
              QStringLiteral("postgresql://cashier@server/company"));
    auto* field = testing_support::child<QLineEdit>(&window, "Edit1");
    EXPECT_EQ(field->echoMode(), QLineEdit::Password);
    QTest::keyClicks(field, QStringLiteral("Se-cret9"));
    // A server's password is compared as it is, unlike an operator's.
    EXPECT_EQ(window.password(), QStringLiteral("Se-cret9"));
}
