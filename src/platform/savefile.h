// Writing a whole file in one step: a reader sees the old file or the new one, never half.
#pragma once

#include "result.h"

#include <QByteArray>
#include <QString>

class QSaveFile;

namespace platform {

/// Replaces the file at `path` with `bytes` through a temporary file renamed into place; on
/// failure the old file stays and the error says "Soubor <path> nelze zapsat: <reason>.".
Result<void> saveFile(const QString &path, const QByteArray &bytes);

/// Commits `file` (puts it in place of the old file) only when everything written to it reached
/// the disk; otherwise the result is false, the old file stays and the temporary file goes when
/// `file` does (file.errorString() says why).
/// Use it instead of QSaveFile::commit(), which ignores a failed flush of the write buffer (a full
/// disk, a size limit) and would put a cut-off file in place of the old one.
[[nodiscard]] bool commitSaveFile(QSaveFile &file);

} // namespace platform
