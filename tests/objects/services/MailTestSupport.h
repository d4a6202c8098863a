#pragma once

// Servers on 127.0.0.1 for the mail tests: the system's aiosmtpd as a real
// SMTP server with AUTH LOGIN and TLS, a POP3 server with TLS in Python's
// standard library, the certificates they show, and small scripted servers that answer a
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
#include <QRandomGenerator>
#include <QSslCertificate>
#include <QSslConfiguration>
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

// Runs a Python script of the tests with /usr/bin/python3 (the system's,
// where Debian's python3-aiosmtpd lives) and reads the first line it prints.
class PythonServer
{
public:
    ~PythonServer() { stop(); }

    // The secrets go in on standard input, never on a command line.
    bool start(const QByteArray& script, const QStringList& arguments, const QStringList& secrets)
    {
        const QString path = m_dir.filePath(QStringLiteral("server.py"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(script) < 0)
            return false;
        file.close();
        m_process.start(QStringLiteral("/usr/bin/python3"), QStringList{path, m_dir.path()} + arguments);
        if (!m_process.waitForStarted(10000))
            return false;
        for (const QString& secret : secrets)
            m_process.write((secret + QLatin1Char('\n')).toUtf8());
        QByteArray out;
        for (int i = 0; i < 200 && !out.contains('\n') && m_process.state() != QProcess::NotRunning; ++i) {
            m_process.waitForReadyRead(100);
            out += m_process.readAllStandardOutput();
        }
        // "host port"
        const QList<QByteArray> words = out.trimmed().split(' ');
        m_host = QString::fromLatin1(words.value(0));
        m_port = quint16(words.value(1).toUInt());
        return m_port != 0;
    }

    void stop()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    QString host() const { return m_host; }
    quint16 port() const { return m_port; }
    QString errors() { return QString::fromUtf8(m_process.readAllStandardError()); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }
    QByteArray file(const QString& name) const
    {
        QFile f(m_dir.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // What the server noted of each command: the command word and whether
    // it came under TLS ("EHLO plain", "AUTH tls").
    QStringList log() const
    {
        return QString::fromUtf8(file(QStringLiteral("log.txt"))).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_host;
    quint16 m_port = 0;
};

// How a test server speaks TLS, with which certificate, and where it
// listens: the first of the hosts where the port is free.
struct ServerTls
{
    enum Mode { Plain, StartTls, StartTlsRequired, Implicit };
    Mode mode = Plain;
    QString certificate;
    QString key;
    quint16 port = 0;   // any free port
    QStringList hosts{QStringLiteral("127.0.0.1")};

    QStringList arguments() const
    {
        static const char* const names[] = {"plain", "starttls", "required", "implicit"};
        return QStringList{QString::fromLatin1(names[mode]), certificate, key, QString::number(port)} + hosts;
    }
};

// The lines shared by the Python servers: the TLS context, the choice of
// address and the log of commands.
inline QByteArray pythonServerCommon()
{
    return R"PY(
import os, socket, ssl, sys
outdir, mode, certificate, key, wanted_port = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4], int(sys.argv[5])
hosts = sys.argv[6:]
context = None
if mode != "plain":
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(certificate, key)

def listening_socket():
    for host in hosts:
        s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        try:
            s.bind((host, wanted_port))
        except OSError:
            s.close()
            continue
        s.listen(16)
        return s
    sys.exit("no free address among %s for port %d" % (hosts, wanted_port))

def note(command, tls):
    with open(os.path.join(outdir, "log.txt"), "a") as f:
        f.write("%s %s\n" % (command, "tls" if tls else "plain"))
)PY";
}

// The system's aiosmtpd with AUTH LOGIN, in plain TCP, with STARTTLS
// (offered or required) or encrypted from the first byte. It keeps the data
// of every message, as it received it after undoing the dot-stuffing, in
// msgN.eml, its envelope in msgN.json, and each command in the log. It is
// strict as it comes: mechanism names only in upper case, no line of the
// data longer than 1,000 characters, and, without 8BITMIME, no byte of the
// data above 127 ("500 Error: strict ASCII mode").
// How the aiosmtpd server signs in: its own LOGIN prompts ("User Name",
// "Password") or the usual "Username:"/"Password:"; PLAIN alone; no mail
// before the sign-in.
struct AioSmtpAuth
{
    bool ownPrompts = false;
    bool plainOnly = false;
    bool required = false;
};

class AioSmtpServer : public PythonServer
{
public:
    using Auth = AioSmtpAuth;

    bool start(const QString& user, const QString& password, const ServerTls& tls = {}, bool eightBitMime = true,
               const Auth& auth = {})
    {
        QStringList options;
        if (auth.ownPrompts)
            options << QStringLiteral("own-prompts");
        if (auth.plainOnly)
            options << QStringLiteral("plain-only");
        if (auth.required)
            options << QStringLiteral("required");
        return PythonServer::start(pythonServerCommon() + serverScript(), tls.arguments(),
                                   {user, password, eightBitMime ? QStringLiteral("8bitmime") : QStringLiteral("7bit"),
                                    QStringLiteral("options ") + options.join(QLatin1Char(' '))});
    }

    QByteArray message(int n) const { return file(QStringLiteral("msg%1.eml").arg(n)); }

    QJsonObject envelope(int n) const
    {
        return QJsonDocument::fromJson(file(QStringLiteral("msg%1.json").arg(n))).object();
    }

private:
    static QByteArray serverScript()
    {
        return R"PY(
import asyncio, json
from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

user = sys.stdin.readline().rstrip("\n")
password = sys.stdin.readline().rstrip("\n")
# Without 8BITMIME the server reads the data as ASCII.
seven_bit = sys.stdin.readline().rstrip("\n") == "7bit"
options = sys.stdin.readline().split()[1:]
state = {"connections": 0, "messages": 0}

def secure(server):
    return server.transport is not None and server.transport.get_extra_info("ssl_object") is not None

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
                       "connections": state["connections"], "tls": secure(server)}, f)
        return "250 2.0.0 Ok: queued"

def authenticator(server, session, envelope, mechanism, auth_data):
    ok = (isinstance(auth_data, LoginPassword) and auth_data.login.decode("latin-1") == user
          and auth_data.password.decode("latin-1") == password)
    # handled=False: the server itself answers a refusal with 535.
    return AuthResult(success=ok, handled=False, auth_data=auth_data)

class Server(SMTP):
    # The prompts most servers send, unless the server keeps its own.
    if "own-prompts" not in options:
        AuthLoginUsernameChallenge = "Username:"
        AuthLoginPasswordChallenge = "Password:"

    # A line the server takes for no command of its own is noted as what
    # it is: a stray line.
    async def push(self, status):
        if str(status).startswith("500 Error: command"):
            note("STRAY", secure(self))
        return await super().push(status)

    async def smtp_EHLO(self, arg):
        note("EHLO", secure(self))
        return await super().smtp_EHLO(arg)

    async def smtp_HELO(self, arg):
        note("HELO", secure(self))
        return await super().smtp_HELO(arg)

    async def smtp_STARTTLS(self, arg):
        note("STARTTLS", secure(self))
        return await super().smtp_STARTTLS(arg)

    # aiosmtpd takes mechanism names only as registered, in upper case,
    # as strict servers do.
    async def smtp_AUTH(self, arg):
        note("AUTH", secure(self))
        return await super().smtp_AUTH(arg)

    async def smtp_MAIL(self, arg):
        note("MAIL", secure(self))
        return await super().smtp_MAIL(arg)

def factory():
    state["connections"] += 1
    return Server(Handler(), authenticator=authenticator, auth_require_tls=False, decode_data=seven_bit,
                  tls_context=context if mode in ("starttls", "required") else None,
                  require_starttls=(mode == "required"), auth_required=("required" in options),
                  auth_exclude_mechanism=["LOGIN"] if "plain-only" in options else None)

async def main():
    listener = listening_socket()
    server = await asyncio.get_running_loop().create_server(
        factory, sock=listener, ssl=context if mode == "implicit" else None)
    print("%s %d" % listener.getsockname(), flush=True)
    await server.serve_forever()

asyncio.run(main())
)PY";
    }
};

// A POP3 server of Python's standard library, one client at a time: CAPA
// (STLS offered while the connection is plain, unless the mode is plain),
// STLS, or TLS from the first byte; USER and PASS only under TLS where it
// offers TLS at all. Each command goes into the log.
class Pop3TlsServer : public PythonServer
{
public:
    bool start(const QString& user, const QString& password, const ServerTls& tls)
    {
        return PythonServer::start(pythonServerCommon() + serverScript(), tls.arguments(), {user, password});
    }

private:
    static QByteArray serverScript()
    {
        return R"PY(
user = sys.stdin.readline().rstrip("\n")
password = sys.stdin.readline().rstrip("\n")

def serve(connection):
    tls = False
    if mode == "implicit":
        connection = context.wrap_socket(connection, server_side=True)
        tls = True
    connection.sendall(b"+OK POP3 ready\r\n")
    buffer = b""
    while True:
        while b"\r\n" not in buffer:
            data = connection.recv(4096)
            if not data:
                return
            buffer += data
        line, buffer = buffer.split(b"\r\n", 1)
        command = line.split(b" ")[0].upper().decode("latin-1")
        argument = line[len(command) + 1:].decode("utf-8")
        note(command, tls)
        if command == "CAPA":
            offer = b"STLS\r\n" if context is not None and not tls else b""
            connection.sendall(b"+OK\r\nUSER\r\n" + offer + b".\r\n")
        elif command == "STLS" and context is not None and not tls:
            connection.sendall(b"+OK Begin TLS\r\n")
            connection = context.wrap_socket(connection, server_side=True)
            tls = True
        elif command in ("USER", "PASS") and context is not None and not tls:
            connection.sendall(b"-ERR TLS first\r\n")
        elif command == "USER":
            connection.sendall(b"+OK\r\n" if argument == user else b"-ERR no such user\r\n")
        elif command == "PASS":
            connection.sendall(b"+OK logged in\r\n" if argument == password else b"-ERR invalid password\r\n")
        elif command == "QUIT":
            connection.sendall(b"+OK bye\r\n")
            return
        else:
            connection.sendall(b"-ERR unknown command\r\n")

listener = listening_socket()
print("%s %d" % listener.getsockname(), flush=True)
while True:
    connection, _ = listener.accept()
    try:
        serve(connection)
    except (OSError, ssl.SSLError) as e:
        note("FAILED:" + type(e).__name__, False)
    finally:
        connection.close()
)PY";
    }
};

// A certificate authority of the tests' own and two server certificates it
// signed: one for 127.0.0.1 and a few other loopback addresses (so that a
// server on a port that another test program holds on 127.0.0.1 can move),
// one for another host name only. Made with openssl once per test program.
class TestCertificates
{
public:
    static const TestCertificates& instance()
    {
        static const TestCertificates certificates;
        return certificates;
    }

    QString error;   // empty when everything was made
    QString authority;
    QString certificate, key;
    QString otherHostCertificate, otherHostKey;
    QStringList addresses;   // those the certificate names, 127.0.0.1 first

    // Connections made from now on trust the authority.
    void trust() const
    {
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.addCaCertificates(QSslCertificate::fromPath(authority));
        QSslConfiguration::setDefaultConfiguration(configuration);
    }

    ServerTls server(ServerTls::Mode mode, quint16 port = 0, bool otherHost = false) const
    {
        ServerTls tls;
        tls.mode = mode;
        tls.certificate = otherHost ? otherHostCertificate : certificate;
        tls.key = otherHost ? otherHostKey : key;
        tls.port = port;
        tls.hosts = addresses;
        return tls;
    }

private:
    TestCertificates()
    {
        addresses << QStringLiteral("127.0.0.1");
        for (int i = 0; i < 6; ++i)
            addresses << QStringLiteral("127.%1.%2.%3")
                             .arg(QRandomGenerator::global()->bounded(1, 255))
                             .arg(QRandomGenerator::global()->bounded(0, 256))
                             .arg(QRandomGenerator::global()->bounded(1, 255));
        authority = path("ca.pem");
        certificate = path("server.pem");
        key = path("server.key");
        otherHostCertificate = path("other.pem");
        otherHostKey = path("other.key");
        QStringList ips;
        for (const QString& address : std::as_const(addresses))
            ips << QStringLiteral("IP:") + address;
        const bool made =
            openssl({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                     path("ca.key"), "-out", authority, "-days", "2", "-subj", "/CN=Orvela Test CA", "-addext",
                     "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign"})
            && signed_("server", QStringLiteral("subjectAltName=") + ips.join(QLatin1Char(',')))
            && signed_("other", QStringLiteral("subjectAltName=DNS:otro.example"));
        if (!made && error.isEmpty())
            error = QStringLiteral("openssl failed");
    }

    QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    bool openssl(const QStringList& arguments)
    {
        QProcess process;
        process.start(QStringLiteral("openssl"), arguments);
        if (!process.waitForFinished(60000) || process.exitCode() != 0) {
            error = QString::fromLocal8Bit(process.readAllStandardError());
            return false;
        }
        return true;
    }

    bool signed_(const char* name, const QString& altNames)
    {
        const QString base = QString::fromLatin1(name);
        QFile extensions(m_dir.filePath(base + QStringLiteral(".ext")));
        if (!extensions.open(QIODevice::WriteOnly))
            return false;
        extensions.write((altNames + QStringLiteral("\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n")).toUtf8());
        extensions.close();
        const QString keyFile = m_dir.filePath(base + QStringLiteral(".key"));
        const QString request = m_dir.filePath(base + QStringLiteral(".csr"));
        return openssl({"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", keyFile,
                        "-out", request, "-subj", "/CN=" + base})
               && openssl({"x509", "-req", "-in", request, "-CA", authority, "-CAkey", path("ca.key"), "-CAcreateserial",
                           "-out", m_dir.filePath(base + QStringLiteral(".pem")), "-days", "2", "-extfile",
                           extensions.fileName()});
    }

    QTemporaryDir m_dir;
};

// A received message as Python's email package reads it (policy=default):
// subject, sender, recipients with their names, the text of the body and
// every attachment with its file name and bytes (in base64).
inline QJsonObject parsedByPython(const QByteArray& message)
{
    static const char* const script = R"PY(
import base64, email, email.policy, json, sys
m = email.message_from_binary_file(sys.stdin.buffer, policy=email.policy.default)
body = m.get_body(preferencelist=("plain", "html"))
print(json.dumps({
    "subject": str(m["subject"]),
    "from_name": m["from"].addresses[0].display_name,
    "from": m["from"].addresses[0].addr_spec,
    "to_names": [a.display_name for a in m["to"].addresses],
    "body": body.get_content() if body is not None else None,
    "charset": body.get_content_charset() if body is not None else None,
    "attachments": [{"name": a.get_filename(), "data": base64.b64encode(a.get_payload(decode=True)).decode()}
                    for a in m.iter_attachments()],
    "defects": [type(d).__name__ for part in m.walk() for d in part.defects],
}))
)PY";
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(script)});
    python.waitForStarted(10000);
    python.write(message);
    python.closeWriteChannel();
    python.waitForFinished(20000);
    QJsonObject parsed = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    if (parsed.isEmpty())
        parsed.insert(QStringLiteral("error"), QString::fromUtf8(python.readAllStandardError()));
    return parsed;
}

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
