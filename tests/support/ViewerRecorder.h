#pragma once

#include "Viewer.h"

#include <QList>

// While one lives, every Viewer::ShowXml of the process is recorded here
// (template file, subreports, SQL texts, labels and values, as the caller
// gave them) and returns at once instead of showing the modal viewer.
class ViewerRecorder
{
public:
    ViewerRecorder();
    ~ViewerRecorder();
    ViewerRecorder(const ViewerRecorder&) = delete;
    ViewerRecorder& operator=(const ViewerRecorder&) = delete;

    // Every call so far, oldest first.
    const QList<Viewer::ShowXmlCall>& calls() const { return m_calls; }
    // The last call; an empty one, failing the test, when there was none.
    Viewer::ShowXmlCall last() const;
    void clear() { m_calls.clear(); }

private:
    QList<Viewer::ShowXmlCall> m_calls;
};
