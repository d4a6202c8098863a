#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// The library's notices go to the log where no box can be shown (the tests
// run offscreen): while one of these lives, it collects them.
class NoticeLog
{
public:
    NoticeLog()
    {
        s_lines.clear();
        m_previous = qInstallMessageHandler(&NoticeLog::collect);
    }
    ~NoticeLog() { qInstallMessageHandler(m_previous); }
    NoticeLog(const NoticeLog&) = delete;
    NoticeLog& operator=(const NoticeLog&) = delete;

    QStringList lines() const { return s_lines; }
    // Whether some notice holds the text.
    bool has(const QString& text) const
    {
        for (const QString& l : s_lines) {
            if (l.contains(text))
                return true;
        }
        return false;
    }

private:
    static void collect(QtMsgType, const QMessageLogContext&, const QString& message) { s_lines << message; }
    static inline QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};
