#pragma once

struct sqlite3;

// The functions of Jet SQL that the suite's statements call, registered on a
// connection under their Jet names (they replace SQLite's own functions of the
// same name and argument count), plus the helpers the dialect writes in their
// place: JET_LEFT and JET_RIGHT for LEFT( and RIGHT(, JET_CAT for the &
// operator. They follow Jet: texts are UTF-16 characters, Null in gives Null
// out (except where Jet says otherwise: Nz, IsNull, &), numbers and texts
// convert into each other where an argument needs it, and a wrong argument
// fails the statement as Jet fails it.
class JetFunctions
{
public:
    static int registerOn(sqlite3* db);
};
