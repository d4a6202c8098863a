#pragma once

#include "Notice.h"
#include "TransactionScope.h"

#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstring>
#include <utility>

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
        m_previousScopes = std::exchange(s_scopesAtStart, TransactionScope::OpenOnThisThread());
        m_previous = qInstallMessageHandler(&NoticeLog::collect);
    }
    ~NoticeLog()
    {
        qInstallMessageHandler(m_previous);
        s_scopesAtStart = m_previousScopes;
    }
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
    // The notices shown while a scope opened since the start was open.
    QStringList noticesInsideScope() const
    {
        QMutexLocker lock(&s_mutex);
        return s_insideScope;
    }
    void clear()
    {
        QMutexLocker lock(&s_mutex);
        s_lines.clear();
        s_insideScope.clear();
    }

private:
    // Messages may come from the data layer's worker threads.
    static void collect(QtMsgType, const QMessageLogContext& context, const QString& message)
    {
        const bool notice = context.category && std::strcmp(context.category, Notice::LogCategory) == 0;
        const bool insideScope = notice && TransactionScope::OpenOnThisThread() > s_scopesAtStart;
        QMutexLocker lock(&s_mutex);
        s_lines << message;
        if (insideScope)
            s_insideScope << message;
    }
    static inline QMutex s_mutex;
    static inline QStringList s_lines;
    static inline QStringList s_insideScope;
    static inline thread_local int s_scopesAtStart = 0;
    QtMessageHandler m_previous = nullptr;
    int m_previousScopes = 0;
};
