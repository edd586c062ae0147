// Reads table files written by the program back with an independent reader.
#pragma once

#include <QJsonObject>
#include <QString>

namespace testsupport {

/// Opens the table at `path` with python3's dbfread and gives back in `table`: "encoding"
/// (what the reader took from the header), "version" (the first byte), "fields" (each
/// {name, type, length, decimals}) and "records" (each an array of values in field order:
/// numbers, texts without their trailing blanks, null for an empty date, booleans). A reader
/// that fails fails the test fatally: call it under ASSERT_NO_FATAL_FAILURE.
void readDbf(const QString &path, QJsonObject &table);

} // namespace testsupport
