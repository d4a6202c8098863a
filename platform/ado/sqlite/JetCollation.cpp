/*
 * Registers a text collation on an SQLite connection under both UTF-8 and UTF-16, and does the
 * comparing with one QCollator. SQLite hands each callback raw bytes and the registered object
 * pointer; the callback turns the bytes into string views and asks that object's compare. Both
 * encodings reach the same collator, so the order does not depend on how a text is stored. The
 * object must live as long as either registration can be called.
 */
#include "JetCollation.h"

#include <QLocale>
#include <QStringDecoder>
#include <QVarLengthArray>

#include "SqliteApi.h"

#include <cstring>

namespace {

using Utf16Buffer = QVarLengthArray<QChar, 256>;

// UTF-8 from the database into a stack buffer: most texts are short and
// mostly ASCII, and a comparison must not allocate.
QStringView decodeUtf8(const char* s, int n, Utf16Buffer& buffer)
{
    // UTF-8 never needs more UTF-16 units than it has bytes, so n units are enough.
    buffer.resize(n);
    QChar* out = buffer.data();
    int i = 0;
    for (; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x80)
            break;
        out[i] = QChar(c);
    }
    if (i == n)
        return QStringView(buffer.constData(), n);
    // Only the rest, from the first non-ASCII byte on, goes through the decoder.
    QStringDecoder decoder(QStringDecoder::Utf8);
    QChar* end = decoder.appendToBuffer(out + i, QByteArrayView(s + i, n - i));
    return QStringView(buffer.constData(), end - buffer.constData());
}

int compareUtf8(void* arg, int n1, const void* s1, int n2, const void* s2)
{
    // Identical bytes are equal under any collation, which spares the decoding and the collator.
    if (n1 == n2 && std::memcmp(s1, s2, size_t(n1)) == 0)
        return 0;
    Utf16Buffer a, b;
    const auto* self = static_cast<const JetCollation*>(arg);
    return self->compare(decodeUtf8(static_cast<const char*>(s1), n1, a),
                         decodeUtf8(static_cast<const char*>(s2), n2, b));
}

int compareUtf16(void* arg, int n1, const void* s1, int n2, const void* s2)
{
    if (n1 == n2 && std::memcmp(s1, s2, size_t(n1)) == 0)
        return 0;
    const auto* self = static_cast<const JetCollation*>(arg);
    // SQLite gives lengths in bytes; a view counts 16-bit units.
    return self->compare(QStringView(static_cast<const char16_t*>(s1), n1 / 2),
                         QStringView(static_cast<const char16_t*>(s2), n2 / 2));
}

} // namespace

JetCollation::JetCollation()
    : m_collator(QLocale(QLocale::Spanish, QLocale::Spain))
{
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Digits compare as characters, so "a10" sorts before "a2".
    m_collator.setNumericMode(false);
    m_collator.setIgnorePunctuation(false);
}

int JetCollation::compare(QStringView a, QStringView b) const
{
    const int c = m_collator.compare(a, b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

int JetCollation::registerOn(sqlite3* db)
{
    int rc = sqlite3_create_collation_v2(db, name, SQLITE_UTF8, this, compareUtf8, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_collation_v2(db, name, SQLITE_UTF16, this, compareUtf16, nullptr);
    return rc;
}

int JetCollation::registerOwnedOn(sqlite3* db)
{
    auto* collation = new JetCollation;
    int rc = sqlite3_create_collation_v2(db, name, SQLITE_UTF8, collation, compareUtf8, nullptr);
    if (rc != SQLITE_OK) {
        // A failed registration leaves SQLite without the pointer, so it is freed here.
        delete collation;
        return rc;
    }
    // The second registration owns the object: the connection deletes it
    // when it drops the collation, after the first can no longer be used.
    rc = sqlite3_create_collation_v2(db, name, SQLITE_UTF16, collation, compareUtf16,
                                     [](void* p) { delete static_cast<JetCollation*>(p); });
    return rc;
}
