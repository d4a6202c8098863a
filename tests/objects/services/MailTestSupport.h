#pragma once

// Servers on 127.0.0.1 for the mail tests: the system's aiosmtpd as a real
// SMTP server with AUTH LOGIN, and small scripted servers that answer a
// line protocol as a test tells them (slowly, in pieces, with errors, or by
// hanging up).
#include "CMail.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QProcess>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>

// What a scripted server does on a line: send the pieces (each its own
// write, 60 ms apart, so that each arrives on its own) and then hang up when
// asked to. No pieces and no hang-up: it stays silent.
struct Reply
{
    QList<QByteArray> pieces;
    bool close = false;
};

inline Reply say(const QByteArray& text) { return {{text}, false}; }
inline Reply sayAndClose(const QByteArray& text) { return {{text}, true}; }
inline Reply silent() { return {}; }
inline Reply hangUp() { return {{}, true}; }
inline Reply inPieces(const QList<QByteArray>& pieces) { return {pieces, false}; }

// A line server for one client at a time. The script gets each line
// without its CR LF, "<CONNECT>" when a client connects, and "<DATA-END>"
// when the data that follows a 354 reply has ended.
class ScriptedServer : public QObject
{
public:
    using Script = std::function<Reply(const QByteArray& line)>;

    explicit ScriptedServer(Script script) : m_script(std::move(script))
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] { accept(); });
    }

    quint16 port() const { return m_server.serverPort(); }
    int connections() const { return m_connections; }
    // Every command line the clients sent, in order.
    const QList<QByteArray>& lines() const { return m_lines; }
    // The data of each message as it came over the wire (with the CR LF
    // before the end-of-data line, without that line).
    const QList<QByteArray>& messages() const { return m_messages; }
    int count(const QByteArray& prefix) const
    {
        int n = 0;
        for (const QByteArray& line : m_lines)
            n += line.toUpper().startsWith(prefix) ? 1 : 0;
        return n;
    }

private:
    void accept()
    {
        while (QTcpSocket* client = m_server.nextPendingConnection()) {
            ++m_connections;
            m_client = client;
            m_buffer.clear();
            m_inData = false;
            QObject::connect(client, &QTcpSocket::readyRead, this, [this, client] { take(client); });
            QObject::connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
            respond(client, m_script("<CONNECT>"));
        }
    }

    void take(QTcpSocket* client)
    {
        m_buffer += client->readAll();
        for (;;) {
            if (m_inData) {
                qsizetype end = -1;
                if (m_buffer.startsWith(".\r\n"))
                    end = 0;
                else if (const qsizetype at = m_buffer.indexOf("\r\n.\r\n"); at >= 0)
                    end = at + 2;
                if (end < 0)
                    return;
                m_messages << m_buffer.left(end);
                m_buffer.remove(0, end + 3);
                m_inData = false;
                respond(client, m_script("<DATA-END>"));
                continue;
            }
            const qsizetype at = m_buffer.indexOf("\r\n");
            if (at < 0)
                return;
            const QByteArray line = m_buffer.left(at);
            m_buffer.remove(0, at + 2);
            m_lines << line;
            const Reply reply = m_script(line);
            if (line.toUpper() == "DATA" && !reply.pieces.isEmpty() && reply.pieces.first().startsWith("354"))
                m_inData = true;
            respond(client, reply);
        }
    }

    void respond(QTcpSocket* client, const Reply& reply)
    {
        QPointer<QTcpSocket> target(client);
        int delay = 0;
        for (const QByteArray& piece : reply.pieces) {
            QTimer::singleShot(delay, this, [target, piece] {
                if (target)
                    target->write(piece);
            });
            delay += 60;
        }
        if (reply.close) {
            QTimer::singleShot(delay, this, [target] {
                if (target)
                    target->disconnectFromHost();
            });
        }
    }

    Script m_script;
    QTcpServer m_server;
    QPointer<QTcpSocket> m_client;
    QByteArray m_buffer;
    bool m_inData = false;
    int m_connections = 0;
    QList<QByteArray> m_lines;
    QList<QByteArray> m_messages;
};

// An SMTP server on the scripted server: the replies of a well-behaved
// server, each of which a test may replace. The keys are the command words
// (EHLO, HELO, AUTH, MAIL, RCPT, DATA, QUIT), "USERNAME" and "PASSWORD" for
// the two lines after AUTH, "<CONNECT>" and "<DATA-END>".
class FakeSmtp
{
public:
    std::map<QByteArray, Reply> replies{
        {"<CONNECT>", say("220 fake.test ESMTP\r\n")},
        {"EHLO", say("250-fake.test\r\n250-AUTH LOGIN PLAIN\r\n250 8BITMIME\r\n")},
        {"HELO", say("250 fake.test\r\n")},
        {"AUTH", say("334 VXNlcm5hbWU6\r\n")},
        {"USERNAME", say("334 UGFzc3dvcmQ6\r\n")},
        {"PASSWORD", say("235 2.7.0 Authentication successful\r\n")},
        {"MAIL", say("250 2.1.0 Ok\r\n")},
        {"RCPT", say("250 2.1.5 Ok\r\n")},
        {"DATA", say("354 End data with <CR><LF>.<CR><LF>\r\n")},
        {"<DATA-END>", say("250 2.0.0 Ok: queued\r\n")},
        {"QUIT", sayAndClose("221 2.0.0 Bye\r\n")},
    };
    ScriptedServer server{[this](const QByteArray& line) { return answer(line); }};

    quint16 port() const { return server.port(); }

private:
    Reply answer(const QByteArray& line)
    {
        QByteArray key;
        if (m_authStage == 1) {
            key = "USERNAME";
            m_authStage = 2;
        } else if (m_authStage == 2) {
            key = "PASSWORD";
            m_authStage = 0;
        } else {
            key = line.startsWith('<') ? line : line.split(' ').value(0).split(':').value(0).toUpper();
            if (key == "AUTH")
                m_authStage = 1;
        }
        const auto it = replies.find(key);
        return it != replies.end() ? it->second : say("500 5.5.2 Error: command not recognized\r\n");
    }

    int m_authStage = 0;
};

// A POP3 server that signs every user in, unless told otherwise.
class FakePop3
{
public:
    std::map<QByteArray, Reply> replies{
        {"<CONNECT>", say("+OK POP3 ready\r\n")},
        {"USER", say("+OK\r\n")},
        {"PASS", say("+OK logged in\r\n")},
        {"QUIT", sayAndClose("+OK bye\r\n")},
    };
    ScriptedServer server{[this](const QByteArray& line) {
        const QByteArray key = line.startsWith('<') ? line : line.split(' ').value(0).toUpper();
        const auto it = replies.find(key);
        return it != replies.end() ? it->second : say("-ERR unknown command\r\n");
    }};

    quint16 port() const { return server.port(); }
};

// The system's aiosmtpd (Debian's python3-aiosmtpd) with AUTH LOGIN over
// plain TCP. It keeps the data of every message, as it received it after
// undoing the dot-stuffing, in msgN.eml, and its envelope in msgN.json.
class AioSmtpServer
{
public:
    ~AioSmtpServer() { stop(); }

    bool start(const QString& user, const QString& password)
    {
        const QString script = m_dir.filePath(QStringLiteral("server.py"));
        QFile file(script);
        if (!file.open(QIODevice::WriteOnly) || file.write(serverScript()) < 0)
            return false;
        file.close();
        m_process.start(QStringLiteral("/usr/bin/python3"), {script, m_dir.path()});
        if (!m_process.waitForStarted(10000))
            return false;
        // The account goes in on standard input, never on a command line.
        m_process.write((user + QLatin1Char('\n') + password + QLatin1Char('\n')).toUtf8());
        QByteArray out;
        for (int i = 0; i < 200 && !out.contains('\n') && m_process.state() != QProcess::NotRunning; ++i) {
            m_process.waitForReadyRead(100);
            out += m_process.readAllStandardOutput();
        }
        m_port = quint16(out.trimmed().toUInt());
        return m_port != 0;
    }

    void stop()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    quint16 port() const { return m_port; }
    QString errors() { return QString::fromUtf8(m_process.readAllStandardError()); }

    QByteArray message(int n) const
    {
        QFile file(m_dir.filePath(QStringLiteral("msg%1.eml").arg(n)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QJsonObject envelope(int n) const
    {
        QFile file(m_dir.filePath(QStringLiteral("msg%1.json").arg(n)));
        return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
    }

private:
    static QByteArray serverScript()
    {
        return R"PY(
import asyncio, json, os, sys
from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

outdir = sys.argv[1]
user = sys.stdin.readline().rstrip("\n")
password = sys.stdin.readline().rstrip("\n")
state = {"connections": 0, "messages": 0}

class Handler:
    async def handle_DATA(self, server, session, envelope):
        state["messages"] += 1
        n = state["messages"]
        with open(os.path.join(outdir, "msg%d.eml" % n), "wb") as f:
            f.write(envelope.original_content)
        login = session.auth_data.login.decode("latin-1") if session.auth_data else ""
        with open(os.path.join(outdir, "msg%d.json" % n), "w") as f:
            json.dump({"from": envelope.mail_from, "to": envelope.rcpt_tos, "login": login,
                       "helo": session.host_name, "esmtp": bool(session.extended_smtp),
                       "connections": state["connections"]}, f)
        return "250 2.0.0 Ok: queued"

def authenticator(server, session, envelope, mechanism, auth_data):
    ok = (isinstance(auth_data, LoginPassword) and auth_data.login.decode("latin-1") == user
          and auth_data.password.decode("latin-1") == password)
    # handled=False: the server itself answers a refusal with 535.
    return AuthResult(success=ok, handled=False, auth_data=auth_data)

class Server(SMTP):
    # The prompts most servers send; aiosmtpd's own ("User Name") names no
    # "username".
    AuthLoginUsernameChallenge = "Username:"
    AuthLoginPasswordChallenge = "Password:"

    # Mechanism names are case-insensitive (RFC 4954); aiosmtpd's are not.
    async def smtp_AUTH(self, arg):
        parts = arg.split(" ", 1)
        parts[0] = parts[0].upper()
        return await super().smtp_AUTH(" ".join(parts))

def factory():
    state["connections"] += 1
    return Server(Handler(), authenticator=authenticator, auth_require_tls=False)

async def main():
    server = await asyncio.get_running_loop().create_server(factory, "127.0.0.1", 0)
    print(server.sockets[0].getsockname()[1], flush=True)
    await server.serve_forever()

asyncio.run(main())
)PY";
    }

    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
};

// Everything a mail object reported.
struct MailEvents
{
    QStringList statuses;
    QStringList failures;
    QList<qint32> progress;
    int successes = 0;

    explicit MailEvents(CMail& mail)
    {
        m_connections << QObject::connect(&mail, &CMail::Status, &mail, [this](const QString& s) { statuses << s; })
                      << QObject::connect(&mail, &CMail::SendFailed, &mail, [this](const QString& s) { failures << s; })
                      << QObject::connect(&mail, &CMail::Progress, &mail, [this](qint32 p) { progress << p; })
                      << QObject::connect(&mail, &CMail::SendSuccesful, &mail, [this] { ++successes; });
    }
    // The mail object may outlive the recorder and still report, when it
    // closes its connection.
    ~MailEvents()
    {
        for (const QMetaObject::Connection& c : m_connections)
            QObject::disconnect(c);
    }
    MailEvents(const MailEvents&) = delete;
    MailEvents& operator=(const MailEvents&) = delete;

private:
    QList<QMetaObject::Connection> m_connections;
};

// A fixed moment, 5 March 2024 09:07:03.045 at UTC+1, and random letters
// that run through the alphabet from "A".
inline MailComposer::Clock fixedClock()
{
    auto counter = std::make_shared<quint32>(0);
    return {[] { return QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3, 45), Qt::OffsetFromUTC, 3600); },
            [counter](quint32 bound) { return (*counter)++ % bound; }};
}
