#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

class QIODevice;

// The files of an OpenDocument package, which is a zip: read whole into
// memory, changed by name, and written out again the way the format wants
// its zip: the entry "mimetype" first and stored without compression, the
// other entries as they were compressed before. Documents are small; a
// letter template with its pictures fits in memory many times over.
class OdfPackage
{
public:
    struct Entry
    {
        QString name;
        QByteArray data;
        bool compressed = true;
        QDateTime modified;
    };

    // Raises error 53 when the file is missing and 75 when it is no zip
    // that can be read whole.
    static OdfPackage read(const QString& path);

    bool contains(const QString& name) const;
    // The entry's bytes; empty when there is no such entry.
    QByteArray file(const QString& name) const;
    // Replaces the entry's bytes, or adds a compressed entry.
    void setFile(const QString& name, const QByteArray& data);
    const QList<Entry>& entries() const { return m_entries; }

    // Writes the package into the device, which must be open for writing
    // and seekable (a file). Raises error 75 when the zip cannot be written.
    void write(QIODevice& device) const;

private:
    QList<Entry> m_entries;
};
