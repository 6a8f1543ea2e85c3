#pragma once

#include <QProcessEnvironment>

// This program names its files in UTF-8 (as Qt does on every machine). The programs and
// libraries that take those names from it read them in the encoding of the locale's character
// type: the Firebird client library converts a database or backup path from that encoding
// before the engine opens the file, and LibreOffice reads its file URLs in it. Under the locale
// "C" (ASCII), or a locale this machine lacks (the C library then falls back to "C"), a name
// with letters outside ASCII cannot be converted: "Cannot transliterate character between
// character sets".

// The environment base with a UTF-8 character type: "C.UTF-8" in place of every locale that
// this machine does not have (LANG, LC_ALL or a category's LC_...), and as the character type
// (LC_CTYPE) where that of base has another encoding than UTF-8; a locale of LC_ALL that is not
// UTF-8 passes to LANG first, since LC_ALL would override the character type. The user's other
// categories stay. base itself when this machine has no "C.UTF-8".
QProcessEnvironment
utf8LocaleEnvironment(const QProcessEnvironment& base = QProcessEnvironment::systemEnvironment());

// Puts this process under utf8LocaleEnvironment: its own locale variables are set to those of
// it, and the C library's locale is taken from them (setlocale(LC_ALL, "")), so that the client
// library and every program started from here read file names in UTF-8. Call it first thing in
// main, before any thread, Qt's application object and the first database call.
void useUtf8Locale();
