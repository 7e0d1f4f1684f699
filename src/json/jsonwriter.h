#pragma once

// Tiny JSON writing helpers shared by every file the application writes
// (the catalog dump, the progress record).

#include <QByteArray>
#include <QStringView>

#include <string_view>

// Appends s as a JSON string: quoted, with '"', '\' and control characters
// escaped (RFC 8259); everything else is written as UTF-8.
void appendJsonString(QByteArray &out, QStringView s);
// The same for text that is already UTF-8.
void appendJsonUtf8String(QByteArray &out, std::string_view utf8);

// The shortest decimal that reads back as the same double ("800", "12.5",
// "1e+21"); non-finite values, which JSON cannot express, are written null.
void appendJsonNumber(QByteArray &out, double value);
void appendJsonInteger(QByteArray &out, qint64 value);
