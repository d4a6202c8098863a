#pragma once

#include <QString>

// The one stored form of a user's password (Usuarios.sClave) for every
// program of the suite: an Argon2id hash with its own random salt and
// parameters, written as the text that begins with "$argon2id$". A stored
// value without that marker is a password an older database kept in clear;
// it is still accepted, compared as the text it is, and the program that
// stores the password next writes the hashed form. Letter case counts in
// both forms. Nothing here logs or shows either text.
class PasswordHash
{
public:
    static QString marker() { return QStringLiteral("$argon2id$"); }

    // The stored form of the password exactly as typed (blanks included).
    // Raises error 7 when the memory for the hash cannot be had.
    static QString hash(const QString& password);

    // Whether the stored value is in the hashed form.
    static bool isHashed(const QString& stored);

    // Whether the typed password matches the stored value: a hashed value
    // through the hash, any other compared as it stands. An empty stored
    // value matches only an empty password.
    static bool verify(const QString& stored, const QString& typed);
};
