/*
 * Runs the HTTP socket against a small server on the same machine and checks both the bytes that
 * reach the server and the events that come back. A request ends in one of two ways, with a page
 * or with an error code, and EventLog notes both, so a test sets the server's answer, attaches the
 * log, sends the request and waits for the end. Events arrive through the event loop, which is why
 * almost every check follows a wait. The last tests cover closing and destroying a socket, after
 * which no handler may be called.
 */
#include "foundation/ApplicationIdentity.h"
#include "services/HTTPSocketTVQ.h"
#include "services/LocalHttpServer.h"
#include "services/VendorAddresses.h"
#include "support/WaitFor.h"

#include <gtest/gtest.h>

namespace {

// Records every event that reaches the holding window's handlers, in order.
struct EventLog {
    QStringList events;
    QList<std::int32_t> totals;
    QByteArray content;
    std::int32_t status = 0;
    std::int32_t errorCode = 0;
    // Set by a page and by an error alike, since either one ends a request; the waits in the tests
    // look at this flag.
    bool ended = false;

    // Replaces five handlers and leaves SendProgress and AuthenticationRequired alone, so a test
    // can set those before or after attaching. The handlers keep a pointer to this log, which has
    // to stay where it is while requests run.
    void attach(HTTPSocketTVQ& socket)
    {
        socket.handlers.Connected = [this] { events.append("Connected"); };
        socket.handlers.HeadersReceived = [this](const InternetHeaders&, std::int32_t s) {
            events.append(QStringLiteral("Headers %1").arg(s));
        };
        socket.handlers.ReceiveProgress
            = [this](std::int32_t received, std::int32_t total, const QByteArray& data) {
                  events.append(QStringLiteral("Progress %1").arg(received));
                  totals.append(total);
                  EXPECT_FALSE(data.isEmpty());
              };
        socket.handlers.PageReceived
            = [this](const QString&, std::int32_t s, const InternetHeaders&, const QByteArray& c) {
                  events.append(QStringLiteral("Page %1").arg(s));
                  status = s;
                  content = c;
                  ended = true;
              };
        socket.handlers.Error = [this](std::int32_t code) {
            events.append(QStringLiteral("Error %1").arg(code));
            errorCode = code;
            ended = true;
        };
    }
};

// Counts what the teardown calls of the socket, and lets a test raise the two events
// that answer.
class CountingSocket : public HTTPSocketTVQ {
public:
    int disconnects = 0;
    int closes = 0;
    // The count goes up and the real work is still done, so the socket behaves as usual while it
    // is watched.
    void Disconnect() override
    {
        ++disconnects;
        HTTPSocketTVQ::Disconnect();
    }
    void Close() override
    {
        ++closes;
        HTTPSocketTVQ::Close();
    }
    bool raiseAuthentication()
    {
        QString name;
        QString password;
        return Event_AuthenticationRequired(InternetHeaders(), name, password);
    }
    // Reports 1 byte sent and 2 left, and returns whatever the handler answers.
    bool raiseSendProgress() { return Event_SendProgress(1, 2); }
};

class HTTPSocketTest : public testing::Test {
protected:
    // The server address is shared by the whole program, so it is reset after each test and does
    // not reach the next one.
    void TearDown() override { ApplicationIdentity::setVendorServerBase(QString()); }

    LocalHttpServer server;
    HTTPSocketTVQ socket;
    EventLog log;

    QUrl at(const char* path) const { return QUrl(server.base() + QString::fromLatin1(path)); }
    bool finish()
    {
        return waitFor([this] { return log.ended; });
    }
};

TEST_F(HTTPSocketTest, TheServerReceivesTheVersionPageExactlyAsEncoded)
{
    // The version page's address is built from this base, so it has to be set before versionPage
    // is called.
    ApplicationIdentity::setVendorServerBase(server.base());
    server.response = LocalHttpServer::reply(200, "<root></root>");
    log.attach(socket);
    socket.Get(VendorAddresses::versionPage({ QStringLiteral("5.0.0"), QStringLiteral("Linux"),
        QStringLiteral("Debian GNU/Linux 12 (bookworm) 6.1.0+1") }));
    // The socket counts as connected as soon as the request is started, before the event loop has
    // run.
    EXPECT_TRUE(socket.IsConnected());
    ASSERT_TRUE(finish());
    ASSERT_EQ(server.requests.size(), 1);
    // Spaces, the slash, the brackets and the plus sign must all arrive encoded. A bare plus in a
    // query is often read as a space, so "6.1.0+1" has to be sent as 6.1.0%2B1.
    EXPECT_EQ(server.requests[0].requestLine,
        "GET /versions.php?fullappname=Quillreel%205&appversion=5.0.0&sysplatform=Linux"
        "&sysversion=Debian%20GNU%2FLinux%2012%20%28bookworm%29%206.1.0%2B1 HTTP/1.1");
    // The body "<root></root>" is 13 bytes and comes in one piece, so there is a single progress
    // event, and its total is 13 as well.
    EXPECT_EQ(log.events, QStringList({ "Connected", "Headers 200", "Progress 13", "Page 200" }));
    EXPECT_EQ(log.totals, QList<std::int32_t>({ 13 }));
    EXPECT_EQ(log.content, "<root></root>");
    EXPECT_FALSE(socket.IsConnected());
}

TEST_F(HTTPSocketTest, AReplyWithoutALengthGivesTotalsOfZero)
{
    const QByteArray body(5000, 'x');
    // The last argument leaves out the Content-Length header. A body of 5000 bytes may come in
    // several pieces, so every total is checked and not just the first.
    server.response = LocalHttpServer::reply(200, body, false);
    log.attach(socket);
    socket.Get(at("/page"));
    ASSERT_TRUE(finish());
    EXPECT_EQ(log.status, 200);
    EXPECT_EQ(log.content, body);
    ASSERT_FALSE(log.totals.isEmpty());
    for (const std::int32_t total : log.totals) {
        EXPECT_EQ(total, 0);
    }
}

TEST_F(HTTPSocketTest, AnErrorStatusIsAPageWithThatStatus)
{
    // Each status gets its own server, socket and log, so nothing carries over. The 302 is handed
    // on as a page like the others and not followed.
    for (const int status : { 404, 500, 401, 302 }) {
        LocalHttpServer each;
        HTTPSocketTVQ eachSocket;
        EventLog eachLog;
        each.response = LocalHttpServer::reply(status, "status page");
        eachLog.attach(eachSocket);
        eachSocket.Get(QUrl(each.base() + "/missing"));
        ASSERT_TRUE(waitFor([&] { return eachLog.ended; })) << status;
        EXPECT_EQ(eachLog.status, status);
        EXPECT_EQ(eachLog.content, "status page") << status;
        EXPECT_EQ(eachLog.errorCode, 0) << status;
    }
}

TEST_F(HTTPSocketTest, AServerClosingMidBodyIsALostConnection)
{
    // The header promises 100 bytes but only 10 come. A short body must end in an error and not be
    // passed on as a page.
    server.response = "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly ten b";
    log.attach(socket);
    socket.Get(at("/cut"));
    ASSERT_TRUE(finish());
    EXPECT_EQ(log.events.last(), "Error 102");
    EXPECT_EQ(socket.LastErrorCode(), HTTPSocket::kLostConnection);
    EXPECT_FALSE(socket.IsConnected());
}

TEST_F(HTTPSocketTest, ARefusedConnectionIsALostConnection)
{
    quint16 closedPort = 0;
    {
        // Port 0 lets the system pick a free port. The probe stops listening at the end of the
        // block, which leaves a port that nothing answers on.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    log.attach(socket);
    socket.Get(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(closedPort)));
    ASSERT_TRUE(finish());
    // The error is the only event: "Connected" is not reported for a connection that was never
    // made.
    EXPECT_EQ(log.events, QStringList({ "Error 102" }));
}

TEST_F(HTTPSocketTest, AStalledTransferEndsAsALostConnection)
{
    server.silent = true;
    // The limit is set before the request starts, and kept short so that the silent server costs
    // the test little time.
    socket.setTransferTimeoutMs(200);
    log.attach(socket);
    socket.Get(at("/stall"));
    ASSERT_TRUE(finish());
    EXPECT_EQ(log.events.last(), "Error 102");
}

TEST_F(HTTPSocketTest, AReplyBodyIsLimitedInSize)
{
    struct Case {
        const char* what;
        QByteArray response;
    };
    // One byte over the limit and exactly on it, so the test pins down the boundary from both
    // sides.
    const QByteArray tooLarge(HTTPSocket::kMaxBodyBytes + 1, 'x');
    const QByteArray justRight(HTTPSocket::kMaxBodyBytes, 'x');
    for (const Case& c :
        { Case { "announced", "HTTP/1.1 200 OK\r\nContent-Length: 2000000\r\n\r\n" },
            Case { "unannounced", LocalHttpServer::reply(200, tooLarge, false) },
            Case { "error page", LocalHttpServer::reply(500, tooLarge) } }) {
        LocalHttpServer each;
        HTTPSocketTVQ eachSocket;
        EventLog eachLog;
        each.response = c.response;
        eachLog.attach(eachSocket);
        eachSocket.Get(QUrl(each.base() + "/big"));
        ASSERT_TRUE(waitFor([&] { return eachLog.ended; })) << c.what;
        EXPECT_EQ(eachLog.errorCode, HTTPSocket::kReplyTooLarge) << c.what;
    }
    server.response = LocalHttpServer::reply(200, justRight);
    log.attach(socket);
    socket.Get(at("/limit"));
    ASSERT_TRUE(finish());
    EXPECT_EQ(log.content.size(), HTTPSocket::kMaxBodyBytes);
}

TEST_F(HTTPSocketTest, OnlyWebAddressesAreAsked)
{
    // Two addresses of other kinds, an empty one, and a web address without a host.
    for (const char* address : { "file:///etc/passwd", "data:,secret", "", "http://" }) {
        HTTPSocketTVQ eachSocket;
        EventLog eachLog;
        eachLog.attach(eachSocket);
        eachSocket.Get(QUrl(QString::fromLatin1(address)));
        ASSERT_TRUE(waitFor([&] { return eachLog.ended; })) << address;
        // Only the range of the code is fixed here: it lies above 108 and so differs from the 102
        // of a lost connection.
        EXPECT_GT(eachLog.errorCode, 108) << address;
        EXPECT_TRUE(eachLog.content.isEmpty());
    }
}

TEST_F(HTTPSocketTest, APostSendsItsBodyAndTypeAndReportsWhatIsLeft)
{
    QList<std::int32_t> left;
    // The handler returns false and the request runs on to its end. Attaching the log afterwards
    // does not replace it.
    socket.handlers.SendProgress = [&](std::int32_t, std::int32_t bytesLeft) {
        left.append(bytesLeft);
        return false;
    };
    log.attach(socket);
    // The "method=get" in the query is plain data and must not change the method, and the body's
    // %20 must arrive as it is, not encoded a second time.
    socket.Post(at("/form?method=get"), "application/x-www-form-urlencoded", "a=1&b=%20");
    ASSERT_TRUE(finish());
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_EQ(server.requests[0].requestLine, "POST /form?method=get HTTP/1.1");
    EXPECT_TRUE(
        server.requests[0].head.contains("Content-Type: application/x-www-form-urlencoded"));
    EXPECT_EQ(server.requests[0].body, "a=1&b=%20");
    ASSERT_FALSE(left.isEmpty());
    EXPECT_EQ(left.last(), 0);
}

TEST_F(HTTPSocketTest, TheProxyIsUsedOnlyWhenItHasAHostAndAPort)
{
    log.attach(socket);
    // "vendor.test" is not a real host, so an answer can only come through the proxy. A proxy is
    // asked with the whole address in the request line, and the %2B in it stays encoded.
    socket.HTTPProxyAddress = QStringLiteral("127.0.0.1");
    socket.HTTPProxyPort = server.port();
    socket.Get(QUrl(QStringLiteral("http://vendor.test/versions.php?a=%2B")));
    ASSERT_TRUE(finish());
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_EQ(server.requests[0].requestLine, "GET http://vendor.test/versions.php?a=%2B HTTP/1.1");

    // A proxy taken away is not kept from the earlier request.
    log = {};
    log.attach(socket);
    socket.HTTPProxyAddress.clear();
    socket.HTTPProxyPort = 0;
    socket.Get(at("/direct"));
    ASSERT_TRUE(finish());
    ASSERT_EQ(server.requests.size(), 2);
    // The same server plays the proxy and the target, so the request line tells them apart: a path
    // alone means that the proxy was not used.
    EXPECT_EQ(server.requests[1].requestLine, "GET /direct HTTP/1.1");
}

TEST_F(HTTPSocketTest, DisconnectEndsTheRequestAsALostConnection)
{
    server.silent = true;
    log.attach(socket);
    socket.Get(at("/held"));
    // Waits until the server has the request, so that Disconnect cuts off one that is really under
    // way. The error is then reported within the call, with no further wait.
    ASSERT_TRUE(waitFor([this] { return !server.requests.isEmpty(); }));
    socket.Disconnect();
    EXPECT_EQ(log.events.last(), "Error 102");
    EXPECT_FALSE(socket.IsConnected());
}

TEST(HTTPSocketTVQ, AfterCloseTVQNothingReachesAHandler)
{
    LocalHttpServer server;
    server.silent = true;
    CountingSocket socket;
    int handled = 0;
    socket.handlers.Error = [&](std::int32_t) { ++handled; };
    socket.handlers.PageReceived = [&](const QString&, std::int32_t, const InternetHeaders&,
                                       const QByteArray&) { ++handled; };
    socket.handlers.AuthenticationRequired = [&](const InternetHeaders&, QString&, QString&) {
        ++handled;
        return true;
    };
    socket.handlers.SendProgress = [&](std::int32_t, std::int32_t) {
        ++handled;
        return true;
    };
    // Raised once while the socket is open to show that the handlers do answer true. The false
    // answers after closing then come from the closing and not from missing handlers. The count
    // starts again from 0 for the same reason.
    EXPECT_TRUE(socket.raiseAuthentication());
    EXPECT_TRUE(socket.raiseSendProgress());
    handled = 0;

    socket.Get(QUrl(server.base() + "/held"));
    ASSERT_TRUE(waitFor([&] { return !server.requests.isEmpty(); }));
    socket.CloseTVQ();
    // Closing goes through the overridable Disconnect and Close, once each, and Disconnect is
    // called because a request was under way.
    EXPECT_EQ(socket.disconnects, 1);
    EXPECT_EQ(socket.closes, 1);
    EXPECT_FALSE(socket.IsConnected());
    // The server answers late; nothing arrives.
    for (const auto& connection : server.connections) {
        // The server may have dropped the connection already, which leaves a null entry here.
        if (connection) {
            connection->write(LocalHttpServer::reply(200, "late"));
        }
    }
    // The test expects nothing to happen, so there is no condition to wait for; the event loop
    // simply runs for 100 ms to give a late answer its chance.
    QEventLoop settle;
    QTimer::singleShot(100, &settle, &QEventLoop::quit);
    settle.exec();
    EXPECT_FALSE(socket.raiseAuthentication());
    EXPECT_FALSE(socket.raiseSendProgress());
    EXPECT_EQ(handled, 0);
}

TEST(HTTPSocketTVQ, TeardownClosesOnceAndDisconnectsOnlyAConnectedSocket)
{
    {
        CountingSocket idle;
        idle.CloseTVQ();
        // With no request under way there is nothing to disconnect, but Close is still called.
        EXPECT_EQ(idle.disconnects, 0);
        EXPECT_EQ(idle.closes, 1);
    }
    // Without handlers the two answering events say false.
    CountingSocket bare;
    EXPECT_FALSE(bare.raiseAuthentication());
    EXPECT_FALSE(bare.raiseSendProgress());

    // A socket let go with a request under way is torn down before the request is
    // dropped, so its handlers hear nothing.
    LocalHttpServer server;
    server.silent = true;
    int errors = 0;
    {
        // The socket is destroyed at the end of this block with its request still held by the
        // server. Unlike Disconnect, which reports error 102, this must stay silent.
        HTTPSocketTVQ pending;
        pending.handlers.Error = [&](std::int32_t) { ++errors; };
        pending.Get(QUrl(server.base() + "/held"));
        ASSERT_TRUE(waitFor([&] { return !server.requests.isEmpty(); }));
    }
    EXPECT_EQ(errors, 0);
}

// A subclass's own events are the ones passed on, with their arguments unchanged.
class SubclassSocket : public HTTPSocketTVQ {
public:
    QList<std::int32_t> totals;
    std::int32_t pageStatus = 0;

protected:
    // Takes the event by overriding the method and not by setting a handler, the other way to
    // receive events.
    void ReceiveProgress(std::int32_t, std::int32_t total, const QByteArray&) override
    {
        totals.append(total);
    }
    void PageReceived(const QString&, std::int32_t status, const InternetHeaders& headers,
        const QByteArray&) override
    {
        pageStatus = status;
        // The server sends the name as "X-Test" and it is asked for in small letters, so header
        // names must match whatever their case.
        EXPECT_EQ(headers.Value(QStringLiteral("x-test")), "yes");
    }
};

TEST(HTTPSocketTVQ, ASubclassReceivesTheEventsUnchanged)
{
    LocalHttpServer server;
    // The reply has no length and its body ends when the connection closes, so the one progress
    // event carries a total of 0.
    server.response = "HTTP/1.1 203 Fine\r\nX-Test: yes\r\nConnection: close\r\n\r\nbody";
    SubclassSocket socket;
    socket.Get(QUrl(server.base() + "/"));
    // Any real status differs from 0, so the stored status also serves as the sign that the page
    // has arrived.
    ASSERT_TRUE(waitFor([&] { return socket.pageStatus != 0; }));
    EXPECT_EQ(socket.pageStatus, 203);
    EXPECT_EQ(socket.totals, QList<std::int32_t>({ 0 }));
}

} // namespace
