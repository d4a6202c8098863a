/*
 * Keeps canvas snapshots for undo and redo in a circular array, moving three indexes around it.
 */
#include "ImageBufferRing.h"

void ImageBufferRing::ClearImageBuffer(const QImage& canvas)
{
    nBufferCurrent = nBufferFirst = nBufferLast = 0;
    for (QImage& slot : m_slots)
        slot = QImage();
    m_slots[0] = canvas;
}

void ImageBufferRing::SetImageBuffer(const QImage& canvas)
{
    nBufferCurrent = Next(nBufferCurrent);
    m_slots[std::size_t(nBufferCurrent)] = canvas;
    // A new snapshot becomes the newest, which gives up the steps that could still be redone.
    nBufferLast = nBufferCurrent;
    // With first 0 and current 10 the next snapshot overwrites slot 0, so first moves on to 1.
    if (nBufferCurrent == nBufferFirst)
        nBufferFirst = Next(nBufferFirst);
}

const QImage& ImageBufferRing::Undo()
{
    if (CanUndo())
        nBufferCurrent = Previous(nBufferCurrent);
    return Current();
}

const QImage& ImageBufferRing::Redo()
{
    if (CanRedo())
        nBufferCurrent = Next(nBufferCurrent);
    return Current();
}
