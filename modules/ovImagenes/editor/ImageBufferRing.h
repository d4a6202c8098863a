#pragma once

#include <QImage>
#include <QtGlobal>

#include <array>

// The editor's undo ring: eleven slots of the canvas image (and with it its
// size), the slot after 10 being 0. nBufferFirst is the oldest slot undo may
// reach and nBufferLast the newest redo may reach, so ten steps can be
// undone.
class ImageBufferRing
{
public:
    static constexpr qint16 kSlots = 11;

    qint16 nBufferCurrent = 0;
    qint16 nBufferFirst = 0;
    qint16 nBufferLast = 0;

    static qint16 Next(qint16 slot) { return slot == kSlots - 1 ? 0 : slot + 1; }
    static qint16 Previous(qint16 slot) { return slot == 0 ? kSlots - 1 : slot - 1; }

    // Empties the ring and keeps the image in slot 0.
    void ClearImageBuffer(const QImage& canvas);
    // The snapshot after a completed change.
    void SetImageBuffer(const QImage& canvas);

    bool CanUndo() const { return nBufferCurrent != nBufferFirst; }
    bool CanRedo() const { return nBufferCurrent != nBufferLast; }
    // The image one step back (forward); the current one when there is none.
    const QImage& Undo();
    const QImage& Redo();
    const QImage& Current() const { return m_slots[std::size_t(nBufferCurrent)]; }

private:
    std::array<QImage, kSlots> m_slots;
};
