#pragma once

#include <QCollator>
#include <QStringView>

struct sqlite3;

// The text comparison of the Jet engine: letters compared without regard to
// case for every alphabet ('ñ' = 'Ñ', 'á' = 'Á', but 'a' <> 'á'), in the order
// a Spanish reader expects (ñ after n). Registered on a connection as the
// collation JETNOCASE that the table definitions name; equality and order
// come from the same comparison, so indexes and DISTINCT agree with ORDER BY.
// One object per connection: a collator is not shared between threads.
class JetCollation
{
public:
    static constexpr const char* name = "JETNOCASE";

    JetCollation();
    JetCollation(const JetCollation&) = delete;
    JetCollation& operator=(const JetCollation&) = delete;

    int compare(QStringView a, QStringView b) const;

    // Registers the collation on a connection; this object must outlive it.
    int registerOn(sqlite3* db);
    // Registers a collation object that the connection owns and deletes
    // when it closes (for connections the suite did not open).
    static int registerOwnedOn(sqlite3* db);

private:
    QCollator m_collator;
};
