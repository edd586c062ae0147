// Loads Qt's own Czech translation, so that standard dialogs speak Czech.
#pragma once

class QCoreApplication;

namespace platform {

/// Installs Qt's Czech translation (qtbase_cs) into `app`; the translator lives as long as the
/// application. Returns false when the translation file is not found (texts stay English).
bool loadCzechTranslation(QCoreApplication &app);

} // namespace platform
