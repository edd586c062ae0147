/*
 * Builds a compound file in memory, in the order header, FAT sectors, DIFAT sectors, one directory
 * sector, data sectors. build first pads the stream and settles how many sectors each part takes,
 * because the sector numbers written into the header, the FAT and the directory follow from those
 * counts. The parts are then appended in that same order, so a change to the layout must change
 * the numbers and the appends together. put16 and put32 write into a buffer that is already long
 * enough; they do not grow it.
 */
#include "compoundfile.h"

#include <QtEndian>

#include <cstdint>
#include <vector>

namespace vx {

namespace {

constexpr int SectorSize = 512;
constexpr std::uint32_t FreeSect = 0xFFFFFFFF;
constexpr std::uint32_t EndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t FatSect = 0xFFFFFFFD;
constexpr std::uint32_t DifSect = 0xFFFFFFFC;
constexpr std::uint32_t NoStream = 0xFFFFFFFF;
constexpr int HeaderDifat = 109;
constexpr int EntriesPerSector = SectorSize / 4;

void put16(QByteArray &out, int offset, std::uint16_t value)
{
    qToLittleEndian(value, out.data() + offset);
}

void put32(QByteArray &out, int offset, std::uint32_t value)
{
    qToLittleEndian(value, out.data() + offset);
}

QByteArray directoryEntry(
    const QString &name, int type, std::uint32_t child, std::uint32_t start, std::uint32_t size)
{
    QByteArray entry(128, '\0');
    if (type == 0) {
        put32(entry, 0x44, NoStream);
        put32(entry, 0x48, NoStream);
        put32(entry, 0x4C, NoStream);
        return entry;
    }
    // The name field ends at 0x40, so it holds 31 UTF-16 units and a terminating zero; longer
    // names are cut.
    const QString shortName = name.left(31);
    for (int i = 0; i < shortName.size(); ++i)
        put16(entry, i * 2, shortName.at(i).unicode());
    // The length is in bytes and counts the terminating zero: "Root Entry" gives (10 + 1) * 2 =
    // 22.
    put16(entry, 0x40, std::uint16_t((shortName.size() + 1) * 2));
    entry[0x42] = char(type);
    entry[0x43] = 1; // black
    put32(entry, 0x44, NoStream);
    put32(entry, 0x48, NoStream);
    put32(entry, 0x4C, child);
    put32(entry, 0x74, start);
    put32(entry, 0x78, size);
    return entry;
}

} // namespace

QByteArray CompoundFile::build(const QString &name, QByteArray data)
{
    if (data.size() < 4096)
        data.append(QByteArray(4096 - data.size(), '\0'));
    const std::uint32_t streamSize = std::uint32_t(data.size());
    const int dataSectors = int((data.size() + SectorSize - 1) / SectorSize);
    data.append(QByteArray(dataSectors * SectorSize - data.size(), '\0'));

    // Find the numbers of FAT and DIFAT sectors that cover every sector, themselves included.
    int fatSectors = 1;
    int difatSectors = 0;
    // A FAT sector maps 128 sectors and takes up one itself, so the count grows until it fits.
    // With 127 data sectors one FAT sector would have to map 1 + 0 + 1 + 127 = 129, so two are
    // used. Above 109 FAT sectors each DIFAT sector lists 127 more: 110 need (1 + 126) / 127 = 1.
    for (;;) {
        difatSectors = fatSectors > HeaderDifat ? (fatSectors - HeaderDifat + EntriesPerSector - 2)
                                                      / (EntriesPerSector - 1)
                                                : 0;
        const int total = fatSectors + difatSectors + 1 + dataSectors;
        if (fatSectors * EntriesPerSector >= total)
            break;
        ++fatSectors;
    }
    // Sector numbers start after the header, so the first FAT sector is number 0.
    const std::uint32_t firstDifat = std::uint32_t(fatSectors);
    const std::uint32_t dirSector = std::uint32_t(fatSectors + difatSectors);
    const std::uint32_t firstData = dirSector + 1;

    std::vector<std::uint32_t> fat(std::size_t(fatSectors) * EntriesPerSector, FreeSect);
    for (int i = 0; i < fatSectors; ++i)
        fat[std::size_t(i)] = FatSect;
    for (int i = 0; i < difatSectors; ++i)
        fat[firstDifat + std::size_t(i)] = DifSect;
    fat[dirSector] = EndOfChain;
    for (int i = 0; i < dataSectors; ++i)
        fat[firstData + std::size_t(i)] = i + 1 < dataSectors ? firstData + i + 1 : EndOfChain;

    QByteArray header(SectorSize, '\0');
    const unsigned char signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    for (int i = 0; i < 8; ++i)
        header[i] = char(signature[i]);
    put16(header, 0x18, 0x003E);
    put16(header, 0x1A, 0x0003);
    put16(header, 0x1C, 0xFFFE);
    put16(header, 0x1E, 9);
    put16(header, 0x20, 6);
    put32(header, 0x2C, std::uint32_t(fatSectors));
    put32(header, 0x30, dirSector);
    put32(header, 0x38, 4096);
    put32(header, 0x3C, EndOfChain);
    put32(header, 0x40, 0);
    put32(header, 0x44, difatSectors > 0 ? firstDifat : EndOfChain);
    put32(header, 0x48, std::uint32_t(difatSectors));
    for (int i = 0; i < HeaderDifat; ++i)
        put32(header, 0x4C + i * 4, i < fatSectors ? std::uint32_t(i) : FreeSect);

    QByteArray out = header;
    QByteArray fatBytes(fatSectors * SectorSize, '\0');
    for (std::size_t i = 0; i < fat.size(); ++i)
        put32(fatBytes, int(i * 4), fat[i]);
    out.append(fatBytes);

    for (int d = 0; d < difatSectors; ++d) {
        QByteArray sector(SectorSize, '\0');
        for (int i = 0; i < EntriesPerSector - 1; ++i) {
            // The header lists FAT sectors 0 to 108; DIFAT sector 0 goes on at 109 and sector 1 at
            // 109 + 127 = 236.
            const int fatIndex = HeaderDifat + d * (EntriesPerSector - 1) + i;
            put32(sector, i * 4, fatIndex < fatSectors ? std::uint32_t(fatIndex) : FreeSect);
        }
        put32(sector, SectorSize - 4, d + 1 < difatSectors ? firstDifat + d + 1 : EndOfChain);
        out.append(sector);
    }

    QByteArray directory;
    directory.append(directoryEntry(QStringLiteral("Root Entry"), 5, 1, EndOfChain, 0));
    directory.append(directoryEntry(name, 2, NoStream, firstData, streamSize));
    // Two unused entries bring the directory to 4 * 128 = 512 bytes, the single sector that
    // dirSector stands for.
    directory.append(directoryEntry(QString(), 0, 0, 0, 0));
    directory.append(directoryEntry(QString(), 0, 0, 0, 0));
    out.append(directory);
    out.append(data);
    return out;
}

} // namespace vx
