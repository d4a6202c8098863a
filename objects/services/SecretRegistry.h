#pragma once

#include <QString>

// The passwords that the session's mail, FTP and database objects were
// given. Reports, logs and status texts pass through Mask, which hides each
// of them wherever it stands, also in the base64 form that a mail login
// sends. A password stays known for the rest of the process: a report may
// quote a reply or an error chain long after its object is gone.
class SecretRegistry
{
public:
    // Shorter texts are left to the masking by form: hiding every "abc"
    // of a report would blank out ordinary words.
    static constexpr qsizetype MinimumLength = 4;

    static void Add(const QString& secret);
    static QString Mask(QString text);
    static QString MaskedWith() { return QStringLiteral("****"); }
};
