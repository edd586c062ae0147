// Writing a whole file in one step: a reader sees the old file or the new one, never half.
#pragma once

#include "result.h"

#include <QByteArray>
#include <QString>

namespace platform {

/// Replaces the file at `path` with `bytes` through a temporary file renamed into place; on
/// failure the old file stays and the error says "Soubor <path> nelze zapsat: <reason>.".
Result<void> saveFile(const QString &path, const QByteArray &bytes);

} // namespace platform
