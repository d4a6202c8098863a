/*
 * Hooks a callback holding this into the viewer, so the recorder can be neither copied nor
 * outlived by the hook.
 */
#include "ViewerRecorder.h"

#include <gtest/gtest.h>

ViewerRecorder::ViewerRecorder()
{
    Viewer::setShowXmlSeam([this](const Viewer::ShowXmlCall& call) { m_calls << call; });
}

ViewerRecorder::~ViewerRecorder()
{
    // Sets an empty hook, not the previous one, so recorders do not nest.
    Viewer::setShowXmlSeam({});
}

Viewer::ShowXmlCall ViewerRecorder::last() const
{
    if (m_calls.isEmpty()) {
        ADD_FAILURE() << "Viewer::ShowXml was not called";
        return {};
    }
    return m_calls.last();
}
