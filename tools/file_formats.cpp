// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// PNG's chunks and their checksum; BMP and ICO as Qt's own writers write them.

#include "file_formats.h"

#include <QBuffer>
#include <QDataStream>
#include <QIODevice>
#include <QImageWriter>

#include <array>

namespace artwork {

namespace {

// PNG: sRGB-like gamma and 8 significant bits per channel are stated in gAMA and sBIT, which
// Qt's own writer leaves out.
constexpr quint32 pngGamma = 45455; // 0.45455, times 100000
constexpr quint8 pngBitDepth = 8;
constexpr quint8 pngColourRgb = 2;
constexpr quint8 pngColourRgba = 6;
constexpr int qCompressLengthPrefix = 4; // qCompress puts the length before a zlib stream
constexpr int bestCompression = 9;

constexpr std::array<quint32, 256> crcTable = [] {
    std::array<quint32, 256> table{};
    for (quint32 n = 0; n < table.size(); ++n) {
        quint32 c = n;
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}();

quint32 crc32(const QByteArray& bytes)
{
    quint32 c = 0xFFFFFFFFu;
    for (char byte : bytes)
        c = crcTable[(c ^ quint8(byte)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void writePngChunk(QDataStream& out, const char (&type)[5], const QByteArray& data)
{
    const QByteArray typeAndData = QByteArray(type, 4) + data;
    out << quint32(data.size());
    out.writeRawData(typeAndData.constData(), typeAndData.size());
    out << crc32(typeAndData);
}

} // namespace

QByteArray pngBytes(const QImage& image)
{
    const bool withAlpha = image.hasAlphaChannel();
    const QImage pixels =
        image.convertToFormat(withAlpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    const int channels = withAlpha ? 4 : 3;

    QByteArray header;
    QDataStream headerOut(&header, QIODevice::WriteOnly);
    headerOut << quint32(pixels.width()) << quint32(pixels.height()) << pngBitDepth
              << (withAlpha ? pngColourRgba : pngColourRgb) << quint8(0) // deflate
              << quint8(0)                                               // adaptive filtering
              << quint8(0);                                              // not interlaced
    QByteArray gamma;
    QDataStream(&gamma, QIODevice::WriteOnly) << pngGamma;

    QByteArray scanlines;
    for (int y = 0; y < pixels.height(); ++y) {
        scanlines += '\0'; // filter type None
        scanlines += QByteArray::fromRawData(reinterpret_cast<const char*>(pixels.constScanLine(y)),
                                             pixels.width() * channels);
    }
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    out.writeRawData(signature.constData(), signature.size());
    writePngChunk(out, "IHDR", header);
    writePngChunk(out, "gAMA", gamma);
    writePngChunk(out, "sBIT", QByteArray(channels, char(pngBitDepth)));
    writePngChunk(out, "IDAT", qCompress(scanlines, bestCompression).mid(qCompressLengthPrefix));
    writePngChunk(out, "IEND", {});
    return bytes;
}

namespace {

constexpr qint32 bmpPixelsPerMetre = 2835; // 72 dpi

QByteArray written(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return bytes;
}

} // namespace

QByteArray bmpBytes(const QImage& image)
{
    // A picture drawn at twice the scale states twice the density: the same size on paper.
    QImage stated = image.convertToFormat(QImage::Format_RGB32);
    const int density = qRound(bmpPixelsPerMetre * image.devicePixelRatio());
    stated.setDotsPerMeterX(density);
    stated.setDotsPerMeterY(density);
    return written(stated, "BMP");
}

QByteArray icoBytes(const QImage& image)
{
    return written(image.convertToFormat(QImage::Format_ARGB32), "ICO");
}

} // namespace artwork
