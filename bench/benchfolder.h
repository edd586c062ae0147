// A data folder for the screen benchmarks: the container, its starting rows and the rows a
// benchmark adds.
#pragma once

#include <QStringList>

namespace bench {

/// Creates the container in `folder`, writes the starting rows and runs `fill` in order;
/// false when any step fails.
bool makeDataFolder(const QString &folder, const QStringList &fill);

} // namespace bench
