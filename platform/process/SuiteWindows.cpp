/*
 * Lists the programs found in the registry folder and sends them requests. The folder is the
 * shared state: SuiteRegistryRecord::write puts an entry there, and each look-up reads it anew
 * through read, removing entries whose process is gone. A look-up yields a process id, from which
 * socketPath derives the socket that sendRequest and sendMessageRequest connect to. Requests to
 * this very process go to SuiteProgram::instance and use no socket.
 */
#include "SuiteWindows.h"

#include "ProcessLife.h"
#include "SuiteProgram.h"
#include "SuiteWindows_p.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

namespace {

// Limit of each single wait, not of a whole request: sendRequest can block its caller for 2000 ms
// while connecting and another 2000 ms while writing.
constexpr int kSocketWaitMs = 2000;
// read takes a file of up to 65536 bytes and treats a longer one as no entry.
constexpr qint64 kMaxEntrySize = 64 * 1024;

const QFileDevice::Permissions kOwnerOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
const QFileDevice::Permissions kOwnerOnlyFolder = kOwnerOnlyFile | QFileDevice::ExeOwner;

// A request reaches the other program through its socket; the caller does
// not wait for it to be carried out, as a posted window message is not.
bool sendRequest(qint64 pid, const QByteArray& request)
{
    // The queued call returns before the request runs, so a close request cannot destroy windows
    // under the caller. With self as the context object, Qt drops the call if self is destroyed
    // first.
    if (pid == QCoreApplication::applicationPid()) {
        SuiteProgram* self = SuiteProgram::instance();
        if (!self)
            return false;
        QMetaObject::invokeMethod(self, [self, request] { self->handleRequest(request); }, Qt::QueuedConnection);
        return true;
    }
    // The look-up checks the start time, so a socket left by an ended process is not tried.
    const std::optional<SuiteWindowEntry> target = SuiteWindows::runningProgram(pid);
    if (!target)
        return false;
    QLocalSocket socket;
    socket.connectToServer(SuiteRegistryRecord::socketPath(pid));
    if (!socket.waitForConnected(kSocketWaitMs)) {
        qWarning().noquote() << "SuiteWindows: program" << pid << "does not answer:" << socket.errorString();
        return false;
    }
    socket.write(request + '\n');
    // waitForBytesWritten also gives false when nothing is left to write, so an empty buffer
    // counts as written too.
    const bool written = socket.waitForBytesWritten(kSocketWaitMs) || socket.bytesToWrite() == 0;
    socket.disconnectFromServer();
    return written;
}

// The receiver answers once it has stored the text or refused it, so the
// sender knows the text is there when this returns, as a message sent to a
// window is.
bool sendMessageRequest(qint64 pid, const QByteArray& text)
{
    QLocalSocket socket;
    socket.connectToServer(SuiteRegistryRecord::socketPath(pid));
    if (!socket.waitForConnected(kSocketWaitMs)) {
        qWarning().noquote() << "SuiteWindows: program" << pid << "does not answer:" << socket.errorString();
        return false;
    }
    // Base64 contains no line break, so a text of several lines still travels as one line. The
    // longest text, 254 bytes, becomes 340 characters; with the 8 of the prefix and the line end
    // that is 349, below kMaxRequestLength.
    socket.write(kRequestMessage + text.toBase64() + '\n');
    // Data may arrive in pieces, so the loop goes on until a whole line is there. Each piece
    // starts a new wait.
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(kSocketWaitMs)) {
            qWarning().noquote() << "SuiteWindows: program" << pid << "did not take the message:" << socket.errorString();
            return false;
        }
    }
    const QByteArray reply = socket.readLine(kMaxRequestLength).trimmed();
    socket.disconnectFromServer();
    return reply == kReplyStored;
}

} // namespace

// ------------------------------------------------------------ the records

QString SuiteRegistryRecord::entryPath(qint64 pid)
{
    return SuiteWindows::registryFolder() + QLatin1Char('/') + QString::number(pid) + QStringLiteral(".entry");
}

QString SuiteRegistryRecord::socketPath(qint64 pid)
{
    return SuiteWindows::registryFolder() + QLatin1Char('/') + QString::number(pid) + QStringLiteral(".sock");
}

qint64 SuiteRegistryRecord::processStartTime(qint64 pid)
{
    return ProcessLife::startTime(pid);
}

std::optional<SuiteRegistryRecord> SuiteRegistryRecord::read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxEntrySize)
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject json = document.object();
    SuiteRegistryRecord record;
    // A missing or mistyped value becomes 0 or empty rather than an error. Without a pid the
    // record is refused below; without a start time it gets -1, which isLive takes as ended.
    record.entry.pid = json.value(QLatin1String("pid")).toInteger();
    record.entry.program = json.value(QLatin1String("program")).toString();
    record.entry.title = json.value(QLatin1String("title")).toString();
    record.entry.folder = json.value(QLatin1String("folder")).toString();
    record.entry.lastActivated = json.value(QLatin1String("activated")).toInteger();
    record.startTime = json.value(QLatin1String("start")).toInteger(-1);
    for (const QJsonValue& caption : json.value(QLatin1String("listening")).toArray())
        record.entry.listening << caption.toString();
    if (record.entry.pid <= 0)
        return std::nullopt;
    return record;
}

bool SuiteRegistryRecord::write() const
{
    QJsonObject json;
    json.insert(QLatin1String("pid"), entry.pid);
    json.insert(QLatin1String("program"), entry.program);
    json.insert(QLatin1String("title"), entry.title);
    if (!entry.folder.isEmpty())
        json.insert(QLatin1String("folder"), entry.folder);
    json.insert(QLatin1String("activated"), entry.lastActivated);
    json.insert(QLatin1String("start"), startTime);
    if (!entry.listening.isEmpty())
        json.insert(QLatin1String("listening"), QJsonArray::fromStringList(entry.listening));

    QSaveFile file(entryPath(entry.pid));
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning().noquote() << "SuiteWindows: cannot write" << file.fileName() << "-" << file.errorString();
        return false;
    }
    // The rights are set before the content is written, so the text never lies in a file with
    // wider ones.
    file.setPermissions(kOwnerOnlyFile);
    file.write(QJsonDocument(json).toJson(QJsonDocument::Compact));
    // commit also fails when an earlier write did, so the result of write needs no check of its
    // own. On failure the previous entry stays in place.
    if (!file.commit()) {
        qWarning().noquote() << "SuiteWindows: cannot write" << file.fileName() << "-" << file.errorString();
        return false;
    }
    return true;
}

void SuiteRegistryRecord::removeFiles(qint64 pid)
{
    QFile::remove(entryPath(pid));
    QFile::remove(socketPath(pid));
}

// ------------------------------------------------------------ the list

QString SuiteWindows::registryFolder()
{
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        runtime = QDir::tempPath();
    const QString folder = runtime + QStringLiteral("/orvela");
    if (!QFileInfo::exists(folder)) {
        QDir().mkpath(folder);
        QFile::setPermissions(folder, kOwnerOnlyFolder);
    }
    return folder;
}

QList<SuiteWindowEntry> SuiteWindows::runningPrograms()
{
    QList<SuiteWindowEntry> programs;
    const QDir folder(registryFolder());
    const QStringList names = folder.entryList({QStringLiteral("*.entry")}, QDir::Files);
    for (const QString& name : names) {
        const std::optional<SuiteRegistryRecord> record = SuiteRegistryRecord::read(folder.filePath(name));
        if (!record)
            continue;
        if (!record->isLive()) {
            SuiteRegistryRecord::removeFiles(record->entry.pid);
            continue;
        }
        programs << record->entry;
    }
    // The latest activation comes first and equal times go by process id: 7 and 12 active at 500
    // and 40 at 900 give 40, 7, 12. sendMessage relies on this order to choose among equal
    // captions.
    std::stable_sort(programs.begin(), programs.end(), [](const SuiteWindowEntry& a, const SuiteWindowEntry& b) {
        return a.lastActivated != b.lastActivated ? a.lastActivated > b.lastActivated : a.pid < b.pid;
    });
    return programs;
}

std::optional<SuiteWindowEntry> SuiteWindows::runningProgram(qint64 pid)
{
    if (pid <= 0)
        return std::nullopt;
    const std::optional<SuiteRegistryRecord> record = SuiteRegistryRecord::read(SuiteRegistryRecord::entryPath(pid));
    // The id inside the file must agree with its name, otherwise the entry speaks for another
    // process and is neither used nor removed.
    if (!record || record->entry.pid != pid)
        return std::nullopt;
    if (!record->isLive()) {
        SuiteRegistryRecord::removeFiles(pid);
        return std::nullopt;
    }
    return record->entry;
}

bool SuiteWindows::requestActivation(qint64 pid)
{
    return sendRequest(pid, kRequestActivate);
}

bool SuiteWindows::requestClose(qint64 pid)
{
    return sendRequest(pid, kRequestClose);
}

bool SuiteWindows::sendMessage(const QString& caption, const QString& text)
{
    // The limit counts UTF-8 bytes, not characters: 127 letters of two bytes each make 254 and
    // pass, 128 make 256 and are refused.
    const QByteArray bytes = text.toUtf8();
    if (bytes.size() > maxMessageBytes()) {
        qWarning().noquote() << "SuiteWindows: a message of" << bytes.size() << "bytes is longer than"
                             << maxMessageBytes() << "and is not sent";
        return false;
    }
    // The first program with the caption decides the result; when it refuses or does not answer,
    // no other one is tried.
    for (const SuiteWindowEntry& program : runningPrograms()) {
        if (!program.listening.contains(caption, Qt::CaseSensitive))
            continue;
        // Over the socket this process would be waiting for a reply that it has to give itself.
        if (program.pid == QCoreApplication::applicationPid()) {
            SuiteProgram* self = SuiteProgram::instance();
            return self && self->storeMessage(bytes);
        }
        return sendMessageRequest(program.pid, bytes);
    }
    return false;
}

QProcessEnvironment SuiteWindows::environmentWithShowState(int showState)
{
    // The started program keeps the whole environment of this one; a show state inherited from an
    // earlier start is replaced.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(showStateVariable()), QString::number(showState));
    return environment;
}
