// Loads Qt's own Czech translation, so that standard dialogs speak Czech.
#pragma once

class QCoreApplication;

namespace platform {

/// Installs Qt's Czech translation (qtbase_cs) into `app`, the translators living as long as
/// the application, and makes Czech the default locale, whatever the system's. Returns false
/// when the translation file is not found (texts stay English).
bool loadCzechTranslation(QCoreApplication &app);

/// Makes the system locale's dates Czech (LC_TIME) for this process and the programs it starts.
/// Must run before the application object exists: Qt reads the system locale once.
void preferCzechDates();

} // namespace platform
