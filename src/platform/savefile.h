// Writing a whole file in one step: a reader sees the old file or the new one, never half.
#pragma once

#include "result.h"

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

namespace platform {

/// Replaces the file at `path` with `bytes` through a temporary file renamed into place; on
/// failure the old file stays and the error says "Soubor <path> nelze zapsat: <reason>.".
Result<void> saveFile(const QString &path, const QByteArray &bytes);

/// The same for a file written piece by piece: `write` gets the open temporary file and fails
/// with its own error, which is returned as it is; the file replaces the old one only when
/// `write` succeeded and everything reached the disk.
Result<void> saveFile(const QString &path, const std::function<Result<void>(QIODevice &)> &write);

} // namespace platform
