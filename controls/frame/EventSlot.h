#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

// The one pending event a data-entry object, the title bar or the status bar
// hands to its frame: "source|event|value|...". A newer event replaces one
// the frame's tick has not read yet; a "|" inside a value cuts it there
// when read.
struct EventSlot
{
    QString Evt;

    void Evt_Set(const QString& source, const QString& eventName, const QVariantList& values = {})
    {
        QString text = source + QLatin1Char('|') + eventName;
        for (const QVariant& value : values)
            text += QLatin1Char('|') + value.toString();
        Evt = text;
    }

    // The parts of the pending event (source, event name, values), emptying
    // the slot; nothing when it was empty.
    QStringList take()
    {
        if (Evt.isEmpty())
            return {};
        const QStringList parts = Evt.split(QLatin1Char('|'));
        Evt.clear();
        return parts;
    }
};
