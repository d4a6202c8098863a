#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// The suite's notices, boxes and status lines go to the message log where no
// window can be shown (the tests run offscreen): while one of these lives,
// it collects every message. One log at a time: a second one started inside
// the first starts the collection afresh and gives the handler back after.
class NoticeLog
{
public:
    NoticeLog()
    {
        clear();
        m_previous = qInstallMessageHandler(&NoticeLog::collect);
    }
    ~NoticeLog() { qInstallMessageHandler(m_previous); }
    NoticeLog(const NoticeLog&) = delete;
    NoticeLog& operator=(const NoticeLog&) = delete;

    QStringList lines() const
    {
        QMutexLocker lock(&s_mutex);
        return s_lines;
    }
    // Every message, one a line.
    QString text() const { return lines().join(QLatin1Char('\n')); }
    // Whether some message holds the text.
    bool contains(const QString& part) const
    {
        const QStringList all = lines();
        for (const QString& line : all) {
            if (line.contains(part))
                return true;
        }
        return false;
    }
    void clear()
    {
        QMutexLocker lock(&s_mutex);
        s_lines.clear();
    }

private:
    // Messages may come from the data layer's worker threads.
    static void collect(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        QMutexLocker lock(&s_mutex);
        s_lines << message;
    }
    static inline QMutex s_mutex;
    static inline QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};
